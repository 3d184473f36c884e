/*
 * Resets a province's state and keeps its adjacency list in step with the flags derived from it.
 * Noting or adding a neighbour only switches those flags on, and clearing the list leaves them
 * set; ResetScenarioState is what switches them off.
 */
#include "model/Province.h"

#include "gamedb/ProvinceGroups.h"
#include "model/City.h"

void CProvince::ResetScenarioState() {
    shade = 15;
    owner = nullptr;
    controller = nullptr;
    city = nullptr;
    tradingPost = nullptr;
    tradeCentre = nullptr;
    revoltRisk = 0;
    whiteman = looted = winter = storm = false;
    lootingDate = controlDate = nationalismDate = Date{};
    landscapePictures.clear();
    isCoastal = false;
    seaTouchesLand = false;
    hasCrossing = false;
}

void CProvince::ClearKnowledge() {
    knownByAnyone = false;
    knownBy = {};
    revealed = false;
}

void CProvince::ClearNeighbours() {
    neighbours.clear();
    passableNeighbourCount = 0;
}

void CProvince::NoteNeighbour(const AdjacencyEntry& entry, const CProvince& neighbour) {
    if (IsLand() && neighbour.terrain == kSeaTerrain) isCoastal = true;
    // The province's own side is judged by its area here, not by its terrain.
    if (area == kSeaArea && neighbour.IsLand()) seaTouchesLand = true;
    if (entry.kind == kCrossingKind) hasCrossing = true;
}

void CProvince::AddNeighbour(const AdjacencyEntry& entry, const CProvince& neighbour) {
    int position = passableNeighbourCount;
    // A count outside the list falls back to its end. With 5 entries and a count of 2, the new one
    // goes in at index 2 and the count becomes 3.
    if (position < 0 || position > NeighbourCount()) position = NeighbourCount();
    neighbours.insert(neighbours.begin() + position, entry);
    passableNeighbourCount = position + 1;
    NoteNeighbour(entry, neighbour);
}

std::string LandscapePictureFile(int terrain, int number) {
    static const char* const kFamilies[] = {"Plains", "Forest", "Mountain", "Desert", "Marsh", "Sea"};
    // Terrain 5 is the last index of the table; 6 and negative codes give an empty name.
    if (terrain < 0 || terrain > kSeaTerrain) return {};
    return std::string("gfx\\map\\landscape\\") + kFamilies[terrain] + std::to_string(number) + ".bmp";
}

bool CProvince::HasFullCity() const { return city && !city->IsColony(); }

bool CProvince::HasNativesItsFileDrops() const {
    return HasFullCity() && (natives != 0 || maxNatives != 0 || baseMaxNatives != 0);
}

void CProvince::ClearNatives() {
    natives = 0;
    maxNatives = 0;
    baseMaxNatives = 0;
}
