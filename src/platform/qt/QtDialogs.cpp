/*
 * Builds each message box and file dialog on the stack, runs it to its end and turns what the user
 * did into a plain answer. Box texts arrive as Windows-1252 and go through ToQString, while file
 * names go through QFile's encoding calls; mixing the two would garble accented names. For
 * questions the clicked button decides, for file dialogs the dialog's result.
 */
#include "platform/qt/QtDialogs.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QMessageBox>

#include "platform/qt/ModalRunner.h"
#include "platform/qt/TextCodec.h"

namespace {
const char kScenarioFilter[] = "Scenario Files (*.kst)";
const char kScenarioSuffix[] = "kst";

QMessageBox::Icon BoxIcon(MessageIcon icon) {
    switch (icon) {
    case MessageIcon::Exclamation:
        return QMessageBox::Warning;
    case MessageIcon::Information:
        return QMessageBox::Information;
    case MessageIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}
}  // namespace

// The QPointer turns null when its window is destroyed, so a stale owner falls back to the active
// window. That may be null as well, which leaves the box without a parent.
QWidget* CQtDialogs::Owner() const { return owner_ ? owner_.data() : QApplication::activeWindow(); }

void CQtDialogs::ShowMessage(const std::string& text, const std::string& caption, MessageIcon icon) {
    QMessageBox box(BoxIcon(icon), ToQString(caption), ToQString(text), QMessageBox::Ok, Owner());
    RunModalDialog(box);
}

bool CQtDialogs::AskYesNo(const std::string& text, const std::string& caption) {
    QMessageBox box(QMessageBox::Question, ToQString(caption), ToQString(text), QMessageBox::Yes | QMessageBox::No,
                    Owner());
    box.setDefaultButton(QMessageBox::Yes);
    RunModalDialog(box);
    // Compares the clicked button, since a message box with standard buttons reports a button code
    // as its result and not Accepted.
    return box.clickedButton() == box.button(QMessageBox::Yes);
}

SaveChanges CQtDialogs::AskSaveChanges(const std::string& fileName) {
    // The file name is a host path in the file system's own encoding.
    const QString name = fileName.empty() ? QStringLiteral("the new scenario") : QFile::decodeName(fileName.c_str());
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Unsaved changes"),
                    QStringLiteral("Do you want to save the changes to %1?").arg(name),
                    QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, Owner());
    box.setInformativeText(QStringLiteral("Your changes will be lost if you don't save them."));
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    RunModalDialog(box);
    // A box ended without a click has no clicked button; that matches neither test below and so
    // counts as Cancel.
    const QAbstractButton* clicked = box.clickedButton();
    if (clicked == box.button(QMessageBox::Save)) return SaveChanges::Save;
    if (clicked == box.button(QMessageBox::Discard)) return SaveChanges::Discard;
    return SaveChanges::Cancel;
}

std::optional<std::string> CQtDialogs::AskOpenFileName(const std::string& startFolder) {
    return AskFileName(startFolder, false);
}

std::optional<std::string> CQtDialogs::AskSaveFileName(const std::string& startFolder) {
    return AskFileName(startFolder, true);
}

std::optional<std::string> CQtDialogs::AskFileName(const std::string& startFolder, bool save) {
    // File names are not file text: they stay in the file system's encoding so
    // that a name with accents still opens. The dialog never changes the
    // process's current folder.
    QFileDialog dialog(Owner(), QString(), QFile::decodeName(startFolder.c_str()), kScenarioFilter);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // A name typed without a suffix gets this one: campaign becomes campaign.kst.
    dialog.setDefaultSuffix(kScenarioSuffix);
    if (RunModalDialog(dialog) != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    // An accepted dialog without a usable name answers like a cancelled one.
    if (chosen.isEmpty() || chosen.first().isEmpty()) return std::nullopt;
    return QFile::encodeName(chosen.first()).toStdString();
}
