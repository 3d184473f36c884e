#pragma once
// Compares what two loaded scenarios mean, record by record: the header, the
// global data (alliances and wars by their ids), each province's scenario
// fields, the centres of trade by location, each country by tag (its province
// sets as sets; ownership and control are the provinces' owner and controller),
// the cities and trading posts by province, the units by their typed ids, and
// the events. Two files that load into the same model have no difference,
// however they are laid out.
#include <string>
#include <vector>

class CScenario;

struct ScenarioDifference {
    enum class Change { Changed, Added, Removed };
    Change change = Change::Changed;
    std::string record;  // "province 30", "country HAB", "army "New Army" of ENG"
    std::string field;   // empty when the whole record came or went
    // Windows-1252 texts. Changed: both; Added: after (and for a record or a
    // sub-record what it is, e.g. "in 473"); Removed: before.
    std::string before;
    std::string after;
};

// The differences from before to after, in a stable order: header, global data,
// provinces by id, centres of trade, countries, cities, trading posts, units,
// events; within a kind the records in the first scenario's order, then those
// only the second has; within a record its fields in the order of a save.
std::vector<ScenarioDifference> CompareScenarios(const CScenario& before, const CScenario& after);

// One line (UTF-8, no line feed): "record: field before -> after",
// "+ record: field what" or "- record: field what".
std::string DifferenceLine(const ScenarioDifference& difference);
// One JSON object (UTF-8, no line feed) with change, record, field, before, after.
std::string DifferenceJson(const ScenarioDifference& difference);
// The text as a JSON string with its quotes (UTF-8).
std::string JsonString(const std::string& windows1252);
