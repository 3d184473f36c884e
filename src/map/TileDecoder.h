#pragma once
// CTileDecoder: decodes one 32 x 32 tile of the compressed world map at a time
// into a province-index image and the tile's leaf and relief values, and answers
// which province lies at a world point, keeping the last decoded tile.
//
// A compressed tile has four sections: the province list (16-bit words, bit 15
// marks the last), the quadtree (one bit per square, least significant bit
// first), the leaf values (indices into the list, packed at a width that
// depends on the list length) and the relief values (6 bits each). Every
// offset, slot and id read from the tables is checked: a tile that does not fit
// its data block decodes as a single leaf of province 0 ("no province").
#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "map/MapGeometry.h"
#include "platform/ZeroedArray.h"

// What the decoder needs to know about the provinces to resolve the border
// entries of a province list. The province records implement it.
class CProvinceBorderSource {
public:
    virtual ~CProvinceBorderSource() = default;
    virtual bool OwnerBordersShown() const = 0;
    // Country id of the owner; 0 when the province has none.
    virtual int OwnerOf(int province) const = 0;
    virtual bool IsLit(int province) const = 0;
    // The neighbour at that slot of the province's adjacency list, or -1 when the
    // list has no such slot.
    virtual int NeighbourAt(int province, int slot) const = 0;
};

class CTileDecoder {
public:
    static constexpr int kImageStride = 64;
    static constexpr int kMaxListLength = 256;
    static constexpr int kMaxLeaves = kTileSize * kTileSize;

    CTileDecoder();

    // "map\idgrid.tbl": 10240 province ids. A short file leaves the rest 0.
    bool LoadIdGrid(const std::string& gameDir);
    // "map\lightmap1.tbl" to "map\lightmap3.tbl" for zoom levels 0 to 2. True when
    // all three were read completely. Invalidates the lookup cache.
    bool LoadLightmaps(const std::string& gameDir);
    // Takes the bytes of one lightmap file. A short file keeps what it has: the
    // missing index entries are 0, and tiles outside the data block decode as
    // "no province". False when the file was shorter than its layout says.
    bool SetLightmap(int zoom, const std::vector<uint8_t>& fileBytes);
    void SetIdGrid(const std::vector<int32_t>& entries);

    // Not owned. Without a source, owner borders are off and adjacency slots other
    // than 15 resolve to no province.
    void SetBorderSource(const CProvinceBorderSource* source) { borderSource_ = source; }

    // The id grid entry of a local index in the block that holds the point.
    int BlockProvince(int x, int y, int localIndex) const {
        if (y < 0 || y >= kWorldHeight || localIndex < 0 || localIndex >= kBlockEntries) return 0;
        return ValidProvince(idGrid_[IdGridBlock(x, y) * kBlockEntries + localIndex]);
    }

    // Decodes the tile of that zoom level that contains the world point and leaves
    // the quadtree reader at the start of the tree. False (and a single leaf of
    // province 0) when the tile is missing or malformed.
    bool DecodeTile(int x, int y, int zoom);
    // Walks the decoded quadtree once and writes every pixel's leaf value.
    void FillIndexImage();
    // Province at a world point: 0 outside the world's rows.
    int ProvinceAt(int x, int y, int zoom);
    // Forces the next ProvinceAt to decode (the map calls this when it redraws).
    void InvalidateCache() { cacheInvalid_ = true; }
    // Changes whenever the lightmaps do, and differs between decoders: what
    // was decoded under one stamp holds as long as it stays.
    uint64_t TablesStamp() const { return tablesStamp_; }
    // Resolves a province list as stored (low 15 bits) into province ids as
    // the decoder resolves the lists it decodes, borders as they are now.
    void ResolveList(const uint16_t* raw, int length, int32_t* resolved) const;

    // The last decoded tile.
    int ListLength() const { return listLength_; }
    int ListEntry(int index) const;           // resolved province id; 0 outside the list
    uint16_t RawListEntry(int index) const;   // the entry as stored (low 15 bits)
    int LeafCount() const { return leafCount_; }
    uint8_t LeafValue(int leaf) const;
    uint8_t ReliefValue(int leaf) const;
    // Rows 0 to 31 of stride kImageStride: the list index of every pixel.
    const uint8_t* IndexImage() const { return indexImage_.data(); }
    // Rows 0 to 32 of stride kImageStride: relief corner values for a tile drawer.
    uint8_t* ReliefImage() { return reliefImage_.data(); }
    bool LastDecodeValid() const { return lastValid_; }

    // The quadtree reader: the next bit of the tree, 0 once the tree is used up.
    int ReadQuadtreeBit();
    // Rewinds the quadtree reader to the start of the decoded tree.
    void RewindQuadtree();

    // Walks the decoded quadtree (from its start) and calls visit(x, y, size, leaf)
    // for every leaf in stored order: squares split into the bottom-right,
    // bottom-left, top-right and top-left quarters, and a split square of size 2
    // into the pixels (x+1, y+1), (x, y+1), (x+1, y), (x, y).
    template <class Visit>
    void WalkQuadtree(Visit&& visit) {
        RewindQuadtree();
        int leaf = 0;
        WalkSquare(0, 0, kTileSize, leaf, visit);
    }

    // Bit width of a leaf value for a list of m entries: 0, 1, 2, 4 or 8.
    static int LeafValueWidth(int listLength);

private:
    // The file's bytes as read, and the parts of them the decoder uses.
    struct Lightmap {
        ZeroedArray<uint8_t> bytes;
        std::span<const uint8_t> index;  // 3 bytes per tile; 0 where the file is short
        std::span<const uint8_t> data;   // the data block, as far as the file holds it
    };

    template <class Visit>
    void WalkSquare(int x, int y, int size, int& leaf, Visit& visit) {
        if (!ReadQuadtreeBit()) {
            visit(x, y, size, leaf++);
            return;
        }
        if (size == 2) {
            visit(x + 1, y + 1, 1, leaf++);
            visit(x, y + 1, 1, leaf++);
            visit(x + 1, y, 1, leaf++);
            visit(x, y, 1, leaf++);
            return;
        }
        int half = size / 2;
        WalkSquare(x + half, y + half, half, leaf, visit);
        WalkSquare(x, y + half, half, leaf, visit);
        WalkSquare(x + half, y, half, leaf, visit);
        WalkSquare(x, y, half, leaf, visit);
    }

    // Makes the lightmap of that zoom level from `count` bytes of a file held
    // in `bytes`, which must be zero from there to the index's end.
    bool AdoptLightmap(int zoom, ZeroedArray<uint8_t> bytes, size_t count);
    bool DecodeAt(const Lightmap& map, int tileNumber);
    void MakeEmptyTile();
    int ResolveBorderEntry(uint16_t entry, int position, const int32_t* resolved) const;
    void NewTablesStamp();
    int ValidProvince(int id) const { return id >= 0 && id < kProvinceSlots ? id : 0; }

    bool cacheInvalid_ = true;
    uint64_t tablesStamp_ = 0;
    std::vector<int32_t> idGrid_;
    std::array<Lightmap, kZoomLevels> lightmaps_;
    const CProvinceBorderSource* borderSource_ = nullptr;

    std::array<int32_t, kMaxListLength> list_{};
    std::array<uint16_t, kMaxListLength> rawList_{};
    int listLength_ = 0;
    std::array<uint8_t, kTileSize * kImageStride> indexImage_{};
    std::array<uint8_t, (kTileSize + 1) * kImageStride> reliefImage_{};
    std::array<uint8_t, kMaxLeaves> leafValues_{};
    std::array<uint8_t, kMaxLeaves> reliefValues_{};
    int leafCount_ = 0;
    bool lastValid_ = false;

    // Quadtree reader over bytes [treeStart_, treeEnd_) of treeData_.
    const uint8_t* treeData_ = nullptr;
    size_t treeStart_ = 0;
    size_t treeEnd_ = 0;
    size_t bytePosition_ = 0;
    uint8_t bitMask_ = 1;
    size_t bitsRead_ = 0;

    int cachedX_ = 0;
    int cachedY_ = 0;
    int cachedZoom_ = -1;
};
