#pragma once
// The editor's plain message boxes and file dialogs. The desktop program installs
// Qt dialogs; the command line and tests use the headless form or a scripted one
// that answers the file dialogs from a queue.
#include <deque>
#include <optional>
#include <string>
#include <vector>

enum class MessageIcon { None, Exclamation, Information };
// The answers of the question asked before unsaved changes would be lost.
enum class SaveChanges { Save, Discard, Cancel };

class CDialogs {
public:
    virtual ~CDialogs() = default;
    // A modal box with one OK button; text and caption are Windows-1252.
    virtual void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) = 0;
    // The open and save dialogs of scenario files: filter "Scenario Files (*.kst)",
    // start folder startFolder, default extension "kst". No value when cancelled.
    virtual std::optional<std::string> AskOpenFileName(const std::string& startFolder) = 0;
    virtual std::optional<std::string> AskSaveFileName(const std::string& startFolder) = 0;
    // A question box with Yes and No; true for Yes.
    virtual bool AskYesNo(const std::string& text, const std::string& caption) = 0;
    // Whether to save the changes to the named file before they would be lost.
    virtual SaveChanges AskSaveChanges(const std::string& fileName) = 0;
};

// Prints messages to standard error; file dialogs are cancelled, questions
// answered No and Cancel, so that nothing is lost or made without a user.
class CHeadlessDialogs : public CDialogs {
public:
    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
    std::optional<std::string> AskOpenFileName(const std::string& startFolder) override;
    std::optional<std::string> AskSaveFileName(const std::string& startFolder) override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;
    SaveChanges AskSaveChanges(const std::string& fileName) override;
};

// For tests: records every message, question and dialog's start folder, and
// answers the file dialogs and questions from queues (an empty file queue or an
// empty entry cancels; an empty question queue answers No and Cancel).
class CScriptedDialogs : public CDialogs {
public:
    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
    std::optional<std::string> AskOpenFileName(const std::string& startFolder) override;
    std::optional<std::string> AskSaveFileName(const std::string& startFolder) override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;
    SaveChanges AskSaveChanges(const std::string& fileName) override;

    struct Message {
        std::string text, caption;
        MessageIcon icon;
    };
    std::vector<Message> messages;
    std::vector<std::string> askedFolders;
    std::deque<std::string> fileAnswers;
    std::vector<Message> questions;         // Yes/No questions asked
    std::deque<bool> yesNoAnswers;
    std::vector<std::string> saveChangesAsked;  // the file names asked about
    std::deque<SaveChanges> saveChangesAnswers;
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
