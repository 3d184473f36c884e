/*
 * Turns culture names into table positions and back, both from one fixed list. Names go through a
 * hash index built from that list and positions read it directly, so French gives 7 and 7 gives
 * french.
 */
#include "gamedb/Cultures.h"

#include "gamedb/NameIndex.h"

namespace {

// The list needs exactly kCultureCount names: more would not compile, and a missing one would
// leave a null pointer, which the index cannot turn into a string.
constexpr const char* kCultureNames[kCultureCount] = {
    "none", "italian", "german", "arabic", "iberian", "gaelic", "basque", "french",
    "russian", "anglosaxon", "berber", "scandinavian", "ugric", "slavonic", "greek", "zapotek",
    "mayan", "aztek", "romanian", "magyar", "albanian", "japanese", "iroquis", "indian",
    "sikh", "andean", "czech", "dutch", "georgian", "slovak", "maltese", "canary",
    "hawaiian", "madagasque", "tuareg", "senegambian", "dyola", "malay", "filippine", "javan",
    "melanese", "aborigin", "polynese", "nubian", "somali", "bantu", "huron", "cherokee",
    "creek", "navajo", "dakota", "shawnee", "delaware", "armenian", "baluchi", "turkish",
    "persian", "kurdish", "mongol", "afghani", "uzbehk", "khazak", "lithuanian", "polish",
    "swahili", "thai", "vietnamese", "burmanese", "khmer", "indonesian", "korean", "tibetan",
    "han", "manchu", "swiss", "cantonese", "ethiopian", "laotian", "cambodian", "kongolese",
    "shona", "mali", "yorumba", "aka", "ashanti", "ruthenian", "aleutian", "mesoamerican",
    "mississippian", "abenaki", "naskapi", "inuit", "cree", "caribbean", "guajiro", "patagonian",
    "amazonian", "teremembe", "tupinamba", "mataco", "baltic", "ukrainian", "syrian", "altai",
    "hindi", "dravidian", "gujarati", "bengali", "marathi",
};

}  // namespace

int CultureIndex(const std::string& name) {
    // Built on the first call and kept for the rest of the run. An unknown word and none both give
    // 0, so callers cannot tell them apart.
    static const CNameIndex index = [] {
        CNameIndex names;
        for (int i = 0; i < kCultureCount; ++i) names.Add(kCultureNames[i], i);
        return names;
    }();
    return index.Find(name, 0);
}

const char* CultureName(int index) {
    if (index < 0 || index >= kCultureCount) return kCultureNames[0];
    return kCultureNames[index];
}
