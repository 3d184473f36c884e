#pragma once
// CGameTables: the text tables of the demo game, made from the world: the
// province, country, religion and tax tables, the terrain types, the colour
// scales and the localisation table. Every table keeps the layout its reader
// walks: the number of fields per record, the trailing empty field where a
// reader skips to the next line after its last column, and the end records.
#include <array>
#include <string>
#include <vector>

#include "MapCompiler.h"

// Number of landscape pictures per family; files are numbered from 1.
inline constexpr int kLandscapeVariants = 4;
inline constexpr const char* kLandscapeFamilies[6] = {"Plains", "Forest", "Mountain", "Desert", "Marsh", "Sea"};

struct ProvinceRow {
    int id = 0;
    std::string name;
    std::string cityName;  // "#N/A" stands for the province name
    std::string religion;
    std::string culture;
    int manpower = 0, income = 0, terrain = 0, mine = 0;
    std::string goods;
    int wilderness = 0, natives = 0, negotiation = 0, tolerance = 0;
    double ferocity = 0, efficiency = 0;
    int centreX = 0, centreY = 0, armyX = 0, armyY = 0, fleetX = 0, fleetY = 0, portX = 0, portY = 0;
    int portSeaZone = 0;
    std::array<std::array<int, 3>, 4> pictures{};  // x, y, picture number; x = -1 for none
    int area = 0, region = 0, continent = 0;
    std::array<int, 3> linked{};
};

// The colour of every colour scale at its four control points, as shown.
struct ScaleDesign {
    const char* title;
    std::array<std::array<double, 3>, 4> colours;
    std::array<int, 4> positions;
};
const std::vector<ScaleDesign>& ColourScaleDesign();
// The component to write so that reading it back (0.9 x (0.00234375 c^2 + 0.5 c))
// shows the wanted value.
double UntransformComponent(double shown);

class CGameTables {
public:
    CGameTables(const CWorldRaster& raster, const CMapCompiler& compiler, uint64_t seed);

    const std::vector<ProvinceRow>& Provinces() const { return rows_; }

    std::string ProvinceTable() const;
    // firstColours: the colour code of each country number (CountryColours.h);
    // a country beyond it gets a colour of its own hash.
    std::string CountryTable(const std::vector<int>& firstColours = {}) const;
    std::string ReligionTable() const;
    std::string TaxStabilityTable() const;
    std::string TerrainTypesTable() const;
    std::string ColourScalesTable() const;
    std::string TextTable() const;

private:
    void BuildRows(uint64_t seed);
    void PlacePositions(ProvinceRow& row, class CRandom& random) const;

    const CWorldRaster& raster_;
    const CMapCompiler& compiler_;
    std::vector<ProvinceRow> rows_;  // ids 0 to 1614
};

// The 242 tag registrations of the country table, in slot order.
struct TagRegistration {
    const char* tag;
    int id;
};
const std::vector<TagRegistration>& TagRegistrations();
// The name of a tag in the localisation table, and its technology group
// ("latin", "orthodox", "muslim", "china" or "exotic") in the country table.
std::string CountryDisplayName(const std::string& tag);
const char* CountryTechnologyGroup(const std::string& tag);
