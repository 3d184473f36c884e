/*
 * Translates goods words to codes through a hash index and codes back to words, which serve as
 * keys for the display text.
 */
#include "gamedb/Goods.h"

#include "gamedb/NameIndex.h"

namespace {

// Index 0 has no word of its own: nothing matches it.
constexpr const char* kGoodsWords[kGoodsCount] = {
    nullptr, "CLO", "GOLD", "COT", "FISH", "FURS", "GRAI", "IVOR", "METAL", "MINERAL", "ORIENT",
    "NAVS", "SALT", "SLAV", "SPIC", "SUG", "TOB", "WINE", "WOOL", "TEA", "COFFEE",
};

}  // namespace

int GoodsCode(const std::string& word) {
    static const CNameIndex index = [] {
        CNameIndex words;
        // Starts at 1 because entry 0 is null and cannot become a string.
        for (int code = 1; code < kGoodsCount; ++code) words.Add(kGoodsWords[code], code);
        return words;
    }();
    return index.Find(word, 0);
}

// Code 0 does not survive a round trip: it gives GRAI, which GoodsCode reads as 6.
const char* GoodsKey(int code) {
    if (code <= 0 || code >= kGoodsCount) return "GRAI";
    return kGoodsWords[code];
}

std::string GoodsText(int code, const TextLookup& lookup) { return lookup(GoodsKey(code)); }
