#pragma once
// The desktop form of the editor's message boxes and scenario file dialogs.
// Every box and dialog is modal, owned by the given window (the active window
// when none is given), and run through RunModalDialog so a test can answer it.
#include <QPointer>
#include <QWidget>

#include "platform/Dialogs.h"

class CQtDialogs : public CDialogs {
public:
    explicit CQtDialogs(QWidget* owner = nullptr) : owner_(owner) {}
    void SetOwner(QWidget* owner) { owner_ = owner; }

    void ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) override;
    // startFolder and the answer are host paths in the file system's own encoding.
    std::optional<std::string> AskOpenFileName(const std::string& startFolder) override;
    std::optional<std::string> AskSaveFileName(const std::string& startFolder) override;
    bool AskYesNo(const std::string& text, const std::string& caption) override;
    SaveChanges AskSaveChanges(const std::string& fileName) override;

private:
    QWidget* Owner() const;
    std::optional<std::string> AskFileName(const std::string& startFolder, bool save);

    QPointer<QWidget> owner_;
};
