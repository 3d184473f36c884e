/*
 * Keeps two arrays over the same 32 x 32 cells, the neighbourhood entries read from disk and the
 * shading bytes set from outside. Both are stored row by row and share one rule for positions:
 * columns wrap, and rows off the grid read as empty and ignore writes.
 */
#include "map/ShadingGrid.h"

#include <cstring>

#include "platform/GamePath.h"
#include "text/BinaryFile.h"

CShadingGrid::CShadingGrid() : entries_(kCellCount), shading_(kCellCount, 0) {}

bool CShadingGrid::LoadNeighbourhood(const std::string& gameDir) {
    return LoadNeighbourhoodFile(ResolveGamePath(gameDir, "map\\incgrid.tbl"));
}

bool CShadingGrid::LoadNeighbourhoodFile(const std::string& path) {
    if (!CBinaryFile::FileExists(path)) return false;
    // The reset follows the existence check, so a missing file leaves earlier entries in place,
    // while a short one leaves zeros after its last whole 8 bytes.
    entries_.assign(kCellCount, NeighbourhoodEntry{});
    CBinaryFile file(path);
    if (file.Failed()) return false;
    std::vector<uint8_t> bytes(static_cast<size_t>(kCellCount) * 8);
    size_t got = std::min<size_t>(bytes.size(), static_cast<size_t>(file.Size()));
    if (!file.Read(bytes.data(), got)) return false;
    for (size_t i = 0; i < got / 8; ++i) std::memcpy(entries_[i].bytes.data(), bytes.data() + i * 8, 8);
    return got == bytes.size();
}

const NeighbourhoodEntry& CShadingGrid::Entry(int column, int row) const {
    static const NeighbourhoodEntry kEmpty{};
    if (row < 0 || row >= kCellRows) return kEmpty;
    // Column -1 becomes 591, so (-1, 2) reads entry 2 * 592 + 591 = 1775.
    return entries_[row * kCellColumns + WrapColumn(column)];
}

uint8_t CShadingGrid::Shading(int column, int row) const {
    if (row < 0 || row >= kCellRows) return 0;
    return shading_[row * kCellColumns + WrapColumn(column)];
}

void CShadingGrid::SetShading(int column, int row, uint8_t value) {
    if (row < 0 || row >= kCellRows) return;
    shading_[row * kCellColumns + WrapColumn(column)] = value;
}
