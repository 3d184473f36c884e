// Every panel, country page and the properties dialog on an open document:
// no caption is cut. With TESSARION_PICTURES set to a folder, each one is
// also drawn there as a PNG to look at.
#include <QAbstractButton>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>

#include "EditorFixture.h"
#include "panels/CountryPanel.h"
#include "panels/Panel.h"
#include "panels/PanelHost.h"
#include "panels/ScenarioPropertiesDialog.h"
#include "platform/qt/ModalRunner.h"
#include "platform/qt/TextCodec.h"

namespace {

// The width the control's caption needs, or 0 for controls without one.
int NeededWidth(const QWidget* widget) {
    // Measured without flags, the text breaks at its newlines, so a label of several lines needs
    // no more than its widest line.
    if (auto* label = qobject_cast<const QLabel*>(widget))
        return label->text().isEmpty() ? 0 : label->fontMetrics().size(0, label->text()).width();
    // The size hint counts the box or circle and its gap as well as the text; the text alone would
    // come out too narrow.
    if (qobject_cast<const QCheckBox*>(widget) || qobject_cast<const QRadioButton*>(widget))
        return widget->sizeHint().width();
    if (auto* button = qobject_cast<const QPushButton*>(widget))
        return button->fontMetrics().horizontalAdvance(button->text()) + 4;
    return 0;
}

// Whether the caption's place overlaps another visible control or reaches past
// what top (the strip or the dialog) shows.
bool Covered(const QWidget* widget, int needed, CControlTable& controls, const QWidget* top) {
    // The rectangle is as wide as the caption needs, not as the control is, so a neighbour over
    // the empty rest of a wide control does not count. It is in the parent's coordinates, which is
    // why controls with another parent are passed over below.
    const QRect caption(widget->x(), widget->y(), needed, widget->height());
    // A caption that ends exactly at the edge still fits: with 182 pixels shown, 182 passes and
    // 183 does not.
    if (widget->mapTo(top, QPoint(needed, 0)).x() > top->width()) return true;
    for (const QWidget* other : controls.Widgets()) {
        // A group box encloses other controls, so overlapping one is normal.
        if (other == widget || !other->isVisibleTo(top) || other->parentWidget() != widget->parentWidget() ||
            qobject_cast<const QGroupBox*>(other))
            continue;
        // Where two controls overlap, the left one is named; a control starting at the same x is
        // not counted.
        if (caption.intersects(other->geometry()) && other->x() > widget->x()) return true;
    }
    return false;
}

// "caption (needed > width)" of every visible control whose caption is cut or covered.
std::vector<std::string> CutCaptions(CControlTable& controls, const QWidget* top) {
    std::vector<std::string> cut;
    for (const QWidget* widget : controls.Widgets()) {
        // Leaves out hidden controls, yet also works while top itself is not on screen.
        if (!widget->isVisibleTo(top)) continue;
        const int needed = NeededWidth(widget);
        // An exact fit passes. A control without a caption needs 0 and so is never listed.
        if (needed > widget->width() || (needed > 0 && Covered(widget, needed, controls, top))) {
            QString text;
            if (auto* label = qobject_cast<const QLabel*>(widget)) text = label->text();
            if (auto* button = qobject_cast<const QAbstractButton*>(widget)) text = button->text();
            cut.push_back(FromQString(text) + " (" + std::to_string(NeededWidth(widget)) + " > " +
                          std::to_string(widget->width()) + ")");
        }
    }
    return cut;
}

// Does nothing while the folder is unset or empty, so a normal run writes no pictures. A failed
// save is recorded but lets the test go on.
void SavePicture(QWidget* widget, const std::string& name) {
    const QString folder = qEnvironmentVariable("TESSARION_PICTURES");
    if (folder.isEmpty()) return;
    QDir().mkpath(folder);
    EXPECT_TRUE(widget->grab().save(folder + "/" + QString::fromStdString(name) + ".png")) << name;
}

}  // namespace

TEST_F(EditorTest, EveryPanelPageAndDialogShowsItsCaptionsWhole) {
    const std::string in = dir_.Write("Demo World.kst", ReadBytes(std::string(TESSARION_DEMO_GAME) +
                                                                  "/Scenarios/Demo World.kst"));
    dialogs_.fileAnswers = {in};
    Window().CommandAction(CMainWindow::kOpen)->trigger();
    ASSERT_TRUE(Window().DocumentOpen());
    Window().show();
    CPanelHost& host = *Window().Panels();
    QWidget* strip = Window().PanelStrip();

    const char* const panelNames[] = {"panel-alliances", "panel-cots", "panel-countries", "panel-provinces"};
    for (int tab = 0; tab < 4; ++tab) {
        Window().Tabs()->setCurrentIndex(tab);
        CPanel* panel = host.CurrentPanel();
        ASSERT_NE(panel, nullptr) << tab;
        // Comparing with an empty list, rather than asking empty(), makes a failure print the
        // captions concerned.
        EXPECT_EQ(CutCaptions(panel->Controls(), strip), std::vector<std::string>{}) << panelNames[tab];
        SavePicture(strip, panelNames[tab]);
    }

    Window().Tabs()->setCurrentIndex(2);
    CCountryPanel& countries = *host.CountryPanel();
    const std::pair<int, const char*> pages[] = {
        {CCountryPanel::kOverviewButton, "page-overview"}, {CCountryPanel::kUnitsButton, "page-units"},
        {CCountryPanel::kPolicyButton, "page-policy"},     {CCountryPanel::kRelationsButton, "page-relations"},
        {CCountryPanel::kTechButton, "page-tech"},         {CCountryPanel::kAiButton, "page-ai"},
    };
    for (const auto& [button, name] : pages) {
        static_cast<QAbstractButton*>(countries.Controls().Widget(button))->click();
        CPanel* page = countries.CurrentPage();
        ASSERT_NE(page, nullptr) << name;
        EXPECT_EQ(CutCaptions(page->Controls(), strip), std::vector<std::string>{}) << name;
        SavePicture(strip, name);
    }

    // Has to exist before the command is triggered, as it is called with the dialog that opens.
    // The cast to a reference throws if another kind of dialog comes up.
    CScopedModalAnswer answer([&](QDialog& dialog) {
        auto& properties = dynamic_cast<CScenarioPropertiesDialog&>(dialog);
        EXPECT_EQ(CutCaptions(properties.Controls(), &dialog), std::vector<std::string>{}) << "properties";
        SavePicture(&dialog, "dialog-properties");
        dialog.reject();
    });
    Window().CommandAction(CMainWindow::kProperties)->trigger();
    // Without this count the test would also pass when no dialog opened and the checks above never
    // ran.
    EXPECT_EQ(answer.Count(), 1);
}
