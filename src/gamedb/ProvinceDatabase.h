#pragma once
// The province database: the 1619 province records and their static half,
// filled from db\province.csv, the adjacency file map\adjacent.tbl and the
// fixed sea crossings, with the continent, region and area groups built from
// the table. It is loaded at start-up and again for every New and Open.
#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "gamedb/ProvinceGroups.h"
#include "model/Province.h"

class CCsvReader;

inline constexpr const char* kProvinceTableFile = "db\\province.csv";
inline constexpr const char* kAdjacencyFile = "map\\adjacent.tbl";
inline constexpr const char* kBoundingBoxFile = "map\\boundbox.tbl";

// The values of a province's row that the editor edits (terrain, goods and
// native tolerance, columns 14, 17 and 25).
struct ProvinceTableValues {
    int32_t terrain = 0;
    int32_t goods = 0;
    int32_t tolerance = 0;
    bool operator==(const ProvinceTableValues&) const = default;
};

class CProvinceDatabase {
public:
    CProvinceDatabase();
    ~CProvinceDatabase();
    CProvinceDatabase(const CProvinceDatabase&) = delete;
    CProvinceDatabase& operator=(const CProvinceDatabase&) = delete;

    // Puts every record back to its state before any load and forgets the files.
    void Reset();
    // Start-up: remembers the files. The first load opens the province table
    // with the reader that stays open for the rest of the run.
    void Open(const std::string& tablePath, const std::string& adjacencyPath,
              const std::string& boundingBoxPath);

    // Reads the bounding boxes of records 0 to 1614 (16 bytes each, little-endian).
    bool LoadBoundingBoxes();
    // The whole load: groups cleared, every row read into its record, area
    // neighbours built from the adjacency loaded before, the pseudo-provinces
    // set up, the adjacency reloaded (its flags need the rows) and the crossings
    // added. A missing table is shown once by each load.
    bool LoadProvinceDatabase();
    // Reads one table row into the record. False when the table had ended.
    bool ReadProvinceRow(CProvince& record, CCsvReader& table);
    // Reads the adjacency file into records 1 to 1614. Entries that name no
    // province slot and index ranges outside the file are skipped and shown.
    bool LoadAdjacency();
    void AddCrossings();
    void BuildAreaNeighbours();
    void ClearGroups();

    // Inserts the entry after the province's passable neighbours; ignored when
    // either id is not a province slot.
    void AddNeighbour(int provinceId, const AdjacencyEntry& entry);
    // Marks the province known by the country and spreads the knowledge through
    // linked provinces of terrain 6.
    void MarkKnown(int provinceId, int countryIndex);

    // The record of the id; ids outside 0 to 1618 are the caller's error.
    CProvince& ProvinceById(int id) { return records_.at(id); }
    const CProvince& ProvinceById(int id) const { return records_.at(id); }
    static bool IsSlot(int id) { return id >= 0 && id < kProvinceSlotCount; }
    // The record of an id that comes from a file or the user; null when the id
    // names no province slot.
    CProvince* FindProvince(int id) { return IsSlot(id) ? &records_[id] : nullptr; }
    const CProvince* FindProvince(int id) const { return IsSlot(id) ? &records_[id] : nullptr; }
    // The centre of the province's bounding box; -1 is read as 1, and an id
    // that is no slot gives (0, 0).
    WorldPoint ProvinceCentre(int id) const;

    // Edits of the table in memory. An edit sets the record's values and is
    // kept: every later load puts it over the row read, until it is discarded
    // or written into the table file.
    ProvinceTableValues TableValues(int id) const;
    void SetTableValues(int id, const ProvinceTableValues& values);
    const std::map<int, ProvinceTableValues>& TableEdits() const { return tableEdits_; }
    // The values the table file gives the province, as the last load read them.
    ProvinceTableValues FileValues(int id) const;
    // True while an edit differs from what the table file holds.
    bool HasUnsavedTableEdits() const;
    // Forgets the edits; the next load gives every province the file's values.
    void DiscardTableEdits() { tableEdits_.clear(); }
    // Writes the edits into the table file: only the edited fields of the
    // edited rows change, every other byte stays. The previous file is kept
    // beside it as "province.csv.bak"; the new one is written to a temporary
    // file that then replaces it, and later loads read it. False, with the
    // file unchanged, when it cannot be read or written or lacks an edited row.
    bool SaveTableEdits();
    const std::string& TablePath() const { return tablePath_; }
    std::string BackupPath() const { return tablePath_ + ".bak"; }

    const std::vector<CProvince*>& ContinentMembers(int continent) const { return continents_.at(continent); }
    const std::vector<CProvince*>& RegionMembers(int region) const { return regions_.at(region); }
    const std::vector<CProvince*>& AreaMembers(int area) const { return areas_.at(area); }
    // Areas that border the area over land, in the order found.
    const std::vector<int32_t>& AreaNeighbours(int area) const { return areaNeighbours_.at(area); }

private:
    std::vector<CProvince> records_;  // 1619, never resized
    std::unique_ptr<CCsvReader> table_;
    std::map<int, ProvinceTableValues> tableEdits_;
    std::vector<ProvinceTableValues> fileValues_;  // per row, as last read
    std::string tablePath_;
    std::string adjacencyPath_;
    std::string boundingBoxPath_;
    // Membership lists in table order; they do not own the records.
    std::array<std::vector<CProvince*>, kContinentCount> continents_;
    std::array<std::vector<CProvince*>, kRegionCount> regions_;
    std::array<std::vector<CProvince*>, kAreaCount> areas_;
    std::array<std::vector<int32_t>, kAreaCount> areaNeighbours_;
};
