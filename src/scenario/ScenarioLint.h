#pragma once
// The findings of an author's check of a loaded scenario: the consistency
// check's own, and mistakes that load without complaint (a fleet on land, a
// capital the country does not own, two countries at war and allied, a record
// that names a country the scenario lacks, a date outside the scenario's years,
// a unit in hostile or closed land).
#include <map>
#include <string>
#include <vector>

class CScenario;

struct LintFinding {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Error;
    std::string code;     // short and stable, e.g. "fleet-on-land"
    std::string record;   // "province 473", "country ENG", "fleet "Armada" of SPA"
    std::string message;  // Windows-1252
    int line = 0;         // the line of the file where the record starts; 0 when not known
};

// Where each top-level record of a scenario file starts: "province 473",
// "country ENG", "centre of trade in 708", "header", "global data" to the
// line number (from 1). Included files are not followed.
std::map<std::string, int> RecordLines(const std::string& path);

// The findings in a stable order (the consistency check's first). Records are
// given the line of lines when they have one there; units, cities and the
// relations of a country the line of their country.
std::vector<LintFinding> LintScenario(const CScenario& scenario, const std::map<std::string, int>& lines = {});

bool HasErrors(const std::vector<LintFinding>& findings);
// "error fleet-on-land fleet "Armada" of SPA: ... (line 12)", UTF-8.
std::string FindingLine(const LintFinding& finding);
std::string FindingJson(const LintFinding& finding);
