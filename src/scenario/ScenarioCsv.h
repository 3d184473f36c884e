#pragma once
// The provinces and the countries of a scenario as spreadsheet tables (UTF-8
// CSV with a header row), and back. An import changes only the cells that
// differ from what an export of the scenario would write, through the model's
// setters within the editor's limits; when any cell is refused, nothing is
// changed. Goods, terrain and names belong to the game's tables, not to the
// scenario: they are written, and a changed one is refused.
#include <string>
#include <vector>

class CScenario;

// Provinces 1 to 1614: id, name, owner, controller, culture, religion, goods,
// terrain, income, natives, city, population, fortress and the five improvements.
std::string ExportProvinces(const CScenario& scenario);
// Every country of the scenario: tag, name, the overview numbers, the eight
// policy values, stability, the four technology levels, group and state religion.
std::string ExportCountries(const CScenario& scenario);

// Each refused cell as "row N, column NAME: ..." (rows counted from 1, the
// header row being row 1); empty when the table was taken.
std::vector<std::string> ImportProvinces(CScenario& scenario, const std::string& csv);
std::vector<std::string> ImportCountries(CScenario& scenario, const std::string& csv);
