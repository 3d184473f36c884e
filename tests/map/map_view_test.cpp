#include <gtest/gtest.h>

#include <algorithm>

#include "map/MapTestSupport.h"

TEST_F(MapTest, ViewRectangleBackBufferAndDirtyGridFollowTheDisplay) {
    EXPECT_EQ(map->ViewRect(), (ImageRect{0, 0, 608, 544}));
    EXPECT_EQ(map->BackBuffer().Width(), 608);
    EXPECT_EQ(map->BackBuffer().Height(), 544);
    EXPECT_EQ(map->BackBuffer().BitsPerPixel(), 16);
    EXPECT_EQ(map->DirtyGrid().Columns(), 19);
    EXPECT_EQ(map->DirtyGrid().Rows(), 17);
}

TEST_F(MapTest, OriginIsRoundedDownToWholeTilesAndWrapsWest) {
    struct Case {
        int zoom, x, y, originX, originY;
    } cases[] = {
        {0, 100, 300, 18720, 0},       // (100 - 304) + 18944 = 18740, down to 18720
        {0, 11000, 2300, 10688, 2016},  // 10696 -> 10688; 2028 -> 2016
        {0, 5000, 100, 4672, -192},     // above the world: toward minus infinity
        {1, 11000, 2300, 10368, 1728},  // tiles of 64: 10392 -> 10368; 1756 -> 1728
        {2, 11000, 2300, 9728, 1152},   // tiles of 128: 9784 -> 9728; 1212 -> 1152
        {2, 0, 7295, 17664, 6144},      // 0 - 1216 wraps to 17728 -> 17664; 6207 -> 6144
    };
    for (const Case& c : cases) {
        while (map->Zoom() < c.zoom) ASSERT_TRUE(map->ZoomOut());
        while (map->Zoom() > c.zoom) ASSERT_TRUE(map->ZoomIn());
        map->SetViewCentre(c.x, c.y);
        EXPECT_EQ(map->OriginX(), c.originX) << c.zoom << " " << c.x;
        EXPECT_EQ(map->OriginY(), c.originY) << c.zoom << " " << c.y;
    }
}

TEST_F(MapTest, CentreWrapsEastWestAndIsClampedToTheRows) {
    map->SetViewCentre(-1, -50);
    EXPECT_EQ(map->CentreX(), 18943);
    EXPECT_EQ(map->CentreY(), 0);
    map->SetViewCentre(18944 * 3 + 5, 9000);
    EXPECT_EQ(map->CentreX(), 5);
    EXPECT_EQ(map->CentreY(), 7295);

    // Wrap mode 0 keeps the whole view inside the bounds.
    map->SetWrapMode(0);
    map->SetViewCentre(10, 10);
    EXPECT_EQ(map->CentreX(), 304);
    EXPECT_EQ(map->CentreY(), 272);
    map->SetViewCentre(20000, 8000);
    EXPECT_EQ(map->CentreX(), 18943 - 304);
    EXPECT_EQ(map->CentreY(), 7295 - 272);
    // Any other mode clamps the centre to the bounds.
    map->SetWrapMode(2);
    map->SetViewCentre(-10, 8000);
    EXPECT_EQ(map->CentreX(), 0);
    EXPECT_EQ(map->CentreY(), 7295);
}

TEST_F(MapTest, ScrollMovesOneTileOfTheZoomAndWrapsAtTheLeftEdge) {
    ASSERT_TRUE(map->ZoomOut());
    ASSERT_TRUE(map->ZoomOut());
    map->SetViewCentre(50, 3000);
    map->Scroll(-1, 0);
    EXPECT_EQ(map->CentreX(), 50 - 128 + 18944);
    EXPECT_EQ(map->CentreY(), 3000);
    map->Scroll(5, -3);  // only the signs count
    EXPECT_EQ(map->CentreX(), 50);
    EXPECT_EQ(map->CentreY(), 3000 - 128);
    map->Scroll(0, 0);
    EXPECT_EQ(map->CentreX(), 50);
}

TEST_F(MapTest, ZoomStopsAtItsLimitsAndWhenTheBoundsAreNarrow) {
    EXPECT_FALSE(map->ZoomIn());
    EXPECT_TRUE(map->ZoomOut());
    EXPECT_TRUE(map->ZoomOut());  // 18943 >> 2 = 4735 is wider than 608
    EXPECT_EQ(map->Zoom(), 2);
    EXPECT_FALSE(map->ZoomOut());
    EXPECT_TRUE(map->ZoomIn());
    EXPECT_EQ(map->Zoom(), 1);
    EXPECT_TRUE(map->RedrawRequested());

    // Bounds 1216 wide: 1216 >> 2 = 304 is not wider than the view.
    map->SetBounds(MapBounds{0, 0, 1216, 7295});
    EXPECT_FALSE(map->ZoomOut());
    EXPECT_EQ(map->Zoom(), 1);
}

TEST_F(MapTest, ScreenAndWorldPointsConvertAcrossTheSeam) {
    map->SetViewCentre(100, 300);  // origin (18720, 0)
    WorldPoint world = map->ScreenToWorld(0, 0);
    EXPECT_EQ(world.x, 18720);
    EXPECT_EQ(world.y, 0);
    world = map->ScreenToWorld(300, 10);
    EXPECT_EQ(world.x, 76);  // 18720 + 300 wraps
    EXPECT_EQ(world.y, 10);

    ViewPoint screen = map->WorldToScreen(76, 10);
    EXPECT_EQ(screen.x, 300);
    EXPECT_EQ(screen.y, 10);
    EXPECT_TRUE(screen.inside);
    screen = map->WorldToScreen(-10, 600);  // a negative x counts from the world's east end
    EXPECT_EQ(screen.x, 214);
    EXPECT_EQ(screen.y, 600);
    EXPECT_FALSE(screen.inside);

    ASSERT_TRUE(map->ZoomOut());
    map->SetViewCentre(608, 3000);  // origin (0, 2432) at zoom 1
    world = map->ScreenToWorld(7, 3);
    EXPECT_EQ(world.x, 14);
    EXPECT_EQ(world.y, 2432 + 6);
    screen = map->WorldToScreen(15, 2432 + 7);
    EXPECT_EQ(screen.x, 7);
    EXPECT_EQ(screen.y, 3);
}

TEST_F(MapTest, PickingBelowTheLastRowAndAboveTheFirstFindsNothing) {
    FillWorld(12, 20);
    map->SetViewCentre(5000, 7295);  // origin y 7008: the lower half lies below the world
    WorldPoint below = map->ScreenToWorld(100, 500);
    EXPECT_EQ(below.y, 7296);
    EXPECT_EQ(map->ProvinceAtWorld(below.x, below.y), 0);
    EXPECT_FALSE(map->SelectAtScreen(100, 500));
    EXPECT_EQ(map->SelectedProvince(), 1);

    WorldPoint inside = map->ScreenToWorld(100, 200);
    EXPECT_EQ(inside.y, 7208);
    EXPECT_EQ(map->ProvinceAtWorld(inside.x, inside.y), 12);
    EXPECT_TRUE(map->SelectAtScreen(100, 200));
    EXPECT_EQ(map->SelectedProvince(), 12);

    map->SetViewCentre(5000, 0);
    EXPECT_EQ(map->ScreenToWorld(100, 0).y, 0);  // rows above the world are read as row 0
    EXPECT_EQ(map->ProvinceAtWorld(5000, -1), 0);
    EXPECT_EQ(map->ProvinceAtWorld(-1, 100), 0);
    EXPECT_EQ(map->ProvinceAtWorld(18944, 100), 0);
}

TEST_F(MapTest, SelectionRefusesNothingTheSameAndUnselectableProvinces) {
    map->SetMapMode(0, kTerrainMode);
    map->Province(8).terrain = kUnselectableTerrain;
    EXPECT_FALSE(map->SelectProvince(0));
    EXPECT_FALSE(map->SelectProvince(-4));
    EXPECT_FALSE(map->SelectProvince(8));
    EXPECT_FALSE(map->SelectProvince(1615));  // border pseudo-province
    EXPECT_FALSE(map->SelectProvince(5000));
    EXPECT_EQ(map->SelectedProvince(), 1);

    EXPECT_TRUE(map->SelectProvince(3));
    EXPECT_EQ(map->Province(3).shade, 0);  // 15 - 16, held at 0
    EXPECT_EQ(map->Province(1).shade, 15);

    // Selecting it again neither repaints nor requests a redraw.
    map->Province(3).shade = 9;
    Frame();
    EXPECT_FALSE(map->SelectProvince(3));
    EXPECT_EQ(map->Province(3).shade, 9);
    EXPECT_FALSE(map->RedrawRequested());
}

TEST_F(MapTest, ProvinceIsOnScreenByItsBoundingBox) {
    map->SetViewCentre(1000, 1000);  // origin (672, 704), screen to (1280, 1248)
    auto boxAt = [&](int id, BoundingBox box) { map->Province(id).boundingBox = box; };
    boxAt(10, {700, 800, 900, 900});
    boxAt(11, {1300, 800, 1400, 900});   // right of the display
    boxAt(12, {100, 800, 600, 900});     // left of it
    boxAt(13, {700, 100, 900, 650});     // above it
    boxAt(14, {18900, 800, 19000, 900}); // far east of the view
    boxAt(15, {600, 600, 1400, 1400});   // covers it
    EXPECT_TRUE(map->IsProvinceOnScreen(10));
    EXPECT_FALSE(map->IsProvinceOnScreen(11));
    EXPECT_FALSE(map->IsProvinceOnScreen(12));
    EXPECT_FALSE(map->IsProvinceOnScreen(13));
    EXPECT_FALSE(map->IsProvinceOnScreen(14));
    EXPECT_TRUE(map->IsProvinceOnScreen(15));
}

// A selection of many is hatched at every zoom; other provinces are not, and
// the marks taken away give back the picture before.
TEST_F(MapTest, MarkedProvincesAreHatchedAtEveryZoom) {
    FillWorld(5, 40);
    const auto hatched = [this] {
        const std::vector<uint16_t> pixels = Screen();
        return std::count(pixels.begin(), pixels.end(), CLandscapeRenderer::kHatchColour);
    };
    for (int zoom = 0; zoom < kZoomLevels; ++zoom) {
        SCOPED_TRACE(zoom);
        while (map->Zoom() < zoom) ASSERT_TRUE(map->ZoomOut());
        map->SetViewCentre(9000, 3600);  // the world all over the view
        map->SetMarkedProvinces({});
        Frame();
        const std::vector<uint16_t> plain = Screen();
        ASSERT_EQ(hatched(), 0);

        map->SetMarkedProvinces({6});
        Frame();
        EXPECT_EQ(hatched(), 0) << "another province is marked";

        map->SetMarkedProvinces({6, 5});
        Frame();
        EXPECT_TRUE(map->IsMarked(5));
        // Two diagonals of every eight (in the tiles' own pixels, whatever part
        // of a tile the view starts in): along the middle row, and nowhere else.
        const auto onHatch = [](int phase, int x, int y) { return ((x + y + phase) & 7) < 2; };
        int phase = -1;
        for (int p = 0; p < 8 && phase < 0; ++p) {
            bool all = true;
            for (int x = 0; x < 608 && all; ++x) all = (Pixel(x, 272) == CLandscapeRenderer::kHatchColour) == onHatch(p, x, 272);
            if (all) phase = p;
        }
        ASSERT_GE(phase, 0) << "the middle row is not hatched along the diagonals";
        EXPECT_EQ(hatched(), 608 * 544 / 4);
        const std::vector<uint16_t> pixels = Screen();
        for (size_t i = 0; i < pixels.size(); ++i) {
            const int x = static_cast<int>(i % 608), y = static_cast<int>(i / 608);
            if (pixels[i] == CLandscapeRenderer::kHatchColour) {
                ASSERT_TRUE(onHatch(phase, x, y)) << x << "," << y;
            }
        }

        map->SetMarkedProvinces({});
        Frame();
        EXPECT_TRUE(Screen() == plain);
    }
}
