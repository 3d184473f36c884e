#include "model/Country.h"
#include "model/ScenarioHeader.h"
#include "scenario/ScenarioFixture.h"

namespace {
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

TEST_F(ScenarioTest, SelectableNationDefaultsMajorAndWriting) {
    Open("header = { name = \"Age\" SWE = { } DAN = { desc = \"DAN_TEXT\" scenariotactics = \"DAN_TACTICS\"\n"
         "  picture = \"pic.bmp\" missiontype = 3 countrydifficulty = 2 vpcondition = 1 numgold = 4 } }\n"
         "country = { tag = SWE }\n");
    EXPECT_TRUE(Messages().empty());
    const CSelectableNation* sweden = Doc().Header()->Nation(TagId("SWE"));
    ASSERT_NE(sweden, nullptr);
    EXPECT_EQ(sweden->description, "SWE_DESC");
    EXPECT_EQ(sweden->countryTactics, "SWE_DESC");
    EXPECT_EQ(sweden->picture, "scenarios\\data\\latin_data.bmp");
    EXPECT_EQ(sweden->Id(), (TypedId{3, static_cast<uint32_t>(TagId("SWE"))}));
    EXPECT_TRUE(Doc().Country(TagId("SWE"))->major);
    const CSelectableNation* denmark = Doc().Header()->Nation(TagId("DAN"));
    EXPECT_EQ(denmark->description, "DAN_TACTICS");  // the later of the two keys
    EXPECT_EQ(denmark->missionType, 2);
    const std::string saved = Save();
    EXPECT_TRUE(Contains(saved,
                         "    SWE = { \n"
                         "        desc = \"SWE_DESC\" \n"
                         "        picture = \"scenarios\\data\\latin_data.bmp\" \n"
                         "        countrytactics = \"SWE_DESC\" \n"
                         "        missioncountry = \"\" \n"
                         "        missiontactics = \"\" \n"
                         "        countrydifficulty = 0 \n"
                         "        countryeconomy = 0 \n"
                         "        countrymilitary = 0 \n"
                         "        countrydiplomacy = 0 \n"
                         "        missiontype = 1 \n"
                         "        } \n"));
    // Denmark has no country block, so its nation is not written.
    EXPECT_FALSE(Contains(saved, "DAN = {"));
    Open("header = { DAN = { missiontype = 3 } }\ncountry = { tag = DAN }\n");
    EXPECT_TRUE(Contains(Save(), "        missiontype = 3 \n"));
}

TEST_F(ScenarioTest, HeaderRefusesWordsThatAreNoTags) {
    Open("header = { name = \"Kept\" XYZ = { } startyear = 1500 }\n");
    EXPECT_TRUE(Reported("ScenarioInfo : Unexpected field"));
    EXPECT_EQ(Doc().Header()->name, "Kept");
    EXPECT_EQ(Doc().Header()->startYear, 0);
    Open("header = { SWE = { colour = red } }\n");
    EXPECT_TRUE(Reported("Selectable Nation : Unexpected field"));
}

TEST_F(ScenarioTest, SelectableListIsSortedByDisplayName) {
    Open("header = { selectable = { SWE DAN XYZ ENG } }\n");
    EXPECT_TRUE(Contains(Save(), "    selectable = { DAN ENG SWE } \n"));
}

TEST_F(ScenarioTest, EveryHeaderStartsFromItsResetValues) {
    Open("header = { set_difficulty = 2 optionfile = \"o.txt\" saved = no tutorial = yes gametype = 4 }\n"
         "header = { startyear = 1600 }\n");
    const CScenarioHeader& header = *Doc().Header();
    EXPECT_EQ(header.difficulty, -1);
    EXPECT_EQ(header.optionFile, "");
    EXPECT_FALSE(header.saved);
    EXPECT_FALSE(header.tutorial);
    EXPECT_EQ(header.gameType, -1);
    EXPECT_TRUE(header.free);
    CScenarioHeader fresh;
    EXPECT_EQ(fresh.difficulty, -1);
    EXPECT_EQ(fresh.gameType, 0);
}

TEST_F(ScenarioTest, NationOrderKeepsRepeatsWithinItsBound) {
    std::string text = "header = { ";
    for (int i = 0; i < 300; ++i) text += "SWE = { } ";
    Open(text + "DAN = { } }\ncountry = { tag = SWE }\n");
    const CScenarioHeader& header = *Doc().Header();
    EXPECT_EQ(header.NationCount(), kNationSlots);
    EXPECT_EQ(header.NationOrder(kNationSlots - 1), TagId("SWE"));
    EXPECT_NE(header.Nation(TagId("DAN")), nullptr);
    const std::string saved = Save();
    size_t written = 0;
    for (size_t at = saved.find("    SWE = {"); at != std::string::npos; at = saved.find("    SWE = {", at + 1)) ++written;
    EXPECT_EQ(written, static_cast<size_t>(kNationSlots));
    // A replacement that would add a record to the full order leaves the order as it is.
    Doc().Header()->ReplaceSelectableNation(TagId("ENG"), TagId("SWE"), "ENG");
    EXPECT_EQ(header.NationCount(), kNationSlots);
    EXPECT_EQ(header.NationOrder(0), TagId("SWE"));
}

TEST(ScenarioHeader, ReplaceSelectableNation) {
    CScenarioHeader header;
    header.ReplaceSelectableNation(9, 9, "SWE");
    EXPECT_EQ(header.NationCount(), 0);
    header.ReplaceSelectableNation(9, 1, "SWE");  // a new record for 9; 1 keeps whatever it had
    ASSERT_NE(header.Nation(9), nullptr);
    EXPECT_EQ(header.Nation(9)->description, "SWE_DESC");
    EXPECT_EQ(header.NationCount(), 1);
    header.ReplaceSelectableNation(25, 9, "DAN");  // 25 new as well
    header.Nation(9)->missionCountry = "moved";
    header.ReplaceSelectableNation(25, 2, "DAN");  // 2 has no record: nothing happens
    EXPECT_EQ(header.Nation(25)->missionCountry, "");
    header.ReplaceSelectableNation(25, 9, "DAN");  // 9's record becomes 25's
    EXPECT_EQ(header.Nation(9), nullptr);
    EXPECT_EQ(header.Nation(25)->missionCountry, "moved");
    EXPECT_EQ(header.Nation(25)->description, "DAN_DESC");
    EXPECT_EQ(header.NationOrder(0), 25);
    EXPECT_EQ(header.NationOrder(1), 25);
    EXPECT_EQ(header.NationCount(), 2);
}

TEST_F(ScenarioTest, SelectableNationDefaultKeysComeFromTheCountrysOwnTag) {
    // An alias tag and other spellings of a tag read England's nation.
    for (const char* spelling : {"gbr", "GBR", "eng"}) {
        Open(std::string("header = { ") + spelling + " = { } }\ncountry = { tag = ENG }\n");
        EXPECT_TRUE(Messages().empty()) << spelling;
        const CSelectableNation* england = Doc().Header()->Nation(TagId("ENG"));
        ASSERT_NE(england, nullptr) << spelling;
        EXPECT_EQ(england->description, "ENG_DESC") << spelling;
        EXPECT_EQ(england->countryTactics, "ENG_DESC") << spelling;
        const std::string saved = Save();
        EXPECT_TRUE(Contains(saved, "    ENG = { \n        desc = \"ENG_DESC\" \n")) << spelling;
        EXPECT_TRUE(Contains(saved, "        countrytactics = \"ENG_DESC\" \n")) << spelling;
    }
}
