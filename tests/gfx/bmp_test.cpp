/*
 * Checks how BMP files become images and what an image holds when that fails. The tests write
 * hand-made files into the fixture's game folder, load them through CreateFromFile and compare the
 * rows, top row first, with the expected bytes. A file that cannot be used leaves a message in the
 * trace, and the image takes on "no image.bmp" instead, so a failed load can still leave something
 * to draw. Other tests call the header check on its own and create images by size, without a file.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "gfx/Bmp.h"
#include "gfx/GfxTestSupport.h"
#include "gfx/ImageBase.h"

namespace {

// Rounds the row up to whole bytes and leaves out the padding: 3 pixels of 1 bit take (3 + 7) / 8
// = 1 byte, 2 pixels of 16 bits take 4.
std::string RowBytes(const CImageBase& image, int y) {
    return std::string(reinterpret_cast<const char*>(image.Row(y)),
                       static_cast<size_t>((image.Width() * image.BitsPerPixel() + 7) / 8));
}

// 5 x 3 run-length image: bottom line "7 7 7 8 8", middle "1 2 3 0 0" (an
// absolute run of odd length, then a delta one right and one up), top
// "0 0 0 0 9".
std::string Rle8Data() {
    // A pair with a count above 0 repeats its second byte; a 0 in front introduces a command or an
    // absolute run. The pixels that the delta jumps over are not in the data and must read as 0.
    return Bytes({3, 7, 2, 8, 0, 0,          // bottom line, end of line
                  0, 3, 1, 2, 3, 0,          // absolute run of 3, padded
                  0, 2, 1, 1,                // delta to x 4 of the top line
                  1, 9, 0, 1});              // one pixel, end of bitmap
}

}  // namespace

using BmpLoad = GfxTest;

// 1, 8 and 16-bit files keep their depth, while 24-bit ones are turned into the display's 16-bit
// format: (8, 16, 24) becomes 0x0883, stored low byte first as 0x83, 0x08. Rows on disk are padded
// to four bytes and start with the bottom one, so the expected rows come in the opposite order.
TEST_F(BmpLoad, EveryDepthAndRunLengthBottomUp) {
    struct Case {
        const char* name;
        std::string file;
        int bits;
        std::vector<std::string> rows;  // top row first, image bytes
    } cases[] = {
        {"one.bmp", MakeBmp(3, 2, 1, kBmpUncompressed, Bytes({0xA0, 0, 0, 0, 0x60, 0, 0, 0})), 1,
         {Bytes({0x60}), Bytes({0xA0})}},
        {"eight.bmp", MakeBmp(3, 2, 8, kBmpUncompressed, Bytes({1, 2, 3, 0, 4, 5, 6, 0}), {{9, 9, 9}}), 8,
         {Bytes({4, 5, 6}), Bytes({1, 2, 3})}},
        {"sixteen.bmp", MakeBmp(2, 2, 16, kBmpUncompressed, Bytes({0x34, 0x12, 0xE0, 0x07, 0xCD, 0xAB, 1, 0})),
         16, {Bytes({0xCD, 0xAB, 1, 0}), Bytes({0x34, 0x12, 0xE0, 0x07})}},
        // blue, green, red on disk: (255, 255, 255) below, (8, 16, 24) above.
        {"24.bmp", MakeBmp(1, 2, 24, kBmpUncompressed, Bytes({255, 255, 255, 0, 24, 16, 8, 0})), 16,
         {Bytes({0x83, 0x08}), Bytes({0xFF, 0xFF})}},
        {"rle.bmp", MakeBmp(5, 3, 8, kBmpRle8, Rle8Data()), 8,
         {Bytes({0, 0, 0, 0, 9}), Bytes({1, 2, 3, 0, 0}), Bytes({7, 7, 7, 8, 8})}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dir.Write(std::string("gfx/") + c.name, c.file);
        CImageBase image(*display);
        // The file is written with a forward slash and asked for with a backslash. Both must reach
        // the same file, and Name() keeps the spelling that was asked for.
        ASSERT_TRUE(image.CreateFromFile(std::string("gfx\\") + c.name, kStorageMemory, true));
        EXPECT_EQ(image.Name(), std::string("gfx\\") + c.name);
        EXPECT_EQ(image.Storage(), kStorageMemory);
        EXPECT_EQ(image.BitsPerPixel(), c.bits);
        // An assertion, because the loop below reads as many rows as the case lists and would run
        // past the pixels of a shorter image.
        ASSERT_EQ(image.Height(), static_cast<int>(c.rows.size()));
        // Rows are padded to multiples of 8 bytes and the first one starts on such an address,
        // even where a row needs a single byte.
        EXPECT_EQ(image.Pitch() % 8, 0);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(image.Pixels()) % 8, 0u);
        for (size_t y = 0; y < c.rows.size(); ++y) EXPECT_EQ(RowBytes(image, static_cast<int>(y)), c.rows[y]) << y;
        // The colour key is switched on when a picture contains the key colour, 0x07E0. The search
        // covers the headers too, which works because in these 16-bit cases the byte pair occurs
        // just once, as a pixel of "sixteen.bmp".
        EXPECT_EQ(image.HasColourKey(), c.bits == 16 && c.file.find(Bytes({0xE0, 0x07})) != std::string::npos);
    }
}

TEST_F(BmpLoad, BadFilesFallBackToNoImage) {
    const std::string good = MakeBmp(4, 2, 8, kBmpUncompressed, std::string(8, '\x05'));
    // Overwrites bytes in a copy of the good file without changing its length. The offsets used
    // are 0 for the signature, 10 for the pixel offset, 14 for the information header's size, 18
    // and 22 for width and height, 28 for the depth and 30 for the compression; numbers are
    // written low byte first.
    auto patched = [&](size_t offset, std::initializer_list<int> bytes) {
        std::string file = good;
        for (int b : bytes) file[offset++] = static_cast<char>(b);
        return file;
    };
    auto rle = [](int width, int height, const std::string& data) {
        return MakeBmp(width, height, 8, kBmpRle8, data);
    };
    // Each case breaks one thing. "height lies" claims 1000 rows of 4 bytes where the file has 8
    // bytes of pixels. "absolute run past the row" stands at column 2 of 4 when 3 more pixels
    // follow, and "no end of bitmap" fills its line correctly but lacks the closing 0, 1.
    struct Case {
        const char* what;
        std::string file;
    } cases[] = {
        {"empty file", ""},
        {"not a bitmap", patched(0, {'X', 'X'})},
        {"header cut", good.substr(0, 40)},
        {"pixels cut", good.substr(0, good.size() - 1)},
        {"height lies", patched(22, {0xE8, 0x03, 0, 0})},
        {"width huge", patched(18, {0xA0, 0x86, 0x01, 0})},
        {"height negative", patched(22, {0xFE, 0xFF, 0xFF, 0xFF})},
        {"width zero", patched(18, {0, 0, 0, 0})},
        {"four bits", patched(28, {4, 0})},
        {"thirty-two bits", patched(28, {32, 0})},
        {"unknown compression", patched(30, {2, 0, 0, 0})},
        {"bit fields", MakeBmp(2, 1, 16, 3, std::string(4, '\0'))},
        {"run-length with 24 bits", MakeBmp(1, 1, 24, kBmpRle8, Bytes({0, 1}))},
        {"small information header", patched(14, {12, 0, 0, 0})},
        {"pixel offset past the end", patched(10, {0xFF, 0xFF, 0, 0})},
        {"run past the row", rle(4, 2, Bytes({5, 1, 0, 1}))},
        {"absolute run past the row", rle(4, 2, Bytes({2, 1, 0, 3, 1, 2, 3, 0, 0, 1}))},
        {"delta past the image", rle(4, 2, Bytes({0, 2, 0, 3, 0, 1}))},
        {"run after the last line", rle(4, 2, Bytes({0, 0, 0, 0, 1, 1, 0, 1}))},
        {"no end of bitmap", rle(4, 2, Bytes({4, 1, 0, 0}))},
        {"absolute run cut", rle(4, 2, Bytes({0, 4, 1, 2}))},
        {"delta cut", rle(4, 2, Bytes({0, 2, 1}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.Write("gfx/bad.bmp", c.file);
        // Made anew for each case, so a message left by an earlier one cannot satisfy the check.
        TraceRecorder trace;
        CImageBase image(*display);
        EXPECT_FALSE(image.CreateFromFile("gfx\\bad.bmp", kStorageMemory, true));
        EXPECT_TRUE(trace.Contains(" \nCImageBase FAILED to created surface gfx\\bad.bmp \n"));
        EXPECT_EQ(image.Name(), "no image.bmp");
        ASSERT_EQ(image.Width(), 2);
        EXPECT_EQ(RowBytes(image, 0), Bytes({7, 7}));
    }
    CImageBase missing(*display);
    EXPECT_FALSE(missing.CreateFromFile("gfx\\none.bmp", kStorageSurface, false));
    EXPECT_EQ(missing.Name(), "no image.bmp");
    // A picture that cannot be loaded is reported in the trace only; the error handler hears
    // nothing.
    EXPECT_TRUE(errors.messages.empty());
}

TEST_F(BmpLoad, TruncatedPixelsAreRefusedByTheHeader) {
    // 16384 x 1024 at 8 bits in a file of a few bytes: refused before a
    // picture of 16 MiB is made for it; a run-length picture may be shorter.
    std::string file = MakeBmp(16384, 1024, 8, kBmpUncompressed, std::string(16, '\x05'));
    BmpHeader header;
    std::string error;
    // The size follows from the header alone, 16384 * 1024 bytes against the 16 present.
    // Run-length data has no fixed size, so the second header passes with just two bytes behind
    // it.
    EXPECT_FALSE(ReadBmpHeader(reinterpret_cast<const uint8_t*>(file.data()), file.size(), header, error));
    EXPECT_EQ(error, "pixel data truncated");
    file = MakeBmp(16384, 1024, 8, kBmpRle8, Bytes({0, 1}));
    // Emptied so that a failure below prints its own reason and not the one from the first call.
    error.clear();
    EXPECT_TRUE(ReadBmpHeader(reinterpret_cast<const uint8_t*>(file.data()), file.size(), header, error)) << error;
}

TEST_F(BmpLoad, SizedImagesCopyTargetsAndMissingFallback) {
    CImageBase image(*display);
    ASSERT_TRUE(image.CreateSized(5, 3, 16, kStorageSurface));
    EXPECT_EQ(image.Name(), "sized image");
    // 5 pixels take 10 bytes, rounded up to 16.
    EXPECT_EQ(image.Pitch(), 16);
    EXPECT_EQ(image.Row16(2)[4], 0);

    // A copy target needs no file: the name does not exist in the folder, yet the call succeeds
    // and the image has no pixels.
    ASSERT_TRUE(image.CreateFromFile("anything.bmp", kStorageCopyTarget, false));
    EXPECT_EQ(image.Storage(), kStorageCopyTarget);
    EXPECT_FALSE(image.HasPixels());

    TraceRecorder trace;
    // Reuses the image on purpose of the fallback: after the failure it holds the 2-pixel picture
    // in place of what it had before.
    EXPECT_FALSE(image.CreateSized(100000, 3, 16, kStorageMemory));
    EXPECT_TRUE(trace.Contains(" \nCImageBase FAILED to created sized surface \n"));
    EXPECT_TRUE(trace.Contains("\n Image could not be allocated!!! \n"));
    EXPECT_EQ(image.Name(), "no image.bmp");
    EXPECT_EQ(image.Width(), 2);

    // Without "no image.bmp" in the game folder the image stays empty.
    TempDir empty;
    CDisplay bare(empty.Path());
    CImageBase lost(bare);
    EXPECT_FALSE(lost.CreateFromFile("gfx\\none.bmp", kStorageMemory, false));
    EXPECT_FALSE(lost.HasPixels());
    // The name is set even when the fallback is missing too, so HasPixels(), not the name, tells
    // whether there is anything to draw.
    EXPECT_EQ(lost.Name(), "no image.bmp");
}
