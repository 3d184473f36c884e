#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "map/TileDecoder.h"
#include "support/TestSupport.h"

namespace {

// Packs values least significant bit first, as the tile sections are stored.
class BitWriter {
public:
    void Put(uint32_t value, int width) {
        for (int b = 0; b < width; ++b) {
            if (used_ == 0) bytes.push_back(0);
            if (value & (1u << b)) bytes.back() |= static_cast<uint8_t>(1u << used_);
            used_ = (used_ + 1) & 7;
        }
    }
    std::vector<uint8_t> bytes;

private:
    int used_ = 0;
};

struct TileParts {
    std::vector<uint16_t> list;  // entries without the end marker
    std::vector<int> treeBits;
    std::vector<int> leafValues;
    std::vector<int> reliefValues;
};

std::vector<uint8_t> EncodeTile(const TileParts& parts) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < parts.list.size(); ++i) {
        uint16_t word = parts.list[i] | (i + 1 == parts.list.size() ? 0x8000 : 0);
        out.push_back(word & 0xFF);
        out.push_back(word >> 8);
    }
    BitWriter tree, leaves, relief;
    for (int bit : parts.treeBits) tree.Put(bit, 1);
    for (int v : parts.leafValues) leaves.Put(v, CTileDecoder::LeafValueWidth(static_cast<int>(parts.list.size())));
    for (int v : parts.reliefValues) relief.Put(v, 6);
    for (const auto* section : {&tree.bytes, &leaves.bytes, &relief.bytes})
        out.insert(out.end(), section->begin(), section->end());
    return out;
}

// A lightmap file whose every tile points at offset 0 of the given data block.
std::vector<uint8_t> LightmapFile(int zoom, const std::vector<uint8_t>& data, uint32_t sizeField) {
    std::vector<uint8_t> file(static_cast<size_t>(TileCount(zoom)) * 3, 0);
    for (int i = 0; i < 4; ++i) file.push_back((sizeField >> (8 * i)) & 0xFF);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

std::vector<uint8_t> LightmapFile(int zoom, const std::vector<uint8_t>& data) {
    return LightmapFile(zoom, data, static_cast<uint32_t>(data.size()));
}

// Province records as the border resolution sees them.
class FakeProvinces : public CProvinceBorderSource {
public:
    bool bordersShown = false;
    std::vector<int> owner = std::vector<int>(kProvinceSlots, 0);
    std::vector<bool> lit = std::vector<bool>(kProvinceSlots, true);
    std::vector<std::vector<int>> neighbours = std::vector<std::vector<int>>(kProvinceSlots);
    bool OwnerBordersShown() const override { return bordersShown; }
    int OwnerOf(int p) const override { return owner[p]; }
    bool IsLit(int p) const override { return lit[p]; }
    int NeighbourAt(int p, int slot) const override {
        return slot >= 0 && slot < static_cast<int>(neighbours[p].size()) ? neighbours[p][slot] : -1;
    }
};

uint16_t BorderEntry(int baseSlot, int neighbourSlot, int comparisonSlot) {
    return static_cast<uint16_t>(((baseSlot + 4) << 9) | (neighbourSlot << 5) | (comparisonSlot << 1));
}

}  // namespace

TEST(TileDecoder, SingleLeafTileHasNoLeafValueBytes) {
    // One province, a tree of a single 0 bit, no leaf values, one relief value.
    std::vector<uint8_t> tile = EncodeTile({{5}, {0}, {}, {10}});
    ASSERT_EQ(tile.size(), 4u);
    CTileDecoder decoder;
    ASSERT_TRUE(decoder.SetLightmap(2, LightmapFile(2, tile)));
    ASSERT_TRUE(decoder.DecodeTile(300, 200, 2));
    EXPECT_EQ(decoder.ListLength(), 1);
    EXPECT_EQ(decoder.LeafCount(), 1);
    EXPECT_EQ(decoder.ReliefValue(0), 10);
    for (int x : {0, 127, 5000, 18943})
        for (int y : {0, 64, 7295}) EXPECT_EQ(decoder.ProvinceAt(x, y, 2), 5) << x << "," << y;
}

TEST(TileDecoder, SplitOfSizeTwoTakesFourLeavesInStoredOrder) {
    // Split down the top-left quarters to the 2 x 2 square at the tile's corner and
    // split that too; every other square is a single leaf.
    TileParts parts;
    parts.list = {100, 201, 202, 203, 204};
    parts.treeBits = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    // Leaves: 12 squares, then the pixels (1,1), (0,1), (1,0), (0,0).
    parts.leafValues = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4};
    for (int i = 0; i < 16; ++i) parts.reliefValues.push_back(i * 3);
    CTileDecoder decoder;
    ASSERT_TRUE(decoder.SetLightmap(0, LightmapFile(0, EncodeTile(parts))));
    ASSERT_TRUE(decoder.DecodeTile(0, 0, 0));
    EXPECT_EQ(decoder.LeafCount(), 16);
    EXPECT_EQ(decoder.ReliefValue(12), 36);
    EXPECT_EQ(decoder.ReliefValue(15), 45);
    EXPECT_EQ(decoder.ProvinceAt(1, 1, 0), 201);
    EXPECT_EQ(decoder.ProvinceAt(0, 1, 0), 202);
    EXPECT_EQ(decoder.ProvinceAt(1, 0, 0), 203);
    EXPECT_EQ(decoder.ProvinceAt(0, 0, 0), 204);
    EXPECT_EQ(decoder.ProvinceAt(2, 2, 0), 100);
    EXPECT_EQ(decoder.ProvinceAt(31, 31, 0), 100);
    // The walk reports the same squares in the same order.
    std::vector<std::array<int, 4>> leaves;
    decoder.WalkQuadtree([&](int x, int y, int size, int leaf) { leaves.push_back({x, y, size, leaf}); });
    ASSERT_EQ(leaves.size(), 16u);
    EXPECT_EQ(leaves[0], (std::array<int, 4>{16, 16, 16, 0}));
    EXPECT_EQ(leaves[11], (std::array<int, 4>{2, 0, 2, 11}));
    EXPECT_EQ(leaves[12], (std::array<int, 4>{1, 1, 1, 12}));
    EXPECT_EQ(leaves[15], (std::array<int, 4>{0, 0, 1, 15}));
}

TEST(TileDecoder, WrapsColumnsAndRejectsRowsOutsideTheWorld) {
    // The left half of every tile is province 7, the right half 8.
    TileParts parts{{7, 8}, {1, 0, 0, 0, 0}, {1, 0, 1, 0}, {1, 2, 3, 4}};
    CTileDecoder decoder;
    ASSERT_TRUE(decoder.SetLightmap(0, LightmapFile(0, EncodeTile(parts))));
    EXPECT_EQ(decoder.ProvinceAt(18943, 10, 0), 8);
    EXPECT_EQ(decoder.ProvinceAt(-1, 10, 0), 8);
    EXPECT_EQ(decoder.ProvinceAt(-32, 10, 0), 7);
    EXPECT_EQ(decoder.ProvinceAt(18944, 10, 0), 7);
    EXPECT_EQ(decoder.ProvinceAt(0, 0, 0), 7);
    EXPECT_EQ(decoder.ProvinceAt(5, 7296, 0), 0);
    EXPECT_EQ(decoder.ProvinceAt(5, -1, 0), 0);
    // A second query in the same out-of-world tile must not answer from the tile
    // that is still in the index image.
    EXPECT_EQ(decoder.ProvinceAt(6, 7297, 0), 0);
    EXPECT_EQ(decoder.ProvinceAt(6, 7290, 0), 7);
    EXPECT_EQ(decoder.ProvinceAt(6, 7290, 3), 0);
}

TEST(TileDecoder, ResolvesBorderEntries) {
    FakeProvinces provinces;
    provinces.neighbours[10] = {11, 12, 13};
    provinces.owner[10] = 1;
    provinces.owner[11] = 1;
    provinces.owner[12] = 2;
    // 0: province 10; 1: border on 10 compared with slot 1 (12), itself; 2: same but
    // compared with slot 0 (11); 3: border naming neighbour slot 2 (13); 4: a base
    // that is not yet resolved; 5: a base slot below the list.
    TileParts parts{{10, BorderEntry(0, 15, 1), BorderEntry(0, 15, 0), BorderEntry(0, 2, 1), BorderEntry(5, 15, 0),
                     0x07FE},
                    {0},
                    {0},
                    {0}};
    CTileDecoder decoder;
    decoder.SetBorderSource(&provinces);
    ASSERT_TRUE(decoder.SetLightmap(2, LightmapFile(2, EncodeTile(parts))));

    ASSERT_TRUE(decoder.DecodeTile(0, 0, 2));
    EXPECT_EQ(decoder.ListEntry(1), 10);  // borders off: the base province
    EXPECT_EQ(decoder.ListEntry(2), 10);
    EXPECT_EQ(decoder.ListEntry(3), 13);  // neighbour slot 2
    EXPECT_EQ(decoder.ListEntry(4), 0);
    EXPECT_EQ(decoder.ListEntry(5), 0);

    provinces.bordersShown = true;
    ASSERT_TRUE(decoder.DecodeTile(0, 0, 2));
    EXPECT_EQ(decoder.ListEntry(1), kBorderLit);  // owners 1 and 2 differ
    EXPECT_EQ(decoder.ListEntry(2), 10);          // same owner: no border
    EXPECT_EQ(decoder.ListEntry(3), kBorderLit);
    provinces.lit[10] = false;
    ASSERT_TRUE(decoder.DecodeTile(0, 0, 2));
    EXPECT_EQ(decoder.ListEntry(1), kBorderDark);

    // Without province records there is no adjacency to name a neighbour from.
    decoder.SetBorderSource(nullptr);
    ASSERT_TRUE(decoder.DecodeTile(0, 0, 2));
    EXPECT_EQ(decoder.ListEntry(1), 10);
    EXPECT_EQ(decoder.ListEntry(3), 0);
}

TEST(TileDecoder, MalformedTablesDecodeAsNoProvince) {
    const std::vector<uint8_t> good = EncodeTile({{9, 10}, {1, 0, 0, 0, 0}, {1, 1, 1, 1}, {5, 5, 5, 5}});
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
    };
    std::vector<uint8_t> endless(300, 0x01);  // list words without the last marker, then nothing
    std::vector<uint8_t> treeCut = {0x09, 0x80, 0xFF, 0xFF};  // a tree that splits past the end
    std::vector<uint8_t> leavesCut(good.begin(), good.begin() + 5);
    std::vector<uint8_t> badOffset = LightmapFile(0, good);
    badOffset[0] = 0xFF;
    badOffset[1] = 0xFF;
    const Case cases[] = {
        {"empty file", {}},
        {"index cut short", std::vector<uint8_t>(1000, 0)},
        {"no data block", LightmapFile(0, {})},
        {"offset past the data", badOffset},
        {"list without end", LightmapFile(0, endless)},
        {"tree past the end", LightmapFile(0, treeCut)},
        {"leaf values cut", LightmapFile(0, leavesCut)},
    };
    for (const Case& c : cases) {
        CTileDecoder decoder;
        decoder.SetLightmap(0, c.file);
        EXPECT_FALSE(decoder.DecodeTile(0, 0, 0)) << c.what;
        EXPECT_EQ(decoder.ProvinceAt(0, 0, 0), 0) << c.what;
        EXPECT_EQ(decoder.ProvinceAt(31, 31, 0), 0) << c.what;
        // The empty tile still walks as one leaf, so drawers terminate.
        int leaves = 0;
        decoder.WalkQuadtree([&](int, int, int size, int) { leaves += size == 32; });
        EXPECT_EQ(leaves, 1) << c.what;
    }
    // The size field claims more than the file holds: the tiles that fit still decode.
    CTileDecoder decoder;
    EXPECT_FALSE(decoder.SetLightmap(0, LightmapFile(0, good, static_cast<uint32_t>(good.size()) + 50)));
    EXPECT_EQ(decoder.ProvinceAt(20, 20, 0), 10);
}

TEST(TileDecoder, LeafValuesPastTheListGiveNoProvince) {
    // Three entries take 2-bit leaf values; value 3 names no entry.
    TileParts parts{{4, 5, 6}, {1, 0, 0, 0, 0}, {3, 2, 1, 0}, {0, 0, 0, 0}};
    CTileDecoder decoder;
    ASSERT_TRUE(decoder.SetLightmap(1, LightmapFile(1, EncodeTile(parts))));
    EXPECT_EQ(decoder.ProvinceAt(40, 40, 1), 0);  // bottom-right quarter: value 3
    EXPECT_EQ(decoder.ProvinceAt(10, 40, 1), 6);
    EXPECT_EQ(decoder.ProvinceAt(40, 10, 1), 5);
    EXPECT_EQ(decoder.ProvinceAt(10, 10, 1), 4);
}

TEST(TileDecoder, FullListOfEntriesWithoutEndMarkerStopsAt256) {
    TileParts parts;
    for (int i = 0; i < 256; ++i) parts.list.push_back(static_cast<uint16_t>(i + 1));
    std::vector<uint8_t> tile = EncodeTile(parts);
    tile[511] &= 0x7F;  // drop the end marker of the last word
    tile.push_back(0);  // tree: one leaf
    tile.push_back(0);  // its 8-bit leaf value
    tile.push_back(7);  // its relief
    CTileDecoder decoder;
    ASSERT_TRUE(decoder.SetLightmap(2, LightmapFile(2, tile)));
    ASSERT_TRUE(decoder.DecodeTile(0, 0, 2));
    EXPECT_EQ(decoder.ListLength(), 256);
    EXPECT_EQ(decoder.ProvinceAt(3, 3, 2), 1);
    EXPECT_EQ(decoder.ReliefValue(0), 7);
}

TEST(TileDecoder, BlockProvinceChecksIndicesAndIds) {
    std::vector<int32_t> grid(kIdGridEntries, 0);
    grid[(1 * kBlockRows + 2) * kBlockEntries + 3] = 77;   // block (1, 2), local 3
    grid[(9 * kBlockRows + 0) * kBlockEntries + 4] = 99999;  // not a province id
    grid[(9 * kBlockRows + 0) * kBlockEntries + 5] = 12;
    CTileDecoder decoder;
    decoder.SetIdGrid(grid);
    EXPECT_EQ(decoder.BlockProvince(2048 + 5, 4096 + 5, 3), 77);
    EXPECT_EQ(decoder.BlockProvince(2048 + 5 + kWorldWidth, 4096 + 5, 3), 77);
    EXPECT_EQ(decoder.BlockProvince(-1, 0, 5), 12);  // wraps into block column 9
    EXPECT_EQ(decoder.BlockProvince(-1, 0, 4), 0);
    EXPECT_EQ(decoder.BlockProvince(2048, 4096, 256), 0);
    EXPECT_EQ(decoder.BlockProvince(2048, 4096, -1), 0);
    EXPECT_EQ(decoder.BlockProvince(2048, 7296, 3), 0);
    // A short id grid file keeps what was read.
    CTileDecoder shortGrid;
    shortGrid.SetIdGrid(std::vector<int32_t>(10, 3));
    EXPECT_EQ(shortGrid.BlockProvince(0, 0, 9), 3);
    EXPECT_EQ(shortGrid.BlockProvince(0, 0, 10), 0);
}

// The tables read from a game folder decode as the same bytes handed over
// whole do: what a short or damaged file lacks counts as zero, the rest is kept.
TEST(TileDecoder, LightmapFilesDecodeAsTheirBytes) {
    const std::vector<uint8_t> good = EncodeTile({{9, 10}, {1, 0, 0, 0, 0}, {1, 1, 1, 1}, {5, 5, 5, 5}});
    struct Case {
        const char* what;
        std::function<std::vector<uint8_t>(int zoom)> file;  // none: no file at all
        bool complete;
        int provinceAt20;  // at world point (20 << zoom, 20 << zoom)
    };
    auto whole = [&](int zoom) { return LightmapFile(zoom, good); };
    auto cut = [&](size_t bytes) {
        return [&, bytes](int zoom) {
            std::vector<uint8_t> file = whole(zoom);
            file.resize(std::min(file.size(), bytes));
            return file;
        };
    };
    const Case cases[] = {
        {"whole", whole, true, 10},
        {"bytes past the data block", [&](int zoom) {
             std::vector<uint8_t> file = whole(zoom);
             file.insert(file.end(), 100, 0xEE);
             return file;
         }, true, 10},
        {"size field claims more", [&](int zoom) { return LightmapFile(zoom, good, good.size() + 50); }, false, 10},
        {"data block cut", [&](int zoom) { return cut(TileCount(zoom) * 3 + 4 + 5)(zoom); }, false, 0},
        {"size field cut", [&](int zoom) { return cut(TileCount(zoom) * 3 + 2)(zoom); }, false, 0},
        {"index cut", cut(1000), false, 0},
        {"empty", [](int) { return std::vector<uint8_t>(); }, false, 0},
        {"missing", nullptr, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir game;
        CTileDecoder handed;
        for (int zoom = 0; zoom < kZoomLevels && c.file; ++zoom) {
            const std::vector<uint8_t> bytes = c.file(zoom);
            game.Write("map/lightmap" + std::to_string(zoom + 1) + ".tbl", std::string(bytes.begin(), bytes.end()));
            handed.SetLightmap(zoom, bytes);
        }
        if (!c.file) handed.SetLightmap(0, {});
        CTileDecoder loaded;
        EXPECT_EQ(loaded.LoadLightmaps(game.Path()), c.complete);
        for (int zoom = 0; zoom < kZoomLevels; ++zoom) {
            const int at = 20 << zoom;
            EXPECT_EQ(loaded.ProvinceAt(at, at, zoom), c.provinceAt20) << "zoom " << zoom;
            for (int tile = 0; tile < 4; ++tile) {
                const int x = (tile * 777) << zoom;
                const int y = (tile * 333) << zoom;
                EXPECT_EQ(loaded.DecodeTile(x, y, zoom), handed.DecodeTile(x, y, zoom)) << zoom << " " << tile;
                ASSERT_EQ(loaded.ListLength(), handed.ListLength());
                for (int i = 0; i < loaded.ListLength(); ++i) EXPECT_EQ(loaded.ListEntry(i), handed.ListEntry(i));
                ASSERT_EQ(loaded.LeafCount(), handed.LeafCount());
                for (int leaf = 0; leaf < loaded.LeafCount(); ++leaf) {
                    EXPECT_EQ(loaded.LeafValue(leaf), handed.LeafValue(leaf));
                    EXPECT_EQ(loaded.ReliefValue(leaf), handed.ReliefValue(leaf));
                }
            }
        }
    }
}

TEST(TileDecoder, IdGridFileKeepsTheWholeEntriesItHolds) {
    std::string grid;
    for (int i = 0; i < kIdGridEntries; ++i) {
        const uint32_t id = static_cast<uint32_t>(i % 1600 + 1) | (i == 7 ? 0x12340000u : 0);
        for (int b = 0; b < 4; ++b) grid.push_back(static_cast<char>((id >> (8 * b)) & 0xFF));
    }
    TempDir game;
    CTileDecoder decoder;
    EXPECT_FALSE(decoder.LoadIdGrid(game.Path()));  // no file
    EXPECT_EQ(decoder.BlockProvince(0, 0, 1), 0);

    game.Write("map/idgrid.tbl", grid);
    ASSERT_TRUE(decoder.LoadIdGrid(game.Path()));
    EXPECT_EQ(decoder.BlockProvince(0, 0, 1), 2);
    EXPECT_EQ(decoder.BlockProvince(0, 0, 7), 0);  // all four bytes make the id: no province
    const int lastBlock = IdGridBlock(kWorldWidth - 1, kWorldHeight - 1);
    EXPECT_EQ(decoder.BlockProvince(kWorldWidth - 1, kWorldHeight - 1, 255),
              (lastBlock * kBlockEntries + 255) % 1600 + 1);

    // Cut inside entry 10: entries 0 to 9 stay, the part of entry 10 and the rest are 0.
    game.Write("map/idgrid.tbl", grid.substr(0, 10 * 4 + 3));
    EXPECT_FALSE(decoder.LoadIdGrid(game.Path()));
    EXPECT_EQ(decoder.BlockProvince(0, 0, 9), 10);
    EXPECT_EQ(decoder.BlockProvince(0, 0, 10), 0);
    EXPECT_EQ(decoder.BlockProvince(kWorldWidth - 1, kWorldHeight - 1, 255), 0);
}
