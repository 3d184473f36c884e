/*
 * Checks what ends up in the target's pixels when one CImageBase is drawn onto another. The tests
 * build small images over the fixture's display, call Draw with a position, an optional source
 * part and an optional clip, and compare rows with values worked out by hand. The rules depend on
 * the two depths: 8-bit onto 16-bit goes through the palette, 16-bit onto 16-bit copies pixels,
 * and 8-bit onto 8-bit copies indices. The last two tests cover the scroll origin, which makes an
 * image a ring, and the copy that unrolls it.
 */
#include <gtest/gtest.h>

#include "gfx/GfxTestSupport.h"
#include "gfx/ImageBase.h"
#include "gfx/Palette.h"

namespace {

// Writes from column 0 with no check against the width, so the list must not be longer than the
// row.
void SetIndices(CImageBase& image, int y, std::initializer_list<int> indices) {
    int x = 0;
    for (int index : indices) image.Row(y)[x++] = static_cast<uint8_t>(index);
}

// Copies Width() pixels and leaves out the padding up to the pitch, so rows compare equal by
// visible content alone. The image must be 16-bit.
std::vector<uint16_t> Row16(const CImageBase& image, int y) {
    return std::vector<uint16_t>(image.Row16(y), image.Row16(y) + image.Width());
}

}  // namespace

using Blit = GfxTest;

TEST_F(Blit, PaletteShadowAndTransparencyInEachDrawMode) {
    auto source = Image(6, 1, 8);
    SetIndices(*source, 0, {0, 1, 5, 2, 1, 0});
    // Index 1 is a shadow: it halves what the target already holds instead of drawing a palette
    // colour. White in 5-6-5 is (31, 63, 31), halved to (15, 31, 15), which is 0x7BEF.
    const uint16_t white = 0xFFFF, half = 0x7BEF;
    struct Case {
        int32_t mode;
        uint16_t five;  // palette index 5 is (5, 250, 10)
    } cases[] = {
        {kDrawNormal, display->MakeColour(5, 250, 10)},
        {kDrawDark, display->MakeColour(2, 125, 5)},
        {kDrawBright, display->MakeColour(7, 255, 15)},
    };
    // Dark halves each component and bright multiplies it by one and a half, cut at 255: (5, 250,
    // 10) gives (2, 125, 5) and (7, 255, 15). The shadow and index 0 come out the same in each
    // mode. The target is made anew on each pass because the shadow depends on what lies below it.
    for (const Case& c : cases) {
        auto target = Image(8, 1, 16);
        Fill16(*target, white);
        source->SetDrawMode(c.mode);
        source->Draw(0, 0, nullptr, nullptr, *target);
        // Index 2 is white. Bright cannot raise 255 further, so only dark changes it, to 255 / 2 =
        // 127.
        const uint16_t brightWhite = c.mode == kDrawDark ? display->MakeColour(127, 127, 127) : white;
        EXPECT_EQ(Row16(*target, 0),
                  (std::vector<uint16_t>{white, half, c.five, brightWhite, half, white, white, white}))
            << "draw mode " << c.mode;
    }
}

TEST_F(Blit, ShadowHalvesEachComponentIn555) {
    // Init judges the mask, so it has to run again after the mask is set and before the images are
    // made.
    display->SetSurfaceGreenMask(0x03E0);
    ASSERT_TRUE(display->Init(kWidth, kHeight, 16, true));
    auto source = Image(2, 1, 8);
    SetIndices(*source, 0, {1, 1});
    auto target = Image(2, 1, 16);
    target->Row16(0)[0] = 0x7FFF;                             // white
    target->Row16(0)[1] = display->MakeColour(248, 0, 64);    // red 31, blue 8
    source->Draw(0, 0, nullptr, nullptr, *target);
    // Halving must not let a bit of one component slip into the next: 31 becomes 15 (120 / 8), and
    // blue 8 becomes 4 (32 / 8).
    EXPECT_EQ(target->Row16(0)[0], display->MakeColour(120, 120, 120));
    EXPECT_EQ(target->Row16(0)[1], display->MakeColour(120, 0, 32));
}

TEST_F(Blit, RingDrawingWrapsAtTheRightAndBottomEdges) {
    auto source = Image(10, 2, 8);
    // Starting at 10 keeps the indices clear of 0 and 1, which draw no palette colour of their
    // own.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 10; ++x) source->Row(y)[x] = static_cast<uint8_t>(10 + x);
    const uint16_t first = display->MakeColour(10, 245, 20);
    const uint16_t last = display->MakeColour(19, 236, 38);

    // Drawing 10 pixels wide at x = 603 into a 608-pixel ring: x becomes 602.
    auto ring = Image(608, 2, 16);
    // The clip counts in unwrapped columns and is twice the ring's width. The pixels meant for
    // columns 608 to 611 are therefore still inside it and come out at 0 to 3.
    ImageRect wide{0, 0, 1216, 2};
    source->Draw(603, 0, nullptr, &wide, *ring);
    EXPECT_EQ(ring->Row16(0)[601], 0);
    EXPECT_EQ(ring->Row16(0)[602], first);
    EXPECT_EQ(ring->Row16(0)[607], display->MakeColour(15, 240, 30));
    EXPECT_EQ(ring->Row16(0)[0], display->MakeColour(16, 239, 32));
    EXPECT_EQ(ring->Row16(0)[3], last);
    EXPECT_EQ(ring->Row16(0)[4], 0);

    // The same through the target's scroll origin; rows wrap to the top too.
    auto scrolled = Image(608, 3, 16);
    scrolled->SetScrollOrigin(600, 2);
    // x = 3 is made even, 2, and the origin adds 600, giving column 602 again. Source row 0 lands
    // on row 2 and source row 1 on row 3, which wraps to 0, so row 1 stays untouched.
    source->Draw(3, 0, nullptr, nullptr, *scrolled);
    for (int row : {2, 0}) {
        EXPECT_EQ(scrolled->Row16(row)[602], first) << row;
        EXPECT_EQ(scrolled->Row16(row)[3], last) << row;
        EXPECT_EQ(scrolled->Row16(row)[4], 0) << row;
    }
    EXPECT_EQ(scrolled->Row16(1)[602], 0);
}

TEST_F(Blit, EvenEdgesClippingAndZoomReduction) {
    auto source = Image(8, 4, 8);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 8; ++x) source->Row(y)[x] = static_cast<uint8_t>(10 + 8 * y + x);
    // The fixture's palette formula, so an expected pixel can be named by its source index, 10 + 8
    // * y + x.
    auto colour = [&](int index) { return display->MakeColour(index, 255 - index, (2 * index) & 0xFF); };

    // x 5 and the source's left edge 3 are made even.
    auto target = Image(16, 4, 16);
    // The left edge 3 becomes 2, so the row starts with index 10 + 8 + 2 = 20. Four pixels are
    // drawn, source columns 2 to 5; column 6, although inside the part, is not.
    ImageRect part{3, 1, 7, 2};
    source->Draw(5, 0, &part, nullptr, *target);
    EXPECT_EQ(Row16(*target, 0), (std::vector<uint16_t>{0, 0, 0, 0, colour(20), colour(21), colour(22),
                                                         colour(23), 0, 0, 0, 0, 0, 0, 0, 0}));

    // Zoom reduction 1 samples every other pixel and row; a clip at column 2
    // skips two destination and four source columns.
    target = Image(16, 4, 16);
    source->SetZoomReduction(1);
    ImageRect clip{2, 0, 16, 4};
    // The 8 x 4 source shrinks to 4 x 2. Target column 2 takes source column 4 (index 14) and
    // column 3 takes column 6 (index 16). Target row 1 takes source row 2, so its column 2 shows
    // 10 + 16 + 4 = 30.
    source->Draw(0, 0, nullptr, &clip, *target);
    EXPECT_EQ(Row16(*target, 0)[1], 0);
    EXPECT_EQ(Row16(*target, 0)[2], colour(14));
    EXPECT_EQ(Row16(*target, 0)[3], colour(16));
    EXPECT_EQ(Row16(*target, 0)[4], 0);
    EXPECT_EQ(Row16(*target, 1)[2], colour(30));
    EXPECT_EQ(Row16(*target, 2)[2], 0);

    // An empty clip, a source outside the image or no palette draws nothing.
    target = Image(16, 4, 16);
    source->SetZoomReduction(0);
    ImageRect empty{4, 0, 4, 4}, outside{8, 0, 12, 4};
    source->Draw(0, 0, nullptr, &empty, *target);
    source->Draw(0, 0, &outside, nullptr, *target);
    source->SetPalette(nullptr);
    source->Draw(0, 0, nullptr, nullptr, *target);
    // The three draws share one target, so a pixel from any of them would show up here.
    for (int y = 0; y < 4; ++y) EXPECT_EQ(Row16(*target, y), std::vector<uint16_t>(16, 0));
}

TEST_F(Blit, PixelsCopyWholeRowsSkipTheKeyAndAreCutAtTheEdge) {
    auto source = Image(6, 2, 16);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 6; ++x) source->Row16(y)[x] = static_cast<uint16_t>(100 + 10 * y + x);
    source->Row16(0)[2] = 0x07E0;

    // Without a colour key every pixel is copied, the key included, and the
    // last two columns of the six as well.
    auto target = Image(8, 2, 16);
    Fill16(*target, 1);
    source->Draw(0, 0, nullptr, nullptr, *target);
    EXPECT_EQ(Row16(*target, 0), (std::vector<uint16_t>{100, 101, 0x07E0, 103, 104, 105, 1, 1}));
    EXPECT_EQ(Row16(*target, 1), (std::vector<uint16_t>{110, 111, 112, 113, 114, 115, 1, 1}));

    // With the key, key pixels are skipped; a copy at x = 6 stops at column 7.
    source->SetHasColourKey(true);
    target = Image(8, 2, 16);
    Fill16(*target, 1);
    // The two copies do not overlap: this one leaves 100 and 101 in columns 6 and 7, and the next
    // covers columns 0 to 5.
    source->Draw(6, 0, nullptr, nullptr, *target);
    source->Draw(0, 0, nullptr, nullptr, *target);
    EXPECT_EQ(Row16(*target, 0), (std::vector<uint16_t>{100, 101, 1, 103, 104, 105, 100, 101}));
    EXPECT_TRUE(source->IsTransparentAt(2, 0));
    EXPECT_FALSE(source->IsTransparentAt(3, 0));
}

TEST_F(Blit, IndicesOntoIndicesKeepIndexZeroOut) {
    auto source = Image(4, 1, 8);
    SetIndices(*source, 0, {0, 1, 9, 0});
    auto target = Image(4, 1, 8);
    SetIndices(*target, 0, {5, 5, 5, 5});
    source->SetZoomReduction(1);  // not used between 8-bit images
    // Index 1 is copied as a plain value here, not applied as a shadow, and the 5s under the two
    // zeros survive.
    source->Draw(0, 0, nullptr, nullptr, *target);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(target->Row(0)), 4), Bytes({5, 1, 9, 5}));
    EXPECT_TRUE(source->IsTransparentAt(0, 0));
    // The hit test counts a shadow pixel as transparent, although drawing it changes the target.
    EXPECT_TRUE(source->IsTransparentAt(1, 0));
    EXPECT_FALSE(source->IsTransparentAt(2, 0));
    EXPECT_TRUE(source->IsTransparentAt(4, 0));  // outside
}

TEST_F(Blit, ScrollOriginWraps) {
    auto ring = Image(608, 544, 16);
    struct Case {
        int x, y, expectedX, expectedY;
    } cases[] = {
        {-32, 0, 576, 0}, {608, 544, 0, 0}, {613, -1, 5, 543}, {-2000, 2000, 432, 368},
    };
    // Any distance is brought into range, not just one width or height: -2000 + 4 * 608 = 432 and
    // 2000 - 3 * 544 = 368. Each call replaces the origin, so the cases do not depend on one
    // another.
    for (const Case& c : cases) {
        ring->SetScrollOrigin(c.x, c.y);
        EXPECT_EQ(ring->ScrollX(), c.expectedX) << c.x;
        EXPECT_EQ(ring->ScrollY(), c.expectedY) << c.y;
    }
    ring->SetScrollOrigin(576, 0);
    // Moving is wrapped the same way: 576 + 64 - 608 = 32 and 0 - 32 + 544 = 512.
    ring->ScrollBy(64, -32);
    EXPECT_EQ(ring->ScrollX(), 32);
    EXPECT_EQ(ring->ScrollY(), 512);
}

TEST_F(Blit, CopyRingToStartsAtTheOrigin) {
    auto ring = Image(4, 3, 16);
    // Each value spells its own place, row in the tens and column in the units, so the expected
    // rows show where a pixel came from.
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) ring->Row16(y)[x] = static_cast<uint16_t>(10 * y + x);
    ring->SetScrollOrigin(1, 2);

    auto target = Image(5, 2, 16);
    Fill16(*target, 99);
    // Target row 0 is ring row 2 read from column 1: 21, 22, 23, then 20 after the wrap. Row 1 is
    // ring row 0. Its pixel of value 0 is copied like the others, and column 4 lies beyond the
    // ring's width.
    ring->CopyRingTo(0, 0, *target);
    EXPECT_EQ(Row16(*target, 0), (std::vector<uint16_t>{21, 22, 23, 20, 99}));
    EXPECT_EQ(Row16(*target, 1), (std::vector<uint16_t>{1, 2, 3, 0, 99}));

    // Placed off the target's corner, only the overlapping part is copied.
    Fill16(*target, 99);
    ring->CopyRingTo(3, 1, *target);
    // Only the last column and row of the unrolled ring reach the target: column (1 + 3) mod 4 = 0
    // and row (2 + 2) mod 3 = 1, which holds 10.
    ring->CopyRingTo(-3, -2, *target);
    EXPECT_EQ(Row16(*target, 0), (std::vector<uint16_t>{10, 99, 99, 99, 99}));
    EXPECT_EQ(Row16(*target, 1), (std::vector<uint16_t>{99, 99, 99, 21, 22}));
}
