/*
 * Writes the scenario's countries as a spreadsheet table, one row per country, and reads such a
 * table back as edits. One column list drives both directions: it gives the header, the cell texts
 * and, for plain numbers, the setter. An import compares each cell with what an export would write
 * now and treats just the differing ones as edits. It first collects problems and pending changes
 * over the whole table, then applies the changes if there were no problems, so a refused import
 * leaves the countries as they were.
 */
#include <algorithm>
#include <functional>
#include <iterator>
#include <optional>
#include <tuple>
#include <utility>

#include "gamedb/GameData.h"
#include "model/Country.h"
#include "model/EditCaps.h"
#include "model/Whole.h"
#include "scenario/CsvTableImport.h"
#include "scenario/Scenario.h"
#include "scenario/ScenarioCsv.h"
#include "text/Keywords.h"
#include "text/Utf8.h"

namespace {

// The position of a name is the index given to PolicyValue and SetPolicyValue, so reordering these
// names would attach columns to other policies.
constexpr const char* kPolicyColumns[kPolicyValues] = {"aristocracy", "centralization", "innovative", "mercantilism",
                                                       "offensive",   "land",           "quality",    "serfdom"};

// A column: its cell as an export writes it, and what a new number does to
// the country (the number within the editor's limits).
struct Column {
    std::string name;
    std::function<std::string(const CCountry&)> cell;
    std::function<void(CCountry&, int)> set;  // null for the columns read otherwise
};

// The cell shows a whole number even where the country holds a fraction. An untouched cell is
// skipped on import, so the stored fraction survives an export and import.
std::string Whole(float value) { return std::to_string(TruncToInt(value)); }

// Built on the first call and kept for the rest of the program, so pointers into the list stay
// valid. The order here is the column order of the export.
const std::vector<Column>& Columns() {
    static const std::vector<Column> columns = [] {
        std::vector<Column> list;
        list.push_back({"tag", [](const CCountry& c) { return c.tag; }, nullptr});
        list.push_back({"name", [](const CCountry& c) { return c.name; }, nullptr});
        list.push_back({"badboy", [](const CCountry& c) { return std::to_string(c.badboy); },
                        [](CCountry& c, int v) { c.badboy = std::clamp(v, 0, kMaxBadboy); }});
        // This column and the next two take the parsed number as it is, without a clamp.
        list.push_back({"victorypoints", [](const CCountry& c) { return Whole(c.victoryPoints); },
                        [](CCountry& c, int v) { c.victoryPoints = static_cast<float>(v); }});
        list.push_back({"treasury", [](const CCountry& c) { return Whole(c.treasury); },
                        [](CCountry& c, int v) { c.treasury = static_cast<float>(v); }});
        list.push_back({"inflation", [](const CCountry& c) { return Whole(c.inflation); },
                        [](CCountry& c, int v) { c.inflation = static_cast<float>(v); }});
        for (const auto& [name, field] : {std::pair{"merchants", &CCountry::merchants},
                                          std::pair{"colonists", &CCountry::colonists},
                                          std::pair{"diplomats", &CCountry::diplomats},
                                          std::pair{"missionaries", &CCountry::missionaries}}) {
            // The member pointer is copied into each lambda, because the lambdas outlive the loop
            // and its pairs.
            list.push_back({name, [field = field](const CCountry& c) { return Whole(c.*field); },
                            [field = field](CCountry& c, int v) { c.*field = static_cast<float>(std::clamp(v, 0, kMaxAgents)); }});
        }
        for (int i = 0; i < kPolicyValues; ++i) {
            list.push_back({kPolicyColumns[i], [i](const CCountry& c) { return std::to_string(c.policy.PolicyValue(i)); },
                            [i](CCountry& c, int v) { c.policy.SetPolicyValue(i, std::clamp(v, 0, kMaxPolicyValue)); }});
        }
        list.push_back({"stability", [](const CCountry& c) { return std::to_string(c.technology.stability.Level()); },
                        [](CCountry& c, int v) {
                            c.technology.stability.SetLevel(std::clamp(v, kMinStability, kMaxStability));
                        }});
        for (const auto& [name, area, maximum] :
             {std::tuple{"landtech", &CTechnology::land, kMaxLandTechnology},
              std::tuple{"navaltech", &CTechnology::naval, kMaxNavalTechnology},
              std::tuple{"tradetech", &CTechnology::trade, kMaxTradeTechnology},
              std::tuple{"infrastructure", &CTechnology::infra, kMaxInfrastructure}}) {
            // Values above the maximum are cut to it; lower ones reach SetLevel unchanged.
            list.push_back({name, [area = area](const CCountry& c) { return std::to_string((c.technology.*area).Level()); },
                            [area = area, maximum = maximum](CCountry& c, int v) {
                                (c.technology.*area).SetLevel(std::min(v, maximum));
                            }});
        }
        list.push_back({"techgroup",
                        [](const CCountry& c) {
                            // A group outside the name table is exported as its number. That cell
                            // passes an import while untouched, but a number typed in its place is
                            // refused, since the import looks up names.
                            const int group = c.technology.group;
                            return group >= 0 && group < static_cast<int>(std::size(kTechGroupNames)) ? std::string(kTechGroupNames[group])
                                                                           : std::to_string(group);
                        },
                        nullptr});
        list.push_back({"religion",
                        [](const CCountry& c) {
                            // A religion without a keyword is written as its number, so the row
                            // still shows what the country holds.
                            const int keyword = ReligionKeyword(c.religion.stateReligion);
                            return keyword < 0 ? std::to_string(c.religion.stateReligion)
                                               : std::string(TokenTextView(keyword));
                        },
                        nullptr});
        return list;
    }();
    return columns;
}

std::vector<std::string> ColumnNames() {
    std::vector<std::string> names;
    for (const Column& column : Columns()) names.push_back(column.name);
    return names;
}

// Returns null for an unknown name. ImportCountries dereferences the result unchecked, so the
// names in the import table must all come from ColumnNames().
const Column* FindColumn(const std::string& name) {
    for (const Column& column : Columns()) {
        if (column.name == name) return &column;
    }
    return nullptr;
}

}  // namespace

// Rows follow slot order and empty slots leave no row. The cells are converted from Windows-1252
// to UTF-8 here, as the column functions return the model's own text.
std::string ExportCountries(const CScenario& scenario) {
    std::string csv = SpreadsheetCsvRow(ColumnNames());
    CsvRow row(Columns().size());
    for (int number = 0; number < kScenarioCountrySlots; ++number) {
        const CCountry* country = scenario.Country(number);
        if (!country) continue;
        for (size_t c = 0; c < Columns().size(); ++c) row[c] = Windows1252ToUtf8(Columns()[c].cell(*country));
        csv += SpreadsheetCsvRow(row);
    }
    return csv;
}

// Returns the problems found; an empty list means that the changes were applied.
std::vector<std::string> ImportCountries(CScenario& scenario, const std::string& csv) {
    std::vector<std::string> problems;
    CsvImportTable table;
    if (!ReadCsvImportTable(csv, ColumnNames(), "tag", table, problems)) return problems;
    // Each entry holds its own copies of the values and a pointer to a country of this scenario;
    // they run before the function returns.
    std::vector<std::function<void()>> changes;
    std::vector<bool> seen(kScenarioCountrySlots, false);
    // at() throws if the column is absent, so a successful read must have delivered "tag".
    const size_t tagColumn = table.columns.at("tag");
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const int number = table.rowNumbers[r];
        const CsvRow& row = table.rows[r];
        const std::string& tag = row[tagColumn];
        const int slot = scenario.Game().TagToId(tag);
        CCountry* country = slot >= 0 ? scenario.Country(slot) : nullptr;
        if (!country) {
            problems.push_back(CellProblem(number, "tag", "no country " + tag + " in the scenario"));
            continue;
        }
        // Two rows for one country could ask for different values, so the second is reported and
        // its cells are not looked at.
        if (seen[slot]) {
            problems.push_back(CellProblem(number, "tag", "the country " + tag + " is in the table twice"));
            continue;
        }
        seen[slot] = true;
        for (const auto& cell : table.inOrder) {
            const std::string& name = cell.first;
            const size_t index = cell.second;
            const Column& column = *FindColumn(name);
            const std::string& text = row[index];
            // With a treasury of 250 the export writes "250": the same text queues nothing, while
            // "300" goes on to the number branch and queues 300. This also lets an unchanged name
            // column through although names cannot be edited.
            if (name == "tag" || text == column.cell(*country)) continue;
            const auto refuse = [&](const std::string& message) { problems.push_back(CellProblem(number, name, message)); };
            if (name == "name") {
                refuse("the country's name comes from the game's texts; it is not changed here");
            } else if (name == "techgroup") {
                const auto* found = std::find(std::begin(kTechGroupNames), std::end(kTechGroupNames), text);
                if (found == std::end(kTechGroupNames)) refuse("no technology group " + text);
                else changes.push_back([country, group = static_cast<int32_t>(found - std::begin(kTechGroupNames))] {
                    country->technology.group = group;
                });
            } else if (name == "religion") {
                const int religion = ReligionOfKeyword(KeywordId(text));
                if (religion < 0) refuse("no religion " + text);
                else changes.push_back([country, religion] { country->religion.SetStateReligion(religion); });
            } else {
                const std::optional<int> value = ParseWholeNumber(text);
                if (!value) refuse("not a whole number: " + text);
                else changes.push_back([country, set = column.set, v = *value] { set(*country, v); });
            }
        }
    }
    // Must stay ahead of the loop below: one bad cell anywhere holds back the edits of all rows.
    if (!problems.empty()) return problems;
    for (const std::function<void()>& change : changes) change();
    return problems;
}
