#pragma once
// The editor's plain message boxes and file dialogs. The desktop program installs
// Qt dialogs; the command line and tests use the headless form or a scripted one
// that answers the file dialogs from a queue.
#include <deque>
#include <optional>
#include <string>
#include <vector>

enum class MessageIcon { None, Exclamation, Information };

class CDialogs {
public:
    virtual ~CDialogs() = default;
    // A modal box with one OK button; text and caption are Windows-1252.
    virtual void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
    // The open and save dialogs of scenario files: filter "Scenario Files (*.kst)",
    // start folder startFolder, default extension "kst". No value when cancelled.
    virtual std::optional<std::string> AskOpenFileName(const std::string& startFolder) = 0;
    virtual std::optional<std::string> AskSaveFileName(const std::string& startFolder) = 0;
};

// Prints messages to standard error; file dialogs are cancelled.
class CHeadlessDialogs : public CDialogs {
public:
    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
    std::optional<std::string> AskOpenFileName(const std::string& startFolder) override;
    std::optional<std::string> AskSaveFileName(const std::string& startFolder) override;
};

// For tests: records every message and every dialog's start folder, and answers
// the file dialogs from a queue (an empty queue or an empty entry cancels).
class CScriptedDialogs : public CDialogs {
public:
    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
    std::optional<std::string> AskOpenFileName(const std::string& startFolder) override;
    std::optional<std::string> AskSaveFileName(const std::string& startFolder) override;

    struct Message {
        std::string text, caption;
        MessageIcon icon;
    };
    std::vector<Message> messages;
    std::vector<std::string> askedFolders;
    std::deque<std::string> fileAnswers;
private:
    std::optional<std::string> Answer(const std::string& startFolder);
};

// Installs dialogs (not owned) and returns the previous ones; with none
// installed, the headless form is used.
CDialogs* SetDialogs(CDialogs* dialogs);
CDialogs& Dialogs();

class CScopedDialogs {
public:
    explicit CScopedDialogs(CDialogs* dialogs) : previous_(SetDialogs(dialogs)) {}
    ~CScopedDialogs() { SetDialogs(previous_); }
    CScopedDialogs(const CScopedDialogs&) = delete;
    CScopedDialogs& operator=(const CScopedDialogs&) = delete;
private:
    CDialogs* previous_;
};
