/*
 * Hands the text of a critical error to the handler in effect for the calling thread and acts on
 * its answer. CriticalError formats its arguments and leaves the rest to CriticalErrorText. The
 * general handler is a plain global without a lock; the thread's own is thread_local and goes
 * before it.
 */
#include "platform/CriticalError.h"

#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <utility>

namespace {

CHeadlessErrorHandler g_defaultHandler;
CErrorHandler* g_handler = nullptr;
thread_local CErrorHandler* t_handler = nullptr;

constexpr size_t kMaxMessage = 1023;

bool DebuggerAttached() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        // The number follows the 10 characters of the key and atoi skips the blank between: a
        // value of 4321 gives true, 0 means no tracer.
        if (line.rfind("TracerPid:", 0) == 0) return std::atoi(line.c_str() + 10) != 0;
    }
    return false;
}

}  // namespace

ErrorAnswer CHeadlessErrorHandler::Show(const std::string&, const std::string& message,
                                        const std::string&) {
    ++count_;
    std::string line = message;
    if (!line.empty() && line.back() == '\n') line.pop_back();
    std::fprintf(stderr, "critical error: %s\n", line.c_str());
    std::fflush(stderr);
    return ErrorAnswer::Ignore;
}

ErrorAnswer CRecordingErrorHandler::Show(const std::string&, const std::string& message,
                                         const std::string& boxText) {
    messages.push_back(message);
    boxTexts.push_back(boxText);
    return answer;
}

// next_ is declared before previous_, so it is read before the counter installs itself; otherwise
// it would point to this counter and Show would call itself without end.
CErrorCounter::CErrorCounter() : next_(GetErrorHandler()), previous_(SetThreadErrorHandler(this)) {}

// Counters of one thread must end in reverse order of their making, or a destroyed one could be
// put back.
CErrorCounter::~CErrorCounter() { SetThreadErrorHandler(previous_); }

ErrorAnswer CErrorCounter::Show(const std::string& caption, const std::string& message, const std::string& boxText) {
    ++count_;
    return next_->Show(caption, message, boxText);
}

CErrorHandler* SetErrorHandler(CErrorHandler* handler) {
    CErrorHandler* previous = g_handler;
    g_handler = handler;
    return previous;
}

CErrorHandler* SetThreadErrorHandler(CErrorHandler* handler) { return std::exchange(t_handler, handler); }

CErrorHandler* GetErrorHandler() {
    if (t_handler) return t_handler;
    return g_handler ? g_handler : &g_defaultHandler;
}

ErrorAnswer CriticalErrorText(const std::string& text) {
    std::string message = text.substr(0, kMaxMessage);
    std::string box = "\n---  " + message + "  ---\nDo you still want to continue?";
    ErrorAnswer answer = GetErrorHandler()->Show("Critical error!", message, box);
    switch (answer) {
    case ErrorAnswer::Abort:
        // _Exit runs no destructors or atexit functions, so buffered output is written out first.
        std::fflush(nullptr);
        std::_Exit(3);
    case ErrorAnswer::Retry:
        // Break only when a debugger can take the trap; otherwise go on as Ignore.
        if (DebuggerAttached()) std::raise(SIGTRAP);
        break;
    case ErrorAnswer::Ignore:
        break;
    }
    return answer;
}

ErrorAnswer CriticalError(const char* format, ...) {
    char buffer[kMaxMessage + 1];
    va_list args;
    va_start(args, format);
    // Longer text is cut to 1023 characters plus the ending zero.
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return CriticalErrorText(buffer);
}
