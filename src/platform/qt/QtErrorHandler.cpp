/*
 * Shows the critical-error box with the ready-framed boxText, leaving the separate message unused,
 * and maps the clicked button to an ErrorAnswer.
 */
#include "platform/qt/QtErrorHandler.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include "platform/qt/ModalRunner.h"
#include "platform/qt/TextCodec.h"

ErrorAnswer CQtErrorHandler::Show(const std::string& caption, const std::string&, const std::string& boxText) {
    QMessageBox box(QMessageBox::NoIcon, ToQString(caption), ToQString(boxText),
                    QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore, QApplication::activeWindow());
    auto* ignore = qobject_cast<QPushButton*>(box.button(QMessageBox::Ignore));
    box.setDefaultButton(ignore);
    box.setEscapeButton(ignore);
    RunModalDialog(box);
    // A box ended without a click yields NoButton, which the default case answers as Ignore, the
    // same as a real click on it.
    switch (box.standardButton(box.clickedButton())) {
    case QMessageBox::Abort:
        return ErrorAnswer::Abort;
    case QMessageBox::Retry:
        return ErrorAnswer::Retry;
    default:
        return ErrorAnswer::Ignore;
    }
}
