/*
 * Renders hand-built worlds and compares pixels with a colour table whose levels 32 to 95 have a
 * value each. The expected level without shading is 47 + relief - shade, with shade 15 unless a
 * test sets another, so relief 10 appears as level 42. A test fills the lightmaps, sets the view
 * centre, draws a frame and reads the screen; at zoom 0 the view's origin is the centre less (304,
 * 272), rounded down to multiples of 32. Fields written straight into a province record ask for no
 * redraw, so the tests request it themselves or check what happens without it.
 */
#include <gtest/gtest.h>

#include <random>

#include "map/MapTestSupport.h"

namespace {

constexpr int kProvince = 12;
constexpr int kColour = 5;

class LandscapeTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        map->Province(kProvince).colourCode = kColour;
    }
    // The pixel of a world point in the view (zoom 0).
    uint16_t WorldPixel(int x, int y) {
        ViewPoint at = map->WorldToScreen(x, y);
        EXPECT_TRUE(at.inside) << x << "," << y;
        return Pixel(at.x, at.y);
    }
    // A matching pixel proves the exact level just if the levels on both sides of it look
    // different.
    void ExpectLevelsDiffer(int level, int colour) {
        ASSERT_NE(Level(level, colour), Level(level - 1, colour));
        ASSERT_NE(Level(level, colour), Level(level + 1, colour));
    }
};

}  // namespace

TEST_F(LandscapeTest, SingleLeafTileIsFlatAtItsRelief) {
    FillWorld(kProvince, 10);
    ExpectLevelsDiffer(42, kColour);
    map->SetViewCentre(5000, 3000);
    Frame();
    // Steps of 5 and 7 are odd, so the samples reach all 32 offsets within a tile in both
    // directions.
    for (int y = 0; y < 544; y += 7)
        for (int x = 0; x < 608; x += 5) ASSERT_EQ(Pixel(x, y), Level(47 + 10 - 15, kColour)) << x << "," << y;

    // Shade 0 (a selected province) lifts it by 15 levels; a dark province
    // takes the dark half of its scale.
    map->Province(kProvince).shade = 0;
    map->RequestRedraw();
    Frame();
    EXPECT_EQ(Pixel(300, 300), Level(57, kColour));
    map->Province(kProvince).colourCode = kColour + 32;
    map->RequestRedraw();
    Frame();
    EXPECT_EQ(Pixel(300, 300), Level(57, kColour + 32));
}

TEST_F(LandscapeTest, RowsOutsideTheWorldShowTheOffMapColour) {
    FillWorld(kProvince, 10);
    map->SetViewCentre(5000, 0);  // origin y -288: nine tile rows above the world
    Frame();
    EXPECT_EQ(map->Renderer().OffMapColour(), Level(4, 0));
    EXPECT_EQ(Pixel(0, 0), Level(4, 0));
    EXPECT_EQ(Pixel(607, 287), Level(4, 0));
    EXPECT_EQ(Pixel(0, 288), Level(42, kColour));

    map->SetViewCentre(5000, 7295);  // origin y 7008: rows 7296 on from screen row 288
    map->RequestRedraw();
    Frame();
    EXPECT_NE(Pixel(10, 287), Level(4, 0));
    EXPECT_EQ(Pixel(10, 288), Level(4, 0));
    EXPECT_EQ(Pixel(607, 543), Level(4, 0));
}

TEST_F(LandscapeTest, LastTileRowFallsTowardReliefSixAtTheBottom) {
    FillWorld(kProvince, 38);
    map->SetViewCentre(5000, 7295);
    Frame();
    // The row above the last tile row is flat at 38 (level 70); the last one
    // runs from 38 at its top to 7 on the world's last pixel row.
    EXPECT_EQ(WorldPixel(5000, 7263), Level(70, kColour));
    // The row below the world counts as relief 6, so offset y has lost (38 - 6) * y / 32: nothing
    // at 0, 16 at 16 and 31 at 31.
    EXPECT_EQ(WorldPixel(5000, 7264), Level(70, kColour));
    EXPECT_EQ(WorldPixel(5000, 7264 + 16), Level(70 - 16, kColour));
    EXPECT_EQ(WorldPixel(5000, 7295), Level(39, kColour));
    EXPECT_EQ(WorldPixel(4703, 7295), Level(39, kColour));
}

TEST_F(LandscapeTest, RightNeighbourOfTheLastColumnIsColumnZero) {
    for (int zoom = 0; zoom < kZoomLevels; ++zoom) {
        map->Decoder().SetLightmap(zoom, MakeLightmap(zoom, {TileBits::SingleLeaf(kProvince, 20),
                                                             TileBits::SingleLeaf(kProvince, 52)},
                                                      [](int column, int) { return size_t{column == 0 ? 1u : 0u}; }));
    }
    map->SetViewCentre(0, 3000);
    Frame();
    // Across tile 591 the relief climbs from 21 toward column 0's 52.
    EXPECT_EQ(WorldPixel(18912, 3000), Level(47 + 21 - 15, kColour));
    // Going right, a step is added before the pixel is set: 20 + 32 * (x + 1) / 32 gives 21 at x =
    // 0 and 52 at x = 31.
    EXPECT_EQ(WorldPixel(18943, 3000), Level(47 + 52 - 15, kColour));
    EXPECT_EQ(WorldPixel(18943, 3020), Level(47 + 52 - 15, kColour));
}

TEST_F(LandscapeTest, SplitSquareOfTwoGivesEachPixelItsOwnValues) {
    // Splits down the top-left quarters to a 2 x 2 square of single pixels.
    TileBits tile;
    tile.list = {kProvince, 13};
    // Five splits, of sizes 32, 16, 8, 4 and 2. After each of the first four come three leaf bits
    // and then the bit of the top-left quarter, which is stored last. The split of size 2 has no
    // bits below it, as its four pixels are leaves.
    tile.tree = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    tile.leaves = std::vector<int>(12, 0);
    tile.reliefs = std::vector<int>(12, 20);
    // (1, 1), (0, 1), (1, 0), (0, 0)
    tile.leaves.insert(tile.leaves.end(), {1, 0, 1, 0});
    tile.reliefs.insert(tile.reliefs.end(), {30, 31, 32, 33});
    map->Province(13).colourCode = 6;
    map->Decoder().SetLightmap(0, MakeLightmap(0, {tile}, [](int, int) { return size_t{0}; }));
    map->SetViewCentre(5000 + 304, 3000 + 272);  // origin (5000, 2976) -> (4992, 2976)
    Frame();
    ASSERT_EQ(map->OriginX(), 4992);
    // Leaf value 1 picks list entry 1, province 13 with colour 6; a leaf of one pixel shows its
    // relief as stored.
    EXPECT_EQ(Pixel(1, 1), Level(47 + 30 - 15, 6));
    EXPECT_EQ(Pixel(0, 1), Level(47 + 31 - 15, kColour));
    EXPECT_EQ(Pixel(1, 0), Level(47 + 32 - 15, 6));
    EXPECT_EQ(Pixel(0, 0), Level(47 + 33 - 15, kColour));
    EXPECT_EQ(map->ProvinceAtWorld(4993, 2977), 13);
    EXPECT_EQ(map->ProvinceAtWorld(4992, 2977), kProvince);
}

TEST_F(LandscapeTest, FullShadingDrivesTheLevelToItsMinimum) {
    FillWorld(kProvince, 63);
    map->SetViewCentre(5000, 3000);  // origin (4672, 2720): cell (146, 85)
    // The tile's shading is interpolated between four cells, its own and those right, below and
    // diagonal, so all four need 127 for an even value.
    for (int column : {146, 147})
        for (int row : {85, 86}) map->Shading().SetShading(column, row, 127);
    Frame();
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x) ASSERT_EQ(Pixel(x, y), Level(4, kColour)) << x << "," << y;
    // This pixel lies in cell (149, 88), away from the shaded ones, and keeps the full level 95.
    EXPECT_EQ(Pixel(100, 100), Level(47 + 63 - 15, kColour));
}

TEST_F(LandscapeTest, ShadingImageInterpolatesBetweenCellCorners) {
    map->Shading().SetShading(146, 85, 100);
    uint8_t image[32 * 32];
    ASSERT_TRUE(map->Renderer().ShadingImage(146 * 32, 85 * 32, 0, image));
    EXPECT_EQ(image[0], 128);         // 100 is past the ramp
    EXPECT_EQ(image[16], 50 - 24);    // halfway across: 50
    EXPECT_EQ(image[16 * 32], 50 - 24);
    EXPECT_EQ(image[31], 0);          // 3.125 is within the unshaded part
    EXPECT_EQ(image[31 * 32 + 31], 0);

    // At zoom 2 the tile covers 4 x 4 cells of 8 pixels each.
    ASSERT_TRUE(map->Renderer().ShadingImage(144 * 32, 84 * 32, 2, image));
    EXPECT_EQ(image[(1 * 8) * 32 + 2 * 8], 128);  // the cell (146, 85) itself
    EXPECT_EQ(image[(1 * 8) * 32 + 2 * 8 + 4], 50 - 24);
    EXPECT_EQ(image[0], 0);

    // False tells that no shading touches the tile; the image is not looked at then.
    EXPECT_FALSE(map->Renderer().ShadingImage(300 * 32, 85 * 32, 0, image));
}

TEST_F(LandscapeTest, ScrollingGivesTheSamePictureAsARedraw) {
    std::mt19937 random(7);
    std::vector<TileBits> tiles;
    for (int i = 0; i < 9; ++i) {
        std::vector<uint16_t> list;
        const int length = 1 + i % 6;
        for (int k = 0; k < length; ++k) list.push_back(static_cast<uint16_t>(20 + (i + k) % 8));
        tiles.push_back(TileBits::Random(random, list));
    }
    // Eight provinces with colours 1 to 8 and shades 8 to 15, so that pixels left in the wrong
    // place are likely to differ.
    for (int id = 20; id < 28; ++id) {
        map->Province(id).colourCode = id - 19;
        map->Province(id).shade = id - 12;
    }
    for (int zoom = 0; zoom < kZoomLevels; ++zoom)
        map->Decoder().SetLightmap(zoom, MakeLightmap(zoom, tiles, [](int column, int row) {
                                       // Modulo the nine tiles, a step right adds 7 and a step
                                       // down 4, so neighbouring tiles come from different
                                       // entries.
                                       return static_cast<size_t>(column * 7 + row * 13);
                                   }));
    for (int column = 0; column < 40; ++column)
        for (int row = 80; row < 100; ++row)
            map->Shading().SetShading((column * 5 + 580) % 592, row, static_cast<uint8_t>((column * 37 + row * 11) % 128));

    // The centres lie near the world's edges as well as away from them, so that the strips
    // scrolled in may wrap around or leave the world.
    struct Move {
        int zoom, x, y, dx, dy;
    } moves[] = {
        {0, 200, 2900, 1, 0}, {0, 200, 2900, -1, 0}, {0, 18900, 2900, 0, 1}, {0, 200, 2900, 0, -1},
        {0, 18800, 2900, 1, 1}, {0, 300, 2950, -1, -1}, {0, 5000, 7200, 0, 1}, {0, 5000, 100, 1, -1},
        {1, 200, 2900, 1, 1}, {1, 18900, 3000, -1, 0}, {2, 100, 3000, 0, -1}, {2, 18000, 7000, 1, 1},
    };
    // ZoomOut raises the zoom number and ZoomIn lowers it; the ASSERTs keep a refused step from
    // looping forever.
    for (const Move& move : moves) {
        while (map->Zoom() < move.zoom) ASSERT_TRUE(map->ZoomOut());
        while (map->Zoom() > move.zoom) ASSERT_TRUE(map->ZoomIn());
        map->SetViewCentre(move.x, move.y);
        // Starts the scroll from a picture drawn whole, not from what the last move left.
        map->RequestRedraw();
        Frame();
        map->Scroll(move.dx, move.dy);
        Frame();
        const std::vector<uint16_t> scrolled = Screen();
        map->RequestRedraw();
        Frame();
        ASSERT_EQ(scrolled, Screen()) << "zoom " << move.zoom << " at " << move.x << "," << move.y << " by "
                                      << move.dx << "," << move.dy;
    }
}

TEST_F(LandscapeTest, JumpsWithoutARedrawRequestAreDrawnWhole) {
    FillWorld(kProvince, 10);
    map->SetViewCentre(5000, 3000);
    Frame();
    map->Province(kProvince).shade = 0;  // nobody asks for a redraw
    map->MoveView(96, 0);                // three tiles
    Frame();
    // This spot was on screen before the move as well; a pixel reused from then would still show
    // level 42.
    EXPECT_EQ(Pixel(300, 300), Level(57, kColour));
    map->Province(kProvince).shade = 15;
    map->SetViewCentre(9000, 3000);  // far away
    Frame();
    EXPECT_EQ(Pixel(10, 10), Level(42, kColour));
}

TEST_F(LandscapeTest, UpdateShadingWrapsAroundTheWorldsLeftEdge) {
    // Without a province of their own the cells take 255 (no revealed sea
    // nearby), stored halved.
    map->Province(30).boundingBox = BoundingBox{10, 1000, 200, 1100};
    // The box is widened by 64 pixels on each side: 10 - 64 = -54 wraps to cell column 590, and
    // 1000 - 64 = 936 lies in cell row 29.
    map->Renderer().UpdateShading(30);
    // Rows 936 to 1163 are cells 29 to 36; columns -54 to 263 are cells 590,
    // 591 and 0 to 8.
    for (int column : {590, 591, 0, 8})
        for (int row : {29, 36}) EXPECT_EQ(map->Shading().Shading(column, row), 127) << column << "," << row;
    for (int column : {589, 9}) EXPECT_EQ(map->Shading().Shading(column, 30), 0) << column;
    for (int row : {28, 37}) EXPECT_EQ(map->Shading().Shading(0, row), 0) << row;

    // A box at the world's top reaches no further up than row 0.
    map->Province(31).boundingBox = BoundingBox{5000, 10, 5010, 20};
    map->Renderer().UpdateShading(31);
    EXPECT_EQ(map->Shading().Shading(5000 / 32, 0), 127);
    EXPECT_EQ(map->Shading().Shading(5000 / 32, 2), 127);
    // The last pixel row reached is 20 + 63 = 83, in cell row 2.
    EXPECT_EQ(map->Shading().Shading(5000 / 32, 3), 0);
}

TEST_F(LandscapeTest, CellShadingFollowsTheRevealedProvincesAround) {
    std::vector<int32_t> grid(kIdGridEntries, 0);
    for (int local = 1; local <= 3; ++local) grid[local] = 40 + local;  // block 0
    map->Decoder().SetIdGrid(grid);
    struct Near {
        int terrain;
        bool revealed;
    };
    // In the cases with a match, a hidden cell takes the distance itself, 40 or 30, and a revealed
    // one takes 255 less the distance: 255 - 30 = 225, 255 - 40 = 215. Terrain 0 is land and 5 is
    // sea here.
    struct Case {
        const char* what;
        int ownLocal, ownTerrain;
        bool ownRevealed;
        Near near[2];
        int expected;
    } cases[] = {
        {"hidden land: nearest revealed land or sea", 1, 0, false, {{0, true}, {5, true}}, 30},
        {"revealed land: beside invalid terrains", 1, 0, true, {{7, false}, {9, true}}, 225},
        {"revealed sea: beside hidden sea", 1, 5, true, {{5, false}, {5, true}}, 215},
        {"hidden sea: nearest revealed land", 1, 5, false, {{0, true}, {5, true}}, 40},
        {"water tied to land nearby", 1, 0, false, {{6, true}, {0, true}}, 0},
        {"own terrain above sea", 1, 7, false, {{0, true}, {0, true}}, 0},
        {"no own province: nearest revealed sea", 0, 0, false, {{5, false}, {5, true}}, 30},
    };
    // The records are reused, so each case sets terrain and reveal state of all three provinces
    // anew.
    for (const Case& c : cases) {
        CProvince& own = map->Province(41);
        own.terrain = c.ownTerrain;
        own.revealed = c.ownRevealed;
        for (int n = 0; n < 2; ++n) {
            map->Province(42 + n).terrain = c.near[n].terrain;
            map->Province(42 + n).revealed = c.near[n].revealed;
        }
        NeighbourhoodEntry entry;
        // Byte 0 is the cell's own local number, bytes 1 and 2 are its neighbours (provinces 42
        // and 43), and bytes 5 and 6 hold their distances, 40 and 30.
        entry.bytes = {static_cast<uint8_t>(c.ownLocal), 2, 3, 0, 0, 40, 30, 0};
        EXPECT_EQ(map->Renderer().CellShading(100, 100, entry), c.expected) << c.what;
    }
}
