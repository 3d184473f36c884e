/*
 * Checks the exact bytes CWriter produces, to a file and to a string, and what it returns once
 * output fails. Tokens go in through WriteToken or the shortcuts, pass through a buffer, and are
 * complete in the target after Close, so each comparison of bytes comes after it. A write returns
 * 0 on success and -2 when there is no usable file; Close returns false if the output failed. One
 * test sends the result through CLexer to show that it reads back as the same tokens.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/CriticalError.h"
#include "support/TestSupport.h"
#include "text/Keywords.h"
#include "text/Lexer.h"
#include "text/Writer.h"

TEST(Writer, TokenSpacingAndLineBreaks) {
    struct Case { Token token; const char* written; };
    // Keywords, numbers, yes/no, = and { bring their own trailing space; quotes, free text,
    // spaces, indents and line breaks do not, so a caller adds the space after those. Floats get
    // three decimals: 1492.0625 lies exactly halfway and comes out as 1492.062, with the even last
    // digit.
    const Case cases[] = {
        {CWriter::IdToken(227, TokenText(227)), "header "},
        {CWriter::IdToken(TOKEN_EQUALS, "="), "= "},
        {CWriter::IdToken(TOKEN_LBRACE, "{"), "{ "},
        {CWriter::IntToken(-5), "-5 "},
        {CWriter::FloatToken(2.0f), "2.000 "},
        {CWriter::FloatToken(1.5f), "1.500 "},
        {CWriter::FloatToken(-0.25f), "-0.250 "},
        {CWriter::FloatToken(1492.0625f), "1492.062 "},
        {CWriter::BoolToken(true), "yes "},
        {CWriter::BoolToken(false), "no "},
        {CWriter::IdToken(TOKEN_QUOTE, "\""), "\""},
        {CWriter::TextToken("Spain"), "Spain"},
        {CWriter::IdToken(TOKEN_SPACE, " "), " "},
        {CWriter::IdToken(TOKEN_INDENT, "    "), "    "},
        {CWriter::IdToken(TOKEN_NEWLINE, "\n"), "\r\n"},
        {CWriter::TextToken("two\nlines"), "two\r\nlines"},
    };
    TempDir dir;
    std::string expected;
    std::string path = dir.Path() + "/out.txt";
    {
        CWriter writer(path);
        for (const Case& c : cases) {
            EXPECT_EQ(writer.WriteToken(c.token), 0);
            expected += c.written;
        }
        EXPECT_EQ(writer.WriteTokenRepeated(CWriter::IdToken(TOKEN_INDENT, "    "), 3), 0);
        // Zero repetitions write nothing, so only the three indents above add to the expected
        // text, 12 spaces in all.
        EXPECT_EQ(writer.WriteTokenRepeated(TOKEN_INDENT, 0), 0);
        expected += std::string(12, ' ');
        EXPECT_TRUE(writer.Close());
    }
    EXPECT_EQ(ReadBytes(path), expected);
}

// What the writer emits reads back to the same tokens.
TEST(Writer, OutputReadsBack) {
    TempDir dir;
    std::string path = dir.Path() + "/round.txt";
    CWriter writer(path);
    writer.WriteToken(29);
    writer.WriteToken(TOKEN_EQUALS);
    writer.WriteToken(TOKEN_LBRACE);
    writer.WriteToken(TOKEN_NEWLINE);
    writer.WriteTokenRepeated(TOKEN_INDENT, 1);
    writer.WriteToken(25);
    writer.WriteToken(TOKEN_EQUALS);
    writer.WriteToken(TOKEN_QUOTE);
    writer.WriteToken(TOKEN_NAME, "New Spain");
    writer.WriteToken(TOKEN_QUOTE);
    // The closing quote brings no space of its own; without this token the 12 would follow it
    // directly.
    writer.WriteToken(TOKEN_SPACE);
    writer.WriteInt(12);
    writer.WriteFloat(0.5f);
    writer.WriteToken(CWriter::BoolToken(true));
    writer.WriteToken(TOKEN_RBRACE);
    ASSERT_TRUE(writer.Close());

    CLexer lexer(path);
    std::vector<std::pair<int, std::string>> tokens;
    while (lexer.ReadToken()) tokens.emplace_back(lexer.Current().id, lexer.Current().text);
    // Quotes, spaces and the line break give no tokens of their own: the quoted words come back as
    // one name, and the integer and the float both as number tokens with their written text, 0.5
    // as "0.500".
    EXPECT_EQ(tokens, (std::vector<std::pair<int, std::string>>{
                          {29, "country"}, {1, "="}, {3, "{"}, {25, "name"}, {1, "="},
                          {TOKEN_NAME, "New Spain"}, {TOKEN_NUMBER, "12"}, {TOKEN_NUMBER, "0.500"},
                          {76, "yes"}, {4, "}"}}));
    EXPECT_EQ(lexer.LineCount(), 1);
}

TEST(Writer, NoFileFailsEveryWrite) {
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    CWriter writer("/nonexistent/folder/out.kst");
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0], "Couldn't open file:/nonexistent/folder/out.kst\n");
    EXPECT_FALSE(writer.IsOpen());
    EXPECT_EQ(writer.WriteToken(TOKEN_EQUALS), -2);
    EXPECT_EQ(writer.WriteTokenRepeated(TOKEN_INDENT, 3), -2);
    // With nothing to repeat, no write is tried, so the result is 0 even without a file.
    EXPECT_EQ(writer.WriteTokenRepeated(TOKEN_INDENT, 0), 0);
    EXPECT_FALSE(writer.Close());
}

TEST(Writer, OutputFailureStopsWriting) {
    // Linux opens /dev/full normally but refuses the data written to it, which gives a failure
    // after a successful open.
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    CWriter writer("/dev/full");
    ASSERT_TRUE(writer.IsOpen());
    int status = 0;
    int written = 0;
    // Early writes return 0 because they only fill the buffer; the failure shows when it is first
    // passed on. The bound ends the loop after about 45 MB if no failure is ever reported.
    while (status == 0 && written < 1000000) {
        status = writer.WriteToken(TOKEN_NAME, "a fairly long run of text to fill the buffer ");
        ++written;
    }
    EXPECT_EQ(status, -2);
    EXPECT_EQ(writer.WriteToken(TOKEN_EQUALS), -2);  // nothing after a failure
    EXPECT_FALSE(writer.Close());
}

TEST(Writer, CloseReportsSmallWriteFailures) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full";
    CWriter writer("/dev/full");
    EXPECT_EQ(writer.WriteToken(TOKEN_EQUALS), 0);  // still buffered
    // The two bytes of "= " leave the buffer only here, so Close is the first call that can report
    // the failure.
    EXPECT_FALSE(writer.Close());
    EXPECT_EQ(writer.WriteToken(TOKEN_EQUALS), -2);
}

// The writer's shortcuts give the bytes of the tokens they stand for, for
// every token id (ids without text are words as "identifier"), the same in a
// file and in memory (after what the string held); line feeds in long texts become CR LF as in short ones.
TEST(Writer, ShortcutsWriteTheBytesOfTheirTokens) {
    const auto fileForm = [](std::string_view text) {
        std::string bytes;
        for (char c : text) bytes += c == '\n' ? std::string("\r\n") : std::string(1, c);
        return bytes;
    };
    // 83 characters with two line feeds inside, so 85 bytes once each has become CR LF.
    const std::string longText = std::string(40, 'a') + "\nb\n" + std::string(40, 'c');
    std::string expected;
    // Starts below the first id and runs past TOKEN_EOF, so ids out of range are covered as well.
    // For 227 the pair of calls gives "header = header ".
    for (int id = -1; id <= TOKEN_EOF + 2; ++id) {
        const std::string_view text = TokenTextView(id);
        const std::string word = text.empty() ? std::string("identifier") : fileForm(text);
        expected += word + " = " + word + " ";
    }
    for (int indent = 0; indent <= 10; ++indent) expected += "\r\n" + std::string(4 * indent, ' ');
    // WriteWord adds a space after the text but a TOKEN_NAME token does not; the space after the
    // second long text comes from the TOKEN_SPACE written after it.
    expected += "-2147483648 2147483647 " + fileForm(longText) + " " + fileForm(longText) + " \"";
    const auto write = [&](CWriter& writer) {
        for (int id = -1; id <= TOKEN_EOF + 2; ++id) {
            EXPECT_EQ(writer.WriteKey(id), 0);
            EXPECT_EQ(writer.WriteKeyword(id), 0);
        }
        for (int indent = 0; indent <= 10; ++indent) EXPECT_EQ(writer.WriteLineBreak(indent), 0);
        // The smallest int is computed because 2147483648 on its own does not fit an int literal.
        EXPECT_EQ(writer.WriteInt(-2147483647 - 1), 0);
        EXPECT_EQ(writer.WriteInt(2147483647), 0);
        EXPECT_EQ(writer.WriteWord(longText), 0);
        EXPECT_EQ(writer.WriteToken(TOKEN_NAME, longText), 0);
        EXPECT_EQ(writer.WriteToken(TOKEN_SPACE), 0);
        EXPECT_EQ(writer.WriteToken(TOKEN_QUOTE), 0);
    };
    for (const std::string before : {"", "kept "}) {
        std::string memory = before;
        {
            // The inner block ends the writer before memory is compared, so no bytes are still
            // waiting in its buffer.
            CWriter writer(&memory);
            write(writer);
            EXPECT_TRUE(writer.Close());
        }
        EXPECT_EQ(memory, before + expected);
    }
    TempDir dir;
    const std::string path = dir.Path() + "/out.txt";
    {
        CWriter writer(path);
        write(writer);
        EXPECT_TRUE(writer.Close());
    }
    EXPECT_EQ(ReadBytes(path), expected);
}
