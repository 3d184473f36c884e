#pragma once
// The vocabulary of the scenario language: 546 keywords with the ids 11 to 556,
// the keyword index, the word-to-id lookup used by the lexer, and the text of
// every token id used by the writer.
#include <cstddef>
#include <string_view>

#include "text/StringTree.h"

inline constexpr int kKeywordCount = 546;

// Inserts every keyword, in id order, into the tree: key and text are the
// keyword as listed, the value its id. A key already present is reported as a
// duplicate by the tree.
void RegisterKeywords(CStringTree& index);

// Fills the program's keyword index. Done once at start-up before any scenario
// is read; calling it again does nothing.
void RegisterKeywords();

// The program's keyword index (empty until RegisterKeywords()).
const CStringTree& KeywordIndex();

// The id of a word compared without regard to ASCII letter case; -1 when the
// word is no keyword. Answers the same as the keyword index, through a hash
// table built at compile time; the hash reads a fixed handful of characters,
// so the lexer pays neither a tree walk nor a second pass over the word.
int KeywordId(const char* text, size_t length);
inline int KeywordId(std::string_view word) { return KeywordId(word.data(), word.size()); }


// The text of a token id: punctuation and layout texts, or the keyword as
// listed; null for ids without text (7, 557 to 560, 564 and anything unknown).
const char* TokenText(int id);
// The same text with its length; empty for ids without text.
std::string_view TokenTextView(int id);
