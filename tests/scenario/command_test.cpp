/*
 * Runs the scenario command line inside the test process and judges it by exit status, by the text
 * on both streams and by the files it leaves. The fixture supplies the small game's folder and a
 * scratch folder, while RunCommand captures the streams around a call. Status 0 stands for a quiet
 * success, 1 for findings, differences or messages, and 2 for usage errors or output that could
 * not be written. Saved files are compared as raw bytes, so line ends and trailing spaces count.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "scenario/ScenarioCommand.h"
#include "scenario/ScenarioFixture.h"
#include "support/TestSupport.h"

namespace {

// What one run left behind. The streams are kept apart because tests check that messages and
// results go to the right one.
struct CommandRun {
    int status;
    std::string errors;
    std::string output;
};

// Both captures are opened before the call and closed after it, since googletest allows one open
// capture per stream. A second run can therefore follow at once, and its result holds none of the
// first run's text.
CommandRun RunCommand(const std::vector<std::string>& arguments) {
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    const int status = RunScenarioCommand(arguments);
    std::string output = testing::internal::GetCapturedStdout();
    return CommandRun{status, testing::internal::GetCapturedStderr(), output};
}

// Splits at line feeds and drops them. A closing line feed adds no empty entry, so "a\n" gives one
// line and "a\n\nb" gives three; an unfinished last line is kept, and empty text gives none. A
// test that expects one line thus also rules out blank lines after it.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// googletest builds a new fixture object for each test, so the scratch folder is fresh and names
// such as out.kst may recur. The game folder is shared by the tests of the program, so what a test
// writes there is still present for later ones.
class CommandTest : public ::testing::Test {
protected:
    const std::string& GameRoot() { return ScenarioGameData::Get().Root(); }
    // Puts the game folder in front, because program options must stand before the command word:
    // With({"check", f}) becomes --game, the folder, check, f.
    std::vector<std::string> With(std::vector<std::string> arguments) {
        arguments.insert(arguments.begin(), {"--game", GameRoot()});
        return arguments;
    }
    TempDir out_;
};

}  // namespace

TEST_F(CommandTest, CheckOfAGoodFileIsSilent) {
    const CommandRun run = RunCommand(With({"check", FixturePath("scenario/good.kst")}));
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
}

TEST_F(CommandTest, CheckReportsEveryMessageWithLineAndFile) {
    const std::string faulty = FixturePath("scenario/faulty.kst");
    // The sound file goes first: it must add no message, and the faulty one after it must still be
    // read and decide the status.
    const CommandRun run = RunCommand(With({"check", FixturePath("scenario/good.kst"), faulty}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.errors),
              (std::vector<std::string>{
                  "critical error: ERROR : (Illegal Argument) 'dutch = perhaps' Line = 2 file = " + faulty,
                  // The line feed that ends the word "1" has been read with it.
                  "critical error: ERROR : (Illegal top level object) 'bogus = 1' Line = 5 file = " + faulty,
                  "critical error: Scenario files had errors",
              }));
}

TEST_F(CommandTest, MessagesOfAnIncludedFileNameThatFile) {
    const std::string part = GameRoot() + "/Scenarios/faulty_part.kst";
    std::filesystem::create_directories(GameRoot() + "/Scenarios");
    // The part goes into the game's own Scenarios folder, where the include is looked up.
    // Overwriting is allowed because that folder outlives this test, and a copy that is already
    // there would otherwise make copy_file throw.
    std::filesystem::copy_file(FixturePath("scenario/faulty_part.kst"), part,
                               std::filesystem::copy_options::overwrite_existing);
    const std::string including = FixturePath("scenario/including.kst");
    const std::string out = out_.Path() + "/out.kst";
    const CommandRun run = RunCommand(With({"save", including, out}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.errors),
              (std::vector<std::string>{
                  "critical error: ERROR : (Global flags - No left curly brace) 'flags = 3' Line = 3 file = " + part,
                  "critical error: ERROR : (No filename) 'ai = 5' Line = 8 file = " + including,
              }));
    // Both files were read to their ends.
    const std::string saved = ReadBytes(out);
    // The status was 1, yet the output was written. ReadBytes keeps the carriage returns, so the
    // writer's trailing space and CR LF are part of the match.
    EXPECT_NE(saved.find("    emperor = ENG \r\n"), std::string::npos);
    EXPECT_NE(saved.find("    dutch = yes \r\n"), std::string::npos);
    EXPECT_NE(saved.find("    tag = SWE \r\n"), std::string::npos);
}

TEST_F(CommandTest, TraceGoesToItsFile) {
    const std::string trace = out_.Path() + "/trace.txt";
    const CommandRun run = RunCommand(With({"--trace", trace, "check", FixturePath("scenario/faulty.kst")}));
    EXPECT_EQ(run.status, 1);
    // The text is matched letter for letter, spelling included, so a change to the trace message
    // has to be made here too.
    EXPECT_NE(ReadBytes(trace).find("Province 2 is specififed as owned by SWE but without a settlement"),
              std::string::npos);
}

TEST_F(CommandTest, SaveWritesTheFileAndTellsWhetherMessagesWereShown) {
    const std::string out = out_.Path() + "/out.kst";
    CommandRun run = RunCommand(With({"save", FixturePath("scenario/good.kst"), out}));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    const std::string saved = ReadBytes(out);
    // The 13 characters are the ten of "header = {", a space, the carriage return and the line
    // feed.
    EXPECT_EQ(saved.substr(0, 13), "header = { \r\n");
    // The saved file opens silently and saves to the same bytes.
    const std::string again = out_.Path() + "/again.kst";
    run = RunCommand(With({"save", out, again}));
    EXPECT_EQ(run.status, 0);
    // Compared with the first save and not with good.kst, whose layout need not be the writer's
    // own.
    EXPECT_EQ(ReadBytes(again), saved);

    // Reuses the same output path, which is possible because the earlier bytes are already held in
    // saved.
    run = RunCommand(With({"save", FixturePath("scenario/faulty.kst"), out}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.errors).size(), 3u);

    // The folder "missing" does not exist, so the file cannot be opened: status 2, unlike the 1 of
    // a save that succeeded with messages.
    run = RunCommand(With({"save", FixturePath("scenario/good.kst"), out_.Path() + "/missing/out.kst"}));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(Lines(run.errors).size(), 1u);
    EXPECT_NE(run.errors.find("Couldn't open file:"), std::string::npos);
}

// A file that is no scenario is named on standard error: check says 1, and
// save writes no OUT from it and says 2.
TEST_F(CommandTest, AFileThatIsNoScenarioIsRefused) {
    // The length is given because the text holds a zero byte, at which a plain C string would end.
    // The literal is split after \x7F so that the E is not read as another hex digit. The refusal
    // names 0x02, the fifth byte, so the four before it pass.
    const std::string program = out_.Write("program", std::string("\x7F" "ELF\x02\x01\x01\0\0", 8));
    const std::string refusal = "critical error: Not a scenario file (byte 0x02 in line 1), not opened:" + program;
    CommandRun run = RunCommand(With({"check", FixturePath("scenario/good.kst"), program}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.errors), std::vector<std::string>{refusal});

    // The target exists beforehand, so the last check can show that a refused input leaves an old
    // file untouched.
    const std::string out = out_.Write("out.kst", "before");
    run = RunCommand(With({"save", program, out}));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(Lines(run.errors), std::vector<std::string>{refusal});
    EXPECT_EQ(ReadBytes(out), "before");
}

TEST_F(CommandTest, UsageErrorsAreOneLineAndStatusTwo) {
    const std::string good = FixturePath("scenario/good.kst");
    // The rows go to RunCommand as they stand, without With, so a row that needs --game or --trace
    // brings its own. They cover too few and too many words, unknown commands and tables, and
    // paths that are absent or of the wrong kind.
    const std::vector<std::vector<std::string>> cases = {
        {},
        {"check"},
        {"save", good},
        {"save", good, "a", "b"},
        {"frobnicate", good},
        {"render", good, "-o", "x.png"},
        {"--game"},
        {"check", out_.Path() + "/absent.kst"},
        {"check", out_.Path()},
        {"--game", out_.Path() + "/absent", "check", good},
        {"--trace", out_.Path() + "/no/trace.txt", "check", good},
        {"diff", good},
        {"diff", good, out_.Path() + "/absent.kst"},
        {"lint"},
        {"export", "shires", good, "-o", out_.Path() + "/x.csv"},
        {"export", "provinces", good},
        {"import", "countries", good, "-o", out_.Path() + "/x.kst"},
        {"import", "countries", good, out_.Path() + "/absent.csv", "-o", out_.Path() + "/x.kst"},
    };
    for (const auto& arguments : cases) {
        const CommandRun run = RunCommand(arguments);
        EXPECT_EQ(run.status, 2) << testing::PrintToString(arguments);
        EXPECT_EQ(Lines(run.errors).size(), 1u) << run.errors;
    }
}

TEST_F(CommandTest, AnUnknownOptionNamesItselfAndShowsTheUsage) {
    const std::string good = FixturePath("scenario/good.kst");
    // The unknown option stands before the command word, after the operands, and in a command that
    // does not take it: --json belongs to diff but is refused by export.
    for (const auto& [arguments, option] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{"--colour", "red", "check", good}, "--colour"},
             {{"check", good, "--strict"}, "--strict"},
             {{"export", "provinces", good, "--json", "-o", "x.csv"}, "--json"},
         }) {
        const CommandRun run = RunCommand(arguments);
        EXPECT_EQ(run.status, 2) << option;
        // Only the first line is compared, because the usage text follows it; the other usage
        // errors stay at one line.
        EXPECT_EQ(Lines(run.errors).front(), "tessarion-scenario: unknown option " + option);
        EXPECT_NE(run.errors.find("usage: tessarion-scenario"), std::string::npos);
        EXPECT_TRUE(run.output.empty());
    }
}

TEST_F(CommandTest, HelpAndVersion) {
    CommandRun run = RunCommand({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output.rfind("usage: tessarion-scenario", 0), 0u);
    run = RunCommand({"--version"});
    EXPECT_EQ(run.status, 0);
    // The version is spelled out, so raising it means changing this line as well.
    EXPECT_EQ(run.output, "tessarion-scenario 0.1.0\n");
}

TEST_F(CommandTest, DiffLintExportAndImportAnswerWithTheirStatus) {
    const std::string good = FixturePath("scenario/good.kst");
    CommandRun run = RunCommand(With({"diff", good, good}));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output + run.errors, "");
    run = RunCommand(With({"diff", good, FixturePath("scenario/rich.kst"), "--json"}));
    EXPECT_EQ(run.status, 1);
    // Without this check an empty output would pass, as the loop below would have no line to test.
    ASSERT_FALSE(run.output.empty());
    for (const std::string& line : Lines(run.output)) EXPECT_EQ(line.rfind("{\"change\":", 0), 0u) << line;

    run = RunCommand(With({"lint", good}));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.output, "");
    const std::string fleet = out_.Write("fleet.kst", "country = { tag = SWE navalunit = { name = \"F\" location = 3 } }\n");
    run = RunCommand(With({"lint", fleet}));
    EXPECT_EQ(run.status, 1);
    // Lint findings are results and go to standard output, not to the error stream.
    EXPECT_EQ(run.output, "error fleet-on-land fleet \"F\" of SWE: the fleet is in the land province 3 (line 1)\n");

    // Exported and taken back unchanged, the scenario saves as save writes it.
    const std::string csv = out_.Path() + "/provinces.csv";
    EXPECT_EQ(RunCommand(With({"export", "provinces", good, "-o", csv})).status, 0);
    const std::string saved = out_.Path() + "/saved.kst";
    const std::string imported = out_.Path() + "/imported.kst";
    EXPECT_EQ(RunCommand(With({"save", good, saved})).status, 0);
    run = RunCommand(With({"import", "provinces", good, csv, "-o", imported}));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    // The reference is what save makes of the same file, so the two differ only if the trip
    // through the table changed something.
    EXPECT_EQ(ReadBytes(imported), ReadBytes(saved));

    // A refused cell: named, and nothing written.
    std::string table = ReadBytes(csv);
    // Swaps the owner of province 1 for an unknown tag. The 17 is the length of the text searched
    // for, line feed included. Should the export's layout change so that it is not found, replace
    // throws and the test fails here.
    table.replace(table.find("\n1,Province1,SWE,"), 17, "\n1,Province1,XYZ,");
    const std::string bad = out_.Write("bad.csv", table);
    const std::string refused = out_.Path() + "/refused.kst";
    run = RunCommand(With({"import", "provinces", good, bad, "-o", refused}));
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(Lines(run.errors), std::vector<std::string>{bad + ": row 2, column owner: no country XYZ in the scenario"});
    EXPECT_FALSE(std::filesystem::exists(refused));
}
