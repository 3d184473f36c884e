// The Countries tab's pages end to end: edits made through the real window
// are what Save writes, and the saved file opens again with exactly them.
#include "EditorFixture.h"

#include <QSlider>
#include <QTabBar>
#include <filesystem>

#include "PanelDriver.h"
#include "model/Country.h"
#include "panels/PolicyPage.h"
#include "panels/RelationsPage.h"
#include "panels/TechPage.h"
#include "panels/UnitsPage.h"
#include "scenario/Diplomacy.h"
#include "scenario/ScenarioCommand.h"
#include "scenario/Unit.h"

namespace {

// The single test edits the country tagged POL through four pages of the country strip in turn:
// units, policy, relations and technology. Every page is opened by its button first, because the
// strip hands out the page that button brought up. The edits gather in one document, and the
// values picked on the way stay in locals until SaveCheckAndReopen has run. After that the country
// is looked up afresh and compared with those locals.
class CountryEditTest : public EditorTest {
protected:
    // Gives null when no country carries the tag, so callers assert on the result before using it.
    CCountry* CountryTagged(const std::string& tag) {
        for (CCountry* country : Document().CountryList()) {
            if (country->tag == tag) return country;
        }
        return nullptr;
    }
    // Qt emits sliderPressed and sliderReleased when the down state changes, so the value is set
    // between the two as in a real drag. A bare setValue would never signal a release.
    static void Drag(CPanel& page, int slider, int value) {
        auto* widget = qobject_cast<QSlider*>(page.Controls().Widget(slider));
        widget->setSliderDown(true);
        widget->setValue(value);
        widget->setSliderDown(false);
    }
    // Returns the first match in list order. Fleets share the list with armies, and the IsFleet
    // test is what makes the downcast to CArmy valid.
    static const CArmy* ArmyNamed(const CCountry& country, const std::string& name) {
        for (const CUnit* unit : country.unitsInService) {
            if (unit->name == name && !unit->IsFleet()) return static_cast<const CArmy*>(unit);
        }
        return nullptr;
    }
};

TEST_F(CountryEditTest, PageEditsAreWhatSaveWritesAndOpenReads) {
    OpenDemoCopy();
    Window().Tabs()->setCurrentIndex(2);
    CCountryPanel& strip = *Host().CountryPanel();
    CCountry* country = CountryTagged("POL");
    ASSERT_NE(country, nullptr);
    ChooseValue(strip, CCountryPanel::kCountryList, country->Number());

    // Units: a new army with its strengths, moved by a press on the map.
    Click(strip, CCountryPanel::kUnitsButton);
    CUnitsPage& units = *strip.Units();
    Click(units, CUnitsPage::kAddArmy);
    TypeAndFinish(units, CUnitsPage::kInfantry, "3000");
    TypeAndFinish(units, CUnitsPage::kCavalry, "1200");
    TypeAndFinish(units, CUnitsPage::kArtillery, "40");
    // The loop has no break, so the last owned land province other than the capital is kept. Zero
    // stands for none found and stops the test at the assert.
    int target = 0;
    for (int id : country->ownedProvinces) {
        if (id != country->capital && Document().Province(id)->IsLand()) target = id;
    }
    ASSERT_NE(target, 0);
    PressMap(target, Qt::LeftButton, Qt::NoModifier);
    ASSERT_EQ(units.ChosenArmy()->location, target);
    // Counted after the new army was added, so the reopened country must have exactly this many:
    // none lost, none doubled.
    const int armiesBefore = units.Controls().ItemCount(CUnitsPage::kArmyList);

    // Policy: two sliders.
    Click(strip, CCountryPanel::kPolicyButton);
    CPanel& policy = *strip.CurrentPage();
    // Each target differs from the present value: an aristocracy of 9 goes to 2, anything else
    // goes to 9. Without this the check after reopening could pass on a value that was never
    // changed.
    const int aristocracy = country->policy.PolicyValue(kAristocracy) == 9 ? 2 : 9;
    const int serfdom = country->policy.PolicyValue(kSerfdom) == 1 ? 7 : 1;
    Drag(policy, CPolicyPage::kSliders[kAristocracy], aristocracy);
    Drag(policy, CPolicyPage::kSliders[kSerfdom], serfdom);

    // Relations towards another country: the value and a casus belli dated
    // 15 June 1500 (the day list's "15" is the date's day 14).
    Click(strip, CCountryPanel::kRelationsButton);
    CPanel& relations = *strip.CurrentPage();
    using R = CRelationsPage;
    ChoosePosition(relations, R::kCountryList, 0);
    // The row's value is the country number, not its position in the list. It is needed later to
    // read the relation from both sides.
    const auto other = static_cast<int>(relations.Controls().ItemValue(R::kCountryList, 0));
    TypeAndFinish(relations, R::kRelation, "-123");
    Click(relations, R::kNewCasusBelli);
    // The row holds the controls for year, month and day in that order. The month is chosen by
    // value and counts from 0, so June is 5, while the day is found by its shown text.
    const int* row = R::kDateRows[R::kCasusBelliDate];
    ChooseValue(relations, row[0], 1500);
    ChooseValue(relations, row[1], 5);
    ChoosePosition(relations, row[2], relations.Controls().FindPrefix(row[2], "15"));
    const int casusBelli = country->diplomacy.Relation(other).casusBelli.Count();

    // Technology: a level and a culture.
    Click(strip, CCountryPanel::kTechButton);
    CPanel& tech = *strip.CurrentPage();
    TypeAndFinish(tech, CTechPage::kNaval, "17");
    // Takes the first offered culture the country does not have yet, so finding it after reopening
    // proves that the add was saved.
    int culture = 0;
    for (int position = 0; position < tech.Controls().ItemCount(CTechPage::kCultureChoice) && !culture; ++position) {
        const auto value = static_cast<int>(tech.Controls().ItemValue(CTechPage::kCultureChoice, position));
        if (!country->culture.cultures.Contains(value)) culture = value;
    }
    ASSERT_NE(culture, 0);
    ChooseValue(tech, CTechPage::kCultureChoice, culture);
    Click(tech, CTechPage::kAddCulture);
    ASSERT_TRUE(country->culture.cultures.Contains(culture));

    // The streamed text is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors_.messages.empty()) << errors_.messages.front();
    SaveCheckAndReopen("countries.kst");
    // The old pointer is not reused, since opening a file may replace the country objects.
    country = CountryTagged("POL");
    ASSERT_NE(country, nullptr);
    // The test never typed a name, so this is the one the army got when it was added.
    const CArmy* army = ArmyNamed(*country, "New Army");
    ASSERT_NE(army, nullptr);
    EXPECT_EQ(army->location, target);
    EXPECT_EQ(army->infantry, 3000.0f);
    EXPECT_EQ(army->cavalry, 1200.0f);
    EXPECT_EQ(army->artillery, 40.0f);
    EXPECT_FLOAT_EQ(army->morale, 0.5f);
    int armies = 0;
    for (const CUnit* unit : country->unitsInService) armies += unit->IsFleet() ? 0 : 1;
    EXPECT_EQ(armies, armiesBefore);
    EXPECT_EQ(country->policy.PolicyValue(kAristocracy), aristocracy);
    EXPECT_EQ(country->policy.PolicyValue(kSerfdom), serfdom);
    EXPECT_EQ(country->technology.naval.Level(), 17);
    EXPECT_TRUE(country->culture.cultures.Contains(culture));
    const CRelation& relation = country->diplomacy.Relation(other);
    EXPECT_EQ(relation.value, -123.0f);
    // The value was typed for one direction only, yet the other country's record must show it too.
    EXPECT_EQ(Document().Country(other)->diplomacy.Relation(country->Number()).value, -123.0f);
    ASSERT_EQ(relation.casusBelli.Count(), casusBelli);
    // The new casus belli is expected at the head of the list, and permanent although the test
    // never set that.
    const CCasusBelli& claim = *relation.casusBelli.Head()->element;
    EXPECT_TRUE(claim.permanent);
    EXPECT_EQ(claim.expiryDate.year, 1500);
    EXPECT_EQ(claim.expiryDate.month, 5);
    EXPECT_EQ(claim.expiryDate.day, 14);
    EXPECT_TRUE(errors_.messages.empty()) << errors_.messages.front();
}

}  // namespace
