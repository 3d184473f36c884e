/*
 * Turns the lexer's tokens into statements and value lists. ReadStatement fills left_, operator_
 * and right_, which then serve both the caller and ErrorText. When the right token is an opening
 * brace, the caller goes on with a list reader; these share ReadList and differ in their item test
 * and store function. A brace that ends a block stays pending, while one that ends a list is
 * consumed.
 */
#include "text/Parser.h"

#include <cfloat>
#include <cstdio>

#include "platform/CriticalError.h"
#include "text/Convert.h"

namespace {
constexpr size_t kMaxReport = 1023;
// AsBool compares token ids with this, so it must equal the id the lexer gives that keyword.
constexpr int kKeywordYes = 76;
}  // namespace

CParser::CParser(const std::string& path) : lexer_(std::make_unique<CLexer>(path)) {}

CParser::CParser(std::unique_ptr<CLexer> lexer) : lexer_(std::move(lexer)) {}

// Each token is kept as soon as it is read: "a 5" gives -2 with left_ set to "a", while operator_
// and right_ still hold the previous statement's tokens.
int CParser::ReadStatement() {
    const Token& next = lexer_->PeekToken();
    if (next.id == TOKEN_RBRACE) return 0;
    if (next.id == TOKEN_EOF) return -1;
    if (!lexer_->ReadToken()) return -1;
    left_ = lexer_->Current();
    if (!lexer_->ReadToken()) return -1;
    if (lexer_->Current().id != TOKEN_EQUALS) return -2;
    operator_ = lexer_->Current();
    if (!lexer_->ReadToken()) return -1;
    right_ = lexer_->Current();
    return 1;
}

std::string CParser::ErrorText(const std::string& message) const {
    char report[kMaxReport + 1];
    std::snprintf(report, sizeof report, "ERROR : (%s) '%s %s %s' Line = %d file = %s", message.c_str(),
                  left_.text.c_str(), operator_.text.c_str(), right_.text.c_str(), lexer_->LineCount() + 1,
                  lexer_->FileName().c_str());
    return report;
}

void CParser::ReportError(const std::string& message) { CriticalErrorText(ErrorText(message)); }

// Extra commas add nothing: "1,,2 }" stores 1 and 2. The list is not cleared first, and items
// stored before a -2 stay in it.
template <class IsItem, class Store>
int CParser::ReadList(IsItem isItem, Store store) {
    for (;;) {
        const Token* next = &lexer_->PeekToken();
        if (next->id == TOKEN_RBRACE) {
            lexer_->ReadToken();
            return 0;
        }
        if (isItem(*next)) {
            lexer_->ReadToken();
            if (!store(lexer_->Current())) return -2;
            next = &lexer_->PeekToken();
            if (next->id == TOKEN_COMMA) {
                lexer_->ReadToken();
                next = &lexer_->PeekToken();
            }
        } else if (next->id == TOKEN_COMMA) {
            lexer_->ReadToken();
            next = &lexer_->PeekToken();
        }
        // Any other token, the end of input included, stops the loop here; no branch would consume
        // it, so going on would never end.
        if (next->id != TOKEN_RBRACE && next->id != TOKEN_COMMA && !isItem(*next)) return -2;
    }
}

int CParser::ReadIntList(CList<int32_t>& list) {
    return ReadList([](const Token& t) { return t.id == TOKEN_NUMBER; },
                    [&](const Token& t) { list.Append(AsInt(t)); return true; });
}

int CParser::ReadFloatList(CFloatList& list) {
    return ReadList([](const Token& t) { return t.id == TOKEN_NUMBER; },
                    [&](const Token& t) { list.Append(AsFloat(t)); return true; });
}

int CParser::ReadTagList(CList<int32_t>& list) {
    return ReadList([](const Token& t) { return t.id == TOKEN_NAME; },
                    [&](const Token& t) { list.Append(TagToId(t.text)); return true; });
}

int CParser::ReadKindList(CKindList& list, uint16_t kind) {
    return ReadList([](const Token& t) { return t.id == TOKEN_NUMBER; },
                    [&](const Token& t) {
                        int value = AsInt(t);
                        // Unlike the stray token of the other -2 case, the negative number has
                        // already been consumed.
                        if (value < 0) return false;
                        list.Append(KindValue{kind, value});
                        return true;
                    });
}

int CParser::AsInt(const Token& token) { return TextToInt(token.text); }

double CParser::AsDouble(const Token& token) {
    // Words such as "nan" are no numbers: like every other word they give 0.
    const double value = TextToDouble(token.text);
    return value != value ? 0.0 : value;
}

float CParser::AsFloat(const Token& token) {
    // Held to the float range: a longer digit string must not overflow the cast.
    double value = AsDouble(token);
    // AsDouble has already removed NaN, which would pass both comparisons. A value of 1e39 becomes
    // FLT_MAX.
    if (value > FLT_MAX) return FLT_MAX;
    if (value < -FLT_MAX) return -FLT_MAX;
    return static_cast<float>(value);
}

// The id alone decides: the text "yes" under another id is false.
bool CParser::AsBool(const Token& token) { return token.id == kKeywordYes; }

int CParser::TagToId(const std::string& tag) const { return tagResolver_ ? tagResolver_->TagToId(tag) : 0; }
