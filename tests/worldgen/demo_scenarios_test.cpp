// The scenarios of the demo game that the build writes: each opens in the
// editor's model without a message and saves back to the same bytes, the
// include pair saves as one file with the included contents in place, and
// together they use every kind of block the saved language has.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DemoScenarios.h"
#include "Render.h"
#include "model/Province.h"
#include "platform/CriticalError.h"
#include "gamedb/GameData.h"
#include "platform/GamePath.h"
#include "scenario/ScenarioCommand.h"
#include "support/TestSupport.h"

namespace {

const std::string kGame = TESSARION_DEMO_GAME;

// The path constants are game-relative with backslashes ("Scenarios\\Demo World.kst"), so they go
// through ResolveGamePath against kGame before ReadBytes or the command can use them.
std::string GameFile(const std::string& gamePath) { return ResolveGamePath(kGame, gamePath); }

// Status and message text are kept apart because the tests demand both a 0 and an empty text: a
// message printed by a run that still returns 0 fails the test too.
struct SaveRun {
    int status;
    std::string errors;
};

// Opens a file as the editor's Open does and writes it as Save As does.
SaveRun Save(const std::string& in, const std::string& out) {
    // Capturing has to begin before the command runs. GetCapturedStderr ends it, and as gtest
    // allows one stderr capture at a time, that is what lets a test call Save twice in a row.
    testing::internal::CaptureStderr();
    const int status = RunScenarioCommand({"--game", kGame, "save", in, out});
    return SaveRun{status, testing::internal::GetCapturedStderr()};
}

class DemoScenarios : public ::testing::TestWithParam<const char*> {
protected:
    // gtest builds a new fixture for each parameter, so the fixed names once.kst and twice.kst
    // don't meet between scenarios.
    TempDir out_;
};

// Two round trips: the first save is held against the shipped file, the second against the first
// save. If the first comparison fails, the second still tells whether the output is at least
// stable when opened again.
TEST_P(DemoScenarios, OpensWithoutAMessageAndSavesTheSameBytes) {
    const std::string original = GameFile(GetParam());
    const std::string bytes = ReadBytes(original);
    // An empty original would equal an empty save and prove nothing, so the test stops here.
    ASSERT_FALSE(bytes.empty());
    const std::string once = out_.Path() + "/once.kst";
    const std::string twice = out_.Path() + "/twice.kst";

    SaveRun first = Save(original, once);
    EXPECT_EQ(first.errors, "");
    EXPECT_EQ(first.status, 0);
    const std::string saved = ReadBytes(once);
    // Comparing inside EXPECT_TRUE keeps a failure from printing both files whole. The
    // four-iterator mismatch stops at the shorter end, so a save of 10 bytes that is cut off from
    // an original of 12 reports byte 10.
    EXPECT_TRUE(saved == bytes) << "first difference at byte "
                                << std::mismatch(saved.begin(), saved.end(), bytes.begin(), bytes.end()).first -
                                       saved.begin();

    SaveRun second = Save(once, twice);
    EXPECT_EQ(second.errors, "");
    EXPECT_EQ(second.status, 0);
    EXPECT_TRUE(ReadBytes(twice) == saved);
}

// The include scenario can't stand in this list: its save has the part merged in and so differs
// from the file opened. DemoIncludePair covers it.
INSTANTIATE_TEST_SUITE_P(EveryScenario, DemoScenarios,
                         ::testing::Values(kScenarioTemplateFile, kDemoWorldScenario, kDemoRegionScenario));

TEST(DemoIncludePair, SavesAsTheMainFileWithTheIncludedContentsInPlace) {
    TempDir out;
    const std::string main = ReadBytes(GameFile(kDemoIncludeScenario));
    const std::string part = ReadBytes(GameFile(kDemoIncludedPart));
    // The statement ends with the blank after the closing quote but leaves out the line break.
    // With the part "P", the lines A, include, B must therefore save as A, P, B, the break after P
    // being the main file's own.
    const std::string statement = std::string("include = \"") + kDemoIncludedPart + "\" ";
    const size_t at = main.find(statement);
    // Without this stop, npos would go into the substr arithmetic below and the expected text
    // would be meaningless.
    ASSERT_NE(at, std::string::npos);
    ASSERT_FALSE(part.empty());

    SaveRun run = Save(GameFile(kDemoIncludeScenario), out.Path() + "/saved.kst");
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(ReadBytes(out.Path() + "/saved.kst") == main.substr(0, at) + part + main.substr(at + statement.size()));
}

// The words of a saved file; a quoted text stands as one word '"'.
std::vector<std::string> Words(const std::string& text) {
    // Splits on white space alone, so "=" and braces count as structure only where blanks surround
    // them, as in the saved layout; "a={" would come out as one word.
    std::vector<std::string> words;
    for (size_t i = 0; i < text.size();) {
        if (std::isspace(static_cast<unsigned char>(text[i]))) {
            ++i;
        } else if (text[i] == '"') {
            const size_t close = text.find('"', i + 1);
            // The contents are dropped so that a brace or "=" inside a name can't upset the
            // nesting in CollectKinds. A quote that isn't closed swallows the rest of the text.
            i = close == std::string::npos ? text.size() : close + 1;
            words.push_back("\"");
        } else {
            size_t end = i;
            while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end]))) ++end;
            words.push_back(text.substr(i, end - i));
            i = end;
        }
    }
    return words;
}

// Three capitals or digits, so "HAB" and "U05" pass while lower-case keys of three letters such as
// "war" and "cot" keep their own names.
bool IsTag(const std::string& word) {
    if (word.size() != 3) return false;
    for (char c : word)
        if (!std::isupper(static_cast<unsigned char>(c)) && !std::isdigit(static_cast<unsigned char>(c))) return false;
    return true;
}

// The kinds of block met in a saved file, each as "enclosing key/key", and
// every top-level statement as "/key". Country tags stand as TAG.
void CollectKinds(const std::string& text, std::set<std::string>& kinds) {
    // Example: in "province = { id = 5 date = { year = 1492 } }" the first "=" records
    // "/province"; "id" gets a key but the 5 clears it; "date" is still the key when its brace
    // opens, which records "province/date".
    std::vector<std::string> open;  // the keys of the blocks around the current word
    std::string key, previous;
    for (const std::string& word : Words(text)) {
        if (word == "=") {
            // The key is known only once "=" arrives, hence the look back at the word before it.
            key = IsTag(previous) ? "TAG" : previous;
            if (open.empty()) kinds.insert("/" + key);
        } else if (word == "{") {
            // A brace without "key =" directly before it has an empty key and records nothing, but
            // it is still pushed so that its closing brace finds a partner.
            if (!key.empty()) kinds.insert((open.empty() ? "" : open.back()) + "/" + key);
            open.push_back(key);
            key.clear();
        } else if (word == "}") {
            // A surplus closing brace is ignored, since pop_back on an empty vector is undefined.
            if (!open.empty()) open.pop_back();
        } else {
            // A plain word is a value or the next key; either way the earlier key can no longer
            // own a brace.
            key.clear();
        }
        previous = word;
    }
}

TEST(DemoScenarioCoverage, TogetherTheDemosUseEveryKindOfBlock) {
    std::set<std::string> kinds;
    // The part is read as a file of its own, and the stack in CollectKinds starts empty for each
    // text, so its blocks count as top-level ones.
    for (const char* file : {kDemoWorldScenario, kDemoRegionScenario, kDemoIncludeScenario, kDemoIncludedPart}) {
        const std::string text = ReadBytes(GameFile(file));
        ASSERT_FALSE(text.empty()) << file;
        CollectKinds(text, kinds);
    }
    // Maps an enclosing key to the keys required inside it, "" being the top level. Only the
    // directly enclosing key counts: "/war" and "country/war" are separate entries, while the
    // contents of both would be recorded as "war/...".
    const std::map<std::string, std::vector<const char*>> blocks = {
        {"", {"header", "globaldata", "province", "cot", "country", "history"}},
        {"header", {"selectable", "TAG"}},
        {"globaldata",
         {"startdate", "enddate", "discoveries", "establishments", "alliance", "war", "flags", "progress"}},
        {"alliance", {"id", "startdate", "expirydate", "participant"}},
        {"war", {"id", "date", "enddate", "defenderscore", "attackerscore", "attackers", "defenders"}},
        {"attackers", {"id", "startdate", "expirydate", "participant"}},
        {"attackerscore", {"TAG"}},
        {"defenderscore", {"TAG"}},
        {"province", {"nationalism", "date", "control"}},
        {"cot", {"merchant"}},
        {"merchant", {"extra"}},
        {"extra", {"date"}},
        {"country", {"policy", "culture", "ledger", "basevp", "lastbankruptcy", "war", "lastpeace", "revoltriskdate",
                     "religion", "monarch", "historicalmonarch", "diplomacy", "changedreligion", "knownprovinces",
                     "ownedprovinces", "controlledprovinces", "nationalprovinces", "loan", "city", "tradingpost",
                     "monarchtable", "leadertable", "landunit", "navalunit", "technology", "diplomaticdates",
                     "wardates"}},
        {"ledger", {"income", "expense", "thismonthincome", "thismonthexpense", "lastyearincome", "lastyearexpense"}},
        {"loan", {"id", "expirydate"}},
        {"monarch", {"id", "startdate", "deathdate"}},
        {"historicalmonarch", {"id", "startdate", "deathdate"}},
        {"monarchtable", {"historicalmonarch"}},
        {"leadertable", {"historicalleader"}},
        {"historicalleader", {"id", "startdate", "deathdate"}},
        {"diplomacy", {"relation"}},
        {"relation", {"warned", "guaranteed", "casusbelli"}},
        {"casusbelli", {"expirydate"}},
        {"city", {"fortress", "date"}},
        {"fortress", {"date"}},
        {"landunit", {"id", "date", "leader"}},
        {"navalunit", {"id", "date", "leader", "landunit"}},
        {"leader", {"id", "startdate", "deathdate"}},
        {"technology", {"land", "naval", "stability", "trade", "infra"}},
        {"land", {"date"}},
        {"stability", {"date"}},
        {"diplomaticdates", {"TAG"}},
        {"wardates", {"TAG"}},
    };
    // EXPECT rather than ASSERT, so one run lists all the missing kinds.
    for (const auto& [parent, keys] : blocks)
        for (const char* key : keys) EXPECT_TRUE(kinds.count(parent + "/" + key)) << parent << "/" << key;
    // Statements that open no block.
    EXPECT_TRUE(kinds.count("/event"));
    // These are found through the "=" branch of CollectKinds, which records top-level statements
    // even when a quoted text follows instead of a brace.
    EXPECT_TRUE(kinds.count("/include"));
}

TEST(DemoCountryColours, NeighbouringCountriesHaveDifferentColoursAndNoneLooksUnowned) {
    // Set up before Load so that messages from loading count as well as those from opening the
    // scenarios. Declared before scope, it outlives the object that holds its address.
    CRecordingErrorHandler errors;
    CScopedErrorHandler scope(&errors);
    GameData game;
    game.Load(kGame);
    for (const char* file : {kDemoWorldScenario, kDemoRegionScenario, kDemoIncludeScenario}) {
        SCOPED_TRACE(file);
        std::string error;
        const std::unique_ptr<CMapModeSource> scenario = OpenScenarioForMap(game, GameFile(file), error);
        ASSERT_NE(scenario, nullptr) << error;
        auto colour = [&](int country) { return game.Countries().CountryData(country)->colour1; };
        // Pairs are stored smaller number first, so a border between 7 and 3, met once from either
        // side, is the single entry {3, 7}.
        std::set<std::pair<int, int>> borders;
        for (int id = 1; id <= kLastWorldProvince; ++id) {
            const int owner = scenario->OwnerOf(id);
            if (!owner || !game.ProvinceById(id).IsLand()) continue;
            // Black is the borders' tone; orange and the three nearest to it look unowned.
            const int own = colour(owner);
            // These five codes are the ones CountryColourChoices leaves out; a change to that list
            // has to be made here as well.
            EXPECT_TRUE(own != 0 && own != 2 && own != 5 && own != 18 && own != 22)
                << game.IdToTag(owner) << " " << colour(owner);
            for (const AdjacencyEntry& entry : game.ProvinceById(id).neighbours) {
                const int other = scenario->OwnerOf(entry.neighbour);
                if (other && other != owner && game.ProvinceById(entry.neighbour).IsLand())
                    borders.insert({std::min(owner, other), std::max(owner, other)});
            }
        }
        for (const auto& [a, b] : borders)
            EXPECT_NE(colour(a), colour(b)) << game.IdToTag(a) << " and " << game.IdToTag(b);
        // Without borders the loop above would compare nothing and pass.
        EXPECT_FALSE(borders.empty());
    }
    EXPECT_TRUE(errors.messages.empty());
}

TEST(DemoScenarioCoverage, TheWorldDemoHoldsEveryCountryOfTheTable) {
    GameData game;
    game.Load(kGame);
    const std::string text = ReadBytes(GameFile(kDemoWorldScenario));
    int countries = 0;
    for (int id = 1; id < 238; ++id) {
        const std::string tag = game.IdToTag(id);
        if (game.TagToId(tag) != id) continue;  // a number no tag stands for
        ++countries;
        // The line breaks and the four blanks pin a whole line, so a tag that merely turns up in a
        // list or a header doesn't count as the country's own block.
        EXPECT_NE(text.find("\r\n    tag = " + tag + " \r\n"), std::string::npos) << tag;
    }
    // Keeps the skip above from hollowing out the test: of the 237 numbers tried, at most 36 may
    // be passed over.
    EXPECT_GT(countries, 200);
}

}  // namespace
