/*
 * Converts text between Windows-1252 and UTF-8 by way of Unicode code points. ToUnicode and
 * FromUnicode are exact inverses over all 256 byte values, so text taken to UTF-8 comes back
 * unchanged. The way back is strict and stops at the first malformed sequence or character without
 * a byte.
 */
#include "text/Utf8.h"

#include <array>
#include <cstdint>

namespace {
// Unicode of the bytes 0x80-0x9F; 0 marks the five bytes the code page leaves
// undefined, which pass through as the C1 control of the same value.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t ToUnicode(unsigned char byte) {
    if (byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] != 0) return kHighControls[byte - 0x80];
    return byte;
}

// The byte of a code point, or -1 when the code page has none.
int FromUnicode(char32_t code) {
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF)) return static_cast<int>(code);
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        // Must mirror ToUnicode: byte 0x81 has no entry and stands for U+0081, whereas U+0080 gets
        // -1 because byte 0x80 means U+20AC.
        const char32_t mapped = kHighControls[i] != 0 ? kHighControls[i] : static_cast<char32_t>(0x80 + i);
        if (mapped == code) return static_cast<int>(0x80 + i);
    }
    return -1;
}

// Three bytes are enough, as no code point from ToUnicode exceeds 0xFFFF. U+20AC becomes E2 82 AC.
void AppendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}
}  // namespace

std::string Windows1252ToUtf8(std::string_view windows1252) {
    std::string out;
    out.reserve(windows1252.size());
    for (const char byte : windows1252) AppendUtf8(out, ToUnicode(static_cast<unsigned char>(byte)));
    return out;
}

bool Utf8ToWindows1252(std::string_view utf8, std::string& out) {
    // The input must not be a view of out, whose content is dropped here.
    out.clear();
    out.reserve(utf8.size());
    for (size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        int length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else {
            // A continuation byte in lead position (0x80 to 0xBF) ends here too.
            return false;  // four-byte characters are all outside the code page
        }
        // Checked before the continuation bytes are read, so a sequence cut off at the end of the
        // text is refused.
        if (i + length > utf8.size()) return false;
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            if ((next & 0xC0) != 0x80) return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Overlong forms are no valid UTF-8.
        if ((length == 2 && code < 0x80) || (length == 3 && code < 0x800)) return false;
        // Surrogates and a byte order mark (U+FEFF) have no byte either, so they make the
        // conversion fail.
        const int byte = FromUnicode(code);
        if (byte < 0) return false;
        out += static_cast<char>(byte);
        i += length;
    }
    return true;
}
