#pragma once
// GameData: the root of the game's static tables. It owns the province
// database, the country table, the religion table, the terrain types and the
// tax table that stays open for the run, all read from one game installation.
//
// The editor's start-up reads the start-up tables and lets the map read the
// province database. A scenario reset (New, Open) reloads the religions and
// the province database; the File menu's New and Open reload the country
// database before that.
#include <memory>
#include <string>

#include "gamedb/CountryTable.h"
#include "gamedb/ProvinceDatabase.h"
#include "gamedb/Religions.h"
#include "gamedb/TerrainTypes.h"

class CCsvReader;

inline constexpr const char* kTaxStabilityFile = "db\\tax_stab.csv";

class GameData {
public:
    GameData();
    ~GameData();
    GameData(const GameData&) = delete;
    GameData& operator=(const GameData&) = delete;

    // The editor's start-up: forgets every table, remembers the installation at
    // gameRoot, opens the tax table for the run and reads the terrain types.
    // The map's start-up (CMap::InitMap) reads the province database; New and
    // Open read the countries and religions. Problems are shown through the
    // critical-error box; loading goes on.
    void LoadStartupTables(const std::string& gameRoot);
    // Everything at once, for programs without a map (the command line, tests):
    // the start-up tables, then the bounding boxes, adjacency, countries,
    // religions and province database.
    void Load(const std::string& gameRoot);
    // The map's read of the province database at start-up. The first scenario
    // reset after it takes the records as they are instead of reading the
    // table again: nothing writes into them before the first document opens.
    void ReadProvinceTableAtStart();
    // The tables a scenario reset starts from: religions and provinces.
    void ReloadScenarioTables();
    void ReloadCountryDatabase();

    // The host path of a game-relative path ("db\province.csv").
    std::string GamePath(const std::string& gamePath) const;
    const std::string& Root() const { return root_; }

    CProvinceDatabase& Provinces() { return *provinces_; }
    const CProvinceDatabase& Provinces() const { return *provinces_; }
    CCountryTable& Countries() { return countries_; }
    const CCountryTable& Countries() const { return countries_; }
    CReligionTable& Religions() { return religions_; }
    const CReligionTable& Religions() const { return religions_; }
    const CTerrainTypes& TerrainTypes() const { return terrainTypes_; }

    // The lookups nearly every reader needs.
    int32_t TagToId(const std::string& tag) const { return countries_.TagToId(tag); }
    const std::string& IdToTag(int32_t id) const { return countries_.IdToTag(id); }
    CProvince& ProvinceById(int id) { return provinces_->ProvinceById(id); }
    const CProvince& ProvinceById(int id) const { return provinces_->ProvinceById(id); }

private:
    std::string root_;
    std::unique_ptr<CProvinceDatabase> provinces_;
    CCountryTable countries_;
    CReligionTable religions_;
    CTerrainTypes terrainTypes_;
    std::unique_ptr<CCsvReader> taxStability_;  // opened for the run, never read
    bool provincesReadAtStart_ = false;  // and untouched since
};
