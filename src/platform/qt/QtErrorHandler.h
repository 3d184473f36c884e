#pragma once
// The desktop form of the critical-error box: a modal message box owned by the
// active window, with the caption, the framed message, no icon and the buttons
// Abort, Retry and Ignore. Ignore is the default, and Escape or closing the box
// answers Ignore too, so that no stray key ends the program.
#include "platform/CriticalError.h"

class CQtErrorHandler : public CErrorHandler {
public:
    ErrorAnswer Show(const std::string& caption, const std::string& message,
                     const std::string& boxText) override;
};
