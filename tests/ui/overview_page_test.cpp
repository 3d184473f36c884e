/*
 * Works the Overview page of the country panel as a user would and checks the scenario, the map
 * and the controls together. A country is chosen in the panel's list, a mode button picks which of
 * its province sets is edited, and presses on the map then add or remove provinces. Ownership is
 * kept on several objects at once (the province, its city and the country's sets), so the tests
 * look at more than one side of a change. Questions and messages go to scripted dialogs, where an
 * unanswered question counts as No.
 */
#include "panels/OverviewPage.h"

#include <functional>

#include "PanelDriver.h"
#include "model/City.h"
#include "model/Country.h"
#include "model/Province.h"
#include "model/ScenarioHeader.h"
#include "model/TradeCentre.h"
#include "model/Whole.h"
#include "platform/Dialogs.h"
#include "support/TestSupport.h"

namespace {

using O = COverviewPage;
using S = CCountryPanel;

// Starts with the Countries tab showing and its Overview page at hand. In the PressOn calls the
// second argument is true to add a province and false to remove it; the third is true for painting
// and false for a plain press that only selects and follows the owner.
class OverviewPageTest : public DemoPanelTest {
protected:
    // The tab has to be shown first, because the country panel and its page are made when the tab
    // is shown.
    OverviewPageTest() {
        ShowCountries();
        page = host().CountryPanel()->Overview();
    }
    // Makes the country current through the strip's list.
    void Choose(int country) {
        // Goes through the list control instead of setting the selection directly, so the panel's
        // own handling runs, including the question about a country the scenario lacks.
        ChooseValue(*host().CountryPanel(), S::kCountryList, country);
        ASSERT_EQ(host().Selection().currentCountry, country);
    }
    // For countries that exist, since the result is dereferenced. Tests that expect a country to
    // be absent ask scenario().Country and compare with null.
    CCountry& Country(int number) {
        CCountry* country = scenario().Country(number);
        EXPECT_NE(country, nullptr) << number;
        return *country;
    }
    // An existing country (not the rebels) with a capital city, other than skip.
    int CountryWithCapital(int skip = 0) {
        for (CCountry* country : scenario().CountryList()) {
            const int number = country->Number();
            const CProvince* capital = scenario().Province(country->capital);
            // The country's capital number, the city's capital mark and the province's owner must
            // agree. The search takes the first match in list order, so a call without skip and a
            // call that skips its result give two different countries. Zero skips nobody.
            if (number != skip && number != kRebelsCountry && capital && capital->city && capital->city->capital &&
                capital->owner == country)
                return number;
        }
        ADD_FAILURE() << "no country with a capital";
        return 0;
    }
    // Returns the first land province, in order of number, that satisfies the condition. When
    // there is none the test is marked failed and province 1 is returned only so that the
    // reference is valid.
    CProvince& Find(const std::function<bool(const CProvince&)>& wanted) {
        for (int id = 1; id <= kLastWorldProvince; ++id) {
            CProvince* province = scenario().Province(id);
            if (province->IsLand() && wanted(*province)) return *province;
        }
        ADD_FAILURE() << "no such province";
        return *scenario().Province(1);
    }
    void Mode(int button) { Click(*page, button); }
    std::string Text(int id) { return page->Controls().Text(id); }

    COverviewPage* page = nullptr;
    CScriptedDialogs dialogs;
    // Declared after dialogs, so it is made later and removed earlier than the object it points
    // to. It is also in place before the constructor's body shows the panel.
    CScopedDialogs dialogsInstalled{&dialogs};
};

// No mode is chosen here: the page starts with Owned, so painting changes the owner.
TEST_F(OverviewPageTest, PaintingOwnedOnABareProvinceFoundsACity) {
    const int number = CountryWithCapital();
    Choose(number);
    // Nothing may stand in the province beforehand, so that the city found afterwards can only
    // come from the painting.
    CProvince& bare = Find([](const CProvince& p) { return !p.owner && !p.city && !p.tradingPost; });
    PressOn(bare.id, true, true);
    EXPECT_EQ(bare.owner, &Country(number));
    EXPECT_EQ(bare.controller, &Country(number));
    ASSERT_NE(bare.city, nullptr);
    EXPECT_EQ(bare.city->population, 100);
    EXPECT_EQ(bare.city->name, bare.cityName);
    EXPECT_TRUE(Country(number).cities.Contains(bare.city));
    // Knowledge is stored twice, in the country's set and as a flag on the province, and both have
    // to change.
    EXPECT_TRUE(Country(number).knownProvinces.Contains(bare.id));
    EXPECT_TRUE(bare.knownBy[number]) << "the known mode shows what the file will say";
    EXPECT_EQ(world.map->CurrentMapMode(), kOwnedMode);
    EXPECT_TRUE(host().DocumentModified());

    // Erasing Owned deletes the city and leaves the province without owner.
    PressOn(bare.id, false, true);
    EXPECT_EQ(bare.owner, nullptr);
    EXPECT_EQ(bare.controller, nullptr);
    EXPECT_EQ(bare.city, nullptr);
    EXPECT_FALSE(Country(number).ownedProvinces.Contains(bare.id));
}

TEST_F(OverviewPageTest, PaintingOverAnotherCountrysCapitalTakesTheCityAlong) {
    const int victim = CountryWithCapital();
    const int painter = CountryWithCapital(victim);
    // The reference is taken before the painting, because the victim's capital number changes with
    // it.
    CProvince& capital = *scenario().Province(Country(victim).capital);
    // Kept to show that the same city object passes to the new owner, not a copy or a newly
    // founded one.
    CCity* city = capital.city;
    Choose(painter);
    PressOn(capital.id, true, true);
    EXPECT_EQ(capital.owner, &Country(painter));
    EXPECT_EQ(capital.city, city) << "the city stays, with its new owner";
    // The painter already has a capital, so the city loses its mark when it changes hands.
    EXPECT_FALSE(city->capital);
    // The victim has the capital its saved file would give it back.
    const CProvince* settled = scenario().Province(Country(victim).capital);
    // The demo data decides which case applies. A victim without cities gets the default number;
    // otherwise one of the remaining cities is marked and the number points to it.
    if (Country(victim).cities.IsEmpty()) {
        EXPECT_EQ(Country(victim).capital, kDefaultCapital);
    } else {
        EXPECT_TRUE(settled && settled->city && settled->city->capital && settled->owner == &Country(victim));
    }
    EXPECT_FALSE(Country(victim).cities.Contains(city));
    EXPECT_TRUE(Country(painter).cities.Contains(city));
    EXPECT_FALSE(page->Controls().IsChecked(O::kCapital));
}

TEST_F(OverviewPageTest, PaintingTheOtherSetsFollowsTheirModes) {
    const int number = CountryWithCapital();
    const int other = CountryWithCapital(number);
    // Another country's capital serves for the first two modes because it has an owner, which must
    // stay the same when claims and control are painted over it.
    CProvince& foreign = *scenario().Province(Country(other).capital);
    Choose(number);

    Mode(O::kNational);
    PressOn(foreign.id, true, true);
    EXPECT_TRUE(Country(number).nationalProvinces.Contains(foreign.id));
    EXPECT_EQ(foreign.owner, &Country(other)) << "national claims own nothing";
    PressOn(foreign.id, false, true);
    EXPECT_FALSE(Country(number).nationalProvinces.Contains(foreign.id));

    Mode(O::kControlled);
    PressOn(foreign.id, true, true);
    EXPECT_EQ(foreign.controller, &Country(number));
    EXPECT_EQ(foreign.owner, &Country(other));
    // Control does not become empty when it is erased, unlike ownership: the controller is set
    // back to the owner.
    PressOn(foreign.id, false, true);
    EXPECT_EQ(foreign.controller, &Country(other)) << "erased control returns to the owner";

    Mode(O::kKnown);
    // Looked up afresh because the other country's capital may already be known to this one, and
    // then painting it would show nothing.
    CProvince& unknown = Find([&](const CProvince& p) { return !p.knownBy[number]; });
    PressOn(unknown.id, true, true);
    EXPECT_TRUE(unknown.knownBy[number]);
    EXPECT_TRUE(Country(number).knownProvinces.Contains(unknown.id));
    PressOn(unknown.id, false, true);
    EXPECT_FALSE(unknown.knownBy[number]);
    EXPECT_FALSE(Country(number).knownProvinces.Contains(unknown.id));
    EXPECT_EQ(world.map->CurrentMapMode(), kKnownMode);
}

TEST_F(OverviewPageTest, PaintingReturnsTheMapToThePagesMode) {
    const int number = CountryWithCapital();
    Choose(number);
    // A held mode covers the page's own mode: ShownMapMode gives what is seen, and HeldMapMode is
    // 0 when nothing is held.
    ASSERT_TRUE(world.map->HoldMapMode(kPoliticalMode));  // chosen in the View menu
    // A plain press on a foreign capital changes the current country, and the held mode has to
    // survive that.
    PressOn(Country(CountryWithCapital(number)).capital, true, false);
    EXPECT_EQ(world.map->ShownMapMode(), kPoliticalMode) << "following an owner is no painting";
    CProvince& bare = Find([](const CProvince& p) { return !p.owner && !p.city && !p.tradingPost; });
    // Painting lets go of the held mode, so the user sees the set being edited. The country
    // followed just above is the one that paints.
    PressOn(bare.id, true, true);
    EXPECT_EQ(world.map->HeldMapMode(), 0);
    EXPECT_EQ(world.map->ShownMapMode(), kOwnedMode);
}

TEST_F(OverviewPageTest, APlainPressFollowsTheOwner) {
    const int number = CountryWithCapital();
    const int other = CountryWithCapital(number);
    Choose(number);
    // Read before the press and used for the comparison afterwards: the press selects this
    // province and makes its owner the current country, and the list, the capital box and the map
    // follow. Nothing in the scenario changes, so the document stays unmodified.
    const int capital = Country(other).capital;
    PressOn(capital, true, false);
    EXPECT_EQ(host().Selection().currentCountry, other);
    EXPECT_EQ(host().Selection().selectedProvince, capital);
    EXPECT_EQ(host().CountryPanel()->Controls().SelectedValue(S::kCountryList), other);
    EXPECT_TRUE(page->Controls().IsChecked(O::kCapital));
    EXPECT_EQ(world.map->MapCountry(), other);
    EXPECT_FALSE(host().DocumentModified());
}

TEST_F(OverviewPageTest, NumberFieldsKeepTheirCaps) {
    const int number = CountryWithCapital();
    Choose(number);
    CCountry& country = Country(number);
    // A value above the cap is lowered, not refused, and the field is rewritten to match: 150
    // becomes 100 here, and 9 colonists become 6 below. The gold and victory point values are
    // stored as typed.
    TypeAndFinish(*page, O::kBadboy, "150");
    EXPECT_EQ(country.badboy, 100);
    EXPECT_EQ(Text(O::kBadboy), "100");
    TypeAndFinish(*page, O::kColonists, "9");
    EXPECT_EQ(country.colonists, 6);
    EXPECT_EQ(Text(O::kColonists), "6");
    TypeAndFinish(*page, O::kGold, "1234");
    EXPECT_EQ(country.treasury, 1234);
    TypeAndFinish(*page, O::kVictoryPoints, "77");
    EXPECT_EQ(country.victoryPoints, 77);
}

TEST_F(OverviewPageTest, ANegativeInflationShowsAndIsStoredAsZero) {
    const int number = CountryWithCapital();
    // Set before the country is chosen, because showing the country is what corrects the value: -3
    // is replaced by 0 in the scenario as well as in the field, without typing.
    Country(number).inflation = -3;
    Choose(number);
    EXPECT_EQ(Text(O::kInflation), "0");
    EXPECT_EQ(Country(number).inflation, 0);
}

TEST_F(OverviewPageTest, TheRebelsPaintControlOnly) {
    dialogs.yesNoAnswers = {true};  // when the scenario has no rebels yet
    Choose(kRebelsCountry);
    // With these off, Controlled is the mode left to the rebels, and the page has to switch to it
    // by itself.
    for (int control : {O::kCapital, O::kOwned, O::kKnown, O::kNational, O::kCopyKnownFrom}) {
        EXPECT_FALSE(page->Controls().IsEnabled(control)) << control;
    }
    EXPECT_TRUE(page->Controls().IsChecked(O::kControlled));
    EXPECT_EQ(host().Selection().controlMode, ProvinceControlMode::Controlled);
    // Showing the tab again keeps them disabled.
    window.tabs->setCurrentIndex(3);
    window.tabs->setCurrentIndex(2);
    EXPECT_FALSE(page->Controls().IsEnabled(O::kOwned));

    const int owner = CountryWithCapital();
    CProvince& province = *scenario().Province(Country(owner).capital);
    // The rebels become the controller of a province that another country goes on owning.
    PressOn(province.id, true, true);
    EXPECT_EQ(province.controller, scenario().Country(kRebelsCountry));
    EXPECT_EQ(province.owner, &Country(owner));
}

TEST_F(OverviewPageTest, AddingAMissingCountryAsksFirst) {
    OpenDemo("Demo Northern Seas.kst");  // not every country is in it
    ShowCountries();
    // A panel reset drops the country panel, so the pointer taken in the constructor must not be
    // used after another scenario has been opened.
    page = host().CountryPanel()->Overview();
    int missing = 0;
    // Looks for a country that the scenario lacks but the list offers. The search stops before the
    // rebels, which the list also handles by asking.
    for (int number = 1; number < kRebelsCountry && !missing; ++number) {
        if (!scenario().Country(number) && host().CountryPanel()->Controls().FindValue(S::kCountryList, number) >= 0)
            missing = number;
    }
    ASSERT_NE(missing, 0);
    const int current = CountryWithCapital();
    Choose(current);

    // The list has already moved to the new entry when the question comes, so on No it has to be
    // set back to the country that was current.
    ChooseValue(*host().CountryPanel(), S::kCountryList, missing);  // answered No
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_EQ(dialogs.questions[0].caption, "Query");
    EXPECT_EQ(scenario().Country(missing), nullptr);
    EXPECT_EQ(host().Selection().currentCountry, current);
    EXPECT_EQ(host().CountryPanel()->Controls().SelectedValue(S::kCountryList), current);
    EXPECT_FALSE(host().DocumentModified());

    dialogs.yesNoAnswers = {true};
    ChooseValue(*host().CountryPanel(), S::kCountryList, missing);
    ASSERT_NE(scenario().Country(missing), nullptr);
    EXPECT_EQ(host().Selection().currentCountry, missing);
    const CScenarioHeader& header = *scenario().Header();
    // The header keeps the nations in order, and an added country goes to the end, at index
    // NationCount() - 1.
    EXPECT_EQ(header.NationOrder(header.NationCount() - 1), missing);
    EXPECT_GE(page->Controls().FindValue(O::kCopyKnownFrom, missing), 0) << "the new country is offered at once";
    EXPECT_TRUE(host().DocumentModified());
}

TEST_F(OverviewPageTest, DropRemovesTheCountryEverywhere) {
    const int number = CountryWithCapital();
    // Read now, because the country no longer exists after the drop, while its former province is
    // still checked.
    const int capital = Country(number).capital;
    Choose(number);
    dialogs.yesNoAnswers = {true};  // should it hold a centre of trade
    Click(*host().CountryPanel(), S::kDrop);
    EXPECT_EQ(scenario().Country(number), nullptr);
    // Zero stands for no current country and -1 for no selected list entry.
    EXPECT_EQ(host().Selection().currentCountry, 0);
    EXPECT_EQ(host().CountryPanel()->Controls().Selection(S::kCountryList), -1);
    EXPECT_EQ(page->Controls().FindValue(O::kCopyKnownFrom, number), -1) << "a dropped country cannot be chosen";
    EXPECT_EQ(scenario().Province(capital)->owner, nullptr);
    EXPECT_FALSE(host().CountryPanel()->Controls().Widget(S::kDrop)->isEnabled()) << "nothing left to drop";

    // Without a current country typing changes nothing.
    TypeAndFinish(*page, O::kBadboy, "42");
    for (CCountry* country : scenario().CountryList()) EXPECT_NE(country->badboy, 42) << country->tag;
}

// The game refuses a file with a centre of trade in a province without owner.
TEST_F(OverviewPageTest, ACentreOfTradeKeepsItsProvincesOwner) {
    // A centre whose owner the country list offers.
    CProvince* found = nullptr;
    // Any centre will do as long as its owner is in the list, since the owner is chosen there in
    // the next step.
    for (int i = 0; i < scenario().TradeCentres()->Count() && !found; ++i) {
        CProvince* province = scenario().Province(scenario().TradeCentres()->At(i)->location);
        if (province->owner &&
            host().CountryPanel()->Controls().FindValue(S::kCountryList, province->owner->Number()) >= 0)
            found = province;
    }
    ASSERT_NE(found, nullptr);
    CProvince& location = *found;
    const int owner = location.owner->Number();
    Choose(owner);

    // Erasing the province's owner is refused with a message.
    Mode(O::kOwned);
    // The refusal has to come before anything is changed: the owner stays and the document is not
    // even marked as modified.
    PressOn(location.id, false, true);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_NE(dialogs.messages[0].text.find(location.name + " holds a centre of trade"), std::string::npos);
    EXPECT_EQ(location.owner, &Country(owner));
    EXPECT_FALSE(host().DocumentModified());

    // Dropping the owner asks first, naming the centre; No keeps everything.
    const int centres = scenario().TradeCentres()->Count();
    // No answer is queued, so this drop is declined. The same click is repeated below with Yes.
    Click(*host().CountryPanel(), S::kDrop);
    ASSERT_EQ(dialogs.questions.size(), 1u);
    EXPECT_NE(dialogs.questions[0].text.find(location.name), std::string::npos);
    EXPECT_NE(scenario().Country(owner), nullptr);
    EXPECT_EQ(scenario().TradeCentres()->Count(), centres);
    EXPECT_FALSE(host().DocumentModified());

    // Yes drops the country and its centres together.
    dialogs.yesNoAnswers = {true};
    Click(*host().CountryPanel(), S::kDrop);
    EXPECT_EQ(scenario().Country(owner), nullptr);
    // Less than, not one fewer, because the owner may hold several centres and they go with it.
    EXPECT_LT(scenario().TradeCentres()->Count(), centres);
    EXPECT_FALSE(scenario().TradeCentres()->IsTradeCentreLocation(location.id));
    // Checks the centres that remain as well: a location without owner would make the file
    // unusable for the game.
    for (int i = 0; i < scenario().TradeCentres()->Count(); ++i)
        EXPECT_NE(scenario().ProvinceOwner(scenario().TradeCentres()->At(i)->location), nullptr);
    EXPECT_TRUE(host().DocumentModified());
}

TEST_F(OverviewPageTest, CopyKnownFrom) {
    const int number = CountryWithCapital();
    const int source = CountryWithCapital(number);
    Choose(number);
    // Copied into a vector because the set itself is about to change. Comparing the sequences also
    // covers the order.
    const std::vector<int32_t> known(Country(number).knownProvinces.begin(), Country(number).knownProvinces.end());
    ChooseValue(*page, O::kCopyKnownFrom, number);
    EXPECT_EQ(std::vector<int32_t>(Country(number).knownProvinces.begin(), Country(number).knownProvinces.end()), known)
        << "copying from itself changes nothing";
    EXPECT_FALSE(host().DocumentModified());

    ChooseValue(*page, O::kCopyKnownFrom, source);
    EXPECT_EQ(std::vector<int32_t>(Country(number).knownProvinces.begin(), Country(number).knownProvinces.end()),
              std::vector<int32_t>(Country(source).knownProvinces.begin(), Country(source).knownProvinces.end()));
    // Goes through what the country knew before the copy. Copying replaces the old knowledge, so
    // land that the source does not know must have lost its flag on the province too.
    for (int32_t id : known) {
        // Knowledge spreads to linked inland waters; land is known only as copied.
        if (scenario().Province(id)->IsLand() && !Country(source).knownProvinces.Contains(id)) {
            EXPECT_FALSE(scenario().Province(id)->knownBy[number]) << id;
        }
    }
    // The box works as a command, not as a stored setting: it goes back to no selection, so the
    // same country can be chosen again.
    EXPECT_EQ(page->Controls().Selection(O::kCopyKnownFrom), -1);
}

TEST_F(OverviewPageTest, TheCapitalBoxMovesTheCapitalWithinTheCountry) {
    // A country with a capital and a second city.
    CProvince& second = Find([&](const CProvince& p) {
        // The old capital must have a city, because its mark is read after the move. The rebels
        // are left out, as their capital box is disabled.
        return p.owner && p.owner->Number() != kRebelsCountry && p.city && !p.city->capital &&
               scenario().Province(p.owner->capital) && scenario().Province(p.owner->capital)->city;
    });
    CCountry& country = *second.owner;
    const int number = country.Number();
    const int old = country.capital;
    Choose(number);
    // The owner is already the current country, so this press only selects the province whose
    // state the box shows.
    PressOn(second.id, true, false);
    EXPECT_FALSE(page->Controls().IsChecked(O::kCapital));
    Click(*page, O::kCapital);
    EXPECT_EQ(country.capital, second.id);
    EXPECT_TRUE(second.city->capital);
    // A country has one marked city: marking the second takes the mark from the first.
    EXPECT_FALSE(scenario().Province(old)->city->capital);

    // A province of another country cannot become the capital.
    const int other = CountryWithCapital(number);
    // Set directly, because a press on the map would also make the other country current, and the
    // box would then be about that country.
    host().Selection().selectedProvince = Country(other).capital;
    Click(*page, O::kCapital);
    EXPECT_TRUE(page->Controls().IsChecked(O::kCapital)) << "the box returns to its state";
    EXPECT_EQ(country.capital, second.id);
}

// A file keeps only the cities' capital marks: a country left without capital
// has at once the one its saved file would give it back.
TEST_F(OverviewPageTest, ACountryLeftWithoutCapitalHasTheOneItsFileGivesBack) {
    // Works out the expected capital independently of the program. Populations are compared as
    // whole numbers and only a larger one replaces the best so far, so the first city wins a tie:
    // 100.2 followed by 100.9 keeps the first, as both count as 100. A country without cities
    // gives 0.
    const auto mostPopulous = [](const CCountry& country) {
        const CCity* best = nullptr;
        for (const CCity* city : country.cities) {
            if (!best || TruncToInt(city->population) > TruncToInt(best->population)) best = city;
        }
        return best ? best->province : 0;
    };
    // Saving, reading back and saving again must give the same text. A capital that differed from
    // the one chosen on reading would show up here. It runs as the last step, since the references
    // above were taken before the reopening.
    const auto reopensTheSame = [&] {
        const std::string bytes = scenario().SaveToBytes();
        scenario().ReopenFromBytes(bytes);
        EXPECT_TRUE(SameText(scenario().SaveToBytes(), bytes));
    };
    // A country with a capital and a second city: the capital unmarked.
    CProvince& second = Find([&](const CProvince& p) {
        return p.owner && p.owner->Number() != kRebelsCountry && p.city && !p.city->capital &&
               scenario().Province(p.owner->capital) && scenario().Province(p.owner->capital)->city;
    });
    CCountry& country = *second.owner;
    const int capital = country.capital;
    Choose(country.Number());
    PressOn(capital, true, false);
    ASSERT_TRUE(page->Controls().IsChecked(O::kCapital));
    // Takes the mark away, which leaves the country without a capital until the replacement is
    // chosen.
    Click(*page, O::kCapital);
    // This can be the city just unmarked, if it is the most populous. The mark then comes straight
    // back and the box is checked again, which is why the box is compared with settled == capital.
    const int settled = mostPopulous(country);
    EXPECT_EQ(country.capital, settled);
    EXPECT_TRUE(scenario().Province(settled)->city->capital);
    EXPECT_EQ(page->Controls().IsChecked(O::kCapital), settled == capital) << "the box shows the mark";

    // Another country's capital painted away: its most populous city left.
    const int other = CountryWithCapital(country.Number());
    const int otherCapital = Country(other).capital;
    Mode(O::kOwned);
    // The current country paints over the other's capital, so the other country loses both the
    // city and its mark in one step.
    PressOn(otherCapital, true, true);
    EXPECT_EQ(Country(other).capital, Country(other).cities.IsEmpty() ? kDefaultCapital : mostPopulous(Country(other)));
    reopensTheSame();
}

}  // namespace
