#pragma once
// When the panel host builds its first panel: at once, or when ShowFirstPanel
// asks (a start that opens a document builds the panel once, for the document).
enum class FirstPanel { AtOnce, Later };
