/*
 * Builds place names by joining random syllables and never hands out the same name twice from one
 * generator. The public makers choose a printf pattern and pass it to Unique, which asks Word for
 * a word, fills it into the pattern and retries until the set of used names accepts the result.
 * All choices draw from the generator's single random source, so the same seed and the same order
 * of calls give the same names.
 */
#include "Names.h"

#include <cctype>
#include <cstdio>
#include <vector>

namespace {

// The word parts of one style. No list may be empty, because Word passes each list's size to
// Below, which needs a number above zero.
struct Syllables {
    std::vector<const char*> starts;
    std::vector<const char*> middles;
    std::vector<const char*> ends;
};

const Syllables& SyllablesOf(NameStyle style) {
    // The rows follow the order of NameStyle, Latin first and Oceanic last, because the enum value
    // is the row index. A style added or moved in the enum needs the same change here.
    static const Syllables kStyles[] = {
        {{"Ba", "Ca", "Lo", "Ri", "Ven", "Tor", "Sa", "Mo", "Li", "Gra", "Ter", "Pe", "Vi", "Ar", "Cor", "Sal", "Mar", "Fio"},
         {"ra", "le", "ti", "na", "ve", "lo", "ci", "ro", "man", "sen", "bar", "dol"},
         {"ia", "o", "a", "ano", "ona", "ice", "ere", "ino", "ella", "etto", "ona", "es"}},
        {{"Berg", "Holm", "Stav", "Wal", "Mar", "Gard", "Ulf", "Ren", "Dal", "Hei", "Mund", "Sund", "Vik", "Thor", "Eis", "Fal", "Ros", "Kalm"},
         {"en", "er", "a", "ing", "stad", "ham", "ru", "lin", "ven", "mar"},
         {"heim", "burg", "stad", "dal", "vik", "mark", "ford", "by", "holm", "wald", "sund", "land"}},
        {{"Vol", "Mir", "Gra", "Sla", "Pol", "Ko", "Zha", "Dni", "Ru", "Bor", "Ska", "Lvo", "Tver", "Ols", "Vya", "Pre"},
         {"do", "vi", "go", "ra", "sla", "mi", "ze", "no", "lu", "te"},
         {"grad", "ov", "ev", "ina", "sk", "ava", "itsa", "ny", "ets", "ow", "ograd", "ka"}},
        {{"Al", "Qa", "Sir", "Ba", "Sha", "Ra", "Za", "Ka", "Ma", "Da", "Ab", "Is", "Fa", "Ha", "Ja", "Nu", "Ta", "Qu"},
         {"ra", "hir", "ba", "da", "sa", "mi", "za", "ha", "ru", "li", "fa"},
         {"bad", "stan", "an", "ah", "ir", "un", "ar", "iya", "esh", "at", "abad", "kand"}},
        {{"Ra", "Ja", "Ba", "Ga", "Shi", "Dra", "Na", "Ka", "Va", "Ma", "Su", "Pa", "Ha", "Chan", "Ve", "Vi"},
         {"ja", "ma", "di", "ra", "la", "ni", "va", "ga", "sha", "ta"},
         {"pur", "abad", "nagar", "garh", "var", "esh", "andra", "ore", "ana", "ipur", "pet", "kot"}},
        {{"Shan", "Lin", "Hai", "Zhou", "Kai", "Ming", "Tsu", "Ya", "Ko", "Ryu", "Xi", "An", "Dong", "Ho", "Wu", "Chi", "Ise", "Na"},
         {"ma", "ka", "lin", "shi", "to", "ha", "yu", "no", "ga"},
         {"zhou", "shan", "ling", "kou", "yang", "ma", "to", "ka", "hai", "an", "jing", "saki"}},
        {{"Ta", "Nam", "Pa", "Lu", "Sri", "Ban", "Kam", "Chai", "Ma", "Ri", "Nga", "Ayu", "Pha", "Ke", "Mu"},
         {"ang", "ra", "wa", "ya", "bu", "la", "ti", "ho"},
         {"pura", "ang", "ai", "on", "buri", "dong", "ya", "at", "ok", "ung"}},
        {{"Ka", "Ma", "Zi", "Mbe", "Ngo", "Lu", "Bwa", "Ta", "Si", "Ke", "Wa", "Ndu", "Go", "Ra", "Ba", "Dja", "Ko", "Se"},
         {"ga", "li", "mba", "ro", "nde", "ku", "wa", "si", "to"},
         {"ni", "la", "ba", "ndo", "go", "mbe", "ra", "si", "ko", "wa", "tu", "ye"}},
        {{"Wa", "Ta", "Ko", "Cha", "Mi", "Na", "Hoa", "Quo", "Tla", "Pe", "Ona", "Sha", "Ma", "Chi", "Ya", "Te"},
         {"ka", "ho", "ta", "wa", "mi", "co", "pa", "lo", "xi"},
         {"tlan", "ca", "pec", "wa", "ta", "ko", "mac", "ac", "hoe", "gua", "tepec", "nee"}},
        {{"Ka", "Lo", "Ha", "Moa", "Nui", "Tai", "Pu", "Ri", "Wai", "Ma", "Te", "Ra", "Ao", "Va"},
         {"ka", "lo", "hu", "ra", "ne", "ta", "wa"},
         {"nui", "lani", "kai", "roa", "tea", "ga", "tu", "iti", "ua", "ma"}},
    };
    return kStyles[static_cast<int>(style)];
}

}  // namespace

// Joins a start, a middle in 45% of cases, and an end: Ven + ti + ano gives Ventiano. A word costs
// three random draws without a middle and four with one, so changing the odds or the lists shifts
// all later names of the same seed.
std::string CNameGenerator::Word(NameStyle style) {
    const Syllables& s = SyllablesOf(style);
    std::string word = s.starts[random_.Below(static_cast<int>(s.starts.size()))];
    if (random_.Uniform() < 0.45) word += s.middles[random_.Below(static_cast<int>(s.middles.size()))];
    word += s.ends[random_.Below(static_cast<int>(s.ends.size()))];
    return word;
}

// The pattern must hold exactly one %s. The finished name is what has to be unique, not the word,
// so a town and a lake may share a word.
std::string CNameGenerator::Unique(NameStyle style, const char* pattern) {
    for (int attempt = 0;; ++attempt) {
        std::string word = Word(style);
        // Attempts 0 to 40 use plain words. From attempt 41 on a random letter is appended, so
        // that a style with few free words left still finds a new name.
        if (attempt > 40) word += static_cast<char>('a' + random_.Below(26));
        char name[160];
        std::snprintf(name, sizeof name, pattern, word.c_str());
        if (used_.insert(name).second) return name;
    }
}

std::string CNameGenerator::Make(NameStyle style) { return Unique(style, "%s"); }

std::string CNameGenerator::MakeSea(NameStyle style, bool openOcean) {
    static const char* const kCoastal[] = {"Sea of %s", "%s Bight", "Gulf of %s", "%s Strait", "Bay of %s",
                                           "%s Sound", "%s Reach", "%s Coast", "%s Shallows"};
    static const char* const kOpen[] = {"%s Deep", "%s Ocean", "%s Abyss", "%s Expanse", "Open Sea of %s"};
    // The bounds 5 and 9 are the lengths of the two arrays and must change with them. The pattern
    // is drawn once, before the word, and stays the same through the retries.
    if (openOcean) return Unique(style, kOpen[random_.Below(5)]);
    return Unique(style, kCoastal[random_.Below(9)]);
}

std::string CNameGenerator::MakeLake(NameStyle style) { return Unique(style, "Lake %s"); }

// A region without a case, such as 0 or 26, gets Latin names.
NameStyle StyleOfRegion(int region) {
    switch (region) {
        case 1: case 2: case 3: case 4: return NameStyle::American;
        case 5: case 8: case 9: return NameStyle::Northern;
        case 6: return NameStyle::Northern;
        case 7: case 25: return NameStyle::Slavic;
        case 10: case 11: return NameStyle::Latin;
        case 12: case 20: case 23: return NameStyle::Desert;
        case 13: return NameStyle::Slavic;
        case 14: return NameStyle::Indic;
        case 15: case 18: return NameStyle::EastAsian;
        case 16: case 17: return NameStyle::Southern;
        case 19: case 24: return NameStyle::Oceanic;
        case 21: case 22: return NameStyle::African;
        default: return NameStyle::Latin;
    }
}
