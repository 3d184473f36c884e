#pragma once
// Every modal Qt dialog of the editor (scenario properties, About) is run through
// here, so that a test can fill in a dialog and answer it instead of a user.
#include <QDialog>
#include <functional>

// Shows the dialog modally and returns its result (QDialog::Accepted or Rejected).
int RunModalDialog(QDialog& dialog);

// For tests: while one lives, RunModalDialog shows the dialog, hands it to the
// answer function (which may set controls and must call accept() or reject()),
// and returns the dialog's result without entering a modal loop.
class CScopedModalAnswer {
public:
    explicit CScopedModalAnswer(std::function<void(QDialog&)> answer);
    ~CScopedModalAnswer();
    CScopedModalAnswer(const CScopedModalAnswer&) = delete;
    CScopedModalAnswer& operator=(const CScopedModalAnswer&) = delete;
    int Count() const { return count_; }
private:
    friend int RunModalDialog(QDialog& dialog);
    std::function<void(QDialog&)> answer_;
    CScopedModalAnswer* previous_;
    int count_ = 0;
};
