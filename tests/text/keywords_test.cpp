/*
 * Checks the mapping between keyword ids and their texts in both directions, and that two lookups
 * agree: KeywordId, which hashes, and a CStringTree filled by RegisterKeywords. Both ignore letter
 * case and answer -1 for a word that is no keyword. Tests that fill a tree install a recording
 * error handler first, because duplicates are reported through it. The ids are compared as literal
 * numbers, so renumbering a keyword breaks these tests.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>

#include "platform/CriticalError.h"
#include "text/Keywords.h"
#include "text/StringTree.h"
#include "text/Token.h"

namespace {
// std::toupper is undefined for negative values, so each char goes through unsigned char first.
std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}
}  // namespace

TEST(Keywords, LookupIgnoresCaseAndRejectsOtherWords) {
    EXPECT_EQ(KeywordId("Country"), 29);
    EXPECT_EQ(KeywordId("COUNTRY"), 29);
    EXPECT_EQ(KeywordId("country"), 29);
    EXPECT_EQ(KeywordId("MIL"), 11);
    EXPECT_EQ(KeywordId("mil"), 11);
    EXPECT_EQ(KeywordId("ID"), 556);
    EXPECT_EQ(KeywordId("manuever"), 92);
    // Near misses: the whole word has to match, so a prefix, a plural or a trailing blank fails.
    // "maneuver" fails too, because the table spells it "manuever" (id 92).
    for (const char* word : {"countries", "countr", "", "maneuver", "1492", "country ", "group10"})
        EXPECT_EQ(KeywordId(word), -1) << word;
}

TEST(Keywords, TokenTexts) {
    struct Case { int id; const char* text; };
    const Case cases[] = {
        {29, "country"}, {556, "id"}, {11, "MIL"}, {76, "yes"}, {77, "no"}, {316, "province"},
        {46, "globaldata"}, {227, "header"}, {218, "cot"}, {495, "include"}, {356, "event"},
        {23, "history"}, {475, "set_ai_aggresive"}, {1, "="}, {2, "\""}, {3, "{"}, {4, "}"},
        {5, "("}, {6, ")"}, {8, ","}, {9, "#"}, {10, "\xA4"}, {561, "\n"}, {562, "    "}, {563, " "},
    };
    for (const Case& c : cases) {
        ASSERT_NE(TokenText(c.id), nullptr) << c.id;
        EXPECT_STREQ(TokenText(c.id), c.text) << c.id;
    }
    for (int id : {0, 7, 557, 558, 559, 560, 564, 565, -1}) EXPECT_EQ(TokenText(id), nullptr) << id;
}

// The hash lookup must answer exactly as the keyword index does, for every
// keyword in either letter case and for words that are no keyword.
TEST(Keywords, IndexAndHashAgree) {
    // The scope holds a pointer to the recorder, so the recorder is declared first and destroyed
    // last.
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    CStringTree index;
    RegisterKeywords(index);
    EXPECT_TRUE(recorder.messages.empty());
    // The ids run from 11 (MIL) to 556 (id) without a gap: 556 - 11 + 1 = 546.
    ASSERT_EQ(index.Size(), 546u);
    for (int id = TOKEN_FIRST_KEYWORD; id <= TOKEN_LAST_KEYWORD; ++id) {
        std::string word = TokenText(id);
        EXPECT_EQ(index.FindValue(word), id) << word;
        EXPECT_EQ(index.FindText(Upper(word)), word);
        EXPECT_EQ(KeywordId(word), id) << word;
        EXPECT_EQ(KeywordId(Upper(word)), id) << word;
    }
    for (const char* word : {"countries", "zzz", "T_NAME", "kamtchatskaa", "a"}) {
        EXPECT_EQ(KeywordId(word), index.FindValue(word)) << word;
        EXPECT_EQ(index.FindValue(word), -1);
    }
    EXPECT_EQ(index.FindText("absent"), kUnknownString);
}

TEST(Keywords, RegisteringTwiceIntoOneTreeReportsEveryKeyword) {
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    CStringTree index;
    RegisterKeywords(index);
    RegisterKeywords(index);
    ASSERT_EQ(recorder.messages.size(), 546u);
    EXPECT_EQ(recorder.messages.front(), " Duplicate string in text database MIL");
    EXPECT_EQ(recorder.messages.back(), " Duplicate string in text database id");
    EXPECT_EQ(index.FindValue("country"), 29);
}

TEST(Keywords, ProgramIndexIsFilledOnce) {
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    RegisterKeywords();
    // Unlike the overload that takes a tree, a second call here adds nothing and so reports no
    // duplicates.
    RegisterKeywords();
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(KeywordIndex().Size(), 546u);
    EXPECT_EQ(KeywordIndex().FindValue("HEADER"), 227);
}
