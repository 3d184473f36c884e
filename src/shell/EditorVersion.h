#pragma once
// The version the window title and the About box show.
inline constexpr const char* kEditorVersion = "1.00";
