#include "map/MapThemes.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "gamedb/ProvinceDatabase.h"
#include "map/ColourScales.h"
#include "model/Province.h"

namespace {

constexpr int32_t kPaletteSize = static_cast<int32_t>(kThemePalette.size());

// Colours at least this different (see Difference) are told apart at a glance.
constexpr double kClearlyApart = 150;

// How different two colour scales look, from the average of their control
// points (green counts most, blue least, as the eye sees them).
double Difference(const CColourScales& scales, int32_t a, int32_t b) {
    double sum = 0;
    static constexpr double kWeights[3] = {3, 4, 2};
    double mean[2][3] = {};
    for (int side = 0; side < 2; ++side) {
        for (const ColourPoint& point : scales.GetScale(side == 0 ? a : b)) {
            mean[side][0] += point.red / CColourScales::kPoints;
            mean[side][1] += point.green / CColourScales::kPoints;
            mean[side][2] += point.blue / CColourScales::kPoints;
        }
    }
    for (int k = 0; k < 3; ++k) sum += kWeights[k] * (mean[0][k] - mean[1][k]) * (mean[0][k] - mean[1][k]);
    return std::sqrt(sum);
}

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

std::vector<int32_t> ThemeColours(const CProvinceDatabase& provinces, const CColourScales& scales,
                                  ProvinceTheme theme) {
    int32_t valueCount = 1;
    for (int32_t id = 1; id <= kLastWorldProvince; ++id)
        valueCount = std::max(valueCount, ThemeValue(provinces.ProvinceById(id), theme) + 1);
    std::vector<int32_t> colours(valueCount);
    if (valueCount <= kPaletteSize) {
        for (int32_t value = 0; value < valueCount; ++value) colours[value] = kThemePalette[value];
        return colours;
    }

    // Which values border which, over land.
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

    // In value order, each value takes its own palette entry when that looks
    // clearly different from every bordering value coloured before it; else the
    // entry that looks farthest from the nearest of them (the first such from
    // its own entry on). A bordering value's own colour is never taken while
    // another is left.
    std::vector<int32_t> slot(valueCount, -1);
    for (int32_t value = 0; value < valueCount; ++value) {
        const int32_t wanted = value % kPaletteSize;
        double bestDistance = -1;
        for (int32_t step = 0; step < kPaletteSize; ++step) {
            const int32_t candidate = (wanted + step) % kPaletteSize;
            double nearest = std::numeric_limits<double>::max();
            for (int32_t other : bordering[value]) {
                if (slot[other] < 0) continue;
                const double apart = slot[other] == candidate
                                         ? -1
                                         : Difference(scales, kThemePalette[candidate], kThemePalette[slot[other]]);
                nearest = std::min(nearest, apart);
            }
            if (step == 0 && nearest >= kClearlyApart) {
                slot[value] = candidate;
                break;
            }
            if (nearest > bestDistance) {
                slot[value] = candidate;
                bestDistance = nearest;
            }
        }
    }
    for (int32_t value = 0; value < valueCount; ++value) colours[value] = kThemePalette[slot[value]];
    return colours;
}
