/*
 * Draws one country's units as sprites on the map. Place walks the units in service, skips those
 * whose location yields no province, and offsets each further unit in a province from the anchor;
 * Marker hands out a sprite from the pool of the unit's kind. The pools outlive the call, while
 * the counts per province and the placed list are rebuilt each time.
 */
#include "panels/UnitMarkers.h"

#include <algorithm>

#include "gfx/Sprite.h"
#include "map/Map.h"
#include "map/MapGeometry.h"
#include "model/Country.h"
#include "model/Province.h"
#include "scenario/Scenario.h"
#include "scenario/Unit.h"

CUnitMarkers::CUnitMarkers() : unitsIn_(kProvinceSlots, 0) {}
CUnitMarkers::~CUnitMarkers() = default;

CSprite& CUnitMarkers::Marker(CMap& map, bool fleet, size_t index) {
    auto& pool = fleet ? fleets_ : armies_;
    while (pool.size() <= index) {
        auto sprite = std::make_unique<CSprite>(map.Display(), &map);
        sprite->Load(fleet ? kFleetPicture : kArmyPicture);
        sprite->SetFrameCount(1);
        pool.push_back(std::move(sprite));
    }
    return *pool[index];
}

void CUnitMarkers::Place(CMap& map, const CScenario& scenario, const CCountry& country) {
    std::fill(unitsIn_.begin(), unitsIn_.end(), uint16_t{0});
    placed_.clear();
    size_t armies = 0, fleets = 0;
    for (const CUnit* unit : country.unitsInService) {
        const int32_t location = unit->location;
        const CProvince* province = location > 0 && location < kProvinceRows ? scenario.Province(location) : nullptr;
        if (!province) continue;
        const bool fleet = unit->IsFleet();
        // A fleet in a port lies at the harbour, not where the port's armies stand.
        const WorldPoint anchor = fleet && province->IsLand() ? province->fleetPosition : province->armyPosition;
        // The third unit in a province finds a count of 2, so its step is 10: it is drawn at
        // anchor.x - 10 (before wrapping) and anchor.y + 10.
        const int32_t step = kStep * unitsIn_[location];
        // The count stops at its maximum, since wrapping to 0 would put later markers back on the
        // anchor.
        if (unitsIn_[location] < UINT16_MAX) ++unitsIn_[location];
        const int32_t x = WrapWorldX(int64_t{anchor.x} + step + kShiftX);
        const int32_t y = anchor.y + step;
        CSprite& marker = Marker(map, fleet, fleet ? fleets++ : armies++);
        marker.SetClipRect(map.ViewRect());
        marker.SetWorldPosition(x, y);
        marker.Draw();
        placed_.push_back({unit, x, y});
    }
}
