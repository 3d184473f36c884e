#include <gtest/gtest.h>

#include <random>

#include "map/MapTestSupport.h"

namespace {

class ViewSizeTest : public MapTest {
protected:
    void Resize(int width, int height) {
        ASSERT_TRUE(display->Resize(width, height));
        map->DisplayResized();
    }
    void SetZoom(int zoom) {
        while (map->Zoom() < zoom) ASSERT_TRUE(map->ZoomOut());
        while (map->Zoom() > zoom) ASSERT_TRUE(map->ZoomIn());
    }
    // The top-left width x height pixels of the display.
    std::vector<uint16_t> Part(int width, int height) {
        std::vector<uint16_t> pixels;
        for (int y = 0; y < height; ++y)
            pixels.insert(pixels.end(), display->DrawingImage()->Row16(y), display->DrawingImage()->Row16(y) + width);
        return pixels;
    }
    // Tiles of several provinces, colours and shades that differ from tile to
    // tile and from pixel to pixel.
    void VariedWorld() {
        std::mt19937 random(11);
        std::vector<TileBits> tiles;
        for (int i = 0; i < 9; ++i) {
            std::vector<uint16_t> list;
            for (int k = 0; k < 1 + i % 5; ++k) list.push_back(static_cast<uint16_t>(20 + (i + k) % 8));
            tiles.push_back(TileBits::Random(random, list));
        }
        for (int id = 20; id < 28; ++id) {
            map->Province(id).colourCode = id - 19;
            map->Province(id).shade = id - 12;
        }
        for (int zoom = 0; zoom < kZoomLevels; ++zoom)
            map->Decoder().SetLightmap(zoom, MakeLightmap(zoom, tiles, [](int column, int row) {
                                           return static_cast<size_t>(column * 7 + row * 13);
                                       }));
    }
};

}  // namespace

TEST_F(ViewSizeTest, CoveringSizeIsWholeTiles) {
    const int cases[][2] = {{0, 32}, {1, 32}, {32, 32}, {33, 64}, {544, 544}, {608, 608}, {1738, 1760}, {2110, 2112}};
    for (const auto& c : cases) EXPECT_EQ(CMap::CoveringSize(c[0]), c[1]) << c[0];
}

// The view of a 1920 x 1080 window's map area and of a 3840 x 2160 one: the
// centre stays, the origin follows the new half size, and the four corners
// pick the world points that far from the origin, across the world's seam too.
TEST_F(ViewSizeTest, ViewFollowsTheDisplaysSizeAroundTheSameCentre) {
    struct Case {
        int width, height, zoom, centreX, centreY, originX, originY, rightX;
    } cases[] = {
        {1760, 1056, 0, 11000, 2300, 10112, 1760, 10112 + 1759},
        {1760, 1056, 0, 100, 3000, 18144, 2464, 1759 - 800},    // 100 - 880 wraps to 18164
        {3680, 2112, 2, 11000, 2300, 3584, -2048, 3584 + 3679 * 4},
        {3680, 2112, 2, 18900, 7295, 11520, 2944, (11520 + 3679 * 4) - 18944},
        {608, 544, 1, 11000, 2300, 10368, 1728, 10368 + 607 * 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " zoom " << c.zoom << " at " << c.centreX);
        Resize(c.width, c.height);
        SetZoom(c.zoom);
        map->SetViewCentre(c.centreX, c.centreY);
        EXPECT_EQ(map->ViewRect(), (ImageRect{0, 0, c.width, c.height}));
        EXPECT_EQ(map->BackBuffer().Width(), c.width);
        EXPECT_EQ(map->BackBuffer().Height(), c.height);
        EXPECT_EQ(map->DirtyGrid().Columns(), c.width / 32);
        EXPECT_EQ(map->DirtyGrid().Rows(), c.height / 32);
        EXPECT_EQ(map->OriginX(), c.originX);
        EXPECT_EQ(map->OriginY(), c.originY);

        const int scale = 1 << c.zoom;
        const int bottomY = c.originY + (c.height - 1) * scale;
        const struct Corner {
            int x, y, worldX, worldY;
        } corners[] = {{0, 0, c.originX, c.originY},
                       {c.width - 1, 0, c.rightX, c.originY},
                       {0, c.height - 1, c.originX, bottomY},
                       {c.width - 1, c.height - 1, c.rightX, bottomY}};
        for (const Corner& corner : corners) {
            const WorldPoint world = map->ScreenToWorld(corner.x, corner.y);
            EXPECT_EQ(world.x, corner.worldX) << corner.x << "," << corner.y;
            EXPECT_EQ(world.y, std::clamp(corner.worldY, 0, 7296)) << corner.x << "," << corner.y;
            if (corner.worldY < 0 || corner.worldY >= 7296) continue;
            const ViewPoint back = map->WorldToScreen(corner.worldX, corner.worldY);
            EXPECT_TRUE(back.inside) << corner.x << "," << corner.y;
            EXPECT_EQ(back.x, corner.x);
            EXPECT_EQ(back.y, corner.y);
        }
        EXPECT_FALSE(map->WorldToScreen(c.originX, c.originY + c.height * scale).inside);
    }
}

TEST_F(ViewSizeTest, ResizeKeepsTheCentreAndTheScrollLimitsFollowTheHalfView) {
    map->SetViewCentre(12345, 4321);
    Resize(3680, 2112);
    EXPECT_EQ(map->CentreX(), 12345);
    EXPECT_EQ(map->CentreY(), 4321);
    EXPECT_EQ(map->OriginX(), 12345 - 1840 - 9);  // 10505 down to whole tiles
    Resize(608, 544);
    EXPECT_EQ(map->CentreX(), 12345);
    EXPECT_EQ(map->OriginX(), 12032);

    // A view kept inside the world stops half its new size from the edges.
    Resize(1760, 1056);
    map->SetWrapMode(0);
    map->SetViewCentre(10, 10);
    EXPECT_EQ(map->CentreX(), 880);
    EXPECT_EQ(map->CentreY(), 528);
    map->SetViewCentre(20000, 8000);
    EXPECT_EQ(map->CentreX(), 18943 - 880);
    EXPECT_EQ(map->CentreY(), 7295 - 528);
    // At zoom 2 the 3680-pixel view is 14720 world pixels wide: still narrower
    // than the world, so zooming out that far is allowed.
    Resize(3680, 2112);
    map->SetWrapMode(1);
    SetZoom(2);
    EXPECT_EQ(map->Zoom(), 2);
    // 7680 pixels would show the world's 4735 twice at zoom 2: the view
    // zooms in to 1, where 9471 are wider, and keeps its centre.
    map->SetViewCentre(9000, 3000);
    Resize(7680, 2112);
    EXPECT_EQ(map->Zoom(), 1);
    EXPECT_EQ(map->CentreX(), 9000);
    EXPECT_FALSE(map->ZoomOut());
}

// A larger display shows the same picture as the small one where they
// overlap, and scrolling it one tile any way gives what a redraw gives.
TEST_F(ViewSizeTest, LargerDisplayDrawsTheSameLandscapeAndScrollsLikeARedraw) {
    VariedWorld();
    struct Case {
        int width, height, zoom, originX, originY;
    } cases[] = {
        {1760, 1056, 0, 18944 - 320, 2880},  // the small view reaches across the seam
        {3680, 2112, 2, 18944 - 1024, 1024},
        {1760, 1056, 1, 4096, 6144},         // the large one reaches below the last row
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " zoom " << c.zoom);
        Resize(608, 544);
        SetZoom(c.zoom);
        // The centre that puts the origin there, half a tile further to be safe from rounding.
        auto centreFor = [&](int width, int height) {
            map->SetViewCentre(c.originX + ((width / 2 + 16) << c.zoom), c.originY + ((height / 2 + 16) << c.zoom));
            ASSERT_EQ(map->OriginX(), c.originX);
            ASSERT_EQ(map->OriginY(), c.originY);
        };
        centreFor(608, 544);
        map->RequestRedraw();
        Frame();
        const std::vector<uint16_t> small = Part(608, 544);

        Resize(c.width, c.height);
        centreFor(c.width, c.height);
        Frame();
        EXPECT_EQ(Part(608, 544), small);

        const int moves[][2] = {{1, 0}, {0, 1}, {-1, -1}};
        for (const auto& move : moves) {
            map->Scroll(move[0], move[1]);
            Frame();
            const std::vector<uint16_t> scrolled = Part(c.width, c.height);
            map->RequestRedraw();
            Frame();
            ASSERT_EQ(scrolled, Part(c.width, c.height)) << "by " << move[0] << "," << move[1];
        }
    }
}

TEST_F(ViewSizeTest, DisplayRefusesASizeItCannotDrawAndKeepsItsImage) {
    EXPECT_FALSE(display->Resize(0, 544));
    EXPECT_FALSE(display->Resize(608, -1));
    EXPECT_FALSE(display->Resize(20000, 20000));
    EXPECT_EQ(display->Width(), 608);
    EXPECT_EQ(display->Height(), 544);
    ASSERT_TRUE(display->Resize(640, 576));
    EXPECT_EQ(display->Width(), 640);
    EXPECT_EQ(display->DrawingImage()->Height(), 576);
}
