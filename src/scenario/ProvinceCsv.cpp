/*
 * Exports the scenario's provinces as a spreadsheet table and imports an edited table, applying
 * either all of its rows or none. Both directions rest on Cell: the export writes its text, and
 * the import compares against it, so that only cells which differ become changes. ReadRow gathers
 * the changes of one row in a ProvinceChange and adds what is wrong to a shared list of problems.
 * Apply runs once the whole table has been read without a problem.
 */
#include <algorithm>
#include <array>
#include <optional>

#include "gamedb/Cultures.h"
#include "gamedb/GameData.h"
#include "gamedb/Goods.h"
#include "model/City.h"
#include "model/Country.h"
#include "model/EditCaps.h"
#include "model/Province.h"
#include "model/Whole.h"
#include "scenario/CsvTableImport.h"
#include "scenario/ProvinceOwner.h"
#include "scenario/Scenario.h"
#include "scenario/ScenarioCsv.h"
#include "text/Keywords.h"
#include "text/Utf8.h"

namespace {

// This is the column order of the export, and the import gets the same list. A new column needs a
// branch in Cell, or it exports as empty text, and one in ReadRow, or edits to it are passed over
// in silence.
const std::vector<std::string> kColumns = {"id",      "name",       "owner",   "controller", "culture", "religion",
                                           "goods",   "terrain",    "income",  "natives",    "city",    "population",
                                           "fortress", "shipyard",  "barrack", "bailiff",    "cityrights", "courthouse"};

// Ties a column to the CCity member behind it, so that Cell, ReadRow and Apply can each treat the
// yes-or-no columns in one loop.
struct Improvement {
    const char* column;
    bool CCity::*flag;
};
// The positions matter: ProvinceChange::improvements uses the same indices, and the port check in
// ReadRow expects the shipyard at 0.
constexpr std::array<Improvement, 5> kImprovements = {{{"shipyard", &CCity::shipyard},
                                                       {"barrack", &CCity::barrack},
                                                       {"bailiff", &CCity::bailiff},
                                                       {"cityrights", &CCity::cityRights},
                                                       {"courthouse", &CCity::courthouse}}};

// A religion without a keyword is written as its number. Left unedited, such a cell still equals
// the export and passes the import, although the number would not be accepted as a new religion.
std::string ReligionWord(int religion) {
    const int keyword = ReligionKeyword(religion);
    return keyword < 0 ? std::to_string(religion) : std::string(TokenTextView(keyword));
}

std::string TerrainText(const CScenario& scenario, int terrain) {
    const std::string& name = scenario.Game().TerrainTypes().TerrainName(terrain);
    return name.empty() ? std::to_string(terrain) : name;
}

// The cell of a column as an export writes it (Windows-1252).
std::string Cell(const CScenario& scenario, const CProvince& province, const std::string& column) {
    // A province without a city leaves the city columns empty, which keeps "no city" apart from a
    // level of 0 or an improvement that is "no".
    const CCity* city = province.city;
    if (column == "id") return std::to_string(province.id);
    if (column == "name") return province.name;
    if (column == "owner") return province.owner ? province.owner->tag : "";
    if (column == "controller") return province.controller ? province.controller->tag : "";
    if (column == "culture") return CultureName(province.culture);
    if (column == "religion") return ReligionWord(province.religion);
    if (column == "goods") return GoodsKey(province.goods);
    if (column == "terrain") return TerrainText(scenario, province.terrain);
    if (column == "income") return std::to_string(province.income);
    if (column == "natives") return std::to_string(province.natives);
    if (column == "city") return city ? city->name : "";
    // The fraction is cut off for the table: 1234.7 is exported as 1234.
    if (column == "population") return city ? std::to_string(TruncToInt(city->population)) : "";
    if (column == "fortress") return city ? std::to_string(TruncToInt(city->fortress.level)) : "";
    for (const Improvement& improvement : kImprovements) {
        if (column == improvement.column) return city ? (city->*improvement.flag ? "yes" : "no") : "";
    }
    return "";
}

// What one row changes, read and checked before anything is changed.
struct ProvinceChange {
    CProvince* province = nullptr;
    // An empty optional means the cell was left alone. Here and for the controller there is a
    // third state: an optional holding a null pointer asks for nobody.
    std::optional<CCountry*> owner;
    std::optional<CCountry*> controller;
    std::optional<int> culture;
    std::optional<int> religion;
    std::optional<int> income;
    std::optional<int> natives;
    std::optional<std::string> cityName;
    std::optional<int> population;
    std::optional<int> fortress;
    std::array<std::optional<bool>, 5> improvements;

    // An improvement set to "no" counts as well, because has_value asks whether the cell was
    // changed and not what it says.
    bool TouchesCity() const {
        if (cityName || population || fortress) return true;
        return std::any_of(improvements.begin(), improvements.end(), [](const auto& on) { return on.has_value(); });
    }
};

// A country of the scenario by tag; empty text is nobody.
std::optional<CCountry*> CountryCell(const CScenario& scenario, const std::string& text, std::string& problem) {
    // The cast yields an optional that holds a null pointer; a plain nullopt would tell the caller
    // that the lookup had failed.
    if (text.empty()) return static_cast<CCountry*>(nullptr);
    const int number = scenario.Game().TagToId(text);
    // A tag the game data knows may still have no country in this scenario; both cases end in the
    // same message.
    CCountry* country = number >= 0 ? scenario.Country(number) : nullptr;
    if (!country) {
        problem = "no country " + text + " in the scenario";
        return std::nullopt;
    }
    if (country->Number() == kRebelsCountry) {
        problem = "the rebels own no province";
        return std::nullopt;
    }
    return country;
}

// Reads the cells of a row that differ from the export into change.
void ReadRow(const CScenario& scenario, const CsvImportTable& table, size_t r, ProvinceChange& change,
             std::vector<std::string>& problems) {
    const CsvRow& row = table.rows[r];
    const int number = table.rowNumbers[r];
    const CProvince& province = *change.province;
    for (const auto& cell : table.inOrder) {
        const std::string& column = cell.first;
        const size_t index = cell.second;
        const std::string& text = row[index];
        // The id only selects the province. Comparing texts keeps untouched cells out of the
        // change, so a population exported without its fraction does not overwrite the exact one,
        // and the name, goods and terrain cells are refused only when edited.
        if (column == "id" || text == Cell(scenario, province, column)) continue;
        const auto refuse = [&](const std::string& message) { problems.push_back(CellProblem(number, column, message)); };
        if (column == "name" || column == "goods" || column == "terrain") {
            refuse("the game's province table holds the " + column + ", not the scenario; it is not changed here");
            continue;
        }
        std::string problem;
        if (column == "owner" || column == "controller") {
            const std::optional<CCountry*> country = CountryCell(scenario, text, problem);
            // An empty optional is a refused cell; a null pointer inside a filled one is a valid
            // wish for nobody and is stored like a country.
            if (!country) refuse(problem);
            else (column == "owner" ? change.owner : change.controller) = *country;
        } else if (column == "culture") {
            const int culture = CultureIndex(text);
            // Index 0 counts as unknown, so a table cannot set it; a province that already has it
            // keeps it while its cell is unedited.
            if (culture == 0) refuse("no culture " + text);
            else change.culture = culture;
        } else if (column == "religion") {
            const int religion = ReligionOfKeyword(KeywordId(text));
            // The test is against the religions allowed for provinces, so a word that is a keyword
            // for something else is refused too.
            if (std::find(kProvinceReligions.begin(), kProvinceReligions.end(), religion) == kProvinceReligions.end()) {
                refuse("no religion a province may have: " + text);
            } else {
                change.religion = religion;
            }
        } else if (column == "city") {
            change.cityName = text;
        } else if (column == "income" || column == "natives" || column == "population" || column == "fortress") {
            const std::optional<int> value = ParseWholeNumber(text);
            if (!value) {
                refuse("not a whole number: " + text);
                continue;
            }
            if (column == "income") change.income = *value;
            if (column == "natives") change.natives = *value;
            // Population and fortress are brought into range without a message: too small a
            // population is raised to kMinPopulation, and too high a level is lowered to
            // kMaxFortressLevel.
            if (column == "population") change.population = std::max(*value, kMinPopulation);
            if (column == "fortress") change.fortress = std::min(*value, kMaxFortressLevel);
        } else {
            // The index found here is also the place in change.improvements where the answer goes.
            for (size_t i = 0; i < kImprovements.size(); ++i) {
                if (column != kImprovements[i].column) continue;
                const std::optional<bool> on = ParseYesNo(text);
                if (!on) refuse("neither yes nor no: " + text);
                else change.improvements[i] = *on;
            }
        }
    }
    // What the row asks for as a whole.
    const auto refuse = [&](const char* column, const std::string& message) {
        problems.push_back(CellProblem(number, column, message));
    };
    // The checks from here on judge the state the row would leave behind: the new value where the
    // cell was changed, the province's present one otherwise. Either pointer may be null for
    // nobody.
    const CCountry* owner = change.owner ? *change.owner : province.owner;
    const CCountry* controller = change.controller ? *change.controller : province.controller;
    if (change.owner && *change.owner && !province.IsLand()) refuse("owner", "only land provinces are owned");
    // A row that changes the owner alone needs no check here, since ChangeOwner sets the
    // controller along with the owner.
    if (change.controller) {
        if (controller && !owner) refuse("controller", "a province without owner has no controller");
        if (!controller && owner) refuse("controller", "an owned province needs a controller");
    }
    if (change.cityName && change.cityName->empty() && province.city) {
        refuse("city", "a city is not taken away here");
    }
    // The owner is the one after the change, so a row that takes the owner away and edits a city
    // cell is refused as a contradiction.
    if (change.TouchesCity() && !owner) refuse("city", "a province without owner holds no city");
    // The population that counts is the one the row sets, else that of the existing city, else 100
    // where there is no city yet. An unowned province given an owner and a barrack in one row
    // therefore also needs a population of at least kColonyPopulation if that exceeds 100.
    const bool town = [&] {
        const float population = change.population ? static_cast<float>(*change.population)
                                                   : province.city ? province.city->population : 100.0f;
        return population >= kColonyPopulation;
    }();
    for (size_t i = 0; i < kImprovements.size(); ++i) {
        // Only switching an improvement on has conditions; "no" is accepted for a place of any
        // size.
        if (!change.improvements[i] || !*change.improvements[i]) continue;
        if (!town) refuse(kImprovements[i].column, "only a town or a city has improvements");
        else if (i == 0 && province.portSeaZone == 0) refuse("shipyard", "a province without port has no shipyard");
    }
}

// The province's city, made when it has none (a trading post gives way to it).
CCity* CityOf(CProvince& province) {
    if (province.city) return province.city;
    CCountry* owner = province.owner;
    if (!owner) return nullptr;
    // The links go before the city is added, so that the province no longer points to its trading
    // post when AddCity places the city.
    province.ClearLinks();
    return owner->AddCity(province.id);
}

void Apply(CScenario& scenario, ProvinceChange& change) {
    CProvince& province = *change.province;
    // The owner has to come first. ChangeOwner makes the new owner the controller too, and a
    // controller cell of the same row must override that: owner A with controller B ends with B in
    // control. The city part follows because CityOf adds a missing city to the province's owner of
    // that moment.
    if (change.owner) ChangeOwner(scenario, province, *change.owner);
    if (change.controller) province.SetController(*change.controller);
    if (change.TouchesCity()) {
        // CityOf gives null only for a province without owner, a case ReadRow has already refused.
        if (CCity* city = CityOf(province)) {
            // Noted before the population changes, so that a town shrinking to a colony can be
            // told from a place that was a colony all along; only the former loses its manufactory
            // here.
            const bool wasColony = city->IsColony();
            if (change.cityName) city->name = *change.cityName;
            if (change.population) {
                city->SetPopulation(static_cast<float>(*change.population));
                if (!wasColony && city->IsColony()) city->ClearManufactory();
            }
            if (change.fortress) city->fortress.SetLevel(static_cast<float>(*change.fortress));
            for (size_t i = 0; i < kImprovements.size(); ++i) {
                if (change.improvements[i]) city->*kImprovements[i].flag = *change.improvements[i];
            }
        }
    }
    if (change.culture) province.culture = *change.culture;
    if (change.religion) province.religion = *change.religion;
    if (change.income) province.income = *change.income;
    if (change.natives) province.natives = *change.natives;
}

}  // namespace

std::string ExportProvinces(const CScenario& scenario) {
    std::string csv = SpreadsheetCsvRow(kColumns);
    CsvRow row(kColumns.size());
    // Ids run from 1, the range ImportProvinces accepts, and numbers without a province get no
    // row.
    for (int id = 1; id <= kLastWorldProvince; ++id) {
        const CProvince* province = scenario.Province(id);
        if (!province) continue;
        for (size_t c = 0; c < kColumns.size(); ++c) row[c] = Windows1252ToUtf8(Cell(scenario, *province, kColumns[c]));
        csv += SpreadsheetCsvRow(row);
    }
    return csv;
}

// An empty result means that every change was made; otherwise it lists the problems and the
// scenario is as it was before.
std::vector<std::string> ImportProvinces(CScenario& scenario, const std::string& csv) {
    std::vector<std::string> problems;
    CsvImportTable table;
    if (!ReadCsvImportTable(csv, kColumns, "id", table, problems)) return problems;
    std::vector<ProvinceChange> changes;
    // One entry more than the highest id, so that a province id can be used directly as the index.
    std::vector<bool> seen(kLastWorldProvince + 1, false);
    const size_t idColumn = table.columns.at("id");
    for (size_t r = 0; r < table.rows.size(); ++r) {
        const int number = table.rowNumbers[r];
        const std::string& text = table.rows[r][idColumn];
        const std::optional<int> id = ParseWholeNumber(text);
        // The range test guards the lookup and also keeps *id inside seen further down.
        CProvince* province = id && *id >= 1 && *id <= kLastWorldProvince ? scenario.Province(*id) : nullptr;
        if (!province) {
            problems.push_back(CellProblem(number, "id", "no province " + text));
            continue;
        }
        // Both rows would have been compared with the same unchanged province, so applying them in
        // turn would mix two sets of edits.
        if (seen[*id]) {
            problems.push_back(CellProblem(number, "id", "province " + text + " is in the table twice"));
            continue;
        }
        seen[*id] = true;
        ProvinceChange change;
        change.province = province;
        ReadRow(scenario, table, r, change, problems);
        changes.push_back(std::move(change));
    }
    // Rows after a faulty one are still read, so that one attempt shows the problems of the whole
    // table.
    if (!problems.empty()) return problems;
    for (ProvinceChange& change : changes) Apply(scenario, change);
    return problems;
}
