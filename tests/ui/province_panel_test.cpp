/*
 * Drives the province panel by simulated typing, clicks and list choices, then checks both the
 * model's provinces and what the controls show. The tests pick a province by its traits, set its
 * city directly in the model where a known start is needed, and then show it so that the panel
 * loads those values. TypeOver leaves an edit open and Finish ends it. Several tests rest on that
 * gap: a city's typed population is stored at once, while replacing a holding or dropping a
 * manufactory waits for the end of the edit.
 */
#include "panels/ProvincePanel.h"

#include <functional>

#include "PanelDriver.h"
#include "model/City.h"
#include "model/Country.h"
#include "model/Province.h"

namespace {

using P = CProvincePanel;

class ProvincePanelTest : public DemoPanelTest {
protected:
    // Edits of the province table stay with the shared game until discarded.
    ~ProvincePanelTest() override { world.game.Provinces().DiscardTableEdits(); }

    CProvincePanel& ShowProvinces() {
        window.tabs->setCurrentIndex(3);
        return *host().ProvincePanel();
    }
    // The first land province that matches.
    CProvince& Find(const std::function<bool(const CProvince&)>& wanted) {
        // Ids start at 1 and the last one is included. IsLand is tested first, so the predicates
        // see land provinces only.
        for (int id = 1; id <= kLastWorldProvince; ++id) {
            CProvince* province = scenario().Province(id);
            if (province->IsLand() && wanted(*province)) return *province;
        }
        // ADD_FAILURE records the failure without leaving the function, which must still return a
        // reference. Province 1 only fills that need and may lack the city or owner the caller
        // asked for.
        ADD_FAILURE() << "the demo world has no such province";
        return *scenario().Province(1);
    }
    // Owner and city are both required, so callers use province.city without a null check. A
    // nonzero portSeaZone counts as a port; with port false the comparison selects the inland
    // cities.
    CProvince& CityProvince(bool port) {
        return Find([port](const CProvince& p) { return p.city && p.owner && (p.portSeaZone != 0) == port; });
    }
    // Shows the province as a choice in the panel's list does.
    CProvincePanel& Show(const CProvince& province) {
        CProvincePanel& panel = ShowProvinces();
        ChooseValue(panel, P::kProvinceList, province.id);
        // Confirms that the choice reached the host's selection; otherwise the checks that follow
        // would read another province's fields.
        EXPECT_EQ(host().Selection().selectedProvince, province.id);
        return panel;
    }
    std::string Text(int id) { return host().ProvincePanel()->Controls().Text(id); }
    bool Enabled(int id) { return host().ProvincePanel()->Controls().IsEnabled(id); }
};

TEST_F(ProvincePanelTest, ShowsTheProvinceAndItsCity) {
    CProvince& province = CityProvince(true);
    // The city is prepared before Show, because the panel takes its values from the model when it
    // shows a province.
    province.city->shipyard = true;
    province.city->SetManufactory(kNavalEquipment);
    province.city->SetPopulation(12345);
    CProvincePanel& panel = Show(province);
    CControlTable& controls = panel.Controls();
    EXPECT_EQ(Text(P::kCityName), province.city->name);
    EXPECT_EQ(Text(P::kPopulation), "12345");
    EXPECT_EQ(Text(P::kTradePost), "0");
    EXPECT_TRUE(controls.IsChecked(P::kShipyard));
    // Manufactory kinds count from one and the button array from zero, hence the minus one here
    // and in the tests below.
    EXPECT_TRUE(controls.IsChecked(P::kManufactoryButtons[kNavalEquipment - 1]));
    EXPECT_EQ(controls.SelectedValue(P::kCulture), province.culture);
    EXPECT_EQ(controls.SelectedValue(P::kTerrain), province.terrain);
    EXPECT_EQ(controls.SelectedValue(P::kReligion), province.religion);
    EXPECT_EQ(Text(P::kNatives), std::to_string(province.natives * 100));
    EXPECT_FALSE(host().DocumentModified()) << "showing is no edit";
}

TEST_F(ProvincePanelTest, TradingPostBecomesACityByPopulationAndBackByTradePostLevel) {
    CProvince& province = Find([](const CProvince& p) { return p.tradingPost && p.owner; });
    // Remembered before the edit, to prove that the swap of holdings leaves the province with the
    // same country and enters the new city in that country's list.
    CCountry* owner = province.owner;
    CProvincePanel& panel = Show(province);
    EXPECT_EQ(Text(P::kCityName), "Trade Post");

    TypeOver(panel, P::kPopulation, "2500");
    EXPECT_NE(province.tradingPost, nullptr) << "the trading post goes only with the number typed last";
    Finish(panel, P::kPopulation);
    ASSERT_NE(province.city, nullptr);
    EXPECT_EQ(province.tradingPost, nullptr);
    EXPECT_EQ(province.city->population, 2500);
    // A trading post brings no name of its own: "Trade Post" is only what the field displays, so
    // the new city takes the name kept in the province.
    EXPECT_EQ(province.city->name, province.cityName);
    EXPECT_EQ(province.owner, owner);
    EXPECT_TRUE(owner->cities.Contains(province.city));
    EXPECT_EQ(Text(P::kTradePost), "0");
    EXPECT_TRUE(host().DocumentModified());

    TypeOver(panel, P::kTradePost, "3");
    EXPECT_NE(province.city, nullptr) << "the city goes only with the level typed last";
    Finish(panel, P::kTradePost);
    ASSERT_NE(province.tradingPost, nullptr);
    EXPECT_EQ(province.city, nullptr);
    EXPECT_EQ(province.tradingPost->level, 3);
    EXPECT_EQ(Text(P::kCityName), "Trade Post");
    EXPECT_EQ(Text(P::kPopulation), "0");
    EXPECT_FALSE(Enabled(P::kGovernor)) << "a trading post has no improvements";
}

TEST_F(ProvincePanelTest, ACityTypedIntoAColonyLosesItsManufactoryOnlyWithTheFinalNumber) {
    CProvince& province = CityProvince(true);
    province.city->SetPopulation(5000);
    province.city->SetManufactory(kWeapons);
    CProvincePanel& panel = Show(province);

    TypeOver(panel, P::kPopulation, "650");  // passes 6, 65 and 650
    EXPECT_EQ(province.city->population, 650);
    // Each number on the way is stored, but 6, 65 or 650 could still be the start of a larger one,
    // so the manufactory must survive until the field is finished. The buttons do not wait: they
    // are already disabled for the small population.
    EXPECT_EQ(province.city->manufactory, kWeapons) << "typing on the way keeps the manufactory";
    EXPECT_FALSE(Enabled(P::kManufactoryButtons[0]));
    Finish(panel, P::kPopulation);
    EXPECT_EQ(province.city->manufactory, kNoManufactory);
    for (int box : P::kImprovementBoxes) EXPECT_FALSE(Enabled(box)) << box;
    for (int button : P::kManufactoryButtons) EXPECT_FALSE(panel.Controls().IsChecked(button));

    // Typing 5000 over a city of 5000 keeps its manufactory all the way.
    province.city->SetManufactory(kLuxury);
    province.city->SetPopulation(5000);
    // The model was changed behind the panel's back, so the province is shown again to load the
    // new values before typing.
    panel.ShowProvince(province.id);
    TypeAndFinish(panel, P::kPopulation, "5000");
    EXPECT_EQ(province.city->manufactory, kLuxury);
    EXPECT_TRUE(Enabled(P::kManufactoryButtons[0]));
}

// An emptied population is on its way to a number: left empty, it changes
// nothing and shows the stored population again.
TEST_F(ProvincePanelTest, AnEmptiedPopulationLeftChangesNothing) {
    // A real Backspace is sent because QLineEdit reports textEdited for user input but not for
    // setText. The ASSERT returns from the lambda only, not from the test.
    const auto empty = [](CProvincePanel& panel) {
        auto* field = qobject_cast<QLineEdit*>(panel.Controls().Widget(P::kPopulation));
        field->selectAll();
        QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        QApplication::sendEvent(field, &erase);
        ASSERT_EQ(field->text(), "");
    };
    CProvince& province = CityProvince(true);
    province.city->SetPopulation(5000);
    province.city->SetManufactory(kWeapons);
    CProvincePanel& panel = Show(province);
    empty(panel);
    EXPECT_EQ(province.city->population, 5000);
    Finish(panel, P::kPopulation);
    EXPECT_EQ(province.city->population, 5000);
    EXPECT_EQ(province.city->manufactory, kWeapons);
    EXPECT_EQ(Text(P::kPopulation), "5000");
    EXPECT_TRUE(panel.Controls().IsChecked(P::kManufactoryButtons[kWeapons - 1]));
    EXPECT_FALSE(host().DocumentModified());

    // A number stored on the way is the finished one: 650 makes a colony.
    TypeOver(panel, P::kPopulation, "650");
    empty(panel);
    Finish(panel, P::kPopulation);
    EXPECT_EQ(province.city->population, 650);
    EXPECT_EQ(Text(P::kPopulation), "650");
    EXPECT_EQ(province.city->manufactory, kNoManufactory);

    // Over a trading post nothing is replaced.
    CProvince& post = Find([](const CProvince& p) { return p.tradingPost && p.owner; });
    // The returned reference is not needed: Show hands back the host's panel, which `panel`
    // already refers to.
    Show(post);
    empty(panel);
    Finish(panel, P::kPopulation);
    EXPECT_NE(post.tradingPost, nullptr);
    EXPECT_EQ(post.city, nullptr);
    EXPECT_EQ(Text(P::kPopulation), "0");
}

TEST_F(ProvincePanelTest, TypedNumbersKeepTheirLimits) {
    struct Case {
        int field;
        QString typed;
        std::string shown;  // what the field shows afterwards
        std::function<double(const CProvince&)> stored;
        double expected;
    };
    // Numbers out of range end at the nearest limit: population 0 becomes 1, fortress 15 becomes 6
    // and aggressiveness 12 becomes 9. Natives 250 are stored as 2 and shown as 2 * 100 = 200.
    // Income 17 passes unchanged.
    const Case cases[] = {
        {P::kPopulation, "0", "1", [](const CProvince& p) { return p.city->population; }, 1},
        {P::kFortress, "15", "6", [](const CProvince& p) { return p.city->fortress.level; }, 6},
        {P::kNativeAggressiveness, "12", "9", [](const CProvince& p) { return p.tolerance; }, 9},
        // Natives are kept in hundreds: the finished field shows what is kept.
        {P::kNatives, "250", "200", [](const CProvince& p) { return p.natives; }, 2},
        {P::kIncome, "17", "17", [](const CProvince& p) { return p.income; }, 17},
    };
    CProvince& province = CityProvince(false);
    CProvincePanel& panel = Show(province);
    for (const Case& c : cases) {
        TypeAndFinish(panel, c.field, c.typed);
        EXPECT_EQ(Text(c.field), c.shown) << c.field;
        EXPECT_EQ(c.stored(province), c.expected) << c.field;
    }
    // Showing the province again refills the field from the model, so the text now comes from the
    // stored 2 and not from what the edit left behind.
    panel.ShowProvince(province.id);
    EXPECT_EQ(Text(P::kNatives), "200") << "natives are kept in hundreds";
}

TEST_F(ProvincePanelTest, CityNameRefusesTheQuoteAndFallsBackToTheProvincesName) {
    CProvince& province = CityProvince(false);
    CProvincePanel& panel = Show(province);
    TypeAndFinish(panel, P::kCityName, "New \"Haven\"");
    EXPECT_EQ(province.city->name, "New Haven") << "a quote would end the saved string";
    // The name is cut at 31 characters: of the 40 typed, the first 31 stay.
    TypeAndFinish(panel, P::kCityName, QString(40, u'x'));
    EXPECT_EQ(province.city->name, std::string(31, 'x'));

    auto* field = qobject_cast<QLineEdit*>(panel.Controls().Widget(P::kCityName));
    field->selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(field, &erase);
    // No Finish comes before this check: the fallback name is stored by the erasing keystroke
    // itself.
    EXPECT_EQ(province.city->name, province.cityName);
    EXPECT_EQ(Text(P::kCityName), "") << "the field stays empty";
}

TEST_F(ProvincePanelTest, HoldingFieldsFollowTheProvince) {
    CProvince& inland = CityProvince(false);
    // A large population rules out size as the reason for a disabled box: the governor is enabled,
    // so the shipyard is refused for the missing port alone.
    inland.city->SetPopulation(20000);
    CProvincePanel& panel = Show(inland);
    EXPECT_FALSE(Enabled(P::kShipyard)) << "no shipyard without a port";
    EXPECT_TRUE(Enabled(P::kGovernor));

    CProvince& bare = Find([](const CProvince& p) { return !p.owner && !p.city && !p.tradingPost; });
    Show(bare);
    for (int field : {P::kCityName, P::kPopulation, P::kFortress, P::kTradePost, P::kGovernor}) {
        EXPECT_FALSE(Enabled(field)) << field;
    }
    // Showing the tab again does not enable what the province cannot hold.
    window.tabs->setCurrentIndex(0);
    window.tabs->setCurrentIndex(3);
    EXPECT_FALSE(Enabled(P::kPopulation));
    EXPECT_TRUE(Enabled(P::kIncome));
    // Even typed into, a province without owner gets no city.
    qobject_cast<QLineEdit*>(panel.Controls().Widget(P::kPopulation))->setEnabled(true);
    // Qt withholds key presses from a disabled widget, so the field was enabled by hand to let the
    // number reach the panel's handling of a province without owner.
    TypeAndFinish(panel, P::kPopulation, "900");
    EXPECT_EQ(bare.city, nullptr);
    EXPECT_EQ(bare.owner, nullptr);
}

TEST_F(ProvincePanelTest, ListsAndBoxesReachTheProvince) {
    CProvince& province = CityProvince(true);
    CProvincePanel& panel = Show(province);
    // Picks a terrain that differs from the present one, so the choice is a real change and the
    // colour has a reason to differ.
    const int terrain = province.terrain == 0 ? 1 : 0;
    const int colourBefore = province.colourCode;
    const bool shipyardBefore = province.city->shipyard;
    ChooseValue(panel, P::kTerrain, terrain);
    EXPECT_NE(province.colourCode, colourBefore) << "the terrain map recolours";
    ChooseValue(panel, P::kReligion, 9);
    ChooseValue(panel, P::kCulture, 72);
    ChooseValue(panel, P::kGoods, 4);
    Click(panel, P::kShipyard);
    Click(panel, P::kManufactoryButtons[kRefinery - 1]);
    EXPECT_EQ(province.terrain, terrain);
    EXPECT_EQ(province.religion, 9);
    EXPECT_EQ(province.culture, 72);
    EXPECT_EQ(province.goods, 4);
    // A click toggles the box, so the result is compared with the opposite of the state read
    // before it.
    EXPECT_EQ(province.city->shipyard, !shipyardBefore);
    EXPECT_EQ(province.city->manufactory, kRefinery);
    // FindValue gives -1 when no row of the list carries the value.
    EXPECT_EQ(panel.Controls().FindValue(P::kReligion, 2), -1) << "counter-reformed is not offered";
    EXPECT_EQ(world.map->CurrentMapMode(), kTerrainMode);
    EXPECT_TRUE(host().DocumentModified());
}

}  // namespace
