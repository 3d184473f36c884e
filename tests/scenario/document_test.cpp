/*
 * Opens short scenario texts in the fixture's document and compares three results: the model, the
 * recorded messages and the saved text. The tests go from the top-level grammar and includes
 * through refused files and failed saves to the consistency check and full round trips. Messages
 * pile up over the opens of one test, so a test that compares them per open clears them in
 * between. Save() drops the CRs, so tests about line ends read the saved bytes themselves.
 */
#include <filesystem>

#include "model/Country.h"
#include "model/Province.h"
#include "platform/TextFile.h"
#include "platform/Trace.h"
#include "scenario/ScenarioFixture.h"

namespace {

// The whole saved text of a document whose file gives just a name and two years; the other values
// are those a document starts with, such as HAB as emperor. Lines end in LF because it is compared
// with Save(). The blank before each line break and the missing break at the end are part of the
// layout.
const char kHeaderOnlySaved[] =
    "header = { \n"
    "    name = \"Only\" \n"
    "    tutorial = no \n"
    "    startyear = 1500 \n"
    "    endyear = 1600 \n"
    "    gametype = 0 \n"
    "    free = yes \n"
    "    selectable = { } \n"
    "    } \n"
    "\n"
    "globaldata = { \n"
    "    startdate = { year = 0 month = january day = 0 } \n"
    "    enddate = { year = 0 month = january day = 0 } \n"
    "    emperor = HAB \n"
    "    discoveries = { \n"
    "        america = no \n        asia = no \n        quebec = no \n        greatlake = no \n"
    "        capehorn = no \n        goodhope = no \n        hudsonbay = no \n        alaska = no \n"
    "        panama = no \n        inlandchina = no \n        amazones = no \n        northam = no \n"
    "        india = no \n        kamtchatska = no \n        california = no \n        pacific = no \n"
    "        australia = no \n"
    "        } \n"
    "    establishments = { \n"
    "        colonyamerica = no \n        colonyafrica = no \n        colonysiberia = no \n"
    "        colonyoceania = no \n        tpindia = no \n        tpchina = no \n        tpjapan = no \n"
    "        } \n"
    "    progress = { 0.000 0.000 0.000 0.000 0.000 0.000 0.000 } \n"
    "    dutch = no \n"
    "    } \n"
    "\n"
    "\n"
    "history = { } ";

// Captures the trace while it lives.
class TraceCapture {
public:
    TraceCapture() {
        // The sink holds a pointer to this object, so the object must stay where it was built and
        // the sink must go when it dies. The destructor leaves no sink at all instead of an
        // earlier one, so captures cannot be nested.
        SetTraceSink([this](const std::string& message) { lines.push_back(message); });
    }
    ~TraceCapture() { SetTraceSink(nullptr); }
    bool Has(const std::string& text) const {
        // Whole lines are compared, so a trace must match in every character, its spelling
        // included.
        for (const std::string& line : lines) {
            if (line == text) return true;
        }
        return false;
    }
    std::vector<std::string> lines;
};

}  // namespace

TEST_F(ScenarioTest, HeaderOnlyFileSavesHeaderGlobalDataAndEmptyHistory) {
    Open("header = { name = \"Only\" startyear = 1500 endyear = 1600 }\n");
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Doc().CountryList().IsEmpty());
    EXPECT_EQ(Doc().TradeCentres()->Count(), 0);
    EXPECT_TRUE(Doc().Events()->eventFiles.IsEmpty());
    EXPECT_TRUE(Doc().IsLoaded());
    EXPECT_EQ(Save(), kHeaderOnlySaved);
}

TEST_F(ScenarioTest, SavedFileHasCarriageReturnsAndNoFinalLineBreak) {
    Open("header = { name = \"Only\" startyear = 1500 endyear = 1600 }\n");
    const std::string path = Dir() + "/bytes.kst";
    ASSERT_TRUE(Doc().SaveScenarioAs(path));
    const std::string bytes = ReadBytes(path);
    // "header = { " takes 11 bytes, and CR LF makes 13.
    EXPECT_EQ(bytes.substr(0, 13), "header = { \r\n");
    EXPECT_TRUE(bytes.ends_with("\r\n\r\n\r\nhistory = { } "));
    // Saving under a new name makes that name the document's own.
    EXPECT_EQ(Doc().FileName(), path);
}

TEST_F(ScenarioTest, TopLevelGrammar) {
    WriteScenario("header = { name = \"Inner\" }\nglobaldata = { dutch = yes }\n", "inner.kst");
    Open("} header = { name = \"First\" startyear = 1400 }\n"
         "event = \"a.txt\" event = \"a.txt\"\n"
         "include = \"" + Dir() + "/inner.kst\"\n"
         "history = { 3 4 }\n"
         "header = { endyear = 1700 }\n"
         "event = \"b.txt\"\n"
         "bogus = 1\n"
         "event = \"never.txt\"\n");
    // The stray "}" is consumed; the included file is read at its place; the
    // second header replaces the first as a whole.
    EXPECT_EQ(Doc().Header()->name, "");
    // The 1400 of the first header is gone and not merged with the 1700 of the second.
    EXPECT_EQ(Doc().Header()->startYear, 0);
    EXPECT_EQ(Doc().Header()->endYear, 1700);
    EXPECT_TRUE(Doc().Global().dutch);
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_TRUE(Reported("Illegal top level object"));
    const std::string saved = Save();
    // The repeated event is kept twice, and b.txt follows although a header stands between them.
    // The unknown word bogus ends the reading, so never.txt does not get in.
    EXPECT_NE(saved.find("history = { 3 4 } event = \"a.txt\" event = \"a.txt\" event = \"b.txt\" "), std::string::npos);
    EXPECT_EQ(saved.find("never.txt"), std::string::npos);
    EXPECT_TRUE(saved.ends_with("event = \"b.txt\" "));
}

TEST_F(ScenarioTest, BlocksWithoutBraceAndStatementsWithoutEquals) {
    Open("header = x globaldata = 3 cot = 4 country = SWE province = 5\n"
         "globaldata = { dutch = yes }\n"
         "header name\n"
         "globaldata = { emperor = SWE }\n");
    // Five statements lack their brace, but only three of them are reported. None of them stops
    // the reading: the dutch on the next line is still taken.
    EXPECT_EQ(CountContaining("(No left curly)"), 3);
    EXPECT_TRUE(Doc().Global().dutch);
    EXPECT_EQ(Doc().Global().emperor, 3);  // a statement without "=" ends the file
}

TEST_F(ScenarioTest, ErrorInsideIncludedFileDoesNotStopTheIncludingFile) {
    WriteScenario("globaldata = { dutch = yes }\nnonsense = 1\nglobaldata = { emperor = SWE }\n", "broken.kst");
    Open("include = \"" + Dir() + "/broken.kst\"\nheader = { name = \"After\" }\n");
    EXPECT_TRUE(Reported("Illegal top level object"));
    // The message names the file the error is in, not the one that includes it.
    EXPECT_NE(Messages()[0].find("broken.kst"), std::string::npos);
    EXPECT_TRUE(Doc().Global().dutch);
    // Still the start-up emperor: the line that sets SWE stands behind the error in the included
    // file and is not read, while the dutch before the error is kept.
    EXPECT_EQ(Doc().Global().emperor, 3);
    EXPECT_EQ(Doc().Header()->name, "After");
}

TEST_F(ScenarioTest, IncludeThatReachesItselfStopsAtSixteenLevels) {
    const std::string self = Dir() + "/self.kst";
    WriteScenario("history = { 1 }\ninclude = \"" + self + "\"\nevent = \"after.txt\"\n", "self.kst");
    Open("include = \"" + self + "\"\nheader = { name = \"Outer\" }\n");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("nested too deeply"), std::string::npos);
    EXPECT_NE(Messages()[0].find(self), std::string::npos);
    // Each level adds its history id before it goes deeper, and its event after it comes back. The
    // include at the sixteenth level is refused, yet that level and the fifteen above it still
    // read their last line, so both counts are 16.
    EXPECT_EQ(Doc().Events()->history.Count(), 16);
    EXPECT_EQ(Doc().Events()->eventFiles.Count(), 16);
    EXPECT_EQ(Doc().Header()->name, "Outer");
}

TEST_F(ScenarioTest, IncludeOfAFolderIsReportedAndReadingGoesOn) {
    Open("include = \"" + Dir() + "\"\nheader = { name = \"After\" }\n");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Couldn't open file:" + Dir() + "\n"});
    EXPECT_EQ(Doc().Header()->name, "After");
}

TEST_F(ScenarioTest, IncludePathsAreGameRelative) {
    // The game folder is shared by the whole test program, so what is written here stays there for
    // the tests that run later.
    std::filesystem::create_directories(ScenarioGameData::Get().Root() + "/Scenarios");
    scenario_game::WriteFile(ScenarioGameData::Get().Root(), "Scenarios/part.inc", "globaldata = { dutch = yes }");
    // The name differs from the one on disk in its case and its separator, so it is found only if
    // it is resolved below the game folder the way game paths are.
    Open("include = \"scenarios\\PART.inc\"\n");
    EXPECT_TRUE(Messages().empty());
    EXPECT_TRUE(Doc().Global().dutch);
}

TEST_F(ScenarioTest, FileWithoutHeaderGetsADefaultOne) {
    Open("globaldata = { dutch = yes }\n");
    ASSERT_NE(Doc().Header(), nullptr);
    EXPECT_EQ(Save().substr(0, 11), "header = { ");
}

TEST_F(ScenarioTest, MissingFileIsReportedAndLeavesAnEmptyDocument) {
    OpenFile(Dir() + "/absent.kst");
    ASSERT_EQ(Messages().size(), 1u);
    EXPECT_NE(Messages()[0].find("Couldn't open file:"), std::string::npos);
    // A document counts as loaded even when its file could not be read.
    EXPECT_TRUE(Doc().IsLoaded());
}

// Open refuses a file whose text, up to the end-of-text byte 0x1A, holds a byte
// no scenario text holds, with one message that names the byte, its line and
// the file; every byte of a real text is let through.
TEST_F(ScenarioTest, AFileThatIsNoScenarioIsRefused) {
    using namespace std::string_literals;
    struct Case {
        const char* name;
        std::string bytes;
        const char* refusal;  // what the message says, or none when the file may open
    };
    // Strings with a NUL inside carry the s suffix, as a plain literal would end at the first NUL.
    // The "program" case starts with 0x7F, which is let through, so the message names the 0x02
    // behind it. In the last case the bad byte is at offset 151 (130 + 1 + 20), past the last full
    // block of 16, 32 or 64 bytes, and the line count must still be right there.
    const Case cases[] = {
        {"ordinary text", "header = { name = \"Only\" }\r\n", nullptr},
        {"empty", "", nullptr},
        {"blanks", "\theader\v=\f{ }\r\r\n", nullptr},
        {"Windows-1252 and DEL", "name = \"\xC5land \x80\x81\x9F\xA0\xFF\x7F\"\r\n", nullptr},
        {"NUL after the end mark", "header = { }\r\n\x1A\0\x01\xFF\0"s, nullptr},
        {"NUL before the end mark", "header = { }\r\n\0\r\n\x1A"s, "byte 0x00 in line 2"},
        {"program", "\x7F" "ELF\x02\x01\x01\0\0"s, "byte 0x02 in line 1"},
        {"picture", "BM\x36\x10\0\0"s, "byte 0x10 in line 1"},
        {"control byte in a comment", "# a\x01\n", "byte 0x01 in line 1"},
        {"escape", "\r\n\r\n\x1B[0m", "byte 0x1B in line 3"},
        {"long text", std::string(1000, 'x') + "\r\n" + std::string(64, 'y'), nullptr},
        {"control byte after whole blocks", std::string(130, 'a') + "\n" + std::string(20, 'b') + "\x1F",
         "byte 0x1F in line 2"},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        ClearMessages();
        const std::string path = dir_.Write("input.kst", test.bytes);
        // The test on the text read already says what the test of the file says.
        std::string text;
        // Reading cuts the text at 0x1A and turns CR LF into LF. Neither changes the verdict or
        // the line number, so the check on the text and the check on the file must agree.
        ASSERT_TRUE(ReadTextFile(path, text));
        EXPECT_EQ(MayOpenScenarioText(path, text), test.refusal == nullptr);
        // A copy, because Messages() refers to the live list that is cleared next.
        const std::vector<std::string> fromText = Messages();
        ClearMessages();
        EXPECT_EQ(MayOpenScenarioFile(path), test.refusal == nullptr);
        EXPECT_EQ(Messages(), fromText);
        if (!test.refusal) {
            // The streamed part is evaluated only when the expectation fails, so front() is not
            // called on an empty list.
            EXPECT_TRUE(Messages().empty()) << Messages().front();
            continue;
        }
        ASSERT_EQ(Messages().size(), 1u);
        EXPECT_EQ(Messages()[0],
                  "Not a scenario file (" + std::string(test.refusal) + "), not opened:" + path + "\n");
    }
    // A file that cannot be read is left to the open, which reports it.
    ClearMessages();
    // Were the missing file reported here as well, the user would see two messages for one fault.
    EXPECT_TRUE(MayOpenScenarioFile(Dir() + "/absent.kst"));
    EXPECT_TRUE(Messages().empty());
}

// Opening the text read from a file gives the document, and the messages in
// their order, that opening the file by its name gives: includes, errors with
// their lines, the end-of-text mark and CR LF line ends alike.
TEST_F(ScenarioTest, OpeningTheTextReadEqualsOpeningTheFile) {
    using namespace std::string_literals;
    WriteScenario("globaldata = { dutch = yes }\nnonsense = 1\n", "broken.kst");
    // The second text has an error in the included file and another in the including one, which
    // puts the order of the messages to the test. The fourth has a NUL and further text behind the
    // end mark and needs the s suffix to keep them.
    const std::string cases[] = {
        "header = { name = \"Plain\" startyear = 1500 }\nglobaldata = { emperor = SWE }\n",
        "include = \"" + Dir() + "/broken.kst\"\nheader = { name = \"After\" }\nbogus = 1\n",
        "header = x\nglobaldata = { dutch = yes }\nheader name\n",
        "header = { name = \"Cut\" }\n\x1A\0junk = 1\n"s,
        "",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        const std::string path = WriteScenario(text);
        ClearMessages();
        OpenFile(path);
        const std::vector<std::string> messages = Messages();
        const std::string saved = Save();

        ClearMessages();
        std::string read;
        ASSERT_TRUE(ReadTextFile(path, read));
        // The same steps as the fixture's OpenFile, with the text handed over in place of the last
        // one. The name has to be set again because Save() has just changed it to that of the
        // saved file.
        Doc().ClearScenario();
        Doc().SetFileName(path);
        Doc().OpenScenarioText(read);
        EXPECT_EQ(Messages(), messages);
        EXPECT_EQ(Save(), saved);
        EXPECT_TRUE(Doc().IsLoaded());
    }
}

TEST_F(ScenarioTest, NextOpenStartsFromTheStartUpGlobalData) {
    Open("globaldata = { startdate = { year = 1500 } enddate = { year = 1700 } emperor = SWE dutch = yes\n"
         "discoveries = { america = yes } establishments = { tpindia = yes } flags = { 2 }\n"
         "progress = { 5 } catholic = SWE }\n");
    const std::string first = Save();
    // Shows that the first open really changed the values; without this the comparison below could
    // pass with nothing to reset.
    EXPECT_NE(first.find("emperor = SWE"), std::string::npos);
    EXPECT_NE(first.find("catholic = SWE"), std::string::npos);
    Open("header = { name = \"Only\" startyear = 1500 endyear = 1600 }\n");
    // Equal to the last byte, so no date, flag, progress value or religion entry of the first file
    // is left over.
    EXPECT_EQ(Save(), kHeaderOnlySaved);
}

TEST_F(ScenarioTest, FailedSaveKeepsThePreviousFile) {
    Open("header = { name = \"Only\" }\n");
    const std::string target = Dir() + "/keep.kst";
    WriteScenario("previous contents", "keep.kst");
    // The temporary file cannot be made where a folder stands in its way.
    std::filesystem::create_directory(target + ".saving");
    // Saving writes to the target's name plus ".saving" first, so a failure there does not touch
    // the target.
    EXPECT_FALSE(Doc().SaveScenarioAs(target));
    EXPECT_EQ(ReadBytes(target), "previous contents");
    EXPECT_EQ(CountContaining("Couldn't open file:" + target), 1);
    std::filesystem::remove(target + ".saving");
    // The failed save has already made the target the document's file name, so a save without a
    // name goes there.
    EXPECT_TRUE(Doc().SaveScenario());
    EXPECT_NE(ReadBytes(target), "previous contents");
}

TEST_F(ScenarioTest, WriteThatFailsOnTheWayKeepsThePreviousFile) {
    // On Linux this device can be opened, but each write to it fails as if the disk were full.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    Open("header = { name = \"Only\" }\n");
    const std::string target = Dir() + "/full.kst";
    WriteScenario("previous contents", "full.kst");
    // The temporary file opens, but no byte of it can be written.
    std::filesystem::create_symlink("/dev/full", target + ".saving");
    EXPECT_FALSE(Doc().SaveScenarioAs(target));
    EXPECT_EQ(ReadBytes(target), "previous contents");
    // The failed save clears its temporary file away. is_symlink looks at the link itself and does
    // not follow it to the device.
    EXPECT_FALSE(std::filesystem::is_symlink(target + ".saving"));
}

TEST_F(ScenarioTest, SaveIntoMissingFolderFails) {
    Open("header = { }\n");
    EXPECT_FALSE(Doc().SaveScenarioAs(Dir() + "/no/such/folder/x.kst"));
    // A save does not create the folders that are missing on the way.
    EXPECT_FALSE(std::filesystem::exists(Dir() + "/no"));
}

TEST_F(ScenarioTest, ConsistencyCheckTracesEachFaultAndShowsOneBox) {
    // Set up before the open, since the check runs as part of it.
    TraceCapture trace;
    // Province 1 is owned, controlled and settled, so it gives no fault. Province 2 is owned only
    // and has no city, which makes two faults; province 3 is controlled only, and the cot at 20
    // has no owner. That is four trace lines but a single box.
    Open("country = { tag = SWE ownedprovinces = { 1 2 } controlledprovinces = { 1 3 }\n"
         "city = { location = 1 population = 6000 } }\n"
         "province = { id = 1 natives = 300 }\n"
         "cot = { location = 20 }\n");
    EXPECT_EQ(Messages(), std::vector<std::string>{"Scenario files had errors"});
    EXPECT_TRUE(trace.Has("Province 2 is specififed as owned by SWE but without a settlement"));
    EXPECT_TRUE(trace.Has("Province 2 is specififed as owned by SWE but nobody is specified as controller"));
    EXPECT_TRUE(trace.Has("Province 3 is specififed as controlled by SWE but nobody is specified as owner"));
    EXPECT_TRUE(trace.Has("COT specified at 20 but no owner of province"));
    EXPECT_FALSE(trace.Has("Province 1 is specififed as owned by SWE but without a settlement"));
    // A full city takes the natives out of its province.
    EXPECT_EQ(Doc().Province(1)->natives, 0);
    // The block that gives 300 natives comes after the city, so the result does not depend on the
    // city being read last.
    EXPECT_EQ(Doc().Province(1)->maxNatives, 0);
}

TEST_F(ScenarioTest, ColonyKeepsItsNativesAndPassesTheCheck) {
    Open("country = { tag = SWE ownedprovinces = { 31 } controlledprovinces = { 31 }\n"
         "city = { location = 31 population = 699 } }\n");
    EXPECT_TRUE(Messages().empty());
    // The text names no natives, so the 500 come from the game tables. With 699 people the city
    // leaves them in place, where the 6000 of the test above removed them.
    EXPECT_EQ(Doc().Province(31)->natives, 500);
}

TEST_F(ScenarioTest, EveryKindOfBlockIsSavedInTheFixedLayoutAndReadsBackByteForByte) {
    // Compared with Save(), which drops the CRs, so the fixture file has to keep LF line ends.
    const std::string expected = ReadBytes(FixturePath("scenario/rich_saved.kst"));
    OpenFile(FixturePath("scenario/rich.kst"));
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Save(), expected);
    // A saved file, as the editor writes it (CR LF line ends), reads back
    // into the same bytes.
    const std::string saved = Dir() + "/rich_saved.kst";
    // Saved directly and not through Save(), so that the CRs stay in the bytes compared.
    ASSERT_TRUE(Doc().SaveScenarioAs(saved));
    const std::string bytes = ReadBytes(saved);
    OpenFile(saved);
    EXPECT_TRUE(Messages().empty());
    // The second save happens after the saved file was read back, so it shows that a block lost or
    // reordered in reading would change the bytes.
    ASSERT_TRUE(Doc().SaveScenarioAs(Dir() + "/again.kst"));
    EXPECT_EQ(ReadBytes(Dir() + "/again.kst"), bytes);
}

TEST_F(ScenarioTest, IncludesThatBranchAreBounded) {
    const std::string self = Dir() + "/twice.kst";
    WriteScenario("history = { 1 }\ninclude = \"" + self + "\"\ninclude = \"" + self + "\"\n", "twice.kst");
    Open("include = \"" + self + "\"\n");
    // Each read of the file adds one id, so the history counts the files read. The depth limit
    // alone would let two includes per file grow to 65535 reads over 16 levels (1 + 2 + 4 and so
    // on up to 32768), so a limit on the total is needed too.
    EXPECT_EQ(Doc().Events()->history.Count(), kMaxIncludes);
    EXPECT_EQ(CountContaining("Too many includes, not read:" + self), 1);
    EXPECT_EQ(CountContaining("nested too deeply"), 1);
    // One message for each of the two limits, although files still open go on to further include
    // lines after a limit is reached.
    EXPECT_EQ(Messages().size(), 2u);
}
