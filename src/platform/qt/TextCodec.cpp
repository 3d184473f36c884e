/*
 * Converts text between Windows-1252 bytes and Qt's UTF-16, with one table serving both
 * directions. Bytes outside 0x80-0x9F equal their Unicode value, so the table matters just for
 * that range. A string made by ToQString comes back from FromQString byte for byte.
 */
#include "platform/qt/TextCodec.h"

#include <array>

namespace {
// Unicode of the bytes 0x80-0x9F; 0 marks the five bytes the code page leaves
// undefined, which pass through as the C1 control of the same value.
constexpr std::array<char16_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char16_t ToUnicode(unsigned char byte) {
    // 0x80 reads entry 0 and gives the euro sign 0x20AC; 0x81 finds 0 there and stays 0x81.
    if (byte >= 0x80 && byte < 0xA0 && kHighControls[byte - 0x80] != 0) return kHighControls[byte - 0x80];
    return byte;
}

char FromUnicode(char16_t unit) {
    if (unit < 0x80 || (unit >= 0xA0 && unit <= 0xFF)) return static_cast<char>(unit);
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        // Mirrors ToUnicode's rule for undefined bytes: unit 0x81 matches at i = 1, whereas unit
        // 0x80 matches nothing, because that byte means the euro sign.
        const char16_t mapped = kHighControls[i] != 0 ? kHighControls[i] : static_cast<char16_t>(0x80 + i);
        if (mapped == unit) return static_cast<char>(0x80 + i);
    }
    return '?';
}
}  // namespace

QString ToQString(std::string_view windows1252) {
    QString text;
    text.reserve(static_cast<qsizetype>(windows1252.size()));
    for (const char byte : windows1252) text.append(QChar(ToUnicode(static_cast<unsigned char>(byte))));
    return text;
}

std::string FromQString(const QString& text) {
    std::string bytes;
    bytes.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text.at(i).unicode();
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size() && QChar::isLowSurrogate(text.at(i + 1).unicode())) {
            ++i;  // one character outside the basic plane: one replacement
            bytes.push_back('?');
            continue;
        }
        bytes.push_back(FromUnicode(unit));
    }
    return bytes;
}

bool FitsWindows1252(const QString& text) {
    for (const QChar c : text) {
        // A '?' result means failure except where the text itself holds one; surrogate halves fail
        // too.
        if (c.unicode() != u'?' && FromUnicode(c.unicode()) == '?') return false;
    }
    return true;
}
