/*
 * Builds and runs the small modal box with the program's title and credits. The constructor hands
 * a fixed table of rows to a CControlTable, lets the editor's texts fill the captions and then
 * writes the composed title over the first row. ShowAboutBox keeps the dialog on the stack, so it
 * is gone when the modal run returns.
 */
#include "shell/AboutBox.h"

#include <QLabel>
#include <QPushButton>

#include "platform/qt/ControlTable.h"
#include "platform/qt/ModalRunner.h"
#include "shell/EditorVersion.h"
#include "text/StringTree.h"

namespace {

constexpr int kWidth = 180;  // dialog units
constexpr int kHeight = 102;

constexpr ControlSpec kRows[] = {
    {CAboutBox::kTitleId, ControlKind::Label, "Tessarion 2 Scenario Editor", {}, 10, 10, 160, 10},
    {kNoControlId, ControlKind::Label, "Designed by", Caption("T_DESIGNED_BY"), 10, 28, 160, 8},
    {kNoControlId, ControlKind::Label, "Orla Penhallow", {}, 10, 40, 160, 8},
    {kNoControlId, ControlKind::Label, "Teodor Vasko", {}, 10, 50, 160, 8},
    {kNoControlId, ControlKind::Label, "The Tessarion editor project, 2025", {}, 10, 64, 160, 8},
    {CAboutBox::kOkButtonId, ControlKind::PushButton, "OK", {}, 65, 80, 50, 14},
};

}  // namespace

std::string AboutTitle(const CStringTree& editorTexts) {
    return editorTexts.FindText("T_TESSARION") + " 2 " + editorTexts.FindText("T_SCENARIO_EDITOR") + " " +
           kEditorVersion;
}

CAboutBox::CAboutBox(const CStringTree& editorTexts, QWidget* owner)
    : QDialog(owner), controls_(std::make_unique<CControlTable>(this, kRows, false)) {
    setWindowTitle("About...");
    setFixedSize(CControlTable::PixelsX(kWidth), CControlTable::PixelsY(kHeight));
    controls_->SetCaptions([&](const std::string& key) { return editorTexts.FindText(key); });
    // The first row has no caption key, so its table text stays until this line puts in the title
    // with the version, such as 1.00.
    controls_->SetText(kTitleId, AboutTitle(editorTexts));
    for (QWidget* widget : controls_->Widgets()) {
        if (auto* label = qobject_cast<QLabel*>(widget)) label->setAlignment(Qt::AlignHCenter);
    }
    auto* ok = qobject_cast<QPushButton*>(controls_->Widget(kOkButtonId));
    ok->setDefault(true);
    controls_->SetHandler([this](int id, CControlTable::Event) {
        if (id == kOkButtonId) accept();
    });
}

// Defined here because the header only declares CControlTable, and unique_ptr needs the complete
// type to delete it.
CAboutBox::~CAboutBox() = default;

void ShowAboutBox(const CStringTree& editorTexts, QWidget* owner) {
    CAboutBox box(editorTexts, owner);
    RunModalDialog(box);
}
