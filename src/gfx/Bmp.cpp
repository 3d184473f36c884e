/*
 * Turns the bytes of a bitmap file into pixel rows in two steps. ReadBmpHeader fills a BmpHeader
 * and refuses what the decoders cannot handle; DecodeBmpPixels relies on those checks, so it needs
 * a header that passed for the same bytes. In between, the caller can size its buffer with
 * BmpImageRowBytes and BmpImageBits. One decoder takes raw rows and another run-length codes, and
 * both turn the bottom-up rows over. ReadBmpColourTable stands apart and parses the headers again
 * for itself.
 */
#include "gfx/Bmp.h"

#include <cstring>

namespace {

constexpr size_t kFileHeaderSize = 14;
constexpr uint32_t kMinInfoSize = 40;

uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
int32_t S32(const uint8_t* p) { return static_cast<int32_t>(U32(p)); }

// Bytes of one file row, padded to 4 bytes.
int64_t FileRowBytes(const BmpHeader& header) {
    // Rounds up to whole 32-bit words: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 gives 4
    // words, so 16 bytes hold 15 bytes of pixels.
    return ((static_cast<int64_t>(header.width) * header.bits + 31) / 32) * 4;
}

bool DecodeUncompressed(const uint8_t* data, size_t size, const BmpHeader& header, RgbFormat format,
                        uint8_t* pixels, int32_t pitch, std::string& error) {
    int64_t stride = FileRowBytes(header);
    // This one test covers every row read in the loop below; the sum is made in 64 bits so that a
    // large offset cannot wrap.
    if (static_cast<int64_t>(header.pixelOffset) + stride * header.height > static_cast<int64_t>(size)) {
        error = "pixel data truncated";
        return false;
    }
    const int32_t rowBytes = BmpImageRowBytes(header);
    for (int32_t fileRow = 0; fileRow < header.height; ++fileRow) {
        const uint8_t* in = data + header.pixelOffset + stride * fileRow;
        // File row 0 is the bottom row: with a height of 10 it goes to image row 9, and file row 9
        // goes to image row 0.
        uint8_t* out = pixels + static_cast<int64_t>(pitch) * (header.height - 1 - fileRow);
        switch (header.bits) {
        case 24: {
            uint16_t* out16 = reinterpret_cast<uint16_t*>(out);
            for (int32_t x = 0; x < header.width; ++x, in += 3)
                out16[x] = MakeColour(format, in[2], in[1], in[0]);
            break;
        }
        case 16: {
            uint16_t* out16 = reinterpret_cast<uint16_t*>(out);
            for (int32_t x = 0; x < header.width; ++x) out16[x] = U16(in + 2 * x);
            break;
        }
        default:  // 1 and 8 bits keep their bytes
            // Copies the image's own bytes without the padding, since the file's stride and the
            // caller's pitch may differ: 5 pixels of 8 bits copy 5 bytes out of a stride of 8.
            std::memcpy(out, in, static_cast<size_t>(rowBytes));
            break;
        }
    }
    return true;
}

bool DecodeRle8(const uint8_t* data, size_t size, const BmpHeader& header, uint8_t* pixels,
                int32_t pitch, std::string& error) {
    size_t pos = header.pixelOffset;
    const int64_t width = header.width;
    const int64_t height = header.height;
    int64_t x = 0;
    int64_t line = 0;  // counted from the bottom row
    auto rowAt = [&](int64_t fromBottom) { return pixels + pitch * (height - 1 - fromBottom); };
    for (;;) {
        // pos > size has to be tested first, because size - pos is unsigned and would wrap to a
        // huge number.
        if (pos > size || size - pos < 2) {
            error = "run-length data truncated";
            return false;
        }
        const uint8_t count = data[pos];
        const uint8_t value = data[pos + 1];
        pos += 2;
        if (count > 0) {
            if (line >= height || x + count > width) {
                error = "run-length code runs past the image";
                return false;
            }
            std::memset(rowAt(line) + x, value, count);
            x += count;
            continue;
        }
        switch (value) {
        case 0:  // end of line
            x = 0;
            // line may reach height, since the top row can have its own end-of-line code before
            // the end of the bitmap; a run that follows there is refused by the line >= height
            // tests.
            if (++line > height) {
                error = "run-length code runs past the image";
                return false;
            }
            break;
        case 1:  // end of bitmap
            return true;
        case 2:  // delta
            if (size - pos < 2) {
                error = "run-length data truncated";
                return false;
            }
            x += data[pos];
            line += data[pos + 1];
            pos += 2;
            // As with the end of a line, a delta may land exactly on the limits; only a write from
            // there is an error.
            if (x > width || line > height) {
                error = "run-length code runs past the image";
                return false;
            }
            break;
        default: {  // absolute run, padded to an even length
            // A run of 5 pixels takes 6 bytes in the file; the filler byte is skipped, not copied.
            const size_t padded = value + (value & 1u);
            if (size - pos < padded) {
                error = "run-length data truncated";
                return false;
            }
            if (line >= height || x + value > width) {
                error = "run-length code runs past the image";
                return false;
            }
            std::memcpy(rowAt(line) + x, data + pos, value);
            x += value;
            pos += padded;
            break;
        }
        }
    }
}

}  // namespace

bool ReadBmpHeader(const uint8_t* data, size_t size, BmpHeader& header, std::string& error) {
    // The size test comes first: it makes the fixed offsets below readable and keeps size -
    // kFileHeaderSize from wrapping.
    if (size < kFileHeaderSize + kMinInfoSize || data[0] != 'B' || data[1] != 'M') {
        error = "not a bitmap file";
        return false;
    }
    header.pixelOffset = U32(data + 10);
    header.infoSize = U32(data + 14);
    header.width = S32(data + 18);
    header.height = S32(data + 22);
    header.bits = U16(data + 28);
    header.compression = U32(data + 30);
    header.coloursUsed = U32(data + 46);
    if (header.infoSize < kMinInfoSize || header.infoSize > size - kFileHeaderSize) {
        error = "unsupported information header";
        return false;
    }
    if (header.bits != 1 && header.bits != 8 && header.bits != 16 && header.bits != 24) {
        error = "unsupported bits per pixel";
        return false;
    }
    if (header.compression != kBmpUncompressed &&
        !(header.compression == kBmpRle8 && header.bits == 8)) {
        error = "unknown compression";
        return false;
    }
    // The sides are tested before the product, so the row size is computed from a small positive
    // width. 16384 x 16384 passes with 1 bit per pixel (32 MiB) and fails with 8 (256 MiB).
    if (header.width <= 0 || header.height <= 0 || header.width > kBmpMaxSide ||
        header.height > kBmpMaxSide ||
        static_cast<int64_t>(BmpImageRowBytes(header)) * header.height > kBmpMaxBytes) {
        error = "image size out of range";
        return false;
    }
    if (header.pixelOffset < kFileHeaderSize + header.infoSize || header.pixelOffset > size) {
        error = "pixel data offset out of range";
        return false;
    }
    // Known before anything is allocated: a few bytes declaring a large
    // picture would otherwise have it cleared first.
    if (header.compression == kBmpUncompressed &&
        static_cast<int64_t>(header.pixelOffset) + FileRowBytes(header) * header.height > static_cast<int64_t>(size)) {
        error = "pixel data truncated";
        return false;
    }
    return true;
}

int32_t BmpImageBits(const BmpHeader& header) { return header.bits == 24 ? 16 : header.bits; }

int32_t BmpImageRowBytes(const BmpHeader& header) {
    return static_cast<int32_t>((static_cast<int64_t>(header.width) * BmpImageBits(header) + 7) / 8);
}

bool DecodeBmpPixels(const uint8_t* data, size_t size, const BmpHeader& header, RgbFormat format,
                     uint8_t* pixels, int32_t pitch, std::string& error) {
    if (header.compression == kBmpRle8) return DecodeRle8(data, size, header, pixels, pitch, error);
    return DecodeUncompressed(data, size, header, format, pixels, pitch, error);
}

int ReadBmpColourTable(const uint8_t* data, size_t size, BmpColour* colours) {
    if (size < kFileHeaderSize + kMinInfoSize || data[0] != 'B' || data[1] != 'M') return -1;
    const uint32_t infoSize = U32(data + 14);
    const uint32_t bits = U16(data + 28);
    const uint32_t used = U32(data + 46);
    if (infoSize < kMinInfoSize || infoSize > size - kFileHeaderSize) return -1;
    // A stored count of 0 means the full table of the depth: 2 entries for 1 bit, 256 for 8 bits,
    // none above 8. The two limits that follow protect the caller's 256-entry array and keep the
    // reads inside the file.
    uint32_t count = used != 0 ? used : (bits <= 8 ? 1u << bits : 0u);
    if (count > 256) count = 256;
    const size_t start = kFileHeaderSize + infoSize;
    const size_t available = (size - start) / 4;
    if (count > available) count = static_cast<uint32_t>(available);
    for (uint32_t i = 0; i < count; ++i) {
        const uint8_t* entry = data + start + 4 * i;
        colours[i] = BmpColour{entry[2], entry[1], entry[0]};
    }
    return static_cast<int>(count);
}
