#include "shell/AboutBox.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "platform/qt/ModalRunner.h"
#include "platform/qt/TextCodec.h"
#include "shell/EditorVersion.h"
#include "text/StringTree.h"

namespace {
const char* const kDesigners[] = {"Orla Penhallow", "Teodor Vasko"};
const char kMaker[] = "The Tessarion editor project, 2025";

QLabel* Line(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}
}  // namespace

std::string AboutTitle(const CStringTree& editorTexts) {
    return editorTexts.FindText("T_TESSARION") + " 2 " + editorTexts.FindText("T_SCENARIO_EDITOR") + " " +
           kEditorVersion;
}

CAboutBox::CAboutBox(const CStringTree& editorTexts, QWidget* owner) : QDialog(owner) {
    setWindowTitle("About...");
    auto* layout = new QVBoxLayout(this);
    QLabel* title = Line(ToQString(AboutTitle(editorTexts)), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    layout->addWidget(title);
    layout->addSpacing(8);
    layout->addWidget(Line(ToQString(editorTexts.FindText("T_DESIGNED_BY")), this));
    for (const char* designer : kDesigners) layout->addWidget(Line(designer, this));
    layout->addSpacing(8);
    layout->addWidget(Line(kMaker, this));
    layout->addSpacing(8);

    auto* ok = new QPushButton("OK", this);
    ok->setObjectName(QString::number(kOkButtonId));
    ok->setProperty("controlId", kOkButtonId);
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
    layout->addWidget(ok, 0, Qt::AlignHCenter);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void ShowAboutBox(const CStringTree& editorTexts, QWidget* owner) {
    CAboutBox box(editorTexts, owner);
    RunModalDialog(box);
}
