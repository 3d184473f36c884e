/*
 * Checks how palettes are read, looked up and turned into drawing tables. A test writes a file
 * into the palette folder and asks the display for it by name; the display reads it on the first
 * request and hands out the same object afterwards. Each palette holds 256 colours, the positions
 * of a few named colours and a table for each draw mode in the display's current format. Missing
 * or short files still give a usable palette, with black where no colour was read.
 */
#include <gtest/gtest.h>

#include "gfx/GfxTestSupport.h"
#include "gfx/Palette.h"

using Palettes = GfxTest;

TEST_F(Palettes, ActFileTablesAndNamedColours) {
    std::string act;
    for (int i = 0; i < 256; ++i) act += Bytes({128, 128, 128});
    // An ACT file here is bare red, green, blue triples, so colour i starts at byte 3 * i and
    // replacing three bytes keeps the length.
    auto set = [&](int index, std::initializer_list<int> rgb) { act.replace(3 * index, 3, Bytes(rgb)); };
    set(0, {0, 255, 0});  // exact green, but index 0 is never a candidate
    set(3, {0, 0, 0});
    set(5, {0, 0, 0});    // same distance as index 3: the lower index wins
    set(7, {250, 250, 250});
    set(9, {255, 0, 0});
    set(11, {0, 250, 0});
    set(12, {0, 0, 255});
    dir.Write("gfx/palette/named.act", act);

    CPalette* palette = display->GetPalette("named.act");
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(palette->At(7).red, 250);
    // Names go to the nearest colour, not to an exact match: white finds (250, 250, 250) at 7,
    // since the grey filling the other entries is further away.
    const int expected[] = {0, 3, 7, 9, 11, 12};
    for (int slot = 0; slot < CPalette::kNamedSlots; ++slot)
        EXPECT_EQ(palette->NamedColour(CPalette::NamedColourName(slot)), expected[slot]) << slot;
    EXPECT_EQ(palette->NamedColour("WHITE"), 7);
    EXPECT_EQ(palette->NamedColour("purple"), -1);

    // A table entry holds the 16-bit colour twice, in its upper and lower half: 0x7FFF is stored
    // as 0x7FFF7FFF.
    auto doubled = [](uint16_t c) { return static_cast<uint32_t>(c) | (static_cast<uint32_t>(c) << 16); };
    EXPECT_EQ(palette->Table(kDrawNormal)[7], doubled(MakeColour(kRgb565, 250, 250, 250)));
    EXPECT_EQ(palette->Table(kDrawDark)[7], doubled(MakeColour(kRgb565, 125, 125, 125)));
    // 250 * 3 / 2 = 375 is cut to 255, so the entry is full white; 128 becomes 192 and black stays
    // black.
    EXPECT_EQ(palette->Table(kDrawBright)[7], doubled(0xFFFF));
    EXPECT_EQ(palette->Table(kDrawBright)[3], 0u);
    EXPECT_EQ(palette->Table(kDrawBright)[1], doubled(MakeColour(kRgb565, 192, 192, 192)));
    // An unknown draw mode falls back to the normal table.
    EXPECT_EQ(palette->Table(99), palette->Table(kDrawNormal));

    // A change of the display's format rebuilds every palette.
    display->SetSurfaceGreenMask(0x03E0);
    ASSERT_TRUE(display->Init(kWidth, kHeight, 16, true));
    // The pointer fetched before the change is still good: the tables are rebuilt inside the same
    // palette object.
    EXPECT_EQ(palette->Table(kDrawNormal)[7], doubled(MakeColour(kRgb555, 250, 250, 250)));
    EXPECT_EQ(display->DefaultPalette()->Table(kDrawNormal)[2], doubled(0x7FFF));
    EXPECT_TRUE(errors.messages.empty());
}

TEST_F(Palettes, BitmapPaletteIsReadOnceAndKept) {
    dir.Write("gfx/palette/landscape_palette.bmp",
              MakeBmp(1, 1, 8, 0, Bytes({0, 0, 0, 0}), {{10, 20, 30}, {40, 50, 60}}));
    TraceRecorder trace;
    CPalette* palette = display->GetPalette("landscape_palette.bmp");
    EXPECT_TRUE(trace.Contains("PALETTE: Using Palette : landscape_palette.bmp\n"));
    EXPECT_EQ(palette->At(0).red, 10);
    EXPECT_EQ(palette->At(0).green, 20);
    EXPECT_EQ(palette->At(0).blue, 30);
    EXPECT_EQ(palette->At(1).red, 40);
    EXPECT_EQ(palette->At(1).blue, 60);
    // The file's colour table has two entries; those after them read as black.
    EXPECT_EQ(palette->At(2).red, 0);

    const size_t known = display->Palettes().Size();
    trace.log.clear();
    // The lookup ignores case. The same pointer, an unchanged count and an empty trace together
    // show that the file was not read again.
    EXPECT_EQ(display->GetPalette("Landscape_Palette.BMP"), palette);
    EXPECT_EQ(display->Palettes().Size(), known);
    EXPECT_TRUE(trace.log.empty());
    EXPECT_TRUE(errors.messages.empty());
}

TEST_F(Palettes, MissingShortAndUnreadPalettes) {
    CPalette* missing = display->GetPalette("missing.bmp");
    ASSERT_EQ(errors.messages.size(), 1u);
    EXPECT_EQ(errors.messages[0], "Palette 'missing.bmp' not found!");
    EXPECT_EQ(missing->Table(kDrawNormal)[200], 0u);  // all black

    dir.Write("gfx/palette/short.act", Bytes({1, 2, 3, 4, 5, 6, 7}));
    CPalette* shortPalette = display->GetPalette("short.act");
    // Seven bytes make two whole colours. The seventh would be the red of index 2, but an
    // incomplete triple is dropped.
    EXPECT_EQ(shortPalette->At(1).blue, 6);
    EXPECT_EQ(shortPalette->At(2).red, 0);

    dir.Write("gfx/palette/old.pal", std::string(768, '\x7F'));
    EXPECT_EQ(display->GetPalette("old.pal")->At(5).red, 0);  // ".pal" loads nothing
    // Still just the message about "missing.bmp": neither the short file nor the unread one is
    // reported as an error.
    EXPECT_EQ(errors.messages.size(), 1u);
}
