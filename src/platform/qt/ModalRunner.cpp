/*
 * Runs a dialog by exec(), or by the newest living scripted answer; these nest as a stack linked
 * through previous_ with current on top.
 */
#include "platform/qt/ModalRunner.h"

namespace {
CScopedModalAnswer* current = nullptr;
}

CScopedModalAnswer::CScopedModalAnswer(std::function<void(QDialog&)> answer)
    : answer_(std::move(answer)), previous_(current) {
    current = this;
}

CScopedModalAnswer::~CScopedModalAnswer() { current = previous_; }

int RunModalDialog(QDialog& dialog) {
    if (!current) return dialog.exec();
    CScopedModalAnswer& scripted = *current;
    ++scripted.count_;
    // Rejected stands unless the answer sets another result.
    dialog.setResult(QDialog::Rejected);
    dialog.show();
    scripted.answer_(dialog);
    dialog.hide();
    return dialog.result();
}
