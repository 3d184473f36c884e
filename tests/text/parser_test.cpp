/*
 * Checks how CParser turns lexer tokens into statements, lists and values. ReadStatement fills
 * Left, Operator and Right and returns 1, or returns 0 before a closing brace, -1 at the end of
 * the input and -2 for two tokens that form no assignment. The list readers return 0 after the
 * closing brace and -2 when stopped early, and keep the items read up to then. Parser and lexer
 * share one token stream, so a token the parser leaves pending is the next one its lexer delivers.
 */
#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <map>
#include <string>
#include <vector>

#include "platform/CriticalError.h"
#include "text/Parser.h"

namespace {

CParser ParserOn(const std::string& text, const std::string& name = "test") {
    return CParser(CLexer::FromText(name, text));
}

template <class T>
std::vector<T> Items(const CList<T>& list) {
    return std::vector<T>(list.begin(), list.end());
}

class FakeTags : public CTagResolver {
public:
    int TagToId(const std::string& tag) const override {
        auto found = ids.find(tag);
        return found == ids.end() ? 0 : found->second;
    }
    std::string IdToTag(int) const override { return ""; }
    std::map<std::string, int> ids{{"SPA", 5}, {"FRA", 7}};
};

}  // namespace

TEST(Parser, StatementResults) {
    CParser parser = ParserOn("a = b x = } c d e = { f = 1 y 2 }");
    ASSERT_EQ(parser.ReadStatement(), 1);
    EXPECT_EQ(parser.Left().text, "a");
    EXPECT_EQ(parser.Operator().id, TOKEN_EQUALS);
    EXPECT_EQ(parser.Right().text, "b");
    ASSERT_EQ(parser.ReadStatement(), 1);  // a "}" as value is the reader's business
    EXPECT_EQ(parser.Right().id, TOKEN_RBRACE);
    EXPECT_EQ(parser.ReadStatement(), -2);  // c d: both consumed
    EXPECT_EQ(parser.Left().text, "c");
    EXPECT_EQ(parser.Operator().text, "=");  // keeps the previous operator
    ASSERT_EQ(parser.ReadStatement(), 1);
    EXPECT_EQ(parser.Left().text, "e");
    EXPECT_EQ(parser.Right().id, TOKEN_LBRACE);
    ASSERT_EQ(parser.ReadStatement(), 1);
    EXPECT_EQ(parser.ReadStatement(), -2);  // y 2 is skipped by the block reader without a message
    EXPECT_EQ(parser.ReadStatement(), 0);
    EXPECT_EQ(parser.ReadStatement(), 0);  // the "}" stays pending
    // Whoever reads the block has to take the brace from the lexer; until then ReadStatement goes
    // on returning 0.
    EXPECT_EQ(parser.Lexer().ReadToken(), 1);
    EXPECT_EQ(parser.Lexer().Current().id, TOKEN_RBRACE);
    EXPECT_EQ(parser.ReadStatement(), -1);
    EXPECT_EQ(parser.ReadStatement(), -1);
}

TEST(Parser, EndOfInputInsideAStatement) {
    CParser last = ParserOn("year = 1492");  // a value ended by the end of the file still counts
    ASSERT_EQ(last.ReadStatement(), 1);
    EXPECT_EQ(CParser::AsInt(last.Right()), 1492);
    EXPECT_EQ(last.ReadStatement(), -1);

    for (const char* text : {"", "a", "a =", "a = {\n b = 1 c"}) {
        CParser parser = ParserOn(text);
        int result = 1;
        // The last text gives 1 for "a = {", 1 for "b = 1" and then -1, since c is cut off by the
        // end of the input and not followed by a wrong token. The guard stops a parser that keeps
        // returning 1.
        for (int guard = 0; result == 1 && guard < 10; ++guard) result = parser.ReadStatement();
        EXPECT_EQ(result, -1) << text;
        EXPECT_EQ(parser.ReadStatement(), -1) << text;
    }
}

TEST(Parser, ErrorReportNamesStatementLineAndFile) {
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    // Eleven line feeds precede the statement, so LineCount is 11 and the report, which counts
    // lines from 1, says 12.
    CParser parser = ParserOn(std::string(11, '\n') + "header = x ", "Scenarios\\test");
    ASSERT_EQ(parser.ReadStatement(), 1);
    parser.ReportError("No left curly");
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0], "ERROR : (No left curly) 'header = x' Line = 12 file = Scenarios\\test");
    EXPECT_EQ(recorder.boxTexts[0],
              "\n---  ERROR : (No left curly) 'header = x' Line = 12 file = Scenarios\\test  ---\n"
              "Do you still want to continue?");
}

TEST(Parser, ErrorReportIsNotAFormatAndIsCut) {
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    CParser parser = ParserOn("a%s%n = \"100%d\"\n" + std::string(2000, 'w') + " = 1");
    ASSERT_EQ(parser.ReadStatement(), 1);
    parser.ReportError("Country : Unexpected field");
    // The percent signs have to come out as typed, since they are input and not conversions. The
    // line is 1 because the closing quote ends the value and the line feed after it is not
    // consumed yet.
    EXPECT_EQ(recorder.messages.at(0),
              "ERROR : (Country : Unexpected field) 'a%s%n = 100%d' Line = 1 file = test");
    ASSERT_EQ(parser.ReadStatement(), 1);
    parser.ReportError("long");
    // The lexer cuts the word to 1023 characters. With the 16 characters in front of it the report
    // exceeds its own limit of 1023, so line and file fall off the end.
    EXPECT_EQ(recorder.messages.at(1).size(), 1023u);
    EXPECT_EQ(recorder.messages[1].rfind("ERROR : (long) 'www", 0), 0u);
}

TEST(Parser, IntAndFloatLists) {
    struct Case {
        const char* input;
        int result;
        std::vector<int> items;
        const char* pending;  // text of the token left pending, "" at the end
    };
    const Case cases[] = {
        {"1, 2 3 } z", 0, {1, 2, 3}, "z"},
        {"} z", 0, {}, "z"},
        {"1 x 2 }", -2, {1}, "x"},
        {"1,,2 } z", 0, {1, 2}, "z"},
        {", 4 } z", 0, {4}, "z"},
        {"1.5 -3 - }", 0, {1, -3, 0}, ""},
        {"1 2", -2, {1, 2}, ""},
        {"1 = 2 }", -2, {1}, "="},
    };
    // Commas are skipped wherever they stand, so "1,,2" gives 1 and 2 with no zero between them.
    // The token that stops a list stays pending, as x does in "1 x 2 }".
    for (const Case& c : cases) {
        CParser parser = ParserOn(c.input);
        CIntList list;
        EXPECT_EQ(parser.ReadIntList(list), c.result) << c.input;
        EXPECT_EQ(Items(list), c.items) << c.input;
        const Token& next = parser.Lexer().PeekToken();
        // A peeked end token still carries the text of the token before it, so the end is told by
        // its id; "1 2" would otherwise compare as "2".
        EXPECT_EQ(next.id == TOKEN_EOF ? "" : next.text, c.pending) << c.input;
    }

    CParser parser = ParserOn("1.5 -0.25, 3 }");
    CFloatList floats;
    EXPECT_EQ(parser.ReadFloatList(floats), 0);
    EXPECT_EQ(Items(floats), (std::vector<float>{1.5f, -0.25f, 3.0f}));
}

TEST(Parser, TagAndKindLists) {
    FakeTags tags;
    CParser parser = ParserOn("SPA FRA, XXX } SPA } 1 }");
    CIntList ids;
    EXPECT_EQ(parser.ReadTagList(ids), 0);  // without resolver: every tag is 0
    EXPECT_EQ(Items(ids), (std::vector<int>{0, 0, 0}));
    parser.SetTagResolver(&tags);
    ids.Clear();
    EXPECT_EQ(parser.ReadTagList(ids), 0);
    EXPECT_EQ(Items(ids), (std::vector<int>{5}));
    EXPECT_EQ(parser.ReadTagList(ids), -2);  // a number is no tag
    EXPECT_EQ(parser.Lexer().PeekToken().text, "1");

    CParser kinds = ParserOn("0 4 } 1 -2 3 }");
    CKindList pairs;
    EXPECT_EQ(kinds.ReadKindList(pairs, 3), 0);
    // Unlike the other lists, this one consumes the value that stops it: 1 is stored, -2 ends the
    // list and 3 comes next. New pairs go behind those of the first call.
    EXPECT_EQ(kinds.ReadKindList(pairs, 9), -2);  // a negative value stops the list
    EXPECT_EQ(Items(pairs), (std::vector<KindValue>{{3, 0}, {3, 4}, {9, 1}}));
    EXPECT_EQ(kinds.Lexer().PeekToken().text, "3");
}

TEST(Parser, Conversions) {
    CParser parser = ParserOn("yes \"yes\" no 1 YES");
    std::vector<bool> truth;
    while (parser.Lexer().ReadToken()) truth.push_back(CParser::AsBool(parser.Lexer().Current()));
    // The token id decides, not the text: the quoted "yes" is a name and therefore false.
    EXPECT_EQ(truth, (std::vector<bool>{true, false, false, false, true}));

    struct Case { const char* text; int integer; float real; };
    // Conversion stops at the first character that does not fit, so "1492.1.1" gives 1492 or
    // 1492.1 and a lone "-" gives 0. Integers out of range are clamped, not wrapped.
    const Case cases[] = {
        {"1.5", 1, 1.5f}, {"-", 0, 0.0f}, {"-12x", -12, -12.0f}, {"1492.1.1", 1492, 1492.1f},
        {"99999999999", INT_MAX, 99999999999.0f}, {"-99999999999", INT_MIN, -99999999999.0f},
        {"1", 1, 1.0f},
    };
    for (const Case& c : cases) {
        Token token{TOKEN_NUMBER, c.text};
        EXPECT_EQ(CParser::AsInt(token), c.integer) << c.text;
        EXPECT_FLOAT_EQ(CParser::AsFloat(token), c.real) << c.text;
    }
    // Sixty nines are about 1e60, above the largest float of about 3.4e38; the result is that
    // limit and not infinity.
    Token huge{TOKEN_NUMBER, std::string(60, '9')};
    EXPECT_EQ(CParser::AsFloat(huge), FLT_MAX);
    huge.text.insert(0, "-");
    EXPECT_EQ(CParser::AsFloat(huge), -FLT_MAX);
}

TEST(Parser, CurrentCountryIsNotOwned) {
    CParser parser = ParserOn("");
    EXPECT_EQ(parser.CurrentCountry(), nullptr);
    auto* country = reinterpret_cast<CCountry*>(&parser);  // any address: the parser never touches it
    // The address is the parser's own, so a parser that deleted the pointer would be deleting
    // itself.
    parser.SetCurrentCountry(country);
    EXPECT_EQ(parser.CurrentCountry(), country);
}
