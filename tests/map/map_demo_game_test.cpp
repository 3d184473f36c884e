// The map on the demo game that the build writes.
#include <gtest/gtest.h>

#include <string>

#include "gamedb/GameData.h"
#include "gfx/DirectDraw.h"
#include "map/Map.h"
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
