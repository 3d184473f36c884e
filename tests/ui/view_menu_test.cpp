// The View menu: every map mode, the shown one always checked; a chosen mode
// holds on the map while the panels change theirs, until "Panel mode".
#include <QAction>
#include <QMenu>
#include <QMenuBar>

#include "EditorFixture.h"
#include "gfx/DirectDraw.h"
#include "map/Map.h"
#include "model/Country.h"
#include "model/Province.h"
#include "panels/PanelHost.h"
#include "shell/ViewMenu.h"

namespace {

class ViewMenuTest : public EditorTest {
protected:
    CViewMenu& Menu() { return *Window().ViewMenu(); }
    CMap& Map() { return editor_->Map(); }
    // The checked mode actions' modes, in menu order.
    std::vector<int> Checked() {
        std::vector<int> modes;
        for (int mode = kFirstMapMode; mode <= kLastMapMode; ++mode)
            if (Menu().ModeAction(mode)->isChecked()) modes.push_back(mode);
        return modes;
    }
    std::vector<uint16_t> Frame() {
        Window().RunFrame();
        const CImageBase& image = *editor_->Display().DrawingImage();
        std::vector<uint16_t> pixels;
        for (int y = 0; y < image.Height(); ++y) pixels.insert(pixels.end(), image.Row16(y), image.Row16(y) + image.Width());
        return pixels;
    }
};

}  // namespace

TEST_F(ViewMenuTest, StandsBeforeHelpWithEveryMode) {
    QStringList titles;
    for (QAction* action : Window().menuBar()->actions()) titles << action->text();
    EXPECT_EQ(titles, (QStringList{"File", "Edit", "View", "Help"}));
    QStringList captions;
    for (QAction* action : Menu().Menu()->actions())
        if (!action->isSeparator()) captions << action->text();
    EXPECT_EQ(captions, (QStringList{"Panel mode", "Terrain", "Known", "Controlled", "Owned", "National", "Political",
                                     "Religion", "Culture", "Trade goods", "Area", "Region", "Continent",
                                     "World overview"}));
    EXPECT_EQ(Menu().ModeAction(0), nullptr);
    EXPECT_EQ(Menu().ModeAction(kLastMapMode + 1), nullptr);
}

TEST_F(ViewMenuTest, AlwaysChecksTheShownModeAndHoldsTheChosenOne) {
    // At start the map shows the terrain as the panels want it.
    EXPECT_EQ(Checked(), std::vector<int>{kTerrainMode});
    EXPECT_TRUE(Menu().PanelModeAction()->isChecked());
    Window().Panels()->ShowTab(2);  // the Countries panel wants the owned mode
    EXPECT_EQ(Checked(), std::vector<int>{kOwnedMode});
    const std::vector<uint16_t> owned = Frame();

    Menu().ModeAction(kPoliticalMode)->trigger();
    EXPECT_EQ(Map().HeldMapMode(), kPoliticalMode);
    EXPECT_EQ(Checked(), std::vector<int>{kPoliticalMode});
    EXPECT_FALSE(Menu().PanelModeAction()->isChecked());
    // The panels go on setting their modes; the chosen one stays.
    Window().Panels()->ShowTab(3);
    EXPECT_EQ(Map().CurrentMapMode(), kTerrainMode);
    EXPECT_EQ(Map().ShownMapMode(), kPoliticalMode);
    EXPECT_EQ(Checked(), std::vector<int>{kPoliticalMode});
    Menu().ModeAction(kAreaMode)->trigger();
    EXPECT_EQ(Checked(), std::vector<int>{kAreaMode});
    EXPECT_NE(Frame(), owned);

    // Panel mode lets the panels' last wish show again, and stays checked when chosen twice.
    Menu().PanelModeAction()->trigger();
    EXPECT_EQ(Map().HeldMapMode(), 0);
    EXPECT_EQ(Checked(), std::vector<int>{kTerrainMode});
    EXPECT_TRUE(Menu().PanelModeAction()->isChecked());
    Menu().PanelModeAction()->trigger();
    EXPECT_TRUE(Menu().PanelModeAction()->isChecked());
    Window().Panels()->ShowTab(2);
    EXPECT_EQ(Checked(), std::vector<int>{kOwnedMode});
    EXPECT_EQ(Frame(), owned);

    // Releasing from elsewhere (the Overview page's painting) shows in the menu too.
    Menu().ModeAction(kReligionMode)->trigger();
    Map().ReleaseHeldMapMode();
    EXPECT_EQ(Checked(), std::vector<int>{kOwnedMode});
    EXPECT_TRUE(Menu().PanelModeAction()->isChecked());
}

TEST_F(ViewMenuTest, TheChosenModeOutlivesOpeningAScenario) {
    Menu().ModeAction(kPoliticalMode)->trigger();
    Window().OpenFile(std::string(TESSARION_DEMO_GAME) + "/Scenarios/Demo World.kst");
    EXPECT_TRUE(errors_.messages.empty());
    EXPECT_EQ(Map().ShownMapMode(), kPoliticalMode);
    EXPECT_EQ(Checked(), std::vector<int>{kPoliticalMode});
    // Owned land is in its owner's first colour.
    int owned = 0;
    for (int id = 1; id <= kLastWorldProvince; ++id) {
        const CProvince& province = *Document().Province(id);
        if (!province.owner || !province.IsLand()) continue;
        ++owned;
        EXPECT_EQ(province.colourCode, editor_->Game().Countries().CountryData(province.owner->Number())->colour1)
            << id;
    }
    EXPECT_GT(owned, 500);
}
