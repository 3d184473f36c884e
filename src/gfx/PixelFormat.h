#pragma once
// The display's 16-bit pixel formats and the colour conversion every image and
// palette uses. The memory display runs in RGB 5-6-5; 5-5-5 is kept for hosts
// whose visible surface reports it.
#include <cstdint>

enum RgbFormat : int32_t {
    kRgb565 = 0,
    kRgb555 = 1,
    kRgbUnsupported = 2,
};

// Components above 255 are cut to 255 (and below 0 to 0); an unsupported
// format gives 0.
inline uint16_t MakeColour(RgbFormat format, int32_t red, int32_t green, int32_t blue) {
    auto cut = [](int32_t c) -> uint32_t { return c < 0 ? 0u : c > 255 ? 255u : static_cast<uint32_t>(c); };
    uint32_t r = cut(red), g = cut(green), b = cut(blue);
    switch (format) {
    case kRgb565: return static_cast<uint16_t>(((r & 0xF8) << 8) | ((g & 0xFC) << 3) | (b >> 3));
    case kRgb555: return static_cast<uint16_t>(((r & 0xF8) << 7) | ((g & 0xF8) << 2) | (b >> 3));
    default: return 0;
    }
}

// Pure green: the colour key of 16-bit images.
inline uint16_t ColourKey(RgbFormat format) { return format == kRgb555 ? 0x03E0 : 0x07E0; }

// (pixel >> 1) & HalfMask halves every component: it clears the bits that the
// shift carries from one component into the top of the next.
inline uint16_t HalfMask(RgbFormat format) { return format == kRgb555 ? 0x3DEF : 0x7BEF; }
