/*
 * Drives CLexer over text in memory and over files, and checks the tokens, line counts and
 * cut-offs it produces. The Lex helpers call ReadToken until it stops returning 1 and copy id and
 * text out of Current, so a test can compare a whole sequence at once. PeekToken and ReadToken
 * share one pending token: a read after a peek hands out the peeked token instead of scanning on.
 * The byte 0xA4 starts a directive, which can switch the skipping of text on or off, and line
 * feeds in skipped text still count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/CriticalError.h"
#include "support/TestSupport.h"
#include "text/Keywords.h"
#include "text/Lexer.h"

namespace {

struct Tok {
    int id;
    std::string text;
    bool operator==(const Tok&) const = default;
};

// googletest finds PrintTo by argument-dependent lookup, so it has to stay in the namespace of
// Tok; without it a failed comparison would print raw bytes.
void PrintTo(const Tok& t, std::ostream* os) { *os << "{" << t.id << ", \"" << t.text << "\"}"; }

std::vector<Tok> Lex(CLexer& lexer) {
    std::vector<Tok> tokens;
    while (lexer.ReadToken() == 1) {
        tokens.push_back({lexer.Current().id, lexer.Current().text});
        if (tokens.size() > 10000) break;  // a lexer that never ends fails here
    }
    return tokens;
}

std::vector<Tok> Lex(const std::string& text) {
    auto lexer = CLexer::FromText("test", text);
    return Lex(*lexer);
}

// A quoted text is a TOKEN_NAME even when it spells a keyword, so "country" in quotes gives N and
// not 29.
constexpr int N = TOKEN_NAME;
constexpr int Num = TOKEN_NUMBER;

struct LexCase {
    const char* name;
    std::string input;
    std::vector<Tok> expected;
};

}  // namespace

TEST(Lexer, TokenSequences) {
    const LexCase cases[] = {
        {"empty", "", {}},
        {"only blanks and comments", " \t\n\v\f\r# note\n;x\n!y\n", {}},
        {"no spaces", "a=b", {{N, "a"}, {TOKEN_EQUALS, "="}, {N, "b"}}},
        {"comment after word", "abc#note\nd", {{N, "abc"}, {N, "d"}}},
        {"semicolon comment", "abc;y", {{N, "abc"}}},
        {"keywords keep their letters", "Country COUNTRY \"country\"",
         {{29, "Country"}, {29, "COUNTRY"}, {N, "country"}}},
        {"numbers", "- . 1492.1.1 5- 1e5 x1",
         {{Num, "-"}, {Num, "."}, {Num, "1492.1.1"}, {Num, "5-"}, {N, "1e5"}, {N, "x1"}}},
        {"truth words are keywords", "yes NO", {{76, "yes"}, {77, "NO"}}},
        {"empty string", "\"\"", {{N, ""}}},
        {"string to end of file", "a \"open to the end", {{N, "a"}, {N, "open to the end"}}},
        {"quote ends a word", "a\"b c\"d", {{N, "a"}, {N, "b c"}, {N, "d"}}},
        {"punctuation", "{a}(b),c",
         {{TOKEN_LBRACE, "{"}, {N, "a"}, {TOKEN_RBRACE, "}"}, {TOKEN_LPAREN, "("}, {N, "b"},
          {TOKEN_RPAREN, ")"}, {TOKEN_COMMA, ","}, {N, "c"}}},
        {"high bytes are word characters", "caf\xe9 \x80x", {{N, "caf\xe9"}, {N, "\x80x"}}},
        {"word at end of file is delivered", "name = word", {{25, "name"}, {TOKEN_EQUALS, "="}, {N, "word"}}},
        {"comment without line feed ends input", "a #tail", {{N, "a"}}},
        // Directives.
        {"else skips to the next directive byte", "a \xA4" "ELSE\nskipped b\xA4 c\nd",
         {{N, "a"}, {N, "c"}, {N, "d"}}},
        {"skipping persists after a section", "\xA4" "ELSE\nx\xA4 a \xA4ZZ\nskip\xA4 b",
         {{N, "a"}, {N, "b"}}},
        {"E turns skipping back off", "\xA4" "ELSE\nx\xA4 a \xA4" "ENDIF\nb", {{N, "a"}, {N, "b"}}},
        {"second letter L inverts", "\xA4XL\nskip\xA4 b", {{N, "b"}}},
        {"other directive changes nothing", "\xA4ZZ\nb", {{N, "b"}}},
        {"one-character directive ends input", "a \xA4X\nb", {{N, "a"}}},
        {"directive cut by end of file", "a \xA4" "ELSE", {{N, "a"}}},
        {"skipped section to end of file", "a \xA4" "ELSE\nnever", {{N, "a"}}},
        {"I line without blank from index 10 ends input", "a \xA4IF x y\nb", {{N, "a"}}},
        {"I line with blank from index 10 ends skipping",
         "\xA4" "ELSE\nx\xA4 a \xA4IF_VERSION 1\n\xA4ZZ\nb", {{N, "a"}, {N, "b"}}},
        {"I takes precedence over L", "\xA4ILxxxxxxxx y\nb", {{N, "b"}}},
    };
    for (const LexCase& c : cases) EXPECT_EQ(Lex(c.input), c.expected) << c.name;
}

TEST(Lexer, LineCount) {
    // The string spans two lines: d is read with line count 3 (reported as line 4).
    auto lexer = CLexer::FromText("t", "a\n\"b\nc\"\nd");
    ASSERT_EQ(lexer->ReadToken(), 1);
    EXPECT_EQ(lexer->LineCount(), 1);  // the line feed ending a word is consumed with it
    ASSERT_EQ(lexer->ReadToken(), 1);
    EXPECT_EQ(lexer->Current().text, "b\nc");
    ASSERT_EQ(lexer->ReadToken(), 1);
    EXPECT_EQ(lexer->Current().text, "d");
    EXPECT_EQ(lexer->LineCount(), 3);

    // Comments, directive lines and skipped sections all count their line feeds.
    lexer = CLexer::FromText("t", "#c\n\xA4ZZ\n\xA4" "ELSE\n\n\n\xA4 d");
    // Line feeds passed before d: one ends the comment, one the ZZ line, one the ELSE line, and
    // two lie in the skipped section, which makes 5.
    ASSERT_EQ(lexer->ReadToken(), 1);
    EXPECT_EQ(lexer->Current().text, "d");
    EXPECT_EQ(lexer->LineCount(), 5);
}

TEST(Lexer, PeekAndRead) {
    auto lexer = CLexer::FromText("t", "a b");
    EXPECT_EQ(lexer->PeekToken().text, "a");
    EXPECT_EQ(lexer->PeekToken().text, "a");
    ASSERT_EQ(lexer->ReadToken(), 1);
    EXPECT_EQ(lexer->Current().text, "a");
    ASSERT_EQ(lexer->ReadToken(), 1);  // no peek: a fresh token
    EXPECT_EQ(lexer->Current().text, "b");
    const Token& end = lexer->PeekToken();
    // Only the id tells the end; a caller that looked at the text would see "b" a second time.
    EXPECT_EQ(end.id, TOKEN_EOF);
    EXPECT_EQ(end.text, "b");  // the text stays from the previous token
    EXPECT_EQ(lexer->ReadToken(), 0);
    EXPECT_EQ(lexer->ReadToken(), 0);

    auto empty = CLexer::FromText("t", "  # only a comment\n");
    EXPECT_EQ(empty->PeekToken().id, TOKEN_EOF);
    EXPECT_EQ(empty->ReadToken(), 0);
}

TEST(Lexer, LimitsCutWithoutLosingTheRest) {
    std::string longWord(3000, 'x');
    auto lexer = CLexer::FromText("t", longWord + " y \"" + std::string(2000, 'q') + "\nq\" z");
    ASSERT_EQ(lexer->ReadToken(), 1);
    // A word keeps its first 1023 characters. The other 1977 are dropped and not returned as a
    // second token, so the next read gives y.
    EXPECT_EQ(lexer->Current().text, std::string(1023, 'x'));
    ASSERT_EQ(lexer->ReadToken(), 1);
    EXPECT_EQ(lexer->Current().text, "y");
    ASSERT_EQ(lexer->ReadToken(), 1);
    EXPECT_EQ(lexer->Current().text, std::string(1023, 'q'));
    ASSERT_EQ(lexer->ReadToken(), 1);
    EXPECT_EQ(lexer->Current().text, "z");
    EXPECT_EQ(lexer->LineCount(), 1);  // the cut-off line feed is still counted

    // An "I" line is searched for its blank only within its first 8191 characters.
    std::string inside = "I" + std::string(100, 'x') + " " + std::string(9000, 'x');
    std::string beyond = "I" + std::string(8195, 'x') + " x";
    // The blank in the first line is at index 101 and is found, so b is read. In the second it is
    // at index 8196, past the limit, so the line counts as one without a blank and ends the input.
    EXPECT_EQ(Lex("\xA4" + inside + "\nb"), (std::vector<Tok>{{N, "b"}}));
    EXPECT_EQ(Lex("\xA4" + beyond + "\nb"), std::vector<Tok>{});
}

TEST(Lexer, ReadsFilesInTextMode) {
    TempDir dir;
    // Each CR LF pair arrives as one line feed, also inside the string, and the byte 0x1A ends the
    // input, so "after" gives no token. Three line feeds are counted: after a, after b and within
    // the string.
    std::string path = dir.Write("s.txt", "a\r\nb\r\n\"x\r\ny\"\x1A" "after");
    CLexer lexer(path);
    EXPECT_TRUE(lexer.IsOpen());
    EXPECT_EQ(lexer.FileName(), path);
    EXPECT_EQ(Lex(lexer), (std::vector<Tok>{{N, "a"}, {N, "b"}, {N, "x\ny"}}));
    EXPECT_EQ(lexer.LineCount(), 3);
}

TEST(Lexer, MissingFileShowsBoxAndEndsAtOnce) {
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    std::string path = "/nonexistent/" + std::string(300, 'p');
    CLexer lexer(path);
    ASSERT_EQ(recorder.messages.size(), 1u);
    // The path has 313 characters. FileName keeps 255 of them, but the message, 19 + 313 + 1 = 333
    // characters, stays under its limit of 1023 and shows the path whole.
    EXPECT_EQ(recorder.messages[0], ("Couldn't open file:" + path + "\n").substr(0, 1023));
    EXPECT_FALSE(lexer.IsOpen());
    EXPECT_EQ(lexer.FileName(), path.substr(0, 255));
    EXPECT_EQ(lexer.PeekToken().id, TOKEN_EOF);
    EXPECT_EQ(lexer.ReadToken(), 0);
}

TEST(Lexer, ClassesAndWordKinds) {
    const std::string classOf = "=\"{}(),#!;\xA4";
    // For punctuation the class equals the token id, such as 1 for the equals sign and 8 for the
    // comma; the three comment starters share class 9.
    const int classes[] = {1, 2, 3, 4, 5, 6, 8, 9, 9, 9, 10};
    for (size_t i = 0; i < classOf.size(); ++i)
        EXPECT_EQ(CLexer::CharClass(static_cast<unsigned char>(classOf[i])), classes[i]) << classOf[i];
    for (unsigned char c : {'a', ' ', '\n', '.', '-', '0', '\xA3', '\xA5', '\0'}) EXPECT_EQ(CLexer::CharClass(c), 0);

    // Every keyword lexes to its own id, whatever its letter case.
    for (int id = TOKEN_FIRST_KEYWORD; id <= TOKEN_LAST_KEYWORD; ++id) {
        std::string word = TokenText(id);
        EXPECT_EQ(CLexer::ClassifyWord(word), id) << word;
    }
    EXPECT_EQ(CLexer::ClassifyWord("T_NAME"), TOKEN_NAME);
    EXPECT_EQ(CLexer::ClassifyWord("-1.5"), TOKEN_NUMBER);
}
