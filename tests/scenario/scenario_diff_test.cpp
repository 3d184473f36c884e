/*
 * Checks that comparing two scenarios reports what changed in the data and nothing that stems from
 * how the text is laid out. The fixture opens rich.kst as the "before" document in Doc() and loads
 * the "after" text through other_, so both are in memory when CompareScenarios runs. The "after"
 * text is either Rich() changed by Edited or a saved scenario rearranged by LaidOutAgain.
 * Differences are turned into lines and compared with exact lists, so one extra or absent line
 * fails a case. JSON and line output are also tested on differences built by hand.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

#include "scenario/ScenarioDiff.h"
#include "scenario/ScenarioFixture.h"
#include "scenario/SecondScenario.h"

namespace {

std::vector<std::string> Lines(const std::vector<ScenarioDifference>& differences) {
    std::vector<std::string> lines;
    for (const ScenarioDifference& difference : differences) lines.push_back(DifferenceLine(difference));
    return lines;
}

// The same text with each (from, to) replaced once; a from that is not there fails the test.
std::string Edited(std::string text, const std::vector<std::pair<std::string, std::string>>& edits) {
    // Each edit works on the result of the ones before it and replaces the first match, so a from
    // must be long enough to meet the intended record first. After a from that is absent the loop
    // goes on with the remaining edits.
    for (const auto& [from, to] : edits) {
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
    }
    return text;
}

// Another layout of a saved scenario: the country blocks in reverse order, the
// province sets reversed, no indentation, a comment on top.
std::string LaidOutAgain(const std::string& saved) {
    // The text needs at least one country block, with the history block after the countries. What
    // stands before the first country and from history on keeps its place.
    const size_t first = saved.find("\n\ncountry = ");
    const size_t history = saved.find("\n\nhistory");
    std::vector<std::string> blocks;
    for (size_t at = first; at < history;) {
        // Starting at + 2 steps over the two line breaks that open the current block; otherwise
        // the search would find the same block again. For the last block find returns npos, the
        // largest size_t, and min brings that back to history. Blocks keep their leading line
        // breaks, so they stay apart after the reversal.
        const size_t next = std::min(saved.find("\n\ncountry = ", at + 2), history);
        blocks.push_back(saved.substr(at, next - at));
        at = next;
    }
    std::reverse(blocks.begin(), blocks.end());
    std::string text = "# laid out by hand\n" + saved.substr(0, first);
    for (const std::string& block : blocks) text += block;
    text += saved.substr(history);
    // Group 1 is the key, group 2 the text between the braces. The class admits digits and spaces
    // but no line break, so a set written over several lines is left as it is.
    const std::regex set("(knownprovinces|ownedprovinces|controlledprovinces|nationalprovinces) = \\{([0-9 ]*)\\}");
    std::string result;
    // The iterator refers to both text and set, so neither may change during the loop; the output
    // is built in result instead.
    auto begin = std::sregex_iterator(text.begin(), text.end(), set);
    size_t last = 0;
    for (auto it = begin; it != std::sregex_iterator(); ++it) {
        std::vector<std::string> ids;
        const std::string body = (*it)[2];
        // For " 1 2 3 " the first space is at 0, which gives an empty piece that is skipped; then
        // positions 1 to 2 give "1", and so on. If no space follows the last id, min ends it at
        // the end of body, and end + 1 then stops the loop.
        for (size_t at = 0; at < body.size();) {
            const size_t end = std::min(body.find(' ', at), body.size());
            if (end > at) ids.push_back(body.substr(at, end - at));
            at = end + 1;
        }
        std::reverse(ids.begin(), ids.end());
        // First copies the text between the previous set and this one. Ids bring their own leading
        // space, so 1 2 3 becomes "{ 3 2 1 }" and an empty set "{ }".
        result += text.substr(last, it->position() - last) + (*it)[1].str() + " = {";
        for (const std::string& id : ids) result += " " + id;
        result += " }";
        last = it->position() + it->length();
    }
    result += text.substr(last);
    return std::regex_replace(result, std::regex("\n +"), "\n");
}

class ScenarioDiffTest : public ScenarioTest {
protected:
    ScenarioDiffTest() : other_(ScenarioGameData::Get().Root()) {}

    // The differences from rich.kst to the text (after LF to CR LF).
    std::vector<std::string> FromRich(const std::string& text) {
        // The "before" side is opened anew for each call, so cases run in a loop don't depend on
        // one another.
        OpenFile(FixturePath("scenario/rich.kst"));
        CScenario& after = other_.Open(WriteScenario(text, "after.kst"));
        return Lines(CompareScenarios(Doc(), after));
    }
    static std::string Rich() {
        std::string text;
        // Without the '\r' an edit containing "\n" can match, such as the one that removes
        // "country = { tag = POR }\n".
        for (char c : ReadBytes(FixturePath("scenario/rich.kst"))) {
            if (c != '\r') text += c;
        }
        return text;
    }

    // The second loaded scenario, beside the one in Doc(). FromRich returns plain strings, so its
    // callers keep no reference into either.
    SecondScenario other_;
};

TEST_F(ScenarioDiffTest, AFileHasNoDifferenceWithItselfNorWithAnotherLayoutOfIt) {
    EXPECT_EQ(FromRich(Rich()), std::vector<std::string>{});
    OpenFile(FixturePath("scenario/rich.kst"));
    const std::string saved = Save();
    const std::string relaid = LaidOutAgain(saved);
    // Guards against an empty test: if LaidOutAgain changed nothing, the comparison below would
    // pass without trying another layout. The next check shows that a set really was reversed.
    ASSERT_NE(relaid, saved);
    ASSERT_NE(relaid.find("ownedprovinces = { 3 2 1 }"), std::string::npos);
    CScenario& after = other_.Open(WriteScenario(relaid, "relaid.kst"));
    EXPECT_EQ(Lines(CompareScenarios(Doc(), after)), std::vector<std::string>{});
    EXPECT_EQ(Messages(), std::vector<std::string>{});
}

TEST_F(ScenarioDiffTest, EachSingleChangeIsReportedOnceWithBothValues) {
    const std::string rich = Rich();
    struct Case {
        std::vector<std::pair<std::string, std::string>> edits;
        std::string line;
    };
    // A changed value reads "record: field before -> after", an added entry starts with "+" and a
    // removed one with "-". Province sets are compared by member: 6 added to knownprovinces gives
    // one "+" line, not the old and the new set.
    const std::vector<Case> cases = {
        {{{"name = \"The Northern Wars\"", "name = \"The Southern Wars\""}},
         "header: name \"The Northern Wars\" -> \"The Southern Wars\""},
        {{{"SWE = { desc = \"SWE_DESC\"", "SWE = { desc = \"SWE_TEXT\""}}, "header: SWE desc \"SWE_DESC\" -> \"SWE_TEXT\""},
        {{{"emperor = HAB", "emperor = SWE"}}, "global data: emperor HAB -> SWE"},
        {{{"name = \"Northern League\"", "name = \"Baltic League\""}},
         "global data: alliance 4712/1 name \"Northern League\" -> \"Baltic League\""},
        {{{"attackerscore = { SWE = { TUR = 12", "attackerscore = { SWE = { TUR = 13"}},
         "global data: war 4712/2 attackerscore SWE TUR 12 -> 13"},
        {{{"culture = swiss", "culture = italian"}}, "province 3: culture swiss -> italian"},
        {{{"province = { id = 32 natives = 200", "province = { id = 32 natives = 300"}}, "province 32: natives 200 -> 300"},
        {{{"merchant = { tag = DAN level = 1 }", "merchant = { tag = DAN level = 2 }"}},
         "centre of trade in 1: merchant DAN level 1 -> 2"},
        {{{"treasury = 150.5", "treasury = 99"}}, "country SWE: treasury 150.5 -> 99"},
        {{{"relation = { tag = TUR value = -100", "relation = { tag = TUR value = -50"}},
         "country SWE: relation with TUR -100 -> -50"},
        {{{"knownprovinces = { 1 2 3 4 5 41 }", "knownprovinces = { 1 2 3 4 5 41 6 }"}},
         "+ country SWE: knownprovinces 6"},
        {{{"nationalprovinces = { 1 2 3 4 }", "nationalprovinces = { 1 2 4 }"}}, "- country SWE: nationalprovinces 3"},
        {{{"city = { location = 4 population = 3000 }", "city = { location = 4 population = 3500 }"}},
         "city in 4: population 3000 -> 3500"},
        {{{"tradingpost = { name = \"Post\" location = 41 level = 2 }", "tradingpost = { name = \"Post\" location = 41 level = 3 }"}},
         "trading post in 41: level 2 -> 3"},
        {{{"infantry = 5", "infantry = 6"}}, "army \"Levy\" of SWE: inf 5 -> 6"},
        // An id above all others moves the next free id along: that is no difference.
        {{{"country = { tag = ENG }", "country = { tag = ENG landunit = { id = { type = 4712 id = 900 } name = \"New Army\" location = 3 } }"}},
         "+ army \"New Army\" of ENG in 3"},
        {{{"country = { tag = POR }\n", ""}}, "- country POR"},
        // The province moves with its city; its owner is what changed.
        {{{"ownedprovinces = { 1 2 3 }", "ownedprovinces = { 1 2 }"},
          {"    city = { location = 3 level = 150 }\n", ""},
          {"ownedprovinces = { 4 5 }", "ownedprovinces = { 4 5 3 }"},
          // Denmark's capital stays where it was.
          {"city = { location = 4 population = 3000 }",
           "city = { location = 4 population = 3000 capital = yes } city = { location = 3 level = 150 }"}},
         "province 3: owner SWE -> DAN"},
    };
    // The one-element list also proves that an edit shows up nowhere else. Handing province 3 from
    // SWE to DAN takes four edits, yet gives a single owner line.
    for (const Case& c : cases) {
        EXPECT_EQ(FromRich(Edited(rich, c.edits)), std::vector<std::string>{c.line}) << c.line;
    }
}

TEST_F(ScenarioDiffTest, JsonHoldsTheChangeWithBothValues) {
    // The values carry their own quotes, which JSON must escape. The single byte E9 has to come
    // out as the UTF-8 pair C3 A9, and the one backslash in the second value doubled.
    ScenarioDifference changed{ScenarioDifference::Change::Changed, "country SWE", "name", "\"S\xE9\"", "a\\b"};
    EXPECT_EQ(DifferenceJson(changed),
              "{\"change\":\"changed\",\"record\":\"country SWE\",\"field\":\"name\",\"before\":\"\\\"S\xC3\xA9\\\"\","
              "\"after\":\"a\\\\b\"}");
    // With an empty field there is no colon: the value follows the record directly.
    ScenarioDifference added{ScenarioDifference::Change::Added, "army \"A\" of ENG", "", "", "in 3"};
    EXPECT_EQ(DifferenceLine(added), "+ army \"A\" of ENG in 3");
}

}  // namespace
