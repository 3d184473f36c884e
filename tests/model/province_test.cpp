/*
 * Checks how province blocks are read over the fixed province table, and which of their fields are
 * saved. Provinces exist without a scenario: a block changes them, Save writes those that differ
 * from their table, and ClearScenario sets them back. Country blocks also act on provinces through
 * ownership, control, cities and trading posts, so several tests combine both kinds of block.
 * Where the saved text is opened again, saving it once more has to give the same text.
 */
#include "gamedb/Cultures.h"
#include "model/Country.h"
#include "model/Province.h"
#include "scenario/ScenarioFixture.h"

namespace {
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

TEST_F(ScenarioTest, ProvinceBlockIsWrittenWithTheFieldsThatDiffer) {
    // Wilderness, negotiation, tolerance, ferocity, efficiency and max are all accepted here, but
    // of these only max appears in the expected block.
    Open("province = { id = 2 storm = yes winter = yes looted = yes date = { year = 1500 } nationalism = { year = 1490 }\n"
         "  natives = 40 income = 5 manpower = 7 mine = 1 culture = swiss province_revoltrisk = 3 religion = sunni\n"
         "  max = 99 wilderness = 2 negotiation = 3 tolerance = 4 ferocity = 2.5 efficiency = 1 whiteman = no }\n");
    EXPECT_TRUE(Messages().empty());
    const CProvince& province = *Doc().Province(2);
    // The fraction is dropped on reading: 2.5 becomes 2.
    EXPECT_FLOAT_EQ(province.ferocity, 2.0f);
    EXPECT_EQ(province.maxNatives, 99);
    EXPECT_FALSE(province.whiteman);
    EXPECT_TRUE(Contains(Save(),
                         "province = { \n"
                         "    id = 2 \n"
                         "    nationalism = { year = 1490 month = january day = 0 } \n"
                         "    date = { year = 1500 month = january day = 0 } \n"
                         "    looted = yes \n"
                         "    winter = yes \n"
                         "    storm = yes \n"
                         "    natives = 40 \n"
                         "    max = 99 \n"
                         "    income = 5 \n"
                         "    manpower = 7 \n"
                         "    mine = 1 \n"
                         "    tax = 5 \n"
                         "    culture = \"swiss\" \n"
                         "    province_revoltrisk = 3 \n"
                         "    religion = sunni \n"
                         "    } \n"));
}

TEST_F(ScenarioTest, ProvinceThatEqualsItsTableIsNotWritten) {
    // Province 3 is saved for its culture alone; the four native values beside it do not appear in
    // its block.
    Open("province = { id = 3 culture = swiss wilderness = 9 ferocity = 4 negotiation = 1 tolerance = 2 }\n"
         "province = { id = 4 tax = 5 }\n");
    const std::string saved = Save();
    EXPECT_TRUE(Contains(saved, "province = { id = 3 culture = \"swiss\" } "));
    // Tax and income go together: giving either one, here tax = 5, makes both appear in the saved
    // block with the same number.
    EXPECT_TRUE(Contains(saved, "province = { id = 4 income = 5 tax = 5 } "));
    // The culture was the only difference worth saving, so with the table's value restored the
    // whole block disappears.
    Doc().Province(3)->culture = CultureIndex("french");  // set back to the table's
    EXPECT_FALSE(Contains(Save(), "id = 3"));
}

TEST_F(ScenarioTest, ChangedMaximumOfNativesIsSavedWithTheNatives) {
    // Left out, the maximum would change whether the natives differ from it
    // when the saved file is read again.
    Open("province = { id = 3 max = 7 }\nprovince = { id = 4 max = 9 natives = 9 }\n");
    const std::string saved = Save();
    // The natives were never given, yet they are written as 0 next to the changed maximum, so that
    // both values are known on the next reading.
    EXPECT_TRUE(Contains(saved, "province = { id = 3 natives = 0 max = 7 } "));
    EXPECT_TRUE(Contains(saved, "province = { id = 4 natives = 9 max = 9 } "));
    Open(saved);
    EXPECT_EQ(Save(), saved);
}

TEST_F(ScenarioTest, ASettlementMovingOnLeavesTheProvinceToTheOneStillThere) {
    // The second city passes through province 4, where the first stands, and
    // moves on; so does the second trading post through province 5.
    Open("country = { tag = DAN\n"
         "  city = { location = 4 population = 3000 } city = { location = 4 population = 0 location = 6 }\n"
         "  tradingpost = { location = 5 level = 2 } tradingpost = { location = 5 level = 3 location = 7 } }\n"
         "province = { id = 4 natives = 5 }\n");
    // The first pass checks the model read from the text above, the second the one read from the
    // saved file, where each settlement has just its final location.
    for (int pass = 0; pass < 2; ++pass) {
        const CCountry& dan = *Doc().Country(TagId("DAN"));
        ASSERT_EQ(dan.cities.Count(), 2) << pass;
        // The second city was in province 4 for a moment. Its move to 6 must not clear or take
        // over the province's link to the first city.
        EXPECT_EQ(Doc().Province(4)->city, dan.cities.Head()->element) << pass;
        EXPECT_EQ(Doc().Province(6)->city, dan.cities.Head()->next->element) << pass;
        EXPECT_EQ(Doc().Province(5)->tradingPost, dan.tradingPosts.Head()->element) << pass;
        // A town takes the natives' place in its province.
        EXPECT_EQ(Doc().Province(4)->natives, 0) << pass;
        const std::string saved = Save();
        // Loads saved.kst from the test directory, so the next pass starts from a file and not
        // from text in memory.
        OpenFile(Dir() + "/saved.kst");
        EXPECT_EQ(Save(), saved) << pass;
    }
}

TEST_F(ScenarioTest, ControlledButUnownedProvinceIsWrittenWithItsControlDate) {
    Open("country = { tag = SWE controlledprovinces = { 6 } }\nprovince = { id = 6 control = { year = 1501 } }\n");
    EXPECT_TRUE(Contains(Save(), "province = { id = 6 control = { year = 1501 month = january day = 0 } } "));
    // An owned province is discovered by the Europeans.
    Open("country = { tag = SWE ownedprovinces = { 6 } controlledprovinces = { 6 } city = { location = 6 } }\n");
    // The same province now also has an owner and a city: whiteman = yes is written without being
    // in the input, and the control date is gone.
    EXPECT_TRUE(Contains(Save(), "province = { id = 6 whiteman = yes } "));
}

TEST_F(ScenarioTest, ProvinceBlockErrors) {
    struct Case {
        const char* text;
        const char* message;
    };
    // The id decides which province the other fields go to, so it must come first. The id 1615 is
    // already out of range, not just 2000.
    const Case cases[] = {
        {"province = { income = 3 }", "id HAS to be first in province"},
        {"province = { id = 2000 income = 3 }", "illegal province id"},
        {"province = { id = 1615 }", "illegal province id"},
        {"province = { id = 3 religion = muslim }", "Unknown religion"},
        {"province = { id = 3 looted = perhaps }", "Illegal Argument"},
        {"province = { id = 3 owner = SWE }", "Province : Unexpected field"},
    };
    for (const Case& c : cases) {
        Open(c.text);
        EXPECT_TRUE(Reported(c.message)) << c.text;
    }
    // The unknown religion was reported without being stored, so the province still has the
    // religion of its table.
    EXPECT_EQ(Doc().Province(3)->religion, Doc().Province(3)->baseReligion);
    // An id that is no number leaves the block to the top level.
    Open("province = { id = x header = { name = \"Seen\" } }\n");
    EXPECT_EQ(Doc().Header()->name, "Seen");
}

TEST_F(ScenarioTest, ClearedScenarioGivesTheProvincesBack) {
    // Gives province 1 every kind of link at once: owner, controller, city and trade centre, plus
    // a changed flag. Province 2 has just a trading post, to show that a province without an owner
    // is cleared as well.
    Open("country = { tag = SWE ownedprovinces = { 1 } controlledprovinces = { 1 } city = { location = 1 }\n"
         "  tradingpost = { location = 2 } }\n"
         "province = { id = 1 looted = yes revoltrisk = 1 }\ncot = { location = 1 }\n");
    Doc().ClearScenario();
    // The province objects outlive the scenario, so a link left in one would point to a country or
    // settlement that no longer exists.
    const CProvince& province = *Doc().Province(1);
    EXPECT_EQ(province.owner, nullptr);
    EXPECT_EQ(province.controller, nullptr);
    EXPECT_EQ(province.city, nullptr);
    EXPECT_EQ(Doc().Province(2)->tradingPost, nullptr);
    EXPECT_EQ(province.tradeCentre, nullptr);
    EXPECT_FALSE(province.looted);
    // Sums up the checks above: nothing in the province still counts as coming from a scenario.
    EXPECT_FALSE(province.HasScenarioContent());
}
