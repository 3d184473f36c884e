#pragma once
// CMapCompiler: turns the world raster into the binary map tables: the
// lightmaps of the three zoom levels (tiles of a province list with owner-border
// entries, a quadtree, leaf values and relief values), the adjacency table, the
// bounding boxes, the id grid and the neighbourhood grid.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "WorldRaster.h"
// AdjacencyEntry, the record of map\adjacent.tbl as the editor reads it: the
// table only holds plain borders, and extra is the shared border length in
// world pixels.
#include "model/Province.h"

struct LightmapStats {
    size_t tiles = 0;
    size_t distinctTiles = 0;
    size_t dataBytes = 0;
    size_t leaves = 0;
    size_t borderEntries = 0;
};

class CMapCompiler {
public:
    // Relief may be off by this much (in relief steps) where the quadtree merges
    // pixels into one leaf.
    static constexpr double kReliefTolerance = 1.0;
    static constexpr int kBorderSlots = 16;  // slots a border entry can name
    static constexpr int kBaseSlots = 60;    // list positions a border entry can name as its base

    explicit CMapCompiler(const CWorldRaster& raster);

    const std::vector<AdjacencyEntry>& Neighbours(int id) const { return adjacency_[id]; }
    // Position of a neighbour in the province's adjacency list, or -1.
    int NeighbourSlot(int id, int neighbour) const;

    // Builds one lightmap file (index, size and data block).
    std::vector<uint8_t> CompileLightmap(int zoom, LightmapStats* stats) const;
    // One compressed tile.
    std::vector<uint8_t> CompileTile(int zoom, int column, int row, LightmapStats* stats) const;

    std::vector<uint8_t> AdjacencyTable() const;
    std::vector<uint8_t> BoundingBoxTable() const;
    void BuildNeighbourhood(std::vector<int32_t>& idGrid, std::vector<uint8_t>& neighbourhood) const;

    // Writes every table into mapDir; false with a message when a file fails.
    bool WriteTables(const std::string& mapDir, std::string& error,
                     std::array<LightmapStats, kZoomLevels>* stats = nullptr) const;

private:
    void BuildAdjacency();
    bool IsLandProvince(int id) const { return id >= 1 && id <= CWorldModel::kProvinces && terrain_[id] < 5; }

    const CWorldRaster& raster_;
    const CWorldModel& model_;
    std::vector<int> terrain_;
    std::vector<PixelClass> kind_;
    std::vector<std::vector<AdjacencyEntry>> adjacency_;
};

bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes);
