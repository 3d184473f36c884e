#include "map/MapThemes.h"

#include <algorithm>

#include "gamedb/ProvinceDatabase.h"
#include "model/Province.h"

namespace {

constexpr int32_t kPaletteSize = static_cast<int32_t>(kThemePalette.size());

int32_t RawValue(const CProvince& province, ProvinceTheme theme) {
    switch (theme) {
    case ProvinceTheme::Religion: return province.religion;
    case ProvinceTheme::Culture: return province.culture;
    case ProvinceTheme::Goods: return province.goods;
    case ProvinceTheme::Area: return province.area;
    case ProvinceTheme::Region: return province.region;
    case ProvinceTheme::Continent: return province.continent;
    }
    return 0;
}

}  // namespace

int32_t ThemeValue(const CProvince& province, ProvinceTheme theme) {
    const int32_t value = RawValue(province, theme);
    return value >= 0 && value < kThemeValueLimit ? value : 0;
}

std::vector<int32_t> ThemeColours(const CProvinceDatabase& provinces, ProvinceTheme theme) {
    // Which values border which, over land.
    int32_t valueCount = 1;
    for (int32_t id = 1; id <= kLastWorldProvince; ++id)
        valueCount = std::max(valueCount, ThemeValue(provinces.ProvinceById(id), theme) + 1);
    std::vector<std::vector<int32_t>> bordering(valueCount);
    for (int32_t id = 1; id <= kLastWorldProvince; ++id) {
        const CProvince& province = provinces.ProvinceById(id);
        if (!province.IsLand()) continue;
        const int32_t value = ThemeValue(province, theme);
        for (const AdjacencyEntry& entry : province.neighbours) {
            if (entry.neighbour < 1 || entry.neighbour > kLastWorldProvince) continue;
            const CProvince& neighbour = provinces.ProvinceById(entry.neighbour);
            const int32_t other = ThemeValue(neighbour, theme);
            if (neighbour.IsLand() && other != value) bordering[value].push_back(other);
        }
    }

    // In value order, each value takes its own palette entry unless a bordering
    // value coloured before it has that colour; then the next free one after it.
    std::vector<int32_t> slot(valueCount, -1);
    for (int32_t value = 0; value < valueCount; ++value) {
        std::array<bool, kThemePalette.size()> taken{};
        for (int32_t other : bordering[value])
            if (slot[other] >= 0) taken[slot[other]] = true;
        const int32_t wanted = value % kPaletteSize;
        slot[value] = wanted;
        for (int32_t step = 0; step < kPaletteSize; ++step) {
            const int32_t candidate = (wanted + step) % kPaletteSize;
            if (!taken[candidate]) {
                slot[value] = candidate;
                break;
            }
        }
    }
    std::vector<int32_t> colours(valueCount);
    for (int32_t value = 0; value < valueCount; ++value) colours[value] = kThemePalette[slot[value]];
    return colours;
}
