#include "map/ShadingGrid.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "platform/GamePath.h"
#include "text/BinaryFile.h"

CShadingGrid::CShadingGrid() : shading_(MakeZeroedArray<uint8_t>(kCellCount)) {
    if (!shading_) throw std::bad_alloc();
}

bool CShadingGrid::LoadNeighbourhood(const std::string& gameDir) {
    return LoadNeighbourhoodFile(ResolveGamePath(gameDir, "map\\incgrid.tbl"));
}

bool CShadingGrid::LoadNeighbourhoodFile(const std::string& path) {
    if (!CBinaryFile::FileExists(path)) return false;
    // Read in place; the zeros stand for the entries a short file leaves out.
    entries_ = MakeZeroedArray<NeighbourhoodEntry>(kCellCount);
    CBinaryFile file(path);
    if (file.Failed() || !entries_) return false;
    const size_t fileBytes = static_cast<size_t>(kCellCount) * sizeof(NeighbourhoodEntry);
    const size_t got = std::min<size_t>(fileBytes, static_cast<size_t>(file.Size()));
    auto* bytes = reinterpret_cast<uint8_t*>(entries_.get());
    if (!file.Read(bytes, got)) {
        // A read that fails keeps no entries.
        std::memset(bytes, 0, fileBytes);
        return false;
    }
    // A part of an entry at the end of a short file is dropped.
    std::memset(bytes + got / 8 * 8, 0, got % 8);
    return got == fileBytes;
}
