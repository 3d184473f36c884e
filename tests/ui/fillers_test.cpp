/*
 * The tests fill drop-down lists from a scenario and read back each entry's value and text. Every
 * test starts by opening the template scenario in the demo world, then adds the countries, owners
 * and cities it needs. The records must be in place before a list is filled, since the fill takes
 * its entries from the scenario as it stands. Filling a list again replaces its earlier entries,
 * which lets one control serve many cases.
 */
#include "panels/Fillers.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

#include "DemoWorld.h"
#include "model/Country.h"
#include "model/CountryRecords.h"
#include "model/Date.h"
#include "model/Province.h"
#include "platform/qt/ControlTable.h"

namespace {

enum : int { kList = 1, kYear, kMonth, kDay };

// The country and province list is sorted, so an entry's position says nothing about the order of
// filling. The tests therefore look entries up by value.
const ControlSpec kRows[] = {
    {kList, ControlKind::SortedDropDownList, "", {}, 0, 0, 80, 100},
    {kYear, ControlKind::EditableDropDown, "", {}, 0, 20, 39, 100},
    {kMonth, ControlKind::EditableDropDown, "", {}, 40, 20, 29, 100},
    {kDay, ControlKind::EditableDropDown, "", {}, 70, 20, 28, 100},
};

class FillersTest : public ::testing::Test {
protected:
    // Members are built in the order they are declared, so parent exists before the controls
    // placed on it. It also outlives them.
    FillersTest() : world(Demo()), controls(&parent, kRows, false) { world.OpenTemplate(); }

    // Returns the scenario's own record, so a test can go on changing it, for example by adding a
    // city.
    CCountry& Add(int country, int religion) {
        CCountry* record = world.scenario->CreateCountry(country);
        record->religion.stateReligion = religion;
        return *record;
    }
    std::vector<std::pair<int32_t, std::string>> Entries(int list) {
        std::vector<std::pair<int32_t, std::string>> entries;
        for (int i = 0; i < controls.ItemCount(list); ++i) entries.emplace_back(controls.ItemValue(list, i), controls.ItemText(list, i));
        return entries;
    }
    std::string Name(int country) { return CountryDisplayName(*world.context, country); }

    DemoWorld& world;
    QWidget parent;
    CControlTable controls;
};

TEST_F(FillersTest, DateListsKeepNumericOrderAndTheirItemValues) {
    // With true as the last argument the lists are filled and nothing is chosen. With false,
    // further down, the first entry of each is chosen, which gives 1418, 01 and 01.
    FillDateLists(controls, kYear, kMonth, kDay, true);
    ASSERT_EQ(controls.ItemCount(kMonth), 12);
    for (int month = 0; month < 12; ++month) {
        EXPECT_EQ(controls.ItemText(kMonth, month), (month < 9 ? "0" : "") + std::to_string(month + 1));
        // Month values count from 0 while their texts count from 1: value 8 shows "09" and value 9
        // shows "10". Day values match their texts.
        EXPECT_EQ(controls.ItemValue(kMonth, month), month);
    }
    ASSERT_EQ(controls.ItemCount(kDay), 30);
    EXPECT_EQ(controls.ItemText(kDay, 0), "01");
    EXPECT_EQ(controls.ItemValue(kDay, 0), 1);
    EXPECT_EQ(controls.ItemText(kDay, 29), "30");
    EXPECT_EQ(controls.ItemValue(kDay, 29), 30);
    // Both end years are listed, which makes 404 entries, so 1821 stands at index 403.
    ASSERT_EQ(controls.ItemCount(kYear), 1821 - 1418 + 1);
    EXPECT_EQ(controls.ItemText(kYear, 0), "1418");
    EXPECT_EQ(controls.ItemValue(kYear, 403), 1821);
    // A list without a selection gives -1, so three of them add up to -3.
    EXPECT_EQ(controls.Selection(kYear) + controls.Selection(kMonth) + controls.Selection(kDay), -3);

    FillDateLists(controls, kYear, kMonth, kDay, false);
    EXPECT_EQ(controls.Text(kYear) + controls.Text(kMonth) + controls.Text(kDay), "14180101");

    // The date is given as day, month, year with the month counted from 0, so 11 shows as "12".
    ShowDate(controls, kYear, kMonth, kDay, Date{5, 11, 1600});
    EXPECT_EQ(controls.Text(kYear) + "-" + controls.Text(kMonth) + "-" + controls.Text(kDay), "1600-12-05");
    ShowDate(controls, kYear, kMonth, kDay, Date{5, 0, 1830});
    EXPECT_EQ(controls.Selection(kYear), -1) << "a year beyond the list shows no entry";
    ClearDate(controls, kYear, kMonth, kDay);
    EXPECT_EQ(controls.Selection(kYear) + controls.Selection(kMonth) + controls.Selection(kDay), -3);
}

TEST_F(FillersTest, FullCountryListMarksExistingCountriesAndListsTheRebelsTwice) {
    Add(1, kReligionProtestant);
    Add(12, kReligionCatholic);  // never listed
    Add(40, kReligionCatholic);
    // The first false asks for all countries, not just existing ones, 41 is the country to leave
    // out, and the last false turns off the Catholic filter.
    FillCountryList(*world.context, controls, kList, false, 41, false);

    // A multimap is needed because two entries share the rebels' value.
    std::multimap<int32_t, std::string> byValue;
    for (const auto& [value, text] : Entries(kList)) byValue.emplace(value, text);
    // 41 is missing because the call excluded it. The others are left out of the full list anyway,
    // 12 even though it has a record.
    for (int unlisted : {0, 12, 200, 233, 234, 41}) EXPECT_EQ(byValue.count(unlisted), 0u) << unlisted;
    // 238 values less the 6 unlisted ones, plus the rebels' second entry, make 233.
    EXPECT_EQ(byValue.size(), 238u - 6u + 1u);
    EXPECT_EQ(byValue.find(1)->second, Name(1) + " *");
    EXPECT_EQ(byValue.find(40)->second, Name(40) + " *");
    EXPECT_EQ(byValue.find(2)->second, Name(2));
    ASSERT_EQ(byValue.count(kRebelsCountry), 2u);
    std::multiset<std::string> rebels;
    for (auto [at, end] = byValue.equal_range(kRebelsCountry); at != end; ++at) rebels.insert(at->second);
    // Comparing as multisets leaves the order of the two rebel entries open: one is plain, the
    // other marked.
    EXPECT_EQ(rebels, (std::multiset<std::string>{Name(kRebelsCountry), Name(kRebelsCountry) + " *"}));
}

TEST_F(FillersTest, ExistingAndCatholicCountryLists) {
    Add(1, kReligionProtestant);
    Add(2, kReligionCatholic);
    Add(3, kReligionCounterReformed);
    Add(12, kReligionCatholic);
    struct Case {
        int excluded;
        bool catholicOnly;
        std::set<int32_t> listed;
    };
    // An excluded value of -1 matches no country. The Catholic filter also keeps the
    // Counter-Reformed country 3, so it gives {2, 3}, or {2} when 3 is excluded. Country 12
    // appears in none of the lists despite its record.
    const Case cases[] = {{-1, false, {1, 2, 3}}, {2, false, {1, 3}}, {-1, true, {2, 3}}, {3, true, {2}}};
    for (const Case& c : cases) {
        FillCountryList(*world.context, controls, kList, true, c.excluded, c.catholicOnly);
        std::set<int32_t> listed;
        for (const auto& [value, text] : Entries(kList)) {
            listed.insert(value);
            EXPECT_EQ(text, Name(value)) << "no mark in a list of existing countries";
        }
        EXPECT_EQ(listed, c.listed) << "excluded " << c.excluded << " catholic " << c.catholicOnly;
    }
}

TEST_F(FillersTest, ProvinceListsByMode) {
    std::set<int32_t> land, sea;
    int port = 0;
    for (int id = 1; id <= 1614; ++id) {  // the last province too
        const CProvince& province = *world.scenario->Province(id);
        // Terrain below 5 counts as land and exactly 5 as sea. Higher values belong in neither
        // set, so no list here may show them.
        if (province.terrain < 5) land.insert(id);
        if (province.terrain == 5) sea.insert(id);
        // Keeps the first land province that has a sea zone for its port.
        if (province.terrain < 5 && province.portSeaZone != 0 && !port) port = id;
    }
    ASSERT_NE(port, 0);
    const auto listed = [&](ProvinceListMode mode, int country) {
        FillProvinceList(*world.context, controls, kList, mode, country);
        std::set<int32_t> ids;
        for (const auto& [value, text] : Entries(kList)) {
            EXPECT_EQ(text, world.scenario->Province(value)->name);
            ids.insert(value);
        }
        return ids;
    };
    EXPECT_EQ(listed(ProvinceListMode::Land, 0), land);
    // No province is held yet, so the list is empty. After country 5 receives the port, the same
    // call with country 0 lists it.
    EXPECT_EQ(listed(ProvinceListMode::Holdings, 0), std::set<int32_t>{});

    CCountry& owner = Add(5, kReligionCatholic);
    world.scenario->SetOwner(port, &owner);
    owner.AddCity(port);
    // Country 5 holds one port, so its list is all the sea zones plus that one land province.
    std::set<int32_t> seaAndPort = sea;
    seaAndPort.insert(port);
    EXPECT_EQ(listed(ProvinceListMode::SeaAndPorts, 5), seaAndPort);
    EXPECT_EQ(listed(ProvinceListMode::SeaAndPorts, 0), sea) << "no country, no ports";
    EXPECT_EQ(listed(ProvinceListMode::Holdings, 0), std::set<int32_t>{port});
}

}  // namespace
