#pragma once
// The document's side of the map modes: owners, controllers, national
// provinces and winter as the open scenario has them.
#include "map/MapModeSource.h"

class CScenario;

class CScenarioMapSource : public CMapModeSource {
public:
    explicit CScenarioMapSource(const CScenario& scenario) : scenario_(scenario) {}

    bool HasCountry(int country) const override;
    int OwnerOf(int province) const override;
    int ControllerOf(int province) const override;
    bool IsNational(int province, int country) const override;
    bool HasWinter(int province) const override;

private:
    const CScenario& scenario_;
};
