#pragma once
// The fixed layout of the demo world: where the continents lie (as blobs that
// noise turns into coastlines), and how the fixed group tables of continents,
// regions and areas are spread over it.
#include <vector>

#include "gamedb/ProvinceGroups.h"  // the counts of the group tables the editor reads

// Geographic helpers: the world spans all longitudes and latitudes 72 north to
// 67 south; x = 0 lies at longitude -190 (170 east).
double LonToX(double lon);
double LatToY(double lat);
double YToLat(double y);

struct ContinentBlob {
    int continent;  // index into the continent table
    double lon, lat;
    double radiusLon, radiusLat;  // in degrees
    double weight;                // below 1 makes broken land: islands
};

struct RegionInfo {
    const char* name;
    int continent;     // 0 for sea regions and lakes
    double lon, lat;   // where the region lies
    bool sea;
    const char* cultures;   // blank-separated culture names
    const char* religions;  // blank-separated religion words, most common first
};

struct AreaInfo {
    const char* name;
    int region;
};

inline constexpr int kLakeRegion = 60;

extern const char* const kContinentNames[kContinentCount];
extern const RegionInfo kRegions[kRegionCount];
extern const AreaInfo kAreas[kAreaCount];
const std::vector<ContinentBlob>& ContinentBlobs();

// Splits a blank-separated list.
std::vector<const char*> SplitWords(const char* text, std::vector<char>& storage);
