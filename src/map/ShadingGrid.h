#pragma once
// CShadingGrid: the neighbourhood grid of "map\incgrid.tbl" (one entry per
// 32 x 32 cell of the world: the cell's own province and up to three nearby
// provinces with their distances, as local indices of the id grid) and the
// shading value of every cell that the landscape renderer fills.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "map/MapGeometry.h"
#include "platform/ZeroedArray.h"

// Stored as the file holds it, 8 bytes an entry.
struct NeighbourhoodEntry {
    // [0] own province, [1] to [3] nearby provinces (local indices, 0 = none),
    // [4] unused, [5] to [7] distances to the provinces of [1] to [3].
    std::array<uint8_t, 8> bytes{};
    int OwnLocal() const { return bytes[0]; }
    int NearbyLocal(int n) const { return bytes[n]; }        // n = 1 to 3
    int NearbyDistance(int n) const { return bytes[n + 4]; }  // n = 1 to 3
};
static_assert(sizeof(NeighbourhoodEntry) == 8);

class CShadingGrid {
public:
    CShadingGrid();

    // Reads the file only if it exists; false when it is missing or short (the
    // entries not read stay 0).
    bool LoadNeighbourhood(const std::string& gameDir);
    bool LoadNeighbourhoodFile(const std::string& path);

    // Columns wrap around the world; rows outside the grid give an empty entry.
    const NeighbourhoodEntry& Entry(int column, int row) const {
        if (row < 0 || row >= kCellRows || !entries_) return kEmptyEntry;
        return entries_[row * kCellColumns + WrapColumn(column)];
    }
    uint8_t Shading(int column, int row) const {
        return row < 0 || row >= kCellRows ? 0 : shading_[row * kCellColumns + WrapColumn(column)];
    }
    void SetShading(int column, int row, uint8_t value) {
        if (row >= 0 && row < kCellRows) shading_[row * kCellColumns + WrapColumn(column)] = value;
    }

private:
    static constexpr NeighbourhoodEntry kEmptyEntry{};
    static int WrapColumn(int column) {
        int c = column % kCellColumns;
        return c < 0 ? c + kCellColumns : c;
    }
    // Both start out zero: the entries until a file is read, the shading until
    // the renderer fills it. No entries at all before the first file.
    ZeroedArray<NeighbourhoodEntry> entries_;
    ZeroedArray<uint8_t> shading_;
};
