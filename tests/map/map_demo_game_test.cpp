// The map on the demo game that the build writes.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "gamedb/GameData.h"
#include "gfx/DirectDraw.h"
#include "map/Map.h"
#include "map/MapModeSource.h"
#include "platform/CriticalError.h"

TEST(MapOnDemoGame, InitMapLeavesTheStartViewInTheTerrainMode) {
    CRecordingErrorHandler errors;
    CScopedErrorHandler scope(&errors);
    GameData game;
    game.Load(TESSARION_DEMO_GAME);
    CDisplay display(TESSARION_DEMO_GAME);
    display.Setup(0);
    ASSERT_TRUE(display.Init(608, 544, 16, true));
    CMap map(display, game);
    ASSERT_TRUE(map.InitMap());
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();

    EXPECT_EQ(map.CentreX(), 11000);
    EXPECT_EQ(map.CentreY(), 2300);
    EXPECT_EQ(map.Zoom(), 0);
    EXPECT_EQ(map.CurrentMapMode(), kTerrainMode);
    EXPECT_EQ(map.DisplayFlags(), 0x243FFu);
    EXPECT_EQ(map.SelectedProvince(), 1);
    size_t placements = 0, pictures = 0;
    for (int id = 0; id < kProvinceRows; ++id) {
        EXPECT_FALSE(map.Province(id).revealed) << id;  // the table load hid them again
        placements += map.Province(id).landscapePictures.size();
        pictures += map.LandscapePictures(id).size();
    }
    EXPECT_GT(placements, 0u);
    EXPECT_EQ(pictures, placements);
    // The reveals ran before the table was read, on records that were all
    // land: every cell with a province of its own ends unshaded.
    for (int row = 0; row < kCellRows; ++row) {
        for (int column = 0; column < kCellColumns; ++column) {
            if (map.Shading().Entry(column, row).OwnLocal() != 0) {
                ASSERT_EQ(map.Shading().Shading(column, row), 0) << column << "," << row;
            }
        }
    }

    for (int layer : {0, 2, 4, 3}) map.Draw(layer);
    EXPECT_NE(display.DrawingImage()->Row16(300)[300], map.ColourScales().Pixel(0, 0));
    EXPECT_FALSE(map.RedrawRequested());
}

namespace {

// The demo game's map on a display of its own, its owners set by hand.
class OwnersByHand : public CMapModeSource {
public:
    bool HasCountry(int country) const override { return country == kOurs; }
    int OwnerOf(int province) const override { return owners.count(province) ? owners.at(province) : 0; }
    int ControllerOf(int province) const override { return OwnerOf(province); }
    bool IsNational(int, int) const override { return false; }
    bool HasWinter(int) const override { return false; }
    static constexpr int kOurs = 3;
    std::map<int, int> owners;
};

struct DemoMap {
    DemoMap() : display(TESSARION_DEMO_GAME) {
        game.Load(TESSARION_DEMO_GAME);
        display.Setup(0);
        display.Init(608, 544, 16, true);
        map = std::make_unique<CMap>(display, game);
        map->InitMap();
        map->SetModeSource(&source);
    }
    // What a frame shows once the view is as the steps so far have made it.
    std::vector<uint16_t> Frame() {
        for (int layer : {0, 2, 4, 3}) map->Draw(layer);
        std::vector<uint16_t> pixels;
        for (int y = 0; y < display.Height(); ++y)
            pixels.insert(pixels.end(), display.DrawingImage()->Row16(y), display.DrawingImage()->Row16(y) + display.Width());
        return pixels;
    }
    CHeadlessErrorHandler errors;
    CScopedErrorHandler scope{&errors};
    GameData game;
    CDisplay display;
    OwnersByHand source;
    std::unique_ptr<CMap> map;
};

}  // namespace

// The map keeps decoded tiles across redraws. Each change of what colours the
// tiles, made on a map that has drawn the same tiles before, shows in the next
// frame exactly as a map that never drew them shows it.
TEST(MapOnDemoGame, RedrawsOfKeptTilesShowEveryChangeOfColourShadeHatchAndZoom) {
    DemoMap kept;
    CMap& map = *kept.map;
    const int province = map.ProvinceAtWorld(CMap::kStartCentreX, CMap::kStartCentreY);
    ASSERT_GT(province, 0);
    const int other = map.ProvinceAtWorld(CMap::kStartCentreX + 200, CMap::kStartCentreY + 120);
    ASSERT_GT(other, 0);
    ASSERT_NE(other, province);

    struct Step {
        const char* what;
        std::function<void(DemoMap&)> make;
    };
    const Step steps[] = {
        {"the political mode", [](DemoMap& m) { m.map->SetMapMode(OwnersByHand::kOurs, kPoliticalMode); }},
        {"an edit gives the province an owner",
         [&](DemoMap& m) {
             m.source.owners[province] = OwnersByHand::kOurs;
             m.map->SetMapMode(OwnersByHand::kOurs, kPoliticalMode);
         }},
        {"the terrain mode", [](DemoMap& m) { m.map->SetMapMode(OwnersByHand::kOurs, kTerrainMode); }},
        {"another province selected", [&](DemoMap& m) { m.map->SelectProvince(other); }},
        {"a selection of many hatched", [&](DemoMap& m) { m.map->SetMarkedProvinces({province, other}); }},
        {"a reveal shades the land around", [&](DemoMap& m) { m.map->Reveal(province); }},
        {"zoomed out", [](DemoMap& m) { m.map->ZoomOut(); }},
        {"zoomed in again", [](DemoMap& m) { m.map->ZoomIn(); }},
        {"the hatch taken away", [](DemoMap& m) { m.map->SetMarkedProvinces({}); }},
        // Other lightmaps: nothing kept holds, every tile is no province now.
        {"the lightmaps emptied",
         [](DemoMap& m) {
             m.map->Decoder().SetLightmap(0, {});
             m.map->RequestRedraw();
         }},
    };
    std::vector<uint16_t> before = kept.Frame();
    const size_t keptTiles = map.Renderer().KeptTiles();
    EXPECT_GT(keptTiles, 0u);
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].what);
        steps[i].make(kept);
        const std::vector<uint16_t> shown = kept.Frame();
        EXPECT_NE(shown, before) << "the change did not reach the screen";
        DemoMap fresh;
        for (size_t j = 0; j <= i; ++j) steps[j].make(fresh);
        EXPECT_TRUE(shown == fresh.Frame()) << "a map that kept no tiles draws it otherwise";
        before = shown;
    }
    // The same view again draws from the tiles kept for it.
    const size_t keptNow = map.Renderer().KeptTiles();
    map.RequestRedraw();
    EXPECT_EQ(kept.Frame(), before);
    EXPECT_EQ(map.Renderer().KeptTiles(), keptNow) << "the redraw decoded its tiles again";
}

// The start-up shades the world on another thread from a copy of the records
// while the province table is read: the grid comes out as the reveals of every
// province in turn leave it on the records before the table is read, and the
// pictures made on demand are those the placements ask for.
TEST(MapOnDemoGame, InitMapShadesAsTheRevealsInTurnAndMakesPicturesOnDemand) {
    CRecordingErrorHandler errors;
    CScopedErrorHandler scope(&errors);
    GameData game;
    game.Load(TESSARION_DEMO_GAME);
    CDisplay display(TESSARION_DEMO_GAME);
    display.Setup(0);
    ASSERT_TRUE(display.Init(608, 544, 16, true));
    CMap started(display, game);
    ASSERT_TRUE(started.InitMap());

    // The same records as the start-up's reveals see them, shaded one by one here.
    GameData fresh;
    fresh.LoadStartupTables(TESSARION_DEMO_GAME);
    fresh.Provinces().LoadBoundingBoxes();
    fresh.Provinces().LoadAdjacency();
    CMap revealed(display, fresh);
    ASSERT_TRUE(revealed.Decoder().LoadIdGrid(TESSARION_DEMO_GAME));
    for (int32_t id = 0; id < kProvinceRows; ++id) revealed.Reveal(id);
    for (int row = 0; row < kCellRows; ++row) {
        for (int column = 0; column < kCellColumns; ++column) {
            ASSERT_EQ(started.Shading().Shading(column, row), revealed.Shading().Shading(column, row))
                << column << "," << row;
        }
    }

    for (int32_t id = 0; id < kProvinceRows; ++id) {
        const auto& placements = started.Province(id).landscapePictures;
        const auto& pictures = started.LandscapePictures(id);
        ASSERT_EQ(pictures.size(), placements.size()) << id;
        for (size_t i = 0; i < placements.size(); ++i) {
            EXPECT_EQ(pictures[i]->WorldX(), placements[i].x) << id;
            EXPECT_EQ(pictures[i]->Number(), placements[i].number) << id;
            EXPECT_EQ(pictures[i]->Terrain(), placements[i].terrain) << id;
        }
    }
    EXPECT_TRUE(errors.messages.empty()) << errors.messages.front();
}

// Shading each cell once, as the last reveal near it leaves it, gives the grid
// that the reveals of every province one after another give, on the demo's
// tables with terrains, boxes and earlier reveals that make the order count.
TEST(MapOnDemoGame, ShadingEachCellAtItsLastRevealIsTheRevealsInTurn) {
    CRecordingErrorHandler errors;
    CScopedErrorHandler scope(&errors);
    GameData game;
    game.LoadStartupTables(TESSARION_DEMO_GAME);
    game.Provinces().LoadBoundingBoxes();
    CDisplay display(TESSARION_DEMO_GAME);
    display.Setup(0);
    ASSERT_TRUE(display.Init(608, 544, 16, true));
    CMap map(display, game);
    ASSERT_TRUE(map.Decoder().LoadIdGrid(TESSARION_DEMO_GAME));

    std::mt19937 random(20);
    auto chance = [&](int percent) { return std::uniform_int_distribution<int>(0, 99)(random) < percent; };
    const int terrains[] = {0, 1, 2, 3, 4, 5, 5, 5, 6, 7};
    std::vector<ShadingFacts> facts(kProvinceSlots);
    for (int id = 0; id < kProvinceSlots; ++id) {
        CProvince& province = map.Province(id);
        province.terrain = terrains[std::uniform_int_distribution<int>(0, 9)(random)];
        province.revealed = chance(15);
        BoundingBox& box = province.boundingBox;
        if (chance(40)) {
            // Shrunk to its middle: the reveal no longer reaches its neighbours' cells.
            const int x = box.left / 2 + box.right / 2;
            const int y = box.top / 2 + box.bottom / 2;
            box = BoundingBox{x, y, x + 1, y + 1};
        } else if (chance(3)) {
            box = BoundingBox{-100, box.top, 40, box.bottom};  // across the wrap
        } else if (chance(3)) {
            box = BoundingBox{box.right, box.top, box.left, box.bottom};  // empty
        }
        facts[id] = ShadingFacts{province.terrain, province.revealed, box};
    }

    CShadingGrid once;
    ASSERT_TRUE(once.LoadNeighbourhood(TESSARION_DEMO_GAME));
    CLandscapeRenderer::ShadeAsRevealedInTurn(map.Decoder(), once, facts);
    for (int32_t id = 0; id < kProvinceRows; ++id) map.Reveal(id);

    int shaded = 0;
    int unlikeAllRevealed = 0;
    for (int row = 0; row < kCellRows; ++row) {
        for (int column = 0; column < kCellColumns; ++column) {
            const int value = map.Shading().Shading(column, row);
            ASSERT_EQ(once.Shading(column, row), value) << column << "," << row;
            shaded += value != 0;
            const int allRevealed =
                map.Renderer().CellShading(column * kCellSize, row * kCellSize, once.Entry(column, row)) / 2;
            unlikeAllRevealed += value != allRevealed;
        }
    }
    EXPECT_GT(shaded, 1000);
    // Cells shaded before a later reveal nearby: what shading all at the end would miss.
    EXPECT_GT(unlikeAllRevealed, 100);
}

// Tiles decoded ahead of their first draw, wholly or partly in the view, give
// the frame that decoding them while drawing gives; kept for the whole view,
// the draw decodes none again.
TEST(MapOnDemoGame, TilesKeptAheadDrawAsTilesDecodedWhileDrawing) {
    DemoMap demo;
    CMap& map = *demo.map;
    for (int zoom : {0, 2}) {
        while (map.Zoom() < zoom) ASSERT_TRUE(map.ZoomOut());
        SCOPED_TRACE(zoom);
        // Lightmaps read again: nothing is kept of the ones before.
        ASSERT_TRUE(map.Decoder().LoadLightmaps(TESSARION_DEMO_GAME));
        map.RequestRedraw();
        const std::vector<uint16_t> decodedWhileDrawing = demo.Frame();
        const size_t drawn = map.Renderer().KeptTiles();

        const int tile = kTileSize << zoom;
        const int columns = map.ViewRect().right / kTileSize;
        const int rows = map.ViewRect().bottom / kTileSize;
        struct Case {
            const char* what;
            int column, row, columns, rows;
            bool wholeView;
        } cases[] = {
            {"the view and a margin", -2, -2, columns + 4, rows + 4, true},
            {"the view's right half", columns / 2, 0, columns - columns / 2, rows, false},
            {"a corner reaching into the view", -3, rows / 2, columns / 2, rows, false},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            ASSERT_TRUE(map.Decoder().LoadLightmaps(TESSARION_DEMO_GAME));
            map.Renderer().KeepTiles(map.OriginX() + c.column * tile, map.OriginY() + c.row * tile, zoom, c.columns,
                                     c.rows);
            const size_t kept = map.Renderer().KeptTiles();
            EXPECT_GE(kept, static_cast<size_t>(c.columns * c.rows));
            map.RequestRedraw();
            EXPECT_TRUE(demo.Frame() == decodedWhileDrawing);
            if (c.wholeView) EXPECT_EQ(map.Renderer().KeptTiles(), kept) << "the draw decoded tiles again";
            else EXPECT_GT(map.Renderer().KeptTiles(), kept);
            EXPECT_GE(map.Renderer().KeptTiles(), drawn);
        }
    }
}
