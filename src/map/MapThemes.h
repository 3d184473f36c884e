#pragma once
// The thematic map modes paint every land province by one of its values:
// religion, culture, trade goods, area, region or continent. A value keeps one
// colour code across the whole map. Where a theme has no more values than the
// palette has colours, each value gets a colour of its own; where it has more,
// values whose provinces border each other get colours that look clearly
// different where the colour scales allow, and different ones always, so that
// neighbouring areas and regions can be told apart.
#include <array>
#include <cstdint>
#include <vector>

class CColourScales;
class CProvince;
class CProvinceDatabase;

enum class ProvinceTheme { Religion, Culture, Goods, Area, Region, Continent };

// The colour scales the themes hand out, in order: every land colour but
// black (which the owner borders are close to) and light blue (which looks
// like shallow water); the sea's scale stays the sea's.
inline constexpr std::array<int32_t, 21> kThemePalette = {16, 12, 1, 7,  19, 11, 13, 20, 6, 17, 10,
                                                          21, 9,  15, 4, 2,  14, 8,  22, 5, 18};
// Values from 0 up to this limit are coloured; any other value counts as 0.
inline constexpr int32_t kThemeValueLimit = 1024;

// The value a province has in the theme, 0 to kThemeValueLimit - 1.
int32_t ThemeValue(const CProvince& province, ProvinceTheme theme);

// The colour code of every value (indexed by value) for provinces 1 to 1614.
// Two values border each other where a land province of one has a land
// neighbour of the other. The scales tell how different two colours look.
std::vector<int32_t> ThemeColours(const CProvinceDatabase& provinces, const CColourScales& scales,
                                  ProvinceTheme theme);
