/*
 * Answers the map's questions by looking each record up in the scenario at the time of the call,
 * so edits show without any refresh here. An unknown province or country is no error: it gives 0
 * or false.
 */
#include "shell/ScenarioMapSource.h"

#include "model/Country.h"
#include "model/Province.h"
#include "scenario/Scenario.h"

namespace {
// A null owner or controller becomes 0, the same answer as for a province that does not exist.
int Number(const CCountry* country) { return country ? country->Number() : 0; }
}  // namespace

bool CScenarioMapSource::HasCountry(int country) const { return scenario_.Country(country) != nullptr; }

int CScenarioMapSource::OwnerOf(int province) const {
    const CProvince* record = scenario_.Province(province);
    return record ? Number(record->owner) : 0;
}

int CScenarioMapSource::ControllerOf(int province) const {
    const CProvince* record = scenario_.Province(province);
    return record ? Number(record->controller) : 0;
}

bool CScenarioMapSource::IsNational(int province, int country) const {
    const CCountry* record = scenario_.Country(country);
    return record && record->nationalProvinces.Contains(province);
}

bool CScenarioMapSource::HasWinter(int province) const {
    const CProvince* record = scenario_.Province(province);
    return record && record->winter;
}
