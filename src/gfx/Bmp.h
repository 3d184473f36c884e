#pragma once
// Decoding of Windows bitmap files (14-byte file header, information header of
// at least 40 bytes): 1, 8, 16 and 24 bits per pixel, uncompressed or 8-bit
// run-length encoded, rows stored bottom-up. Everything is read from a byte
// buffer with explicit little-endian decoding and bounds checks.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gfx/PixelFormat.h"

struct BmpHeader {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;           // 1, 8, 16 or 24
    uint32_t compression = 0;   // kBmpUncompressed or kBmpRle8
    uint32_t pixelOffset = 0;   // from the start of the file
    uint32_t infoSize = 0;      // size of the information header
    uint32_t coloursUsed = 0;
};

inline constexpr uint32_t kBmpUncompressed = 0;
inline constexpr uint32_t kBmpRle8 = 1;

// Images larger than this in either direction, or in bytes, are refused.
inline constexpr int32_t kBmpMaxSide = 16384;
inline constexpr int64_t kBmpMaxBytes = 64ll << 20;

// Reads and checks the headers. False with a reason in error when the file is
// not a bitmap or uses a form the editor does not read.
bool ReadBmpHeader(const uint8_t* data, size_t size, BmpHeader& header, std::string& error);

// Bytes of one image row: 1-bit images keep their bits, 24-bit images become
// 16-bit pixels.
int32_t BmpImageRowBytes(const BmpHeader& header);
int32_t BmpImageBits(const BmpHeader& header);

// Decodes the pixel data into rows of pitch bytes, the top row first. The
// pixels must hold height rows of pitch >= BmpImageRowBytes bytes. Run-length
// images leave pixels that no code writes untouched. 24-bit pixels are
// converted with format. False with a reason when the data is truncated or a
// run-length code runs past the image.
bool DecodeBmpPixels(const uint8_t* data, size_t size, const BmpHeader& header, RgbFormat format,
                     uint8_t* pixels, int32_t pitch, std::string& error);

struct BmpColour {
    uint8_t red = 0, green = 0, blue = 0;
};

// Reads the file's colour table (blue, green, red, reserved on disk) into
// colours, at most 256 entries. Returns the number of entries read, or -1 when
// the headers cannot be read.
int ReadBmpColourTable(const uint8_t* data, size_t size, BmpColour* colours);
