/*
 * Runs the scenario checks on small texts and compares the findings, as lines, with exact lists.
 * Lint writes a text to a file, opens it and hands LintScenario the loaded document together with
 * the record lines of the same file, so that a finding can name its line. The texts are put
 * together from shared pieces that give no finding by themselves, and a case adds or swaps a piece
 * to bring about one mistake. The last test instead changes the loaded model and checks it without
 * record lines.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Country.h"
#include "scenario/ScenarioFixture.h"
#include "scenario/ScenarioLint.h"

namespace {

// Sweden with its capital city in 1, Denmark with its own in 2; no other finding.
const std::string kHeader =
    "header = { name = \"Lint\" startyear = 1492 endyear = 1700 }\n"
    "globaldata = { startdate = { year = 1492 month = january day = 1 } enddate = { year = 1700 } }\n";
const std::string kSweden =
    "country = { tag = SWE ownedprovinces = { 1 } controlledprovinces = { 1 }\n"
    "  city = { location = 1 population = 6000 } ";
// Closed and ended with a line break, so that further countries can follow it.
const std::string kDenmark =
    "country = { tag = DAN ownedprovinces = { 2 } controlledprovinces = { 2 } city = { location = 2 population = 6000 } }\n";

class ScenarioLintTest : public ScenarioTest {
protected:
    std::vector<LintFinding> Lint(const std::string& text) {
        // One path serves both the load and RecordLines, which keeps the reported lines in step
        // with the document.
        const std::string path = WriteScenario(text);
        OpenFile(path);
        return LintScenario(Doc(), RecordLines(path));
    }
    static std::vector<std::string> Lines(const std::vector<LintFinding>& findings) {
        std::vector<std::string> lines;
        for (const LintFinding& finding : findings) lines.push_back(FindingLine(finding));
        return lines;
    }
};

// The other cases rest on this one: if the shared pieces gave a finding of their own, the
// one-element lists below would no longer match.
TEST_F(ScenarioLintTest, ACleanScenarioHasNoFinding) {
    EXPECT_EQ(Lines(Lint(kHeader + kSweden + "}\n" + kDenmark)), std::vector<std::string>{});
}

TEST_F(ScenarioLintTest, EachCheckFindsItsMistake) {
    struct Case {
        std::string text;
        std::string line;
    };
    const std::vector<Case> cases = {
        {kHeader + kSweden + "navalunit = { name = \"F\" location = 1 } }\n" + kDenmark,
         "error fleet-on-land fleet \"F\" of SWE: the fleet is in the land province 1 (line 3)"},
        {kHeader + kSweden + "landunit = { name = \"A\" location = 41 } }\n" + kDenmark,
         "error army-at-sea army \"A\" of SWE: the army is at sea in 41 outside a fleet (line 3)"},
        {kHeader + kSweden + "}\n" + kDenmark + "country = { tag = ENG ownedprovinces = { 3 } controlledprovinces = { 3 } }\n",
         "error owned-without-settlement province 3: Province 3 is specififed as owned by ENG but without a settlement"},
        {kHeader + kSweden + "}\n" + kDenmark + "country = { tag = ENG controlledprovinces = { 3 } }\n",
         "error controlled-without-owner province 3: Province 3 is specififed as controlled by ENG but nobody is "
         "specified as owner"},
        // Sweden's city stands in a province Denmark owns.
        {kHeader + kSweden + "}\ncountry = { tag = DAN ownedprovinces = { 2 4 } controlledprovinces = { 2 4 }\n"
                             "  city = { location = 2 population = 6000 } }\n"
                             "country = { tag = ENG ownedprovinces = { 3 } controlledprovinces = { 3 } "
                             "city = { location = 3 population = 6000 } }\n"
                             "country = { tag = TUR city = { location = 4 population = 6000 capital = yes } }\n",
         "error capital-not-owned country TUR: the capital 4 is owned by DAN (line 8)"},
        {"header = { name = \"Lint\" startyear = 1492 endyear = 1700 }\n"
         "globaldata = { startdate = { year = 1492 } alliance = { type = militaryalliance participant = { SWE DAN } }\n"
         "  war = { id = { type = 4712 id = 9 } attackers = { type = war participant = { SWE } }\n"
         "          defenders = { type = war participant = { DAN } } } }\n" +
             kSweden + "}\n" + kDenmark,
         "error war-and-alliance war 9: SWE and DAN are at war and allied in alliance 1 (line 2)"},
        {"header = { name = \"Lint\" startyear = 1492 endyear = 1700 }\n"
         "globaldata = { alliance = { type = militaryalliance participant = { SWE ENG } } }\n" +
             kSweden + "}\n" + kDenmark,
         "error missing-country alliance 1: the country ENG takes part but is not in the scenario (line 2)"},
        {"header = { name = \"Lint\" startyear = 1492 endyear = 1700 }\n"
         "globaldata = { war = { id = { type = 4712 id = 9 } attackers = { type = war participant = { SWE } }\n"
         "  defenders = { type = war participant = { DAN ENG } } } }\n" +
             kSweden + "}\n" + kDenmark,
         "error missing-country war 9: the country ENG defends but is not in the scenario (left out on loading) "
         "(line 2)"},
        {kHeader + "cot = { location = 1 merchant = { tag = ENG level = 2 } }\n" + kSweden + "}\n" + kDenmark,
         "error merchant-of-missing-country centre of trade in 1: merchants of ENG, which is not in the scenario "
         "(line 3)"},
        {"header = { name = \"Lint\" startyear = 1492 endyear = 1700 }\n"
         "globaldata = { startdate = { year = 1450 month = january day = 1 } enddate = { year = 1700 } }\n" +
             kSweden + "}\n" + kDenmark,
         "error date-outside-years global data: the start date 1450 lies outside the years 1492 to 1700 (line 2)"},
        {"header = { name = \"Lint\" startyear = 1492 endyear = 1700 }\n"
         "globaldata = { war = { id = { type = 4712 id = 9 } attackers = { type = war participant = { SWE } }\n"
         "  defenders = { type = war participant = { DAN } } } }\n" +
             kSweden + "landunit = { name = \"A\" location = 2 } }\n" + kDenmark,
         "warning unit-in-enemy-land army \"A\" of SWE: the army is in 2 of DAN, with which SWE is at war (line 4)"},
        {kHeader + kSweden + "landunit = { name = \"A\" location = 2 } }\n" + kDenmark,
         "warning unit-without-access army \"A\" of SWE: the army is in 2 of DAN, which gives it no access (line 3)"},
    };
    // Exact lists also pin down which findings exclude each other. An army of SWE in province 2
    // gives unit-in-enemy-land while SWE and DAN are at war, without a second finding for the lack
    // of access; in peace the same army gives unit-without-access.
    for (const Case& c : cases) {
        EXPECT_EQ(Lines(Lint(c.text)), std::vector<std::string>{c.line}) << c.line;
    }
    // Access given, the army may stand there.
    EXPECT_EQ(Lines(Lint(kHeader + kSweden + "landunit = { name = \"A\" location = 2 } }\n" +
                         "country = { tag = DAN ownedprovinces = { 2 } controlledprovinces = { 2 } "
                         "city = { location = 2 population = 6000 } diplomacy = { relation = { tag = SWE access = yes } } }\n")),
              std::vector<std::string>{});
}

TEST_F(ScenarioLintTest, ACapitalWithoutCityIsFound) {
    // The trading post settles province 3, so owning it without a city gives no
    // owned-without-settlement finding. As SWE owns 3, capital-not-owned stays out as well, which
    // leaves the one finding under test.
    OpenFile(WriteScenario(kHeader + kSweden + "tradingpost = { location = 3 level = 1 } ownedprovinces = { 3 } "
                                               "controlledprovinces = { 3 } }\n" + kDenmark));
    // Set in the model after loading, so the check must go by the document and not by the text.
    // SWE still has its city in 1, just none in its capital.
    Doc().Country(TagId("SWE"))->capital = 3;
    const std::vector<LintFinding> findings = LintScenario(Doc());
    // Stops the test here if the list is empty, before findings[0] is read.
    ASSERT_EQ(findings.size(), 1u);
    EXPECT_EQ(FindingLine(findings[0]), "error capital-without-city country SWE: the capital 3 has no city");
    EXPECT_TRUE(HasErrors(findings));
    EXPECT_EQ(FindingJson(findings[0]),
              "{\"severity\":\"error\",\"code\":\"capital-without-city\",\"record\":\"country SWE\","
              "\"message\":\"the capital 3 has no city\",\"line\":0}");
}

}  // namespace
