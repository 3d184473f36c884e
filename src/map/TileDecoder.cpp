#include "map/TileDecoder.h"

#include <algorithm>
#include <atomic>
#include <cstring>

#include "platform/GamePath.h"
#include "text/BinaryFile.h"

namespace {

// Tile offsets are 24-bit and a tile takes less than 2400 bytes, so nothing past
// this many bytes of a data block can ever be decoded.
constexpr size_t kLargestDataBlock = (size_t{1} << 24) + 4096;

// The first `limit` bytes of a binary table (all of it when it is shorter),
// read straight into zeroed storage of at least `least` bytes. A read that
// fails halfway keeps what it got, and the zeros stand for the rest.
struct TableBytes {
    ZeroedArray<uint8_t> bytes;
    size_t count = 0;  // the bytes the file was to give
    bool read = false;
};

TableBytes ReadTable(const std::string& path, size_t limit, size_t least) {
    TableBytes table;
    CBinaryFile file(path);
    if (!file.Failed()) table.count = std::min(static_cast<size_t>(file.Size()), limit);
    table.bytes = MakeZeroedArray<uint8_t>(std::max(table.count, least));
    if (!table.bytes) {
        table.count = 0;
        return table;
    }
    table.read = !file.Failed() && (table.count == 0 || file.Read(table.bytes.get(), table.count));
    return table;
}

uint32_t ReadLe24(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16); }

// Reads `count` values of `width` bits (0, 1, 2, 4, 6 or 8), least significant
// bits first. The caller has checked that the packed bytes are there.
void UnpackBits(const uint8_t* data, int count, int width, uint8_t* out) {
    if (width == 0) {
        std::memset(out, 0, static_cast<size_t>(count));
    } else if (width == 8) {
        std::memcpy(out, data, static_cast<size_t>(count));
    } else if (width == 6) {
        // Four values in three bytes.
        for (int i = 0; i < count; i += 4) {
            const uint8_t* p = data + (i / 4) * 3;
            uint32_t group = p[0];
            // A last group of fewer than four values has fewer bytes, so each further byte is read
            // only if a value needs it. Five values take PackedBytes(5, 6) = 4 bytes, and the
            // second group reads just one.
            if (i + 1 < count) group |= p[1] << 8;
            if (i + 2 < count) group |= p[2] << 16;
            for (int k = 0; k < 4 && i + k < count; ++k) out[i + k] = (group >> (6 * k)) & 0x3F;
        }
    } else {
        int perByte = 8 / width;
        uint8_t mask = static_cast<uint8_t>((1 << width) - 1);
        for (int i = 0; i < count; ++i)
            out[i] = (data[i / perByte] >> ((i % perByte) * width)) & mask;
    }
}

size_t PackedBytes(int count, int width) { return (static_cast<size_t>(count) * width + 7) / 8; }

}  // namespace

CTileDecoder::CTileDecoder() : idGrid_(kIdGridEntries, 0) {
    MakeEmptyTile();
    NewTablesStamp();
}

void CTileDecoder::NewTablesStamp() {
    static std::atomic<uint64_t> lastStamp{0};
    tablesStamp_ = ++lastStamp;
}

bool CTileDecoder::LoadIdGrid(const std::string& gameDir) {
    // Read in place; the zeros stand for what a short file or a failed read leaves out.
    std::fill(idGrid_.begin(), idGrid_.end(), 0);
    const size_t fileBytes = idGrid_.size() * 4;
    CBinaryFile file(ResolveGamePath(gameDir, "map\\idgrid.tbl"));
    if (file.Failed()) return false;
    const size_t count = std::min(static_cast<size_t>(file.Size()), fileBytes);
    auto* bytes = reinterpret_cast<uint8_t*>(idGrid_.data());
    const bool read = count == 0 || file.Read(bytes, count);
    // A part of an entry at the end of a short file is dropped.
    std::fill(bytes + count / 4 * 4, bytes + fileBytes, uint8_t{0});
    for (int32_t& entry : idGrid_) {
        const auto* p = reinterpret_cast<const uint8_t*>(&entry);
        entry = static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
    }
    return read && count == fileBytes;
}

void CTileDecoder::SetIdGrid(const std::vector<int32_t>& entries) {
    idGrid_.assign(kIdGridEntries, 0);
    std::copy_n(entries.begin(), std::min(entries.size(), idGrid_.size()), idGrid_.begin());
}

bool CTileDecoder::LoadLightmaps(const std::string& gameDir) {
    bool ok = true;
    for (int zoom = 0; zoom < kZoomLevels; ++zoom) {
        std::string name = "map\\lightmap" + std::to_string(zoom + 1) + ".tbl";
        const size_t indexBytes = static_cast<size_t>(TileCount(zoom)) * 3;
        TableBytes table = ReadTable(ResolveGamePath(gameDir, name), indexBytes + 4 + kLargestDataBlock, indexBytes);
        if (!table.read) ok = false;
        if (!AdoptLightmap(zoom, std::move(table.bytes), table.count)) ok = false;
    }
    cacheInvalid_ = true;
    return ok;
}

bool CTileDecoder::SetLightmap(int zoom, const std::vector<uint8_t>& fileBytes) {
    if (zoom < 0 || zoom >= kZoomLevels) return false;
    const size_t indexBytes = static_cast<size_t>(TileCount(zoom)) * 3;
    ZeroedArray<uint8_t> bytes = MakeZeroedArray<uint8_t>(std::max(fileBytes.size(), indexBytes));
    const size_t count = bytes ? fileBytes.size() : 0;
    if (bytes) std::copy(fileBytes.begin(), fileBytes.end(), bytes.get());
    return AdoptLightmap(zoom, std::move(bytes), count);
}

bool CTileDecoder::AdoptLightmap(int zoom, ZeroedArray<uint8_t> bytes, size_t count) {
    if (zoom < 0 || zoom >= kZoomLevels) return false;
    Lightmap& map = lightmaps_[zoom];
    const size_t indexBytes = static_cast<size_t>(TileCount(zoom)) * 3;
    map = Lightmap{};
    cacheInvalid_ = true;
    NewTablesStamp();
    if (!bytes) return false;
    map.bytes = std::move(bytes);
    map.index = std::span<const uint8_t>(map.bytes.get(), indexBytes);
    if (count < indexBytes + 4) return false;
    const uint8_t* p = map.bytes.get() + indexBytes;
    uint32_t size = p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
    size_t available = count - indexBytes - 4;
    size_t kept = std::min<size_t>({size, available, kLargestDataBlock});
    map.data = std::span<const uint8_t>(p + 4, kept);
    return kept == size;
}

// The width must be enough to number every list entry: 5 to 16 entries need 4 bits, and a single
// entry needs none because every leaf then has value 0.
int CTileDecoder::LeafValueWidth(int listLength) {
    if (listLength <= 1) return 0;
    if (listLength == 2) return 1;
    if (listLength <= 4) return 2;
    if (listLength <= 16) return 4;
    return 8;
}

int CTileDecoder::ListEntry(int index) const {
    return index >= 0 && index < listLength_ ? list_[index] : 0;
}

uint16_t CTileDecoder::RawListEntry(int index) const {
    // The raw list is not cleared before each decode, so the length check also keeps out entries
    // left by a longer earlier tile.
    return index >= 0 && index < listLength_ ? rawList_[index] : 0;
}

uint8_t CTileDecoder::LeafValue(int leaf) const {
    return leaf >= 0 && leaf < leafCount_ ? leafValues_[leaf] : 0;
}

uint8_t CTileDecoder::ReliefValue(int leaf) const {
    return leaf >= 0 && leaf < leafCount_ ? reliefValues_[leaf] : 0;
}

int CTileDecoder::ReadQuadtreeBit() {
    // Counted even past the end, where no bit is left to give; DecodeAt relies on this count to
    // notice a tree that ran out of data.
    ++bitsRead_;
    if (!treeData_ || bytePosition_ >= treeEnd_) return 0;
    int bit = (treeData_[bytePosition_] & bitMask_) ? 1 : 0;
    bitMask_ = static_cast<uint8_t>(bitMask_ << 1);
    if (bitMask_ == 0) {
        bitMask_ = 1;
        ++bytePosition_;
    }
    return bit;
}

void CTileDecoder::RewindQuadtree() {
    bytePosition_ = treeStart_;
    bitMask_ = 1;
    bitsRead_ = 0;
}

void CTileDecoder::MakeEmptyTile() {
    list_.fill(0);
    rawList_.fill(0);
    listLength_ = 1;
    leafCount_ = 1;
    leafValues_[0] = 0;
    reliefValues_[0] = 0;
    treeData_ = nullptr;
    treeStart_ = treeEnd_ = bytePosition_ = 0;
    bitMask_ = 1;
    lastValid_ = false;
}

void CTileDecoder::ResolveList(const uint16_t* raw, int length, int32_t* resolved) const {
    for (int i = 0; i < length; ++i) {
        const uint16_t entry = raw[i];
        resolved[i] = entry <= kNoProvince ? entry : ResolveBorderEntry(entry, i, resolved);
    }
}

int CTileDecoder::ResolveBorderEntry(uint16_t entry, int position, const int32_t* resolved) const {
    int baseSlot = ((entry >> 9) & 0x3F) - 4;
    int neighbourSlot = (entry >> 5) & 0xF;
    int comparisonSlot = (entry >> 1) & 0xF;
    // The base must be an earlier entry that is already resolved.
    int base = baseSlot >= 0 && baseSlot < position ? resolved[baseSlot] : 0;
    const CProvinceBorderSource* source = borderSource_;
    if (source && source->OwnerBordersShown()) {
        int other = source->NeighbourAt(base, comparisonSlot);
        if (other >= 0 && other < kProvinceSlots &&
            source->OwnerOf(base) != source->OwnerOf(other))
            return source->IsLit(base) ? kBorderLit : kBorderDark;
    }
    if (neighbourSlot == 15) return base;
    if (!source) return 0;
    return ValidProvince(source->NeighbourAt(base, neighbourSlot));
}

bool CTileDecoder::DecodeAt(const Lightmap& map, int tileNumber) {
    size_t indexPosition = static_cast<size_t>(tileNumber) * 3;
    if (indexPosition + 3 > map.index.size()) return false;
    size_t offset = ReadLe24(map.index.data() + indexPosition);
    const std::span<const uint8_t> data = map.data;
    size_t position = offset;

    // Section 1: the province list.
    int length = 0;
    for (;;) {
        if (position + 2 > data.size()) return false;
        uint16_t word = static_cast<uint16_t>(data[position] | (data[position + 1] << 8));
        position += 2;
        rawList_[length++] = word & 0x7FFF;
        if ((word & 0x8000) || length == kMaxListLength) break;
    }
    listLength_ = length;
    ResolveList(rawList_.data(), length, list_.data());

    // Section 2: the quadtree. Count the leaves once without drawing; a tree that
    // runs past the data block makes the tile malformed.
    treeData_ = data.data();
    treeStart_ = position;
    treeEnd_ = data.size();
    RewindQuadtree();
    int leaves = 0;
    auto count = [](int, int, int, int) {};
    WalkSquare(0, 0, kTileSize, leaves, count);
    // Past the end the reader yields 0 bits; the tree is malformed when it needed them.
    size_t treeBytes = (bitsRead_ + 7) / 8;
    if (treeStart_ + treeBytes > data.size()) return false;
    treeEnd_ = treeStart_ + treeBytes;
    position = treeEnd_;
    leafCount_ = leaves;

    // Sections 3 and 4: leaf values and relief values.
    int width = LeafValueWidth(length);
    size_t leafBytes = PackedBytes(leaves, width);
    size_t reliefBytes = PackedBytes(leaves, 6);
    if (position + leafBytes + reliefBytes > data.size()) return false;
    UnpackBits(data.data() + position, leaves, width, leafValues_.data());
    UnpackBits(data.data() + position + leafBytes, leaves, 6, reliefValues_.data());
    RewindQuadtree();
    return true;
}

bool CTileDecoder::DecodeTile(int x, int y, int zoom) {
    // Positions past the list's end must read 0, since leaf values can exceed it: a list of three
    // uses 2-bit values, and ProvinceAt looks up a value of 3 without a length check.
    list_.fill(0);
    lastValid_ = false;
    if (zoom >= 0 && zoom < kZoomLevels && y >= 0 && y < kWorldHeight) {
        int column = (WrapWorldX(x) >> zoom) >> 5;
        int row = (y >> zoom) >> 5;
        // For x = -1, y = 2300 at zoom 1 the column is 18943 >> 1 >> 5 = 295 and the row 2300 >> 1
        // >> 5 = 35, which gives tile 35 * 296 + 295 = 10655.
        if (DecodeAt(lightmaps_[zoom], row * TilesPerRow(zoom) + column)) {
            lastValid_ = true;
            return true;
        }
    }
    MakeEmptyTile();
    return false;
}

void CTileDecoder::FillIndexImage() {
    WalkQuadtree([this](int x, int y, int size, int leaf) {
        uint8_t value = LeafValue(leaf);
        for (int row = y; row < y + size; ++row)
            std::memset(indexImage_.data() + row * kImageStride + x, value, static_cast<size_t>(size));
    });
    // Leaves the reader at the root, so the same tile can be walked again.
    RewindQuadtree();
}

int CTileDecoder::ProvinceAt(int x, int y, int zoom) {
    if (zoom < 0 || zoom >= kZoomLevels) return 0;
    int tileMask = -(1 << (zoom + 5));
    int pixelMask = (1 << (zoom + 5)) - 1;
    // The key is the tile's top left corner in world pixels. At zoom 1 a tile spans 64 of them, so
    // x = 1000 has key 960.
    bool hit = !cacheInvalid_ && (x & tileMask) == cachedX_ && (y & tileMask) == cachedY_ &&
               zoom == cachedZoom_;
    if (!hit) {
        if (y < 0 || y >= kWorldHeight) {
            // Rows outside the world decode nothing, so they must not become the key
            // of the tile that is in the index image.
            cacheInvalid_ = true;
            return 0;
        }
        cachedX_ = x & tileMask;
        cachedY_ = y & tileMask;
        cachedZoom_ = zoom;
        cacheInvalid_ = false;
        DecodeTile(x, y, zoom);
        FillIndexImage();
    }
    // The world's width is a multiple of the tile span at every zoom, so wrapping x leaves its
    // offset within the tile unchanged. At zoom 1, x = 1000 lies 40 world pixels into its tile,
    // which is image column 20.
    int px = (WrapWorldX(x) & pixelMask) >> zoom;
    int py = (y & pixelMask) >> zoom;
    return list_[indexImage_[py * kImageStride + px]];
}
