#include "gamedb/GameData.h"

#include <utility>

#include "platform/CriticalError.h"
#include "platform/GamePath.h"
#include "text/CsvReader.h"

GameData::GameData() : provinces_(std::make_unique<CProvinceDatabase>()) {}

GameData::~GameData() = default;

std::string GameData::GamePath(const std::string& gamePath) const {
    return ResolveGamePath(root_, gamePath);
}

void GameData::LoadStartupTables(const std::string& gameRoot) {
    root_ = gameRoot;
    provincesReadAtStart_ = false;
    provinces_->Reset();
    provinces_->Open(GamePath(kProvinceTableFile), GamePath(kAdjacencyFile), GamePath(kBoundingBoxFile));
    countries_.RegisterCountryTags();
    religions_ = CReligionTable();
    taxStability_ = std::make_unique<CCsvReader>(GamePath(kTaxStabilityFile));
    terrainTypes_.Load(GamePath(kTerrainTypesFile));
}

void GameData::Load(const std::string& gameRoot) {
    LoadStartupTables(gameRoot);
    // What the map's start-up reads in the editor, in its order: boxes and
    // adjacency first, which the province table's positions and area
    // neighbours read; then what every Open reads.
    provinces_->LoadBoundingBoxes();
    provinces_->LoadAdjacency();
    ReloadCountryDatabase();
    ReloadScenarioTables();
}

void GameData::ReadProvinceTableAtStart() {
    // A read that reported a problem is done again by the open, which reports
    // it again, as every read of the tables does.
    const CErrorCounter problems;
    provinces_->LoadProvinceDatabase();
    provincesReadAtStart_ = problems.Count() == 0;
}

void GameData::ReloadScenarioTables() {
    religions_.Load(GamePath(kReligionTableFile));
    if (!std::exchange(provincesReadAtStart_, false)) provinces_->LoadProvinceDatabase();
}

void GameData::ReloadCountryDatabase() { countries_.LoadCountryDatabase(GamePath(kCountryTableFile)); }
