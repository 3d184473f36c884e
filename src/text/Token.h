#pragma once
// One token of the scenario language: an id and up to 1023 characters of text.
#include <string>

enum TokenId : int {
    TOKEN_NONE = 0,
    TOKEN_EQUALS = 1,
    TOKEN_QUOTE = 2,
    TOKEN_LBRACE = 3,
    TOKEN_RBRACE = 4,
    TOKEN_LPAREN = 5,
    TOKEN_RPAREN = 6,
    TOKEN_COMMA = 8,
    TOKEN_COMMENT = 9,
    TOKEN_DIRECTIVE = 10,
    TOKEN_FIRST_KEYWORD = 11,
    TOKEN_LAST_KEYWORD = 556,
    TOKEN_NUMBER = 557,
    TOKEN_FLOAT = 558,
    TOKEN_BOOL = 559,
    TOKEN_NAME = 560,
    TOKEN_NEWLINE = 561,
    TOKEN_INDENT = 562,
    TOKEN_SPACE = 563,
    TOKEN_EOF = 564,
};

constexpr size_t kMaxTokenText = 1023;

// The text is a std::string so that copying a short token never allocates
// (small-string storage) and a long one reuses the target's capacity.
struct Token {
    int id = TOKEN_NONE;
    std::string text;
};
