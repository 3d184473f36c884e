/*
 * Checks how the header block of a scenario turns into nation records plus an ordered row of
 * nation slots, and how both are written back. The tests feed text to Open, inspect the model
 * through Doc() and, where the output matters, search the text that Save returns. A nation reaches
 * the saved text when its country has a block of its own, so inputs meant for saving carry country
 * lines besides the header. Other tests reorder the slots with SetDefaultNation, whose result
 * tells whether anything changed. Pointers and references into the document are fetched again
 * after each Open.
 */
#include "model/Country.h"
#include "model/ScenarioHeader.h"
#include "scenario/ScenarioFixture.h"

namespace {
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

TEST_F(ScenarioTest, SelectableNationDefaultsMajorAndWriting) {
    // SWE is left empty to show the defaults, while DAN sets its keys by hand. Only SWE gets a
    // country block, which decides what the save below contains.
    Open("header = { name = \"Age\" SWE = { } DAN = { desc = \"DAN_TEXT\" scenariotactics = \"DAN_TACTICS\"\n"
         "  picture = \"pic.bmp\" missiontype = 3 countrydifficulty = 2 vpcondition = 1 numgold = 4 } }\n"
         "country = { tag = SWE }\n");
    EXPECT_TRUE(Messages().empty());
    const CSelectableNation* sweden = Doc().Header()->Nation(TagId("SWE"));
    ASSERT_NE(sweden, nullptr);
    // With no text in the file, both text fields fall back to a key built from the tag: SWE gives
    // SWE_DESC.
    EXPECT_EQ(sweden->description, "SWE_DESC");
    EXPECT_EQ(sweden->countryTactics, "SWE_DESC");
    EXPECT_EQ(sweden->picture, "scenarios\\data\\latin_data.bmp");
    EXPECT_EQ(sweden->Id(), (TypedId{3, static_cast<uint32_t>(TagId("SWE"))}));
    // Being listed as a nation in the header is enough to make the country major; its own block
    // says nothing about it.
    EXPECT_TRUE(Doc().Country(TagId("SWE"))->major);
    const CSelectableNation* denmark = Doc().Header()->Nation(TagId("DAN"));
    EXPECT_EQ(denmark->description, "DAN_TACTICS");  // the later of the two keys
    // The model counts mission types from 0 and the file from 1, so 3 in the text is held as 2.
    // Saving adds the one back, which is why the untouched SWE is written with missiontype = 1.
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
    // Now DAN has a country block and is written, closing the round trip of the mission type: 3 is
    // read as 2 and saved as 3.
    Open("header = { DAN = { missiontype = 3 } }\ncountry = { tag = DAN }\n");
    EXPECT_TRUE(Contains(Save(), "        missiontype = 3 \n"));
}

TEST_F(ScenarioTest, HeaderRefusesWordsThatAreNoTags) {
    // XYZ is no known tag, and reading of the header stops there. The name before it is kept, and
    // startyear after it is never reached and stays 0.
    Open("header = { name = \"Kept\" XYZ = { } startyear = 1500 }\n");
    EXPECT_TRUE(Reported("ScenarioInfo : Unexpected field"));
    EXPECT_EQ(Doc().Header()->name, "Kept");
    EXPECT_EQ(Doc().Header()->startYear, 0);
    Open("header = { SWE = { colour = red } }\n");
    EXPECT_TRUE(Reported("Selectable Nation : Unexpected field"));
}

TEST_F(ScenarioTest, SelectableListIsSortedByDisplayName) {
    // The unknown XYZ is dropped without harming its neighbours, and the other three come out in
    // sorted order instead of the order of the file.
    Open("header = { selectable = { SWE DAN XYZ ENG } }\n");
    EXPECT_TRUE(Contains(Save(), "    selectable = { DAN ENG SWE } \n"));
}

TEST_F(ScenarioTest, EveryHeaderStartsFromItsResetValues) {
    // The second header sets only a start year, so any value of the first that still showed up
    // afterwards would be a leftover.
    Open("header = { set_difficulty = 2 optionfile = \"o.txt\" saved = no tutorial = yes gametype = 4 }\n"
         "header = { startyear = 1600 }\n");
    const CScenarioHeader& header = *Doc().Header();
    EXPECT_EQ(header.difficulty, -1);
    EXPECT_EQ(header.optionFile, "");
    EXPECT_FALSE(header.saved);
    EXPECT_FALSE(header.tutorial);
    EXPECT_EQ(header.gameType, -1);
    EXPECT_TRUE(header.free);
    // A header that was constructed but not read differs from one that was: its game type is 0,
    // while reading begins by setting it to -1. Difficulty is -1 in both cases.
    CScenarioHeader fresh;
    EXPECT_EQ(fresh.difficulty, -1);
    EXPECT_EQ(fresh.gameType, 0);
}

TEST_F(ScenarioTest, NationOrderKeepsRepeatsWithinItsBound) {
    std::string text = "header = { ";
    // 300 repeats are enough to fill the order, so DAN, which follows them, finds no slot left.
    for (int i = 0; i < 300; ++i) text += "SWE = { } ";
    Open(text + "DAN = { } }\ncountry = { tag = SWE }\n");
    const CScenarioHeader& header = *Doc().Header();
    EXPECT_EQ(header.NationCount(), kNationSlots);
    EXPECT_EQ(header.NationOrder(kNationSlots - 1), TagId("SWE"));
    // The bound applies to the order and not to the records: DAN has no slot, yet its record can
    // still be looked up.
    EXPECT_NE(header.Nation(TagId("DAN")), nullptr);
    const std::string saved = Save();
    size_t written = 0;
    for (size_t at = saved.find("    SWE = {"); at != std::string::npos; at = saved.find("    SWE = {", at + 1)) ++written;
    // A repeated tag is written once for each slot it fills, not once for its single country.
    EXPECT_EQ(written, static_cast<size_t>(kNationSlots));
    // A country given a slot of the full order takes the place of a repeat: the order does not grow.
    EXPECT_TRUE(Doc().Header()->SetDefaultNation(0, TagId("ENG"), "ENG"));
    EXPECT_EQ(header.NationCount(), kNationSlots);
    EXPECT_EQ(header.NationOrder(0), TagId("ENG"));
    // Only the chosen slot changed; the next one still holds its repeat of SWE.
    EXPECT_EQ(header.NationOrder(1), TagId("SWE"));
}

// Adds helpers that turn the nation order into readable tags and count pieces of saved text, so
// that a lost or doubled nation shows up.
class DefaultNationTest : public ScenarioTest {
protected:
    // The tags of the nation order.
    std::vector<std::string> Order() {
        std::vector<std::string> tags;
        const CScenarioHeader& header = *Doc().Header();
        for (int i = 0; i < header.NationCount(); ++i) tags.push_back(Game().IdToTag(header.NationOrder(i)));
        return tags;
    }
    static size_t Occurrences(const std::string& text, const std::string& part) {
        size_t found = 0;
        // The search resumes one character after the last hit, so overlapping matches would be
        // counted too.
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
        return found;
    }
};

TEST_F(DefaultNationTest, TradePlacesAndKeepTheDisplacedRecord) {
    // All four countries have blocks, so every nation can be saved, but DAN has no nation record
    // yet. The order starts as ENG, FRA, SWE.
    const std::string file =
        "header = { ENG = { desc = \"ENG_TEXT\" } FRA = { desc = \"FRA_TEXT\" } SWE = { desc = \"SWE_TEXT\" } }\n"
        "country = { tag = ENG } country = { tag = FRA } country = { tag = SWE } country = { tag = DAN }\n";
    Open(file);
    CScenarioHeader& header = *Doc().Header();
    // A country of another slot trades places with the slot's country.
    EXPECT_TRUE(header.SetDefaultNation(0, TagId("FRA"), "FRA"));
    EXPECT_EQ(Order(), (std::vector<std::string>{"FRA", "ENG", "SWE"}));
    // A country without a record takes the slot; the one it displaces moves to the end with its texts.
    EXPECT_TRUE(header.SetDefaultNation(1, TagId("DAN"), "DAN"));
    EXPECT_EQ(Order(), (std::vector<std::string>{"FRA", "DAN", "SWE", "ENG"}));
    ASSERT_NE(header.Nation(TagId("DAN")), nullptr);
    EXPECT_EQ(header.Nation(TagId("DAN"))->description, "DAN_DESC");
    EXPECT_EQ(header.Nation(TagId("DAN"))->Id(), (TypedId{3, static_cast<uint32_t>(TagId("DAN"))}));
    // A record beyond the slots trades places like a slot does.
    EXPECT_TRUE(header.SetDefaultNation(2, TagId("ENG"), "ENG"));
    EXPECT_EQ(Order(), (std::vector<std::string>{"FRA", "DAN", "ENG", "SWE"}));
    const std::string saved = Save();
    // Exactly one hit per tag and per text shows that three changes of order neither lost a record
    // nor wrote one twice.
    for (const char* tag : {"ENG", "FRA", "SWE", "DAN"}) {
        EXPECT_EQ(Occurrences(saved, std::string("    ") + tag + " = {"), 1u) << tag;
    }
    for (const char* text : {"ENG_TEXT", "FRA_TEXT", "SWE_TEXT", "DAN_DESC"}) {
        EXPECT_EQ(Occurrences(saved, std::string("desc = \"") + text + "\""), 1u) << text;
    }
    // The saved blocks follow the final order FRA, DAN, ENG, SWE, not the order in which the
    // records were first read.
    EXPECT_LT(saved.find("    FRA = {"), saved.find("    DAN = {"));
    EXPECT_LT(saved.find("    DAN = {"), saved.find("    ENG = {"));
    EXPECT_LT(saved.find("    ENG = {"), saved.find("    SWE = {"));
}

TEST_F(DefaultNationTest, ChoicesThatChangeNothing) {
    // ENG takes slot 0 and the SWE entries use up all the others. Replacing ENG would need one
    // more slot to move it to, and there is none. Where the slot holds a repeat, as in
    // NationOrderKeepsRepeatsWithinItsBound, nothing has to move and the change succeeds.
    std::string full = "header = { ENG = { } ";
    for (int i = 0; i < kNationSlots; ++i) full += "SWE = { } ";
    // The header texts lack their closing brace, which the loop adds. The last case points into
    // the string full, so that string must stay unchanged while the table is in use.
    const struct {
        const char* header;
        int slot;
        const char* tag;
    } cases[] = {
        {"header = { ENG = { } FRA = { } ", 0, "ENG"},  // the slot's own country
        {"header = { ENG = { } FRA = { } ", 2, "FRA"},  // an empty slot for a country of the order
        {"header = { ENG = { } FRA = { } ", 8, "SWE"},  // past the default slots
        {"header = { ENG = { } FRA = { } ", -1, "SWE"},
        {full.c_str(), 0, "DAN"},  // no room left for the displaced country
    };
    for (const auto& test : cases) {
        Open(std::string(test.header) + " }\n");
        CScenarioHeader& header = *Doc().Header();
        const std::vector<std::string> before = Order();
        EXPECT_FALSE(header.SetDefaultNation(test.slot, TagId(test.tag), test.tag)) << test.slot << test.tag;
        EXPECT_EQ(Order(), before) << test.slot << test.tag;
        // ENG and FRA already have records from the header. For the other tags a refused call must
        // not leave a new record behind.
        if (std::string(test.tag) != "ENG" && std::string(test.tag) != "FRA") {
            EXPECT_EQ(header.Nation(TagId(test.tag)), nullptr) << test.slot << test.tag;
        }
    }
    // Empty slots are filled from the front.
    Open("header = { ENG = { } }\n");
    // Slot 5 is asked for, but only slot 0 is in use, so DAN lands in slot 1 and no gap arises.
    EXPECT_TRUE(Doc().Header()->SetDefaultNation(5, TagId("DAN"), "DAN"));
    EXPECT_EQ(Order(), (std::vector<std::string>{"ENG", "DAN"}));
}

TEST_F(ScenarioTest, SelectableNationDefaultKeysComeFromTheCountrysOwnTag) {
    // An alias tag and other spellings of a tag read England's nation.
    for (const char* spelling : {"gbr", "GBR", "eng"}) {
        // The spelling varies only in the header. The country block uses ENG throughout, so the
        // nation is saved each time and its output can be compared with the same text.
        Open(std::string("header = { ") + spelling + " = { } }\ncountry = { tag = ENG }\n");
        EXPECT_TRUE(Messages().empty()) << spelling;
        const CSelectableNation* england = Doc().Header()->Nation(TagId("ENG"));
        ASSERT_NE(england, nullptr) << spelling;
        // The default key is built from the country's tag and not from the word in the file: gbr
        // gives ENG_DESC, not gbr_DESC.
        EXPECT_EQ(england->description, "ENG_DESC") << spelling;
        EXPECT_EQ(england->countryTactics, "ENG_DESC") << spelling;
        const std::string saved = Save();
        EXPECT_TRUE(Contains(saved, "    ENG = { \n        desc = \"ENG_DESC\" \n")) << spelling;
        EXPECT_TRUE(Contains(saved, "        countrytactics = \"ENG_DESC\" \n")) << spelling;
    }
}
