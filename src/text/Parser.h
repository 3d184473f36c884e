#pragma once
// CParser: reads statements of the form left = right over a CLexer and keeps
// the three tokens of the statement last read, reports parse errors with the
// line and file, and reads the brace-enclosed lists of numbers and tags.
//
// Block convention followed by every object reader: read statements until
// ReadStatement stops returning 1; then a pending "}" closes the block, the end
// of input ends it (-1), and anything else is skipped. An unknown field is
// reported ("<Block> : Unexpected field") and abandons the block (-2).
#include <cstdint>
#include <memory>
#include <string>

#include "model/List.h"
#include "text/Lexer.h"
#include "text/TagResolver.h"
#include "text/Token.h"

class CCountry;
class CScenario;

class CParser {
public:
    explicit CParser(const std::string& path);
    explicit CParser(std::unique_ptr<CLexer> lexer);
    CParser(const CParser&) = delete;
    CParser& operator=(const CParser&) = delete;

    // 1: a statement was read into Left(), Operator() and Right().
    // 0: the next token is "}", which is left pending.
    // -1: end of input.
    // -2: the token after the left one is not "="; both have been consumed.
    int ReadStatement();

    // Shows "ERROR : (<message>) '<left> <operator> <right>' Line = <n> file = <name>"
    // through the critical-error box; the text is cut to 1023 characters.
    void ReportError(const std::string& message);
    // The report text that ReportError shows.
    std::string ErrorText(const std::string& message) const;

    // List readers, called after a statement whose right token is "{": they read
    // items (commas between them allowed) up to and including the closing "}".
    // 0 when the list was closed; -2 at a token that is no item, comma or "}"
    // (left pending), and for ReadKindList at a negative number.
    int ReadIntList(CList<int32_t>& list);
    int ReadFloatList(CFloatList& list);
    int ReadTagList(CList<int32_t>& list);  // country ids, 0 for unknown tags
    int ReadKindList(CKindList& list, uint16_t kind);

    // Conversions of a token's text: integer (sign and leading digits), real,
    // and truth (the keyword "yes" only).
    static int AsInt(const Token& token);
    static float AsFloat(const Token& token);
    static double AsDouble(const Token& token);
    static bool AsBool(const Token& token);

    int TagToId(const std::string& tag) const;
    void SetTagResolver(const CTagResolver* resolver) { tagResolver_ = resolver; }
    const CTagResolver* TagResolver() const { return tagResolver_; }

    CLexer& Lexer() { return *lexer_; }
    const CLexer& Lexer() const { return *lexer_; }
    const Token& Left() const { return left_; }
    const Token& Operator() const { return operator_; }
    const Token& Right() const { return right_; }

    // The country whose block is being read (not owned); null outside one.
    CCountry* CurrentCountry() const { return currentCountry_; }
    void SetCurrentCountry(CCountry* country) { currentCountry_ = country; }

    // The document the statements are read into (not owned); null when the
    // reader works on its own, as in the tests of single records.
    CScenario* Scenario() const { return scenario_; }
    void SetScenario(CScenario* scenario) { scenario_ = scenario; }

private:
    template <class IsItem, class Store>
    int ReadList(IsItem isItem, Store store);

    std::unique_ptr<CLexer> lexer_;
    Token left_;
    Token operator_;
    Token right_;
    CCountry* currentCountry_ = nullptr;
    CScenario* scenario_ = nullptr;
    const CTagResolver* tagResolver_ = nullptr;
};
