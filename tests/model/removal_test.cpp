/*
 * Drops a country from a small world that refers to it in many places and checks what becomes of
 * those references. The document is opened from one shared text, DropCountry is called, and then
 * the header, relations, provinces, centres of trade, alliances and wars are inspected. Counts of
 * living units and leaders show that the country's own records were deleted with it. The remaining
 * tests cover the provinces left over, a country that refuses removal, and clearing the document
 * after a removal.
 */
#include "model/Country.h"
#include "model/Province.h"
#include "scenario/ScenarioFixture.h"
#include "scenario/Unit.h"

namespace {
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
std::vector<int32_t> Items(const CIntList& list) { return std::vector<int32_t>(list.begin(), list.end()); }

// Sweden and Denmark each control a province the other owns: Sweden holds Denmark's 4, Denmark
// holds Sweden's 3. Dropping either one therefore has to settle control on both sides.
const char kWorld[] =
    "header = { SWE = { } DAN = { } }\n"
    "country = { tag = SWE ownedprovinces = { 1 2 3 } controlledprovinces = { 1 2 4 } knownprovinces = { 9 }\n"
    "  city = { location = 1 capital = yes population = 6000 } tradingpost = { location = 2 }\n"
    "  leadertable = { historicalleader = { name = \"Table\" id = { type = 4712 id = 50 } } }\n"
    "  monarchtable = { historicalmonarch = { name = \"Old\" } }\n"
    "  landunit = { leader = { name = \"Own\" } } navalunit = { landunit = { } }\n"
    "  landunit = { development = yes } }\n"
    "country = { tag = DAN ownedprovinces = { 4 } controlledprovinces = { 3 } city = { location = 4 }\n"
    "  diplomacy = { relation = { tag = SWE refusetrade = yes trade = yes value = 5 } } }\n"
    "country = { tag = ENG } country = { tag = TUR }\n"
    "cot = { location = 1 } cot = { location = 4 merchant = { tag = SWE level = 2 } }\n"
    "globaldata = {\n"
    "  alliance = { type = militaryalliance participant = { SWE DAN ENG } }\n"
    "  alliance = { type = dynasticalliance participant = { SWE } }\n"
    "  war = { attackers = { type = war participant = { SWE } } defenders = { type = war participant = { DAN } } }\n"
    "  war = { attackers = { type = war participant = { SWE ENG } } defenders = { type = war participant = { TUR } } }\n"
    "}\n";
}  // namespace

TEST_F(ScenarioTest, RemovedCountryLeavesNoReferenceBehind) {
    Open(kWorld);
    const int swe = TagId("SWE");
    CCountry* sweden = Doc().Country(swe);
    CCountry& denmark = *Doc().Country(TagId("DAN"));
    // A unit now uses the leader with id 50 from the country's leader table, so the count of
    // living leaders below also covers a leader reached from two places.
    Doc().Country(swe)->unitsInService.Head()->element->AttachLeader(Doc().Ids(), TypedId{4712, 50});

    Doc().DropCountry(swe);
    EXPECT_EQ(Doc().Country(swe), nullptr);
    EXPECT_FALSE(Doc().CountryList().Contains(sweden));
    // Header, relations, provinces.
    EXPECT_EQ(Doc().Header()->Nation(swe), nullptr);
    EXPECT_EQ(Doc().Header()->NationCount(), 1);
    EXPECT_FALSE(denmark.diplomacy.Relation(swe).refuseTrade);
    EXPECT_TRUE(denmark.diplomacy.Relation(swe).trade);  // left as it is
    EXPECT_EQ(Doc().Province(1)->owner, nullptr);
    EXPECT_EQ(Doc().Province(1)->controller, nullptr);
    EXPECT_EQ(Doc().Province(3)->owner, nullptr);
    // A province without owner keeps no controller and no centre of trade: the game refuses either.
    EXPECT_EQ(Doc().Province(3)->controller, nullptr);
    EXPECT_FALSE(denmark.controlledProvinces.Contains(3));
    EXPECT_EQ(Doc().Province(4)->owner, &denmark);
    EXPECT_EQ(Doc().Province(4)->controller, &denmark) << "control goes back to the owner";
    EXPECT_EQ(Doc().Province(1)->city, nullptr);
    EXPECT_EQ(Doc().Province(2)->tradingPost, nullptr);
    EXPECT_TRUE(Doc().Province(9)->knownBy[swe]);  // left as it is
    // The centre in province 1 goes because that province lost its owner; province 4 is Denmark's,
    // so its centre stays.
    ASSERT_EQ(Doc().TradeCentres()->Count(), 1);
    EXPECT_EQ(Doc().TradeCentres()->At(0)->location, 4);
    // The centre left keeps its merchant entry, which names the country by number only.
    EXPECT_NE(Doc().TradeCentres()->At(0)->Merchant(swe), nullptr);
    // Alliances and wars.
    const CAlliance& military = *Doc().Global().alliances.Head()->element;
    EXPECT_EQ(Items(military.participants), (std::vector<int32_t>{TagId("DAN"), TagId("ENG")}));
    // An alliance in which Sweden is the sole participant is left unchanged, while the alliance of
    // three loses Sweden and keeps the other two.
    EXPECT_EQ(Items(Doc().Global().alliances.Tail()->element->participants), std::vector<int32_t>{swe});
    // The first war is deleted because Sweden was its entire attacking side. The second goes on,
    // since England still attacks, and just loses Sweden from the list.
    ASSERT_EQ(Doc().Global().wars.Count(), 1);
    EXPECT_EQ(Items(Doc().Global().wars.Head()->element->attackers->participants),
              std::vector<int32_t>{TagId("ENG")});
    // Every record of the country went with it.
    EXPECT_EQ(CUnit::Alive(), 0);
    EXPECT_EQ(CLeader::Alive(), 0);
    // The saved scenario names the country nowhere but where it is left on purpose.
    const std::string saved = Save();
    // A search for the bare tag would not do, since the merchant entry and the alliance above
    // still name Sweden. These strings look for its country block and its header entry.
    EXPECT_FALSE(Contains(saved, "tag = SWE \n    ai"));
    EXPECT_FALSE(Contains(saved, "    SWE = {"));
}

// What the game refuses to read: control or a centre of trade in a province
// without owner, an owned province without controller.
TEST_F(ScenarioTest, ARemovedCountryLeavesNoProvinceTheGameRefuses) {
    Open(kWorld);
    Doc().DropCountry(TagId("SWE"));
    for (int id = 1; id <= 9; ++id) {
        const CProvince& province = *Doc().Province(id);
        if (province.owner) {
            EXPECT_NE(province.controller, nullptr) << id;
        } else {
            EXPECT_EQ(province.controller, nullptr) << id;
        }
    }
    for (int i = 0; i < Doc().TradeCentres()->Count(); ++i)
        EXPECT_NE(Doc().ProvinceOwner(Doc().TradeCentres()->At(i)->location), nullptr);
}

TEST_F(ScenarioTest, RebelsCannotBeRemoved) {
    Open("country = { tag = REB ownedprovinces = { 1 } controlledprovinces = { 1 } city = { location = 1 } }\n");
    // 237 is the number of REB, the one country opened here. RemoveCountry returns false for it
    // and also for SWE, which is not loaded; DropCountry leaves REB and its province in place.
    EXPECT_FALSE(Doc().RemoveCountry(237));
    EXPECT_FALSE(Doc().RemoveCountry(TagId("SWE")));
    Doc().DropCountry(237);
    EXPECT_NE(Doc().Country(237), nullptr);
    EXPECT_EQ(Doc().Province(1)->owner, Doc().Country(237));
}

TEST_F(ScenarioTest, ClearingAfterARemovalIsClean) {
    Open(kWorld);
    Doc().DropCountry(TagId("DAN"));
    // Clearing must delete what the removal left and nothing twice. Opening the same text again
    // then gives the full four countries.
    Doc().ClearScenario();
    EXPECT_EQ(CUnit::Alive(), 0);
    EXPECT_EQ(CLeader::Alive(), 0);
    Open(kWorld);
    EXPECT_EQ(Doc().CountryList().Count(), 4);
}
