#pragma once
// CUnitMarkers: the map markers of one country's units, placed and drawn each
// frame. Several units in one province are stepped 5 pixels down and to the
// right; a fleet in a port stands at the port's fleet position. The sprites
// are pooled by kind and reused frame after frame; their images come from
// the display's image cache.
#include <cstdint>
#include <memory>
#include <vector>

class CCountry;
class CMap;
class CScenario;
class CSprite;
class CUnit;

class CUnitMarkers {
public:
    static constexpr int32_t kStep = 5;
    static constexpr int32_t kShiftX = -20;
    static constexpr const char* kArmyPicture = "gfx\\infantry.bmp";
    static constexpr const char* kFleetPicture = "gfx\\boat.bmp";

    struct Placed {
        const CUnit* unit;
        int32_t x;  // world position
        int32_t y;
    };

    CUnitMarkers();
    ~CUnitMarkers();
    CUnitMarkers(const CUnitMarkers&) = delete;
    CUnitMarkers& operator=(const CUnitMarkers&) = delete;

    // Places and draws a marker for every unit in service of the country; a
    // unit standing on no province of the world gets none.
    void Place(CMap& map, const CScenario& scenario, const CCountry& country);
    // The markers of the last Place, in the order of the country's units.
    const std::vector<Placed>& LastPlaced() const { return placed_; }

private:
    CSprite& Marker(CMap& map, bool fleet, size_t index);

    std::vector<std::unique_ptr<CSprite>> armies_;
    std::vector<std::unique_ptr<CSprite>> fleets_;
    std::vector<uint16_t> unitsIn_;  // per province id, this frame
    std::vector<Placed> placed_;
};
