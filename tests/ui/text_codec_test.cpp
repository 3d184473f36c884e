/*
 * Converts text between Windows-1252 bytes and QString in both directions and compares exact
 * results.
 */
#include "platform/qt/TextCodec.h"

#include <gtest/gtest.h>

TEST(TextCodec, EveryByteSurvivesTheRoundTrip) {
    std::string all;
    // The counter is an int because an unsigned char would wrap before 256.
    for (int byte = 1; byte < 256; ++byte) all.push_back(static_cast<char>(byte));
    EXPECT_EQ(FromQString(ToQString(all)), all);
}

TEST(TextCodec, HighBytesAreWindows1252NotLatin1) {
    EXPECT_EQ(ToQString("\x80"), QString(QChar(0x20AC)));
    EXPECT_EQ(ToQString("\x93Kr\xF6nung\x94"), QString::fromUtf8("\u201CKr\u00F6nung\u201D"));
    EXPECT_EQ(FromQString(QString::fromUtf8("\u2014 \u0153")), "\x97 \x9C");
}

TEST(TextCodec, UnmappableCharactersBecomeQuestionMarks) {
    // U+1F600 takes two UTF-16 units in a QString, yet must yield one question mark.
    EXPECT_EQ(FromQString(QString::fromUtf8("a\u4E2Db\U0001F600c")), "a?b?c");
}
