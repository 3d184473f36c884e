#pragma once
// The critical-error box: every serious error of the editor is shown through it.
// The message is handed to the installed handler, which answers like the box's
// three buttons. The desktop program installs a Qt message box, the command line
// a handler that prints to standard error, and tests a recorder.
#include <string>
#include <vector>

enum class ErrorAnswer { Abort, Retry, Ignore };

class CErrorHandler {
public:
    virtual ~CErrorHandler() = default;
    // caption is "Critical error!", message the formatted text, boxText the
    // message framed as the box shows it.
    virtual ErrorAnswer Show(const std::string& caption, const std::string& message,
                             const std::string& boxText) = 0;
};

// Writes "critical error: <message>" as one line to standard error, answers Ignore.
class CHeadlessErrorHandler : public CErrorHandler {
public:
    ErrorAnswer Show(const std::string& caption, const std::string& message,
                     const std::string& boxText) override;
    int Count() const { return count_; }
private:
    int count_ = 0;
};

// Keeps every message; answers with a fixed answer (Ignore unless told otherwise).
class CRecordingErrorHandler : public CErrorHandler {
public:
    ErrorAnswer Show(const std::string& caption, const std::string& message,
                     const std::string& boxText) override;
    std::vector<std::string> messages;
    std::vector<std::string> boxTexts;
    ErrorAnswer answer = ErrorAnswer::Ignore;
};

// Installs a handler (not owned) and returns the previous one. With no handler
// installed, the headless behaviour is used.
CErrorHandler* SetErrorHandler(CErrorHandler* handler);
// The calling thread's handler when it has one (see below), else the one installed.
CErrorHandler* GetErrorHandler();
// Installs a handler for the calling thread alone and returns its previous
// one (none: the thread uses the handler installed for all). A worker thread
// keeps its messages so that the interface thread shows them afterwards.
CErrorHandler* SetThreadErrorHandler(CErrorHandler* handler);

// Formats the message printf-style (cut to 1023 characters) and shows it.
// Abort ends the program with exit status 3; Retry asks an attached debugger
// to break and returns; Ignore returns.
ErrorAnswer CriticalError(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Shows an already formatted message (a "%" in it is not interpreted).
ErrorAnswer CriticalErrorText(const std::string& message);

// Installs a handler for the lifetime of a scope.
class CScopedErrorHandler {
public:
    explicit CScopedErrorHandler(CErrorHandler* handler) : previous_(SetErrorHandler(handler)) {}
    ~CScopedErrorHandler() { SetErrorHandler(previous_); }
    CScopedErrorHandler(const CScopedErrorHandler&) = delete;
    CScopedErrorHandler& operator=(const CScopedErrorHandler&) = delete;
private:
    CErrorHandler* previous_;
};

// Counts the messages the calling thread shows while it lives; each still
// goes to the handler that was in effect when the counter was made.
class CErrorCounter : public CErrorHandler {
public:
    CErrorCounter();
    ~CErrorCounter() override;
    CErrorCounter(const CErrorCounter&) = delete;
    CErrorCounter& operator=(const CErrorCounter&) = delete;
    ErrorAnswer Show(const std::string& caption, const std::string& message,
                     const std::string& boxText) override;
    int Count() const { return count_; }
private:
    CErrorHandler* next_;
    CErrorHandler* previous_;
    int count_ = 0;
};

// Installs a handler for the calling thread for the lifetime of a scope.
class CScopedThreadErrorHandler {
public:
    explicit CScopedThreadErrorHandler(CErrorHandler* handler) : previous_(SetThreadErrorHandler(handler)) {}
    ~CScopedThreadErrorHandler() { SetThreadErrorHandler(previous_); }
    CScopedThreadErrorHandler(const CScopedThreadErrorHandler&) = delete;
    CScopedThreadErrorHandler& operator=(const CScopedThreadErrorHandler&) = delete;
private:
    CErrorHandler* previous_;
};
