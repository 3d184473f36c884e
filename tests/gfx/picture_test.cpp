/*
 * Draws a tiny two-frame bitmap through pictures and sprites and reads single pixels of the
 * drawing image back, so placement, clipping, zoom and transparency are checked by their result on
 * screen. The fixture writes the bitmaps and paints the drawing image 0xFFFF, which marks pixels
 * that no draw has touched. Drawn pixels stay behind, so a test refills the image before it checks
 * that something was not drawn.
 */
#include <gtest/gtest.h>

#include "gfx/GfxTestSupport.h"
#include "gfx/ImageCache.h"
#include "gfx/Picture.h"
#include "gfx/Sprite.h"

namespace {

// Two frames of 4 x 2: frame 0 "0 5 5 1" over "5 5 5 5", frame 1 all 6.
std::string StripBmp() {
    // Rows are given bottom first, as BMP stores them: the first eight bytes are the lower row of
    // both frames, the last eight the upper.
    return MakeBmp(8, 2, 8, 0, Bytes({5, 5, 5, 5, 6, 6, 6, 6, 0, 5, 5, 1, 6, 6, 6, 6}));
}

class FakeView : public CSpriteView {
public:
    void WorldToScreen(int32_t worldX, int32_t worldY, int32_t& screenX, int32_t& screenY) const override {
        screenX = worldX / 2 - 100;
        screenY = worldY / 2;
    }
    int32_t Zoom() const override { return 1; }
    // Right and bottom are exclusive: columns 4 to 19 and rows 0 to 2 may be drawn.
    ImageRect ViewRect() const override { return ImageRect{4, 0, 20, 3}; }
};

class Pictures : public GfxTest {
protected:
    // The base goes first, since the lines below use its folder and display. dummy.bmp must exist
    // before a picture is made, because a new picture starts on it.
    void SetUp() override {
        GfxTest::SetUp();
        dir.Write("gfx/strip.bmp", StripBmp());
        dir.Write("gfx/dummy.bmp", MakeBmp(2, 1, 8, 0, Bytes({3, 3, 0, 0})));
        Fill16(*display->DrawingImage(), 0xFFFF);
    }
    uint16_t At(int x, int y) const { return display->DrawingImage()->Row16(y)[x]; }
    uint16_t Five() const { return display->MakeColour(5, 250, 10); }
    uint16_t Six() const { return display->MakeColour(6, 249, 12); }
};

}  // namespace

TEST_F(Pictures, FramesHotSpotClipAndHitTest) {
    CPicture picture(*display);
    EXPECT_EQ(picture.Name(), "gfx\\dummy.bmp");
    EXPECT_EQ(picture.Image()->Width(), 2);

    ASSERT_TRUE(picture.Load("gfx\\strip.bmp"));
    picture.SetFrameCount(2);
    EXPECT_EQ(picture.FrameWidth(), 4);
    EXPECT_EQ(picture.SourceRect(), (ImageRect{0, 0, 4, 2}));
    picture.SetFrame(5);
    EXPECT_EQ(picture.SourceRect(), (ImageRect{4, 0, 8, 2}));
    picture.SetFrame(0);
    picture.SetFrameCount(0);  // counts as one frame
    EXPECT_EQ(picture.FrameWidth(), 8);
    picture.SetFrameCount(2);

    picture.SetPosition(10, 3);
    picture.SetHotSpot(2, 1);
    picture.Draw();  // frame 0 at (8, 2)
    EXPECT_EQ(At(8, 2), 0xFFFF);
    EXPECT_EQ(At(9, 2), Five());
    // 0x7BEF is white with each channel halved (31 to 15, 63 to 31): index 1 darkens what lies
    // below it.
    EXPECT_EQ(At(11, 2), 0x7BEF);
    EXPECT_EQ(At(8, 3), Five());
    EXPECT_EQ(At(12, 2), 0xFFFF);

    EXPECT_FALSE(picture.HitTest(8, 2));   // index 0
    EXPECT_TRUE(picture.HitTest(9, 2));
    EXPECT_FALSE(picture.HitTest(11, 2));  // shadow counts as transparent
    EXPECT_FALSE(picture.HitTest(12, 2));  // beside the frame
    picture.SetIgnoreTransparency(true);
    EXPECT_TRUE(picture.HitTest(8, 2));

    Fill16(*display->DrawingImage(), 0xFFFF);
    picture.SetFrame(1);
    picture.SetClipRect(ImageRect{0, 0, 10, 8});
    // The position becomes (10, 5) and the frame's corner (8, 4); the clip's right edge 10 is
    // exclusive, which leaves columns 8 and 9.
    picture.MoveBy(0, 2);
    picture.Draw();
    EXPECT_EQ(At(9, 4), Six());
    EXPECT_EQ(At(10, 4), 0xFFFF);

    Fill16(*display->DrawingImage(), 0xFFFF);
    picture.SetHidden(true);
    picture.Draw();
    EXPECT_EQ(At(9, 4), 0xFFFF);
}

TEST_F(Pictures, ImagesAreSharedByNameAndFreedWithTheLastUser) {
    CImageCache& cache = display->Images();
    // Counted before any picture exists, so that the final comparison shows both the strip and the
    // dummy released.
    const size_t before = cache.Size();
    auto first = std::make_unique<CPicture>(*display);
    auto second = std::make_unique<CPicture>(*display);
    EXPECT_EQ(first->Image(), second->Image());  // both start on the dummy
    ASSERT_TRUE(first->Load("gfx\\strip.bmp"));
    ASSERT_TRUE(second->Load("GFX\\Strip.BMP"));
    CImageBase* shared = first->Image();
    EXPECT_EQ(second->Image(), shared);
    EXPECT_EQ(cache.References(shared), 2);
    EXPECT_EQ(CImageCache::Bucket("gfx\\strip.bmp"), CImageCache::Bucket("GFX\\Strip.BMP"));

    first.reset();
    // The second picture still holds the image, so the pointer is valid for this lookup.
    EXPECT_EQ(cache.References(shared), 1);
    ASSERT_TRUE(second->CreateBlank(4, 4, 16));
    EXPECT_EQ(cache.References(second->Image()), 0);  // a blank image is the picture's own
    EXPECT_EQ(cache.Size(), before);                   // strip and dummy both gone

    EXPECT_FALSE(second->Load("gfx\\missing.bmp"));
    EXPECT_EQ(second->Image()->Name(), "no image.bmp");
    EXPECT_TRUE(second->HasImage());
}

TEST_F(Pictures, SpriteTakesTheViewsPlaceZoomAndClip) {
    FakeView view;
    CSprite sprite(*display, &view);
    ASSERT_TRUE(sprite.Load("gfx\\strip.bmp"));
    sprite.SetFrameCount(2);
    EXPECT_GE(sprite.Frame(), 0);
    EXPECT_LT(sprite.Frame(), 2);
    EXPECT_EQ(sprite.HotSpotX(), 2);
    EXPECT_EQ(sprite.HotSpotY(), 1);

    sprite.SetFrame(1);
    sprite.SetWorldPosition(220, 6);  // screen (10, 3); drawn at (8, 2) halved
    sprite.Draw();
    EXPECT_EQ(At(8, 2), Six());
    EXPECT_EQ(At(9, 2), Six());
    EXPECT_EQ(At(10, 2), 0xFFFF);
    EXPECT_EQ(At(8, 3), 0xFFFF);

    Fill16(*display->DrawingImage(), 0xFFFF);
    // 206 / 2 - 100 = 3, less the hot spot's 2 gives 1. Halved to two pixels, the sprite covers
    // columns 1 and 2, short of the view's left edge at 4.
    sprite.SetWorldPosition(206, 6);  // drawn at (1, 2): left of the view
    sprite.Draw();
    for (int x = 0; x < 4; ++x) EXPECT_EQ(At(x, 2), 0xFFFF) << x;

    sprite.SetZoomReduction(1);
    sprite.SetFrameCount(2);
    // Half of (2, 1) in whole pixels is (1, 0).
    EXPECT_EQ(sprite.HotSpotX(), 1);
    EXPECT_EQ(sprite.HotSpotY(), 0);

    sprite.SetView(nullptr);
    sprite.SetWorldPosition(220, 6);
    sprite.Draw();
    EXPECT_EQ(At(8, 2), 0xFFFF);
}
