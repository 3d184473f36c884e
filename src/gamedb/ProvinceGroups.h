#pragma once
// The fixed group tables of the province table: continents, regions and areas.
// A province's continent, region and area are positions in these tables.
#include <string>

inline constexpr int kContinentCount = 6;
inline constexpr int kRegionCount = 61;
inline constexpr int kAreaCount = 150;
inline constexpr int kSeaArea = 148;   // "Sea"
inline constexpr int kLakeArea = 149;  // "Lake"

// Position in the table, compared ignoring ASCII case, first match wins; 0 ("-")
// when the name matches nothing.
int ContinentIndex(const std::string& name);
int RegionIndex(const std::string& name);
int AreaIndex(const std::string& name);

// The table's name at the index; "-" for an index outside the table.
const char* ContinentName(int index);
const char* RegionName(int index);
const char* AreaName(int index);
