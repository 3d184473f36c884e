/*
 * Checks the colour conversion and the life of a CDisplay, from Setup through Init and Present to
 * Shutdown. Setup has to come first, since Init fails without a device; Init then settles the
 * pixel format, on which the colour key and MakeColour depend. Present works out where the map
 * area lies on the screen and passes the drawing image on, to a hook or into pixels attached to
 * the front image. The display tests use an empty folder, so the default palette is missing there.
 */
#include <gtest/gtest.h>

#include "gfx/DirectDraw.h"
#include "gfx/GfxTestSupport.h"

// Components are cut to 0 to 255 before they are packed: (400, 7, 1000) becomes (255, 7, 255),
// then 31, 1 and 31, which is 0xF83F. Packing drops the low bits, so (8, 16, 24) becomes 1, 4 and
// 3 in 5-6-5 but 1, 2 and 3 in 5-5-5. An unsupported format gives 0 for white too.
TEST(MakeColour, BothFormatsCutAndUnsupported) {
    struct Case {
        RgbFormat format;
        int r, g, b;
        uint16_t expected;
    } cases[] = {
        {kRgb565, 8, 16, 24, 0x0883},      {kRgb555, 8, 16, 24, 0x0443},
        {kRgb565, 255, 255, 255, 0xFFFF},  {kRgb555, 255, 255, 255, 0x7FFF},
        {kRgb565, 0, 255, 0, 0x07E0},      {kRgb555, 0, 255, 0, 0x03E0},
        {kRgb565, 400, 7, 1000, 0xF83F},   {kRgb565, -3, 0, 0, 0x0000},
        {kRgbUnsupported, 255, 255, 255, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MakeColour(c.format, c.r, c.g, c.b), c.expected) << c.format << " " << c.r << "," << c.g << "," << c.b;
}

TEST(Display, SetupInitTracesAndFormats) {
    TempDir dir;
    CRecordingErrorHandler errors;
    CScopedErrorHandler scope(&errors);
    TraceRecorder trace;
    CDisplay display(dir.Path());
    EXPECT_FALSE(display.Init(608, 544, 16, true));  // no device yet

    display.Setup(0);
    EXPECT_TRUE(trace.Contains(" DirectDraw object created "));
    EXPECT_TRUE(trace.Contains("PALETTE: Using Palette : palette.act\n"));
    ASSERT_EQ(errors.messages.size(), 1u);  // the folder has no palette
    EXPECT_EQ(errors.messages[0], "Palette 'palette.act' not found!");
    // A missing palette file is reported, but the display still has a palette object to work with.
    ASSERT_NE(display.DefaultPalette(), nullptr);

    ASSERT_TRUE(display.Init(608, 544, 16, true));
    // The masks appear in decimal: 63488 is 0xF800, 2016 is 0x07E0 and 31 is 0x001F.
    EXPECT_TRUE(trace.Contains("\nRGBFormat = 0 ,r=63488 g=2016 b=31 \n"));
    EXPECT_EQ(display.Width(), 608);
    EXPECT_EQ(display.Height(), 544);
    EXPECT_EQ(display.DrawingImage()->Pitch(), 1216);
    EXPECT_EQ(display.FrontImage()->Storage(), kStorageCopyTarget);
    // The key is full green in the current format, so it changes with the green mask below.
    EXPECT_EQ(display.ColourKey(), 0x07E0);
    EXPECT_EQ(display.MakeColour(8, 16, 24), 0x0883);

    display.SetSurfaceGreenMask(0x03E0);
    ASSERT_TRUE(display.Init(608, 544, 16, true));
    EXPECT_EQ(display.Format(), kRgb555);
    EXPECT_EQ(display.ColourKey(), 0x03E0);
    EXPECT_EQ(display.MakeColour(8, 16, 24), 0x0443);

    display.SetSurfaceGreenMask(0x0FF0);
    EXPECT_FALSE(display.Init(608, 544, 16, true));
    // A failed Init still changes the format, and colours made after it are 0.
    EXPECT_EQ(display.Format(), kRgbUnsupported);
    EXPECT_EQ(display.MakeColour(8, 16, 24), 0);

    // A supported mask again, so that the calls below fail for their own reasons: the screen mode,
    // the depth and the zero width.
    display.SetSurfaceGreenMask(0x07E0);
    EXPECT_FALSE(display.Init(608, 544, 16, false));  // no full-screen modes here
    EXPECT_FALSE(display.Init(608, 544, 24, true));
    EXPECT_FALSE(display.Init(0, 544, 16, true));

    display.Shutdown();
    EXPECT_TRUE(trace.Contains(" Directdraw released\n "));
    EXPECT_EQ(display.DrawingImage(), nullptr);
}

TEST(Display, PresentShowsTheMapAreaOnlyBelowTheScreenTop) {
    TempDir dir;
    CRecordingErrorHandler errors;
    CScopedErrorHandler scope(&errors);
    CDisplay display(dir.Path());
    display.Setup(0);
    ASSERT_TRUE(display.Init(608, 544, 16, true));

    WindowMetrics window{100, 50, 18, 3};
    int shown = 0;
    ImageRect shownAt;
    // The source is asked again at each Present, so changing the captured variable is enough to
    // move the window.
    display.SetMetricsSource([&] { return window; });
    display.SetPresentHook([&](const CImageBase& image, const ImageRect& rect) {
        EXPECT_EQ(&image, display.DrawingImage());
        shownAt = rect;
        ++shown;
    });

    display.Present();
    EXPECT_EQ(shown, 0);  // not enabled yet

    display.SetPresentEnabled(true);
    display.Present();
    EXPECT_EQ(shown, 1);
    // The window's corner (100, 50) plus 188 across and 18 + 3 + 22 = 43 down gives (288, 93);
    // adding 608 x 544 gives the other corner.
    EXPECT_EQ(shownAt, (ImageRect{288, 93, 896, 637}));
    EXPECT_EQ(display.PresentRect(), shownAt);

    window = WindowMetrics{0, -43, 18, 3};  // map area's top exactly at 0
    display.Present();
    EXPECT_EQ(shown, 1);
    // The rectangle is worked out even when nothing is shown. A top of exactly 0 already counts as
    // off the screen.
    EXPECT_EQ(display.PresentRect().top, 0);
}

TEST(Display, PresentCopiesIntoAnAttachedSurface) {
    TempDir dir;
    CRecordingErrorHandler errors;
    CScopedErrorHandler scope(&errors);
    CDisplay display(dir.Path());
    display.Setup(0);
    ASSERT_TRUE(display.Init(4, 2, 16, true));
    display.DrawingImage()->Row16(0)[0] = 0x1234;
    display.DrawingImage()->Row16(1)[1] = 0x5678;
    display.DrawingImage()->Row16(1)[2] = 0x9ABC;

    // A screen of 190 x 24 pixels: the map area lands at (188, 22) and is cut
    // at the screen's right and bottom edges (the buffer ends there).
    std::vector<uint16_t> screen(190 * 24, 0);
    // The pitch is in bytes, 190 * 2 = 380. Present writes straight into the vector, which stays
    // the owner and must outlive any further Present.
    display.FrontImage()->AttachPixels(reinterpret_cast<uint8_t*>(screen.data()), 380, 190, 24, 16);
    display.SetPresentEnabled(true);
    display.Present();
    EXPECT_EQ(screen[22 * 190 + 188], 0x1234);
    EXPECT_EQ(screen[23 * 190 + 189], 0x5678);
    // Drawing pixel (2, 1), 0x9ABC, would fall on column 190 of the last row, just past the
    // buffer. Column 187, left of the map area, stays clear.
    EXPECT_EQ(screen[23 * 190 + 187], 0);

    TraceRecorder trace;
    CDisplay::ReportDisplayError("DirectDraw", 77, kDisplayErrorGeneric);
    CDisplay::ReportDisplayError("DirectDraw", 78, 9999);
    // The error's text comes before the place it was reported from. A code without a text of its
    // own is printed as a number. Comparing the whole log also shows that nothing else was traced.
    EXPECT_EQ(trace.log, "Generic failure.\nError Reported in DirectDraw (77) "
                         "DirectX: Unknown Error (9999) \nError Reported in DirectDraw (78) ");
}
