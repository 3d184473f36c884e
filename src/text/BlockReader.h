#pragma once
// The block convention that every object reader follows: statements are read
// up to the block's closing "}", which is consumed; a statement without "=" is
// skipped; the end of input ends the block with -1, and so every enclosing
// block too.
#include "text/Parser.h"
#include "text/Token.h"

// What a statement handler answers to go on with the next statement.
inline constexpr int kReadOn = 1;

// Hands every statement of the block to handle(), which answers kReadOn or the
// result that ends the block at once (-2 when the block is abandoned: the rest
// of it is then read by the caller). 0 when the "}" was consumed, -1 at the end
// of input.
template <class Handler>
int ReadBlock(CParser& parser, Handler&& handle) {
    for (;;) {
        if (parser.ReadStatement() == 1) {
            const int result = handle();
            if (result != kReadOn) return result;
            continue;
        }
        const Token& next = parser.Lexer().PeekToken();
        if (next.id == TOKEN_RBRACE) {
            parser.Lexer().ReadToken();
            return 0;
        }
        if (next.id == TOKEN_EOF) return -1;
    }
}

inline bool RightIs(const CParser& parser, int id) { return parser.Right().id == id; }
inline bool RightIsBrace(const CParser& parser) { return parser.Right().id == TOKEN_LBRACE; }
inline bool RightIsNumber(const CParser& parser) { return parser.Right().id == TOKEN_NUMBER; }
inline bool RightIsName(const CParser& parser) { return parser.Right().id == TOKEN_NAME; }
