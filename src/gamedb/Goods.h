#pragma once
// Trade goods codes 0 to 20. The province table names goods by a short word;
// the same word is the localisation key of the goods' display name.
#include <string>

#include "gamedb/TextLookup.h"

inline constexpr int kGoodsCount = 21;

// The code of the word (ASCII case ignored); 0 for any other word, "NOTHING" included.
int GoodsCode(const std::string& word);
// The localisation key of the code: its word, "GRAI" for codes 0, 6 and unknown codes.
const char* GoodsKey(int code);
// The display text of the code.
std::string GoodsText(int code, const TextLookup& lookup);
