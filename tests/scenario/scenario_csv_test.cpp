/*
 * Checks that the provinces and countries of a scenario can go out as spreadsheet tables and come
 * back in. A test exports a table, changes cells in it, imports it, and looks at the records or
 * the saved bytes. Import answers with a list of refusals, and the list decides everything: when
 * it is empty the changes are taken, and when it names even one cell the scenario stays as it was.
 * Numbers outside the editor's limits are no refusal but are brought back within them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "gamedb/Cultures.h"
#include "model/City.h"
#include "model/Country.h"
#include "model/Province.h"
#include "scenario/ScenarioCsv.h"
#include "scenario/ScenarioFixture.h"
#include "scenario/SecondScenario.h"
#include "text/SpreadsheetCsv.h"

namespace {

// Sweden owns 1 (its capital) and 5 (a colony with the port of sea 41), Denmark 2; 3 is nobody's.
const std::string kScenario =
    "header = { name = \"Table\" startyear = 1492 endyear = 1700 }\n"
    "country = { tag = SWE ownedprovinces = { 1 5 } controlledprovinces = { 1 5 }\n"
    "  city = { name = \"Holm\" location = 1 population = 6000 } city = { location = 5 population = 800 } }\n"
    "country = { tag = DAN ownedprovinces = { 2 } controlledprovinces = { 2 } city = { location = 2 population = 6000 } }\n";

// The table with one cell set: the row whose first cell is key, the column by name.
std::string WithCell(const std::string& csv, const std::string& key, const std::string& column, const std::string& value) {
    std::vector<CsvRow> rows;
    std::string error;
    EXPECT_TRUE(ParseSpreadsheetCsv(csv, rows, error));
    // Needs a table with a header row. An unknown column leaves the index just past the last one,
    // which the check below reports and the row loop then steers clear of.
    size_t index = 0;
    while (index < rows[0].size() && rows[0][index] != column) ++index;
    EXPECT_LT(index, rows[0].size()) << column;
    std::string out;
    for (CsvRow& row : rows) {
        // A row too short to have the column is passed over, so tables with incomplete rows can be
        // given too.
        if (row[0] == key && index < row.size()) row[index] = value;
        // Every row is written anew with its quoting, so the result is a table that can go through
        // this function again, as the test of refusals does.
        out += SpreadsheetCsvRow(row);
    }
    return out;
}

// Every test starts with the small scenario open. Tests that run several cases open it again for
// each, so that one change cannot help or hide the next.
class ScenarioCsvTest : public ScenarioTest {
public:
    // The tag must belong to a country of the open scenario, since the result is used without a
    // check.
    CCountry& Country(const char* tag) { return *Doc().Country(TagId(tag)); }
    CProvince& Province(int id) { return *Doc().Province(id); }

protected:
    void SetUp() override { Open(kScenario); }
};

TEST(ScenarioCsvDemo, ExportAndImportWithoutChangeGiveTheBytesOfASave) {
    // Collects the messages so the last line can show there were none, and stays installed for
    // this test only.
    CRecordingErrorHandler quiet;
    CScopedErrorHandler installed(&quiet);
    RegisterKeywords();
    SecondScenario demo(TESSARION_DEMO_GAME);
    const std::string path = std::string(TESSARION_DEMO_GAME) + "/Scenarios/Demo World.kst";
    CScenario& scenario = demo.Open(path);
    const std::string file = ReadBytes(path);
    // The premise of the test: the file on disk is already in the form a save gives. Without that,
    // the comparison with it after the import would say nothing about the import.
    ASSERT_EQ(scenario.SaveToBytes(), file);
    const std::string provinces = ExportProvinces(scenario);
    const std::string countries = ExportCountries(scenario);
    EXPECT_EQ(ImportProvinces(scenario, provinces), std::vector<std::string>{});
    EXPECT_EQ(ImportCountries(scenario, countries), std::vector<std::string>{});
    // Neither import may touch anything, not even a value that would be limited if it were entered
    // by hand.
    EXPECT_EQ(scenario.SaveToBytes(), file);
    EXPECT_EQ(ExportProvinces(scenario), provinces);
    EXPECT_EQ(quiet.messages, std::vector<std::string>{});
}

TEST_F(ScenarioCsvTest, TheExportIsASpreadsheetTableInUtf8) {
    // The name holds what a table can spoil: a letter outside ASCII, a comma and quotes. In the
    // scenario the letter is the single byte E4, in the table the two bytes C3 A4, and the cell is
    // quoted with its inner quotes doubled.
    Province(1).city->name = "G\xE4vle, \"old\"";
    const std::string csv = ExportProvinces(Doc());
    EXPECT_EQ(csv.substr(0, csv.find('\n')),
              "id,name,owner,controller,culture,religion,goods,terrain,income,natives,city,population,fortress,"
              "shipyard,barrack,bailiff,cityrights,courthouse");
    EXPECT_NE(csv.find("\n1,Province1,SWE,SWE,french,catholic,GRAI,"), std::string::npos);
    EXPECT_NE(csv.find(",\"G\xC3\xA4vle, \"\"old\"\"\",6000,0,no,no,no,no,no\n"), std::string::npos);
    // A province nobody owns has empty cells for owner and controller.
    EXPECT_NE(csv.find("\n3,Province3,,,french,catholic,"), std::string::npos);
    EXPECT_EQ(ImportProvinces(Doc(), csv), std::vector<std::string>{});
    // The way back restores the single byte and the plain quotes.
    EXPECT_EQ(Province(1).city->name, "G\xE4vle, \"old\"");
}

TEST_F(ScenarioCsvTest, OneChangedProvinceCellChangesItsField) {
    struct Case {
        // The check receives the whole fixture and not just the province, because a new owner also
        // changes the countries on both sides.
        std::string id, column, value;
        std::function<bool(ScenarioCsvTest&)> holds;
    };
    // Only the first case reaches beyond its own cell. Giving province 2 to SWE also makes SWE its
    // controller and moves the city from DAN's list to SWE's.
    const std::vector<Case> cases = {
        {"2", "owner", "SWE",
         [](ScenarioCsvTest& t) {
             return t.Province(2).owner == &t.Country("SWE") && t.Province(2).controller == &t.Country("SWE") &&
                    t.Country("SWE").cities.Contains(t.Province(2).city) && t.Country("DAN").cities.Count() == 0;
         }},
        {"1", "controller", "DAN", [](ScenarioCsvTest& t) { return t.Province(1).controller == &t.Country("DAN"); }},
        {"1", "culture", "italian", [](ScenarioCsvTest& t) { return t.Province(1).culture == CultureIndex("italian"); }},
        {"1", "religion", "protestant", [](ScenarioCsvTest& t) { return t.Province(1).religion == kReligionProtestant; }},
        {"1", "income", "9", [](ScenarioCsvTest& t) { return t.Province(1).income == 9; }},
        {"31", "natives", "40", [](ScenarioCsvTest& t) { return t.Province(31).natives == 40; }},
        {"1", "city", "Stockholm", [](ScenarioCsvTest& t) { return t.Province(1).city->name == "Stockholm"; }},
        // Within the editor's limits: at least 1 inhabitant, a fortress of at most 6.
        {"1", "population", "0", [](ScenarioCsvTest& t) { return t.Province(1).city->population == 1; }},
        {"1", "fortress", "9", [](ScenarioCsvTest& t) { return t.Province(1).city->fortress.level == 6; }},
        {"5", "shipyard", "yes", [](ScenarioCsvTest& t) { return t.Province(5).city->shipyard; }},
    };
    for (const Case& c : cases) {
        Open(kScenario);
        const std::string csv = WithCell(ExportProvinces(Doc()), c.id, c.column, c.value);
        // A number out of range must not appear here: population 0 is taken as 1 and fortress 9 as
        // 6, without a refusal.
        EXPECT_EQ(ImportProvinces(Doc(), csv), std::vector<std::string>{}) << c.column;
        EXPECT_TRUE(c.holds(*this)) << c.column;
    }
}

TEST_F(ScenarioCsvTest, OneChangedCountryCellChangesItsField) {
    struct Case {
        std::string column, value;
        std::function<bool(const CCountry&)> holds;
    };
    // Several values lie outside their range on purpose and show where it ends: badboy 150 becomes
    // 100, merchants 9 become 6, aristocracy 11 becomes 10, stability -5 becomes -3 and landtech
    // 70 becomes 60.
    const std::vector<Case> cases = {
        {"badboy", "150", [](const CCountry& c) { return c.badboy == 100; }},
        {"treasury", "500", [](const CCountry& c) { return c.treasury == 500; }},
        {"merchants", "9", [](const CCountry& c) { return c.merchants == 6; }},
        {"aristocracy", "11", [](const CCountry& c) { return c.policy.PolicyValue(kAristocracy) == 10; }},
        {"stability", "-5", [](const CCountry& c) { return c.technology.stability.Level() == -3; }},
        {"landtech", "70", [](const CCountry& c) { return c.technology.land.Level() == 60; }},
        {"techgroup", "Muslim", [](const CCountry& c) { return c.technology.group == kTechMuslim; }},
        {"religion", "sunni", [](const CCountry& c) { return c.religion.stateReligion == kReligionSunni; }},
    };
    for (const Case& c : cases) {
        Open(kScenario);
        const std::string csv = WithCell(ExportCountries(Doc()), "SWE", c.column, c.value);
        EXPECT_EQ(ImportCountries(Doc(), csv), std::vector<std::string>{}) << c.column;
        EXPECT_TRUE(c.holds(Country("SWE"))) << c.column;
    }
}

TEST_F(ScenarioCsvTest, EveryRefusedCellIsNamedAndNothingChanges) {
    const std::string before = Doc().SaveToBytes();
    std::string csv = ExportProvinces(Doc());
    csv = WithCell(csv, "2", "income", "7");  // a good cell: not taken either
    csv = WithCell(csv, "1", "owner", "XXX");
    csv = WithCell(csv, "1", "income", "a lot");
    csv = WithCell(csv, "1", "goods", "WINE");
    csv = WithCell(csv, "3", "culture", "klingon");
    csv = WithCell(csv, "3", "city", "Nowhere");
    csv = WithCell(csv, "5", "barrack", "maybe");
    csv += "9999,,,,,,,,,,,,,,,,,\n";
    // Refusals come by row and then by column, not in the order the cells were set: goods stands
    // before income in the table. The header is row 1, so province 1 is row 2 and province 5 is
    // row 6. The added line comes after 1614 provinces and is therefore row 1616.
    EXPECT_EQ(ImportProvinces(Doc(), csv),
              (std::vector<std::string>{
                  "row 2, column owner: no country XXX in the scenario",
                  "row 2, column goods: the game's province table holds the goods, not the scenario; it is not changed here",
                  "row 2, column income: not a whole number: a lot",
                  "row 4, column culture: no culture klingon",
                  "row 4, column city: a province without owner holds no city",
                  "row 6, column barrack: neither yes nor no: maybe",
                  "row 1616, column id: no province 9999",
              }));
    // This covers the good cell too: the income of 7 for province 2 was valid but is not taken,
    // because other cells were refused.
    EXPECT_EQ(Doc().SaveToBytes(), before);

    std::string countries = WithCell(ExportCountries(Doc()), "SWE", "stability", "high");
    countries = WithCell(countries, "DAN", "name", "Danmark");
    // A row holding only the first cell is enough for the tag to be looked up and refused.
    countries += "ZZZ\n";
    EXPECT_EQ(ImportCountries(Doc(), countries),
              (std::vector<std::string>{
                  "row 2, column stability: not a whole number: high",
                  "row 3, column name: the country's name comes from the game's texts; it is not changed here",
                  "row 4, column tag: no country ZZZ in the scenario",
              }));
    // The fault lies in the header, so it is named once for row 1 and not for each country. The
    // columns this short table lacks are not complained about.
    EXPECT_EQ(ImportCountries(Doc(), "tag,colour\nSWE,red\n"),
              std::vector<std::string>{"row 1, column colour: no such column"});
    EXPECT_EQ(Doc().SaveToBytes(), before);
}

}  // namespace
