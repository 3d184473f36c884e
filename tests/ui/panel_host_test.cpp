/*
 * Checks how the panel host makes, shows, enables and drops the editor's panels as tabs, documents
 * and map presses change. The tab bar and the host drive each other: choosing a tab shows its
 * panel and sets the map mode, and a tab shown by the host moves the bar. Panels appear disabled
 * until a document is open, and a reset throws them away and returns to the first tab. Presses on
 * the map go through the host, which acts on them according to the tab that shows.
 */
#include "panels/PanelHost.h"

#include <QAbstractButton>
#include <initializer_list>
#include <gtest/gtest.h>

#include "DemoWorld.h"
#include "panels/AlliancesPanel.h"
#include "panels/CountryPages.h"
#include "panels/CountryPanel.h"
#include "panels/Fillers.h"
#include "panels/PanelTemplates.h"
#include "panels/ProvincePanel.h"
#include "panels/TradeCentresPanel.h"

namespace {

// A Qt widget also counts as disabled when its parent is, so zero covers a panel that is switched
// off as a whole.
int CountEnabled(CPanel& panel) {
    int enabled = 0;
    for (QWidget* control : panel.Controls().Widgets()) enabled += control->isEnabled() ? 1 : 0;
    return enabled;
}

// Every control enabled but those the panel keeps disabled for what it shows.
bool AllEnabledBut(CPanel& panel, std::initializer_list<int> kept) {
    // The listed controls must be disabled, and the count then shows that no others are: with 10
    // controls and 2 listed, exactly 8 must be enabled. An id listed twice would spoil the sum.
    for (int id : kept) {
        if (panel.Controls().IsEnabled(id)) return false;
    }
    return CountEnabled(panel) == static_cast<int>(panel.Controls().Widgets().size() - kept.size());
}
// The Alliances panel on wars: no leader, and a war's end date is not edited.
bool AlliancesEnabledForWars(CPanel& panel) {
    using A = CAlliancesPanel;
    return AllEnabledBut(panel, {A::kMakeLeader, A::kEndYear, A::kEndMonth, A::kEndDay});
}

// Each test gets its own panel strip, while the demo world comes by reference from Demo().
class PanelHostTest : public ::testing::Test {
protected:
    PanelHostTest() : world(Demo()), window(world) {
        // The view and the map mode are set anew because an earlier test may have moved them, and
        // the searches for points depend on where the view stands.
        world.map->SetViewCentre(CMap::kStartCentreX, CMap::kStartCentreY);
        world.map->SetMapMode(0, kTerrainMode);
    }

    void OpenDocument() {
        world.OpenTemplate();
        // The flag is set before the reset, so the panels made by the reset find a document open
        // and come up enabled.
        host().Selection().documentOpen = true;
        host().ResetPanels();
    }
    void Press(CPanel& panel, int button) {
        // A disabled button ignores click(), so the button has to be enabled for this to have an
        // effect.
        static_cast<QAbstractButton*>(panel.Controls().Widget(button))->click();
    }
    CPanelHost& host() { return *window.host; }
    // Asks whether the panel would be visible if the strip were, so the tests need no window on
    // the screen. A panel that has not been made counts as not showing.
    bool Showing(CPanel* panel) { return panel && panel->isVisibleTo(&window.strip); }

    // A point of the map view on a province that matches, or (-1, -1).
    QPoint FindPoint(const std::function<bool(int id)>& wanted) {
        // Tries every fourth pixel, row by row from the top left, and returns the first match for
        // the current view. A match narrower than the step can be missed, so callers check that
        // the result is not negative before they press there.
        for (int y = 0; y < 544; y += 4) {
            for (int x = 0; x < 608; x += 4) {
                const WorldPoint point = world.map->ScreenToWorld(x, y);
                if (wanted(world.map->ProvinceAtWorld(point.x, point.y))) return QPoint(x, y);
            }
        }
        return QPoint(-1, -1);
    }
    // The number must be that of an existing province, which is why the conditions below test
    // IsWorldProvince first.
    int Terrain(int id) { return world.scenario->Province(id)->terrain; }

    DemoWorld& world;
    // Declared after world, because members are made in this order and the strip is built from the
    // world.
    PanelStrip window;
};

TEST_F(PanelHostTest, BeforeADocumentEveryPanelShowsDisabled) {
    ASSERT_TRUE(Showing(host().AlliancesPanel()));
    EXPECT_EQ(host().Selection().currentPanel, PanelKind::Alliances);
    EXPECT_EQ(CountEnabled(*host().AlliancesPanel()), 0);
    // The first tab already shows, so it comes last: in this order each step is a real change of
    // tab.
    for (int tab : {1, 2, 3, 0}) {
        window.tabs->setCurrentIndex(tab);
        ASSERT_EQ(static_cast<int>(host().Selection().currentPanel), tab);
        ASSERT_TRUE(Showing(host().CurrentPanel()));
        EXPECT_EQ(CountEnabled(*host().CurrentPanel()), 0) << "tab " << tab;
    }
    // The last step went back to Alliances. The country panel is hidden but still exists, so its
    // page can be examined.
    EXPECT_FALSE(Showing(host().CountryPanel()));
    ASSERT_NE(host().CountryPanel()->Overview(), nullptr) << "the Countries tab makes its Overview page";
    EXPECT_EQ(CountEnabled(*host().CountryPanel()->Overview()), 0);
    EXPECT_EQ(host().Selection().currentPage, CountryPageKind::Overview);
}

TEST_F(PanelHostTest, ChoosingTheTabThatShowsChangesNothingNotEvenTheMapColours) {
    host().ShowTab(2);
    EXPECT_EQ(world.map->CurrentMapMode(), kOwnedMode);
    // Puts in a mode that differs from the tab's own, so that a repeated ShowTab which set the
    // colours again would be noticed.
    world.map->SetMapMode(0, kKnownMode);
    host().ShowTab(2);
    EXPECT_EQ(world.map->CurrentMapMode(), kKnownMode);
    host().ShowTab(3);
    EXPECT_EQ(world.map->CurrentMapMode(), kTerrainMode);
    EXPECT_EQ(window.tabs->currentIndex(), 3) << "the tab bar follows";
    EXPECT_FALSE(Showing(host().CountryPanel()));
    EXPECT_TRUE(Showing(host().ProvincePanel()));
}

TEST_F(PanelHostTest, AnOpenDocumentEnablesThePanelsAsTheyShow) {
    OpenDocument();
    EXPECT_TRUE(AlliancesEnabledForWars(*host().AlliancesPanel()));
    host().ShowTab(1);
    // Prev and Next wait for a centre with more than seven merchant countries.
    EXPECT_TRUE(AllEnabledBut(*host().TradeCentresPanel(), {CTradeCentresPanel::kPrev, CTradeCentresPanel::kNext}));
    host().ShowTab(3);
    // Without a selected province only its list is on; with one, every field.
    CProvincePanel& provinces = *host().ProvincePanel();
    for (const ControlSpec& control : provinces.Layout().controls) {
        // Controls without an id of their own cannot be looked up by it, so they are passed over.
        if (control.id == kNoControlId) continue;
        EXPECT_EQ(provinces.Controls().IsEnabled(control.id), control.id == CProvincePanel::kProvinceList) << control.id;
    }
    // Takes the first entry of the list, so the test does not rely on a particular province
    // number.
    host().SelectProvince(static_cast<int>(provinces.Controls().ItemValue(CProvincePanel::kProvinceList, 0)));
    for (int control : {CProvincePanel::kCulture, CProvincePanel::kReligion, CProvincePanel::kIncome})
        EXPECT_TRUE(provinces.Controls().IsEnabled(control)) << control;
}

TEST_F(PanelHostTest, ResetShowsFreshAlliancesWhateverTabWasChosen) {
    OpenDocument();
    window.tabs->setCurrentIndex(2);
    PanelSelection& selection = host().Selection();
    // The values planted here differ from those after a reset, so the checks below show that each
    // one was really set back.
    selection.selectedProvince = 5;
    selection.currentCountry = 7;
    selection.selectedArmy = selection.selectedFleet = 1;
    selection.controlMode = ProvinceControlMode::Known;
    ASSERT_TRUE(host().CountryPanel());

    host().ResetPanels();
    EXPECT_EQ(window.tabs->currentIndex(), 0);
    EXPECT_TRUE(Showing(host().AlliancesPanel()));
    EXPECT_TRUE(AlliancesEnabledForWars(*host().AlliancesPanel()));
    // Null, not merely hidden: the reset drops the panels made for the earlier document, and
    // choosing a tab makes them again. Pointers to a panel or its pages do not outlast a reset.
    EXPECT_EQ(host().CountryPanel(), nullptr);
    EXPECT_EQ(host().ProvincePanel(), nullptr);
    EXPECT_EQ(selection.currentPanel, PanelKind::Alliances);
    EXPECT_EQ(selection.currentPage, CountryPageKind::None);
    EXPECT_EQ(selection.selectedProvince, -1);
    EXPECT_EQ(selection.currentCountry, 0);
    EXPECT_EQ(selection.selectedArmy, -1);
    EXPECT_EQ(selection.selectedFleet, -1);
    EXPECT_EQ(selection.controlMode, ProvinceControlMode::Owned);
    EXPECT_EQ(world.map->CurrentMapMode(), kTerrainMode);

    window.tabs->setCurrentIndex(2);
    EXPECT_EQ(selection.currentPage, CountryPageKind::Overview) << "a new country panel starts on Overview";
}

TEST_F(PanelHostTest, TheAiPageShowsDisabledAndOverviewComesBackEnabled) {
    OpenDocument();
    window.tabs->setCurrentIndex(2);
    CCountryPanel& countries = *host().CountryPanel();
    Press(countries, CCountryPanel::kAiButton);
    CPanel* ai = countries.Page(CountryPageKind::Ai);
    // The AI page stays disabled even with a document open, and it must not pass that state on to
    // the Overview page shown after it.
    ASSERT_TRUE(Showing(ai));
    EXPECT_FALSE(Showing(countries.Overview()));
    EXPECT_EQ(CountEnabled(*ai), 0);
    EXPECT_EQ(ai->Controls().Text(1049), "Add") << "the AI page keeps its template texts";

    Press(countries, CCountryPanel::kOverviewButton);
    EXPECT_TRUE(Showing(countries.Overview()));
    // Without a current country only the painting modes are on.
    EXPECT_TRUE(AllEnabledBut(*countries.Overview(),
                              {COverviewPage::kCapital, COverviewPage::kCopyKnownFrom, COverviewPage::kCopyKnownLabel,
                               COverviewPage::kBadboy, COverviewPage::kVictoryPoints, COverviewPage::kGold,
                               COverviewPage::kMerchants, COverviewPage::kColonists, COverviewPage::kDiplomats,
                               COverviewPage::kMissionaries, COverviewPage::kInflation}));
    EXPECT_FALSE(host().UnitsPageShowing());
    Press(countries, CCountryPanel::kUnitsButton);
    EXPECT_TRUE(host().UnitsPageShowing());
    // The country panel keeps Units as its page behind the other tab, so the answer must depend on
    // the tab as well as on the page.
    host().ShowTab(0);
    EXPECT_FALSE(host().UnitsPageShowing());
}

TEST_F(PanelHostTest, LeftPressSelectsLandProvincesOnly) {
    OpenDocument();
    host().ShowTab(3);
    // Terrain numbers below 5 serve as land here and 5 as sea. Both points are found for the same
    // view, so they stay valid until the view is moved below.
    const QPoint land = FindPoint([&](int id) { return IsWorldProvince(id) && Terrain(id) < 5; });
    const QPoint sea = FindPoint([&](int id) { return IsWorldProvince(id) && Terrain(id) == 5; });
    ASSERT_GE(land.x(), 0);
    ASSERT_GE(sea.x(), 0);

    host().MapLeftClick(land.x(), land.y(), false);
    const int selected = host().Selection().selectedProvince;
    ASSERT_GT(selected, 0);
    EXPECT_EQ(world.map->SelectedProvince(), selected);

    host().MapLeftClick(sea.x(), sea.y(), false);
    EXPECT_EQ(host().Selection().selectedProvince, selected) << "a sea zone does not change the province panel";

    // Below the world's last row there is no province.
    world.map->SetViewCentre(CMap::kStartCentreX, 7295);
    const QPoint outside = FindPoint([](int id) { return !IsWorldProvince(id); });
    ASSERT_GE(outside.x(), 0);
    // Read again here, because the press on the sea may have changed the map's highlight even
    // though the panel kept its province.
    const int highlighted = world.map->SelectedProvince();
    host().MapLeftClick(outside.x(), outside.y(), true);
    EXPECT_EQ(host().Selection().selectedProvince, selected);
    EXPECT_EQ(world.map->SelectedProvince(), highlighted);
}

TEST_F(PanelHostTest, RightPressActsOnlyOnTheCountriesTab) {
    OpenDocument();
    const QPoint land = FindPoint([&](int id) { return IsWorldProvince(id) && Terrain(id) < 5; });
    ASSERT_GE(land.x(), 0);
    // The Alliances tab shows after opening, and there the press must leave the selection at -1.
    host().MapRightClick(land.x(), land.y(), false);
    EXPECT_EQ(host().Selection().selectedProvince, -1);
    window.tabs->setCurrentIndex(2);
    // The same point as before: the view has not moved, so only the change of tab can make the
    // difference.
    host().MapRightClick(land.x(), land.y(), false);
    EXPECT_GT(host().Selection().selectedProvince, 0);
}

}  // namespace
