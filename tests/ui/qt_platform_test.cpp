/*
 * Checks the Qt error box and file dialogs with no user present. Each test sets up a
 * CScopedModalAnswer whose callback gets the dialog, compares its texts, buttons or filters with
 * what is expected, and then ends it by a click, a key, accept or reject. The call that opened the
 * dialog can then return, and the test checks the answer it gives.
 */
#include <QApplication>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>

#include "platform/CriticalError.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/QtDialogs.h"
#include "platform/qt/QtErrorHandler.h"
#include "support/TestSupport.h"

TEST(QtErrorHandler, BoxHasThreeButtonsIgnoreByDefaultAndEscapeIgnores) {
    CQtErrorHandler handler;
    CScopedErrorHandler installed(&handler);
    QMessageBox::StandardButton press = QMessageBox::Abort;  // changed below
    // The callback holds press by reference, so one answer object serves both calls below, each
    // with the value set just before it.
    CScopedModalAnswer answer([&](QDialog& dialog) {
        auto& box = dynamic_cast<QMessageBox&>(dialog);
        EXPECT_EQ(box.windowTitle(), "Critical error!");
        // The byte 0x80 in the message comes out as U+20AC, its meaning in Windows-1252; read as
        // UTF-8 it would be no character at all.
        EXPECT_EQ(box.text(), QString::fromUtf8("\n---  Bad \u20ACuro  ---\nDo you still want to continue?"));
        EXPECT_EQ(box.icon(), QMessageBox::NoIcon);
        EXPECT_EQ(box.standardButtons(), QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore);
        EXPECT_EQ(box.defaultButton(), box.button(QMessageBox::Ignore));
        // The box has no Escape button to click; the value only marks the round that sends the
        // key.
        if (press == QMessageBox::Escape) {
            QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
            QApplication::sendEvent(&box, &escape);
        } else {
            box.button(press)->click();
        }
    });
    press = QMessageBox::Retry;
    EXPECT_EQ(CriticalErrorText("Bad \x80uro"), ErrorAnswer::Retry);
    press = QMessageBox::Escape;
    EXPECT_EQ(CriticalErrorText("Bad \x80uro"), ErrorAnswer::Ignore);
    // One dialog for each call; without the count, a box that never appeared would leave the
    // checks in the callback unrun.
    EXPECT_EQ(answer.Count(), 2);
}

TEST(QtDialogs, SaveDialogStartsInTheFolderWithTheScenarioFilterAndSuffix) {
    TempDir dir;
    CQtDialogs dialogs;
    CScopedModalAnswer answer([&](QDialog& dialog) {
        auto& files = dynamic_cast<QFileDialog&>(dialog);
        EXPECT_EQ(files.directory().absolutePath(), QDir(QString::fromStdString(dir.Path())).absolutePath());
        EXPECT_EQ(files.nameFilters(), QStringList{"Scenario Files (*.kst)"});
        EXPECT_EQ(files.defaultSuffix(), "kst");
        EXPECT_EQ(files.acceptMode(), QFileDialog::AcceptSave);
        // The name has no suffix, so the ".kst" expected below must come from the dialog's default
        // suffix.
        files.selectFile(QString::fromStdString(dir.Path() + "/mine"));
        dialog.accept();  // QFileDialog takes the selected name on accept
    });
    // Browsing to another folder must not move the current directory of the process, which
    // relative paths depend on.
    const std::string cwd = QDir::currentPath().toStdString();
    EXPECT_EQ(dialogs.AskSaveFileName(dir.Path()), dir.Path() + "/mine.kst");
    EXPECT_EQ(QDir::currentPath().toStdString(), cwd);
}

TEST(QtDialogs, CancelledOpenDialogGivesNoName) {
    CQtDialogs dialogs;
    CScopedModalAnswer answer([](QDialog& dialog) {
        EXPECT_EQ(dynamic_cast<QFileDialog&>(dialog).acceptMode(), QFileDialog::AcceptOpen);
        dialog.reject();
    });
    EXPECT_FALSE(dialogs.AskOpenFileName(".").has_value());
}
