#pragma once
// Shared by the map tests: compressed tiles and lightmaps built in memory, and
// a map over a 608 x 544 display whose province records and tables the tests
// set directly.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <random>
#include <vector>

#include "gamedb/GameData.h"
#include "gfx/DirectDraw.h"
#include "map/Map.h"
#include "map/MapModeSource.h"
#include "platform/CriticalError.h"
#include "support/TestSupport.h"

// The four sections of a compressed tile.
struct TileBits {
    std::vector<uint16_t> list;  // entries; the last word gets bit 15
    std::vector<int> tree;       // quadtree bits in stored order
    std::vector<int> leaves;     // list index of every leaf
    std::vector<int> reliefs;    // relief value of every leaf

    static TileBits SingleLeaf(int province, int relief) { return TileBits{{static_cast<uint16_t>(province)}, {0}, {0}, {relief}}; }

    // A tree that splits at random, with random leaf values and relief values.
    static TileBits Random(std::mt19937& random, const std::vector<uint16_t>& list) {
        TileBits tile;
        tile.list = list;
        tile.Grow(random, kTileSize);
        return tile;
    }

    std::vector<uint8_t> Encode() const {
        std::vector<uint8_t> out;
        for (size_t i = 0; i < list.size(); ++i) {
            uint16_t word = list[i] | (i + 1 == list.size() ? 0x8000 : 0);
            out.push_back(word & 0xFF);
            out.push_back(word >> 8);
        }
        Pack(out, tree, 1);
        Pack(out, leaves, CTileDecoder::LeafValueWidth(static_cast<int>(list.size())));
        Pack(out, reliefs, 6);
        return out;
    }

private:
    void Grow(std::mt19937& random, int size) {
        const bool split = size > 1 && std::uniform_int_distribution<int>(0, 99)(random) < (size >= 16 ? 80 : 45);
        tree.push_back(split ? 1 : 0);
        const int leafCount = !split ? 1 : size == 2 ? 4 : 0;
        for (int i = 0; i < leafCount; ++i) {
            leaves.push_back(std::uniform_int_distribution<int>(0, static_cast<int>(list.size()) - 1)(random));
            reliefs.push_back(std::uniform_int_distribution<int>(0, 63)(random));
        }
        if (split && size > 2)
            for (int i = 0; i < 4; ++i) Grow(random, size / 2);
    }

    // Values of `width` bits, least significant bits first, in whole bytes.
    static void Pack(std::vector<uint8_t>& out, const std::vector<int>& values, int width) {
        if (width == 0) return;
        uint32_t buffer = 0;
        int bits = 0;
        for (int value : values) {
            buffer |= static_cast<uint32_t>(value) << bits;
            bits += width;
            while (bits >= 8) {
                out.push_back(buffer & 0xFF);
                buffer >>= 8;
                bits -= 8;
            }
        }
        if (bits > 0) out.push_back(buffer & 0xFF);
    }
};

// A lightmap file of one zoom level whose tile (column, row) is tiles[pick].
inline std::vector<uint8_t> MakeLightmap(int zoom, const std::vector<TileBits>& tiles,
                                         const std::function<size_t(int column, int row)>& pick) {
    std::vector<uint8_t> data;
    std::vector<uint32_t> offsets;
    for (const TileBits& tile : tiles) {
        offsets.push_back(static_cast<uint32_t>(data.size()));
        std::vector<uint8_t> bytes = tile.Encode();
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    std::vector<uint8_t> file;
    for (int row = 0; row < TileRows(zoom); ++row) {
        for (int column = 0; column < TilesPerRow(zoom); ++column) {
            uint32_t offset = offsets[pick(column, row) % tiles.size()];
            file.push_back(offset & 0xFF);
            file.push_back((offset >> 8) & 0xFF);
            file.push_back((offset >> 16) & 0xFF);
        }
    }
    uint32_t size = static_cast<uint32_t>(data.size());
    for (int i = 0; i < 4; ++i) file.push_back((size >> (8 * i)) & 0xFF);
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// The scenario's side of the map modes, set by hand.
class FakeModeSource : public CMapModeSource {
public:
    bool HasCountry(int country) const override { return country == kOurs || country == kTheirs; }
    int OwnerOf(int province) const override { return Get(owners, province); }
    int ControllerOf(int province) const override { return Get(controllers, province); }
    bool IsNational(int province, int country) const override {
        return country == kOurs && Get(national, province) != 0;
    }
    bool HasWinter(int) const override { return false; }

    static constexpr int kOurs = 7;
    static constexpr int kTheirs = 9;
    std::vector<int> owners = std::vector<int>(kProvinceSlots, 0);
    std::vector<int> controllers = std::vector<int>(kProvinceSlots, 0);
    std::vector<int> national = std::vector<int>(kProvinceSlots, 0);

private:
    static int Get(const std::vector<int>& values, int province) {
        return province >= 0 && province < static_cast<int>(values.size()) ? values[province] : 0;
    }
};

// A map over a 608 x 544 display. The colour table is built so that every
// level of the normal half has its own pixel: levels 32 to 95 of colour c are
// ((level - 31) << 8) | c.
class MapTest : public ::testing::Test {
protected:
    void SetUp() override {
        display = std::make_unique<CDisplay>(dir.Path());
        display->Setup(0);
        ASSERT_TRUE(display->Init(608, 544, 16, true));
        map = std::make_unique<CMap>(*display, game);
        for (int s = 0; s < CColourScales::kScales; ++s) {
            const ColourPoint low{0, 0, static_cast<double>(s), 0};
            const ColourPoint high{127, 0, static_cast<double>(s), 127};
            map->ColourScales().SetScale(s, {low, high, high, high});
        }
        map->ColourScales().BuildColourTable(
            [](int red, int, int blue) { return static_cast<uint16_t>((red << 8) | blue); });
    }

    // Every tile of every zoom level is the same single leaf.
    void FillWorld(int province, int relief) {
        for (int zoom = 0; zoom < kZoomLevels; ++zoom)
            map->Decoder().SetLightmap(zoom, MakeLightmap(zoom, {TileBits::SingleLeaf(province, relief)},
                                                          [](int, int) { return size_t{0}; }));
    }

    // The frame loop's layers.
    void Frame() {
        for (int layer : {0, 2, 4, 3}) map->Draw(layer);
    }
    uint16_t Pixel(int x, int y) { return display->DrawingImage()->Row16(y)[x]; }
    uint16_t Level(int level, int colour) { return map->ColourScales().Pixel(level, colour); }
    std::vector<uint16_t> Screen() {
        std::vector<uint16_t> pixels;
        for (int y = 0; y < 544; ++y)
            pixels.insert(pixels.end(), display->DrawingImage()->Row16(y), display->DrawingImage()->Row16(y) + 608);
        return pixels;
    }

    TempDir dir;
    CRecordingErrorHandler errors;
    CScopedErrorHandler scope{&errors};
    std::unique_ptr<CDisplay> display;
    GameData game;
    std::unique_ptr<CMap> map;
};
