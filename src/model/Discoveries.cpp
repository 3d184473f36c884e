/*
 * Reads and writes two fixed sets of yes/no flags and a row of seven numbers. A flag's place is
 * its keyword id less the first id of its set, so reading and writing share one index, while the
 * numbers are placed by their order in the list.
 */
#include "model/Discoveries.h"

#include "model/ValueBuilder.h"
#include "text/BlockReader.h"
#include "text/KeywordIds.h"

// The header spells the first ids and the counts as plain numbers; these checks stop the build
// when the keyword table shifts.
static_assert(K_america == 322 && K_australia == 322 + 16);
static_assert(K_colonyamerica == 348 && K_tpjapan == 348 + 6);

template <int FirstKeyword, int Count>
int CFlagSet<FirstKeyword, Count>::Read(CParser& parser, const char* unexpectedMessage) {
    return ReadBlock(parser, [&] {
        const int index = parser.Left().id - FirstKeyword;
        if (index < 0 || index >= Count) {
            parser.ReportError(unexpectedMessage);
            return -2;
        }
        flags_[index] = parser.Right().id == K_yes;
        return kReadOn;
    });
}

template <int FirstKeyword, int Count>
CListValue* CFlagSet<FirstKeyword, Count>::ToValue() const {
    auto* list = new CListValue;
    for (int i = 0; i < Count; ++i) AddBool(*list, FirstKeyword + i, flags_[i]);
    return list;
}

// The template bodies are visible only in this source file, so both sets must be instantiated here
// for other sources to link.
template class CFlagSet<322, 17>;
template class CFlagSet<348, 7>;

int CBaseVp::Read(CParser& parser) {
    CLexer& lexer = parser.Lexer();
    int stored = 0;
    for (;;) {
        // Peeking leaves an unexpected token unread for the caller.
        const Token& next = lexer.PeekToken();
        if (next.id == TOKEN_RBRACE) {
            lexer.ReadToken();
            return 0;
        }
        if (next.id == TOKEN_NUMBER) {
            lexer.ReadToken();
            if (stored == kCount) {
                parser.ReportError("Too many values for basevp");
                return 0;
            }
            values[stored++] = CParser::AsFloat(lexer.Current());
        } else if (next.id == TOKEN_COMMA) {
            lexer.ReadToken();
        } else {
            parser.ReportError("basevp: Unexpected field");
            return 0;
        }
    }
}

CListValue* CBaseVp::ToValue() const {
    auto* list = new CListValue;
    for (float value : values) list->Append(new CNumberValue(value));
    return list;
}
