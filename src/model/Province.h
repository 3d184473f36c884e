#pragma once
// CProvince: one record per province slot, 1619 in all. Id 0 is no province,
// 1 to 1614 are the provinces of the world, 1615 to 1618 pseudo-provinces the
// map uses for pixels of no province and owner borders.
//
// The record is built up in groups: the database half (filled from the game's
// province table and adjacency file on every load), the scenario half (set by
// scenario files) and the map state (colour, shade, bounding box, pictures).
#include "model/BoundingBox.h"
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "model/Date.h"

class CCountry;
class CCity;
class CTradingPost;
class CTradeCentre;
class CParser;
class CListValue;

inline constexpr int kProvinceSlotCount = 1619;
inline constexpr int kProvinceRowCount = 1615;  // table rows, ids 0 to 1614
inline constexpr int kLastWorldProvince = 1614;
inline constexpr int kKnownByCount = 238;       // one flag per country slot
inline constexpr int kProvinceTypeCode = 4;     // the type code of a province's typed id
inline constexpr size_t kProvinceNameLimit = 255;

// Terrain codes: 0 to 4 land, 5 sea, 6 water tied to land provinces, 8 valid
// but never selectable; 7 and 9 upward are invalid.
inline constexpr int kSeaTerrain = 5;
inline constexpr int kInlandWaterTerrain = 6;
inline constexpr int kUnselectableTerrain = 8;
inline bool IsLandTerrain(int terrain) { return terrain < kSeaTerrain; }

// One entry of a province's adjacency list, 12 bytes in memory and on disk.
struct AdjacencyEntry {
    int32_t neighbour = 0;
    int32_t kind = 0;   // 1 = crossing (strait); other values are plain borders
    int32_t extra = 0;  // carried unchanged
};
inline constexpr int kCrossingKind = 1;

struct WorldPoint {
    int32_t x = 0;
    int32_t y = 0;
    bool operator==(const WorldPoint&) const = default;
};

// A landscape picture placed on the province: the picture family is the
// province's terrain, number selects the picture of that family.
struct LandscapePlacement {
    int32_t x = 0;
    int32_t y = 0;
    int32_t number = 0;
    int32_t terrain = 0;
};

// The game file of a landscape picture ("gfx\map\landscape\Forest3.bmp");
// empty for a terrain of 6 or more, which has no pictures.
std::string LandscapePictureFile(int terrain, int number);

class CProvince {
public:
    CProvince() { ResetScenarioState(); }
    virtual ~CProvince() = default;

    // Clears what a scenario and the derived adjacency flags set: shade 15,
    // owner and controller none, no landscape pictures, derived flags cleared.
    void ResetScenarioState();
    // Clears the known flags and the revealed flag.
    void ClearKnowledge();

    int NeighbourCount() const { return static_cast<int>(neighbours.size()); }
    // Replaces the adjacency list; the counts and flags are set by the caller
    // through NoteNeighbour.
    void ClearNeighbours();
    // Updates the derived flags for one adjacency entry of this province.
    void NoteNeighbour(const AdjacencyEntry& entry, const CProvince& neighbour);
    // Inserts the entry after the passable neighbours (as the last passable one)
    // and updates the derived flags.
    void AddNeighbour(const AdjacencyEntry& entry, const CProvince& neighbour);

    bool IsLand() const { return IsLandTerrain(terrain); }

    // --- Database half --------------------------------------------------
    std::string name = "Drawable";  // at most 255 characters
    int32_t id = 0;
    int32_t goods = 0;
    int32_t baseIncome = 0;
    int32_t income = 0;
    int32_t baseReligion = 0;
    int32_t religion = 0;
    int32_t manpower = 0;
    int32_t baseManpower = 0;
    int32_t terrain = 0;
    int32_t culture = 0;
    int32_t baseCulture = 0;
    int32_t mine = 0;
    int32_t baseMine = 0;
    std::array<int32_t, 3> linkedProvinces{};  // tied for knowledge; 0 = none
    int32_t continent = 0;
    int32_t area = 0;
    int32_t region = 0;
    // Leading adjacency entries before the first neighbour of terrain 6.
    int32_t passableNeighbourCount = 0;
    std::vector<AdjacencyEntry> neighbours;
    int32_t wilderness = 0;
    int32_t maxNatives = 0;
    int32_t natives = 0;
    int32_t negotiation = 0;
    float ferocity = 0;
    float efficiency = 0;
    int32_t tolerance = 0;
    std::string cityName;  // at most 255 characters
    bool knownByAnyone = false;
    std::array<bool, kKnownByCount> knownBy{};
    bool revealed = false;
    CCountry* owner = nullptr;       // not owned
    CCountry* controller = nullptr;  // not owned
    int32_t portSeaZone = 0;         // 0 = no port
    WorldPoint fleetPosition;
    WorldPoint centrePosition;
    WorldPoint armyPosition;
    WorldPoint portPosition;
    bool hasCrossing = false;     // some adjacency entry is a crossing
    bool isCoastal = false;       // land with a sea neighbour
    bool seaTouchesLand = false;  // area "Sea" with a land neighbour

    // --- Scenario half ---------------------------------------------------
    // Reads the fields of a province block after its "id" statement.
    int Read(CParser& parser);
    // Whether the province differs from its table state and must be saved.
    bool HasScenarioContent() const;
    // The fields that differ from the table state.
    CListValue* ToValue() const;
    // Owner and controller, kept in step with the countries' province sets.
    void SetOwner(CCountry* country);
    void SetController(CCountry* country);
    // Takes the province out of its owner's and controller's sets, deletes its
    // city and trading post, and clears the four links.
    void ClearLinks();
    // A full city (no colony) leaves no natives, nor a maximum of them; reading
    // a file does the same to such a province.
    bool HasFullCity() const;
    // Natives (or their maximum) that reading the province's file would take away.
    bool HasNativesItsFileDrops() const;
    void ClearNatives();

    int32_t revoltRisk = 0;  // 0 = none
    // The maximum natives of the table (or as the consistency check left it);
    // a file that changes the maximum has it saved with the natives.
    int32_t baseMaxNatives = 0;
    bool whiteman = false;   // discovered by the Europeans
    bool looted = false;
    bool winter = false;
    bool storm = false;
    Date lootingDate;
    Date controlDate;
    Date nationalismDate;
    CCity* city = nullptr;                // not owned: the owner's city list owns it
    CTradingPost* tradingPost = nullptr;  // not owned
    CTradeCentre* tradeCentre = nullptr;  // not owned: the centre of trade it belongs to

    // --- Typed id: (4, province id) once the province is in the table ----
    uint16_t typeCode = 0;
    uint32_t typedId = 0;

    // --- Map state -------------------------------------------------------
    BoundingBox boundingBox;
    int32_t colourCode = 0;  // colour scale 0 to 25, plus 32 for the dark half
    int32_t shade = 15;
    bool lit = true;
    std::vector<LandscapePlacement> landscapePictures;
};
