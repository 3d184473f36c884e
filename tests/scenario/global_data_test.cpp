/*
 * Checks the globaldata block: flags, progress, emperor, religion heads, discoveries and
 * establishments. Each test opens a short text, looks at the values kept, and then at what Save
 * makes of them, because the two may differ: some values are limited or ignored when read, and
 * others are held but not written. Faults are told apart by how much they cost. A block without
 * its brace is skipped and reading goes on, while an unexpected field gives up the rest.
 */
#include "scenario/ScenarioFixture.h"

namespace {
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

TEST_F(ScenarioTest, FlagsAreWrittenAsReadAndLeftOutWhenNoneIsSet) {
    // The second block adds to the first instead of replacing it, and 9 and -1, which are no flag
    // numbers, are dropped. What is left is 1 and 3.
    Open("globaldata = { flags = { 1 3 } flags = { 9 -1 } }\n");
    EXPECT_TRUE(Contains(Save(), "    flags = { 1 3 } \n"));
    Open("globaldata = { }\n");
    EXPECT_FALSE(Contains(Save(), "flags"));
}

TEST_F(ScenarioTest, TreatyFlagFollowsTheCatholicPowerAndTheEdict) {
    // Every case sets flags 0 and 4; written tells whether flag 0 counts in the end, given the
    // countries of the scenario.
    struct Case {
        const char* countries;
        bool written;
    };
    const Case cases[] = {
        {"", false},                                                                  // edict, no catholic power
        {"country = { tag = SPA religion = { type = catholic } }\n", true},           // slot 8 catholic
        {"country = { tag = POR religion = { type = counterreform } }\n", true},      // slot 5 counter-reformed
        {"country = { tag = SPA religion = { type = protestant } }\n"                 // slot 8 decides
         "country = { tag = POR religion = { type = catholic } }\n", false},
    };
    for (const Case& c : cases) {
        Open(std::string("globaldata = { flags = { 0 4 } }\n") + c.countries);
        // The flag as read stays set in every case. IsFlagSet works out the answer from it, so
        // code that needs the effective state must ask there and not look into the array.
        EXPECT_TRUE(Doc().Global().flags->flags[0]);
        EXPECT_EQ(Doc().IsFlagSet(0), c.written) << c.countries;
        // Save follows the effective state: when the flag does not count, 0 is missing from the
        // written list.
        EXPECT_EQ(Contains(Save(), "flags = { 0 4 } "), c.written) << c.countries;
    }
    // Without flag 4 no catholic power is needed, and flag 0 counts by itself.
    Open("globaldata = { flags = { 0 } }\n");
    EXPECT_TRUE(Doc().IsFlagSet(0));
}

TEST_F(ScenarioTest, ProgressIsCappedAndAlwaysWrittenWhole) {
    // Nine numbers meet seven places: 150 is cut to 101, 101 itself passes, and the last two are
    // left out.
    Open("globaldata = { progress = { 150 50 101 1 2 3 4 5 6 } }\n");
    EXPECT_FLOAT_EQ(Doc().Global().flags->progress[0], 101.0f);
    EXPECT_TRUE(Contains(Save(), "progress = { 101.000 50.000 101.000 1.000 2.000 3.000 4.000 } "));
}

TEST_F(ScenarioTest, DutchIsOnlySwitchedOn) {
    // The three assignments are read in turn: yes sets it, no is accepted without effect, and
    // maybe gives the only message.
    Open("globaldata = { dutch = yes dutch = no dutch = maybe }\n");
    EXPECT_TRUE(Doc().Global().dutch);
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Reported("Illegal Argument"));
    EXPECT_TRUE(Contains(Save(), "    dutch = yes \n"));
}

TEST_F(ScenarioTest, ReligionHeadsAndEmperorAreWrittenByTag) {
    // XXX belongs to no country, so no protestant head is written. Heads are written after dutch
    // and only where one is set.
    Open("globaldata = { emperor = SWE catholic = SPA shiite = TUR protestant = XXX name = \"ignored\" }\n");
    const std::string saved = Save();
    EXPECT_TRUE(Contains(saved, "    emperor = SWE \n"));
    EXPECT_TRUE(Contains(saved, "    dutch = no \n    catholic = SPA \n    shiite = TUR \n    } "));
    EXPECT_FALSE(Contains(saved, "protestant"));
    EXPECT_EQ(Doc().ReligionHead(2), TagId("SPA"));  // counter-reformed answers with the catholic head
}

TEST_F(ScenarioTest, NoCountryIsNeverWrittenAsATag) {
    // Country 0 and below have no tag of their own: "MIN" would read back as country 12.
    for (const int32_t none : {-1, 0}) {
        Open("header = { name = \"x\" selectable = { SWE } }\n"
             "globaldata = { emperor = SWE alliance = { type = militaryalliance participant = { SWE DAN } } }\n"
             "country = { tag = SWE }\ncountry = { tag = DAN }\n");
        // Set directly in the records, because no text can give a country number without a tag.
        Doc().Global().emperor = none;
        Doc().Header()->selectable.Append(none);
        Doc().Global().alliances.Head()->element->participants.Append(none);
        const std::string saved = Save();
        // The whole line is left out, not written with an empty value, whereas the lists below
        // only lose the one entry.
        EXPECT_FALSE(Contains(saved, "emperor")) << none;
        EXPECT_FALSE(Contains(saved, "MIN")) << none;
        EXPECT_TRUE(Contains(saved, "selectable = { SWE } ")) << none;
        EXPECT_TRUE(Contains(saved, "participant = { SWE DAN } ")) << none;

        // The file reads back without a message, with the emperor every opened file starts from.
        Doc().Global().emperor = TagId("DAN");
        // Reopens the file Save has just left in the folder. DAN was set right before, so an
        // emperor left over from this document would be noticed.
        OpenFile(Dir() + "/saved.kst");
        EXPECT_TRUE(Messages().empty()) << Messages().front();
        EXPECT_EQ(Doc().Global().emperor, kDefaultEmperor);
    }
}

TEST_F(ScenarioTest, AnEmperorOfNoCountryKeepsTheDefaultAndReadsBackTheSame) {
    // An unknown tag leaves the emperor read before it; a known one replaces it.
    for (const char* tag : {"H", "---", "MIN"}) {
        Open(std::string("globaldata = { emperor = SWE emperor = ") + tag + " }\ncountry = { tag = SWE }\n");
        const int32_t expected = std::string(tag) == "MIN" ? TagId("MIN") : TagId("SWE");
        EXPECT_EQ(Doc().Global().emperor, expected) << tag;
        const std::string first = Save();
        OpenFile(Dir() + "/saved.kst");
        EXPECT_EQ(Doc().Global().emperor, expected) << tag;
        // The second save must equal the first, or each round of opening and saving would alter
        // the scenario a little.
        EXPECT_EQ(Save(), first) << tag;
    }
}

TEST_F(ScenarioTest, DiscoveriesAndEstablishmentsAreReadIntoTheRecords) {
    // Only the word yes switches a discovery on; the 1 given for australia is saved as no.
    Open("globaldata = { discoveries = { america = yes asia = no australia = 1 }\n"
         "establishments = { tpjapan = yes } }\n");
    const std::string saved = Save();
    EXPECT_TRUE(Contains(saved, "america = yes \n        asia = no "));
    EXPECT_TRUE(Contains(saved, "australia = no \n"));
    EXPECT_TRUE(Contains(saved, "tpjapan = yes \n"));
    // An unknown flag abandons the record: the rest of its block is read by
    // the global data reader, whose block its "}" then closes.
    Open("globaldata = { discoveries = { america = yes moon = yes } dutch = yes }\n");
    EXPECT_TRUE(Reported("Discoveries : Unexpected field"));
    // The brace after moon now closes globaldata, so "dutch = yes" is met at the top level, where
    // it is not allowed.
    EXPECT_TRUE(Reported("Illegal top level object"));
    // The two records have separate fields: asia is a discovery, so establishments reject it.
    Open("globaldata = { establishments = { asia = yes } }\n");
    EXPECT_TRUE(Reported("Establishments : Unexpected field"));
}

TEST_F(ScenarioTest, UnexpectedGlobalFieldEndsTheFile) {
    // What was read before the unknown field is kept, so dutch is set. Everything after it is
    // lost, the header included, and only one message is given.
    Open("globaldata = { dutch = yes colour = red emperor = SWE }\nheader = { name = \"Late\" }\n");
    EXPECT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Reported("Globals : Unexpected field"));
    EXPECT_TRUE(Doc().Global().dutch);
    EXPECT_EQ(Doc().Global().emperor, 3);
    EXPECT_EQ(Doc().Header()->name, "");
}

TEST_F(ScenarioTest, GlobalBlocksWithoutBraceAreReportedAndSkipped) {
    // Flags and progress have messages of their own; the date, alliance, war and discoveries share
    // the other, which makes four. The dutch at the end proves that none of the six stopped the
    // reading.
    Open("globaldata = { flags = 1 progress = 2 startdate = 3 alliance = 4 war = 5 discoveries = 6 dutch = yes }\n");
    EXPECT_TRUE(Reported("Global flags - No left curly brace"));
    EXPECT_TRUE(Reported("Global progress - No left curly brace"));
    EXPECT_EQ(CountContaining("(No Left Curly)"), 4);
    EXPECT_TRUE(Doc().Global().dutch);
}
