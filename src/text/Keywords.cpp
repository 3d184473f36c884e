/*
 * Translates between scenario words and token ids in both directions. The position in kKeywords
 * decides everything: index plus TOKEN_FIRST_KEYWORD is the id, and the hash slots, the string
 * tree and the reverse lookup all derive from it. Word lookup hashes into kSlots and confirms the
 * hit against kKeywords, while id lookup indexes kKeywords directly. Both work without any set-up
 * call; only the tree behind KeywordIndex has to be filled first, by RegisterKeywords.
 */
#include "text/Keywords.h"

#include <array>
#include <cstdint>
#include <string>

#include "text/Token.h"

namespace {

// Listed in id order: the first has id 11, each next one the next id. The
// spellings are the language's own and are kept exactly.
constexpr std::string_view kKeywords[kKeywordCount] = {
    /*  11 */ "MIL", "DIP", "ADM", "oMIL", "oDIP", "oADM", "inf", "cav", "art", "infantry",
    /*  21 */ "cavalry", "artillery", "history", "technology", "name", "list", "religion", "values",
    /*  29 */ "country", "unit", "landunit", "navalunit", "city", "level", "core", "discovered",
    /*  37 */ "monopoly", "location", "dateCompleted", "datePurchased", "owningCountry",
    /*  42 */ "controllingCountry", "province_revoltrisk", "gold", "dateupgraded", "globaldata",
    /*  47 */ "data", "year", "month", "day", "date", "january", "february", "march", "april",
    /*  56 */ "may", "june", "july", "august", "september", "october", "november", "december",
    /*  64 */ "tag", "control", "warships", "galleys", "transports", "stability", "colonists",
    /*  71 */ "merchants", "manufactory", "mine", "major", "tradingpost", "yes", "no", "monarch",
    /*  79 */ "wakemonarch", "sleepmonarch", "wakeleader", "sleepleader", "deathdate",
    /*  84 */ "controlledprovinces", "knownprovinces", "ownedprovinces", "nationalprovinces",
    /*  88 */ "treasury", "capital", "leader", "rank", "manuever", "negotiation", "fire", "shock",
    /*  96 */ "siege", "expirydate", "diplomacy", "diplomats", "relation", "war", "atwar",
    /* 103 */ "casusbelli", "permanent", "temporary", "alliance", "against", "action",
    /* 109 */ "dynasticalliance", "militaryalliance", "vassalization", "annexation", "iamvassal",
    /* 114 */ "type", "loan", "interest", "amount", "latin", "exotic", "china", "offset", "land",
    /* 123 */ "naval", "trade", "infra", "value", "group", "te", "pe", "research", "landthresholds",
    /* 132 */ "navalthresholds", "startdate", "enddate", "refusetrade", "bank", "stock",
    /* 138 */ "cancelledloans", "increase", "colonialnation", "colonialattempts", "conquistador",
    /* 143 */ "explorer", "general", "admiral", "privateer", "traders", "tweakable", "tiv",
    /* 150 */ "fortress", "coastal", "gim_merchant", "basevalue", "monarchadm", "nations", "rtp",
    /* 157 */ "mti", "tradelevel", "gim_alliance", "monarchdip", "canceled", "running", "nation",
    /* 164 */ "gim_efficiency", "gim_prod_facility", "gim_prod_facility_result", "perfect",
    /* 168 */ "success", "failure", "mpi", "gim_tech", "monarchmil", "manuf", "delay",
    /* 175 */ "gim_tech_result", "citylimit", "colony", "buildingtime", "carrack", "galleon",
    /* 181 */ "battery", "vaisseau", "triple", "galley", "transport", "mercenaries", "terrain_cost",
    /* 188 */ "clear", "marsh", "forest", "mountain", "desert", "sea", "terrain_cost_mod", "river",
    /* 196 */ "load", "unload", "undiscovered", "winter", "storm", "land_attrition", "food",
    /* 203 */ "terrain", "weather", "poor", "moonsoon", "climate", "tropical", "arctic", "looted",
    /* 211 */ "leader_man", "distance", "lastbankruptcy", "lastpeace", "extendedloans",
    /* 216 */ "monarchtable", "leadertable", "cot", "merchant", "participant", "breakvassal",
    /* 222 */ "vassal", "desc", "picture", "selectable", "selectablenations", "header", "special",
    /* 229 */ "remark", "category", "movement", "port", "attackers", "defenders", "attackerscore",
    /* 236 */ "defenderscore", "reformed", "counterreform", "catholic", "protestant", "orthodox",
    /* 242 */ "muslim", "sunni", "shiite", "pagan", "confucianism", "buddhism", "hinduism",
    /* 249 */ "sprite", "bitmap", "origin", "frames", "speed", "x", "y", "owned", "continent",
    /* 258 */ "exists", "static", "status", "palette", "inflation", "manpower", "peace", "from",
    /* 266 */ "to", "numberofcolonies", "provinces", "newowners", "cash", "demanding",
    /* 272 */ "seperatefrom", "seperateto", "isbetter", "scheduled", "background", "shortcut",
    /* 278 */ "upper", "lower", "position", "lighted", "press", "hold", "up", "shadow",
    /* 286 */ "victorycondition", "vpvalue", "penvalue", "vpdesc", "vpcondition", "scenariotactics",
    /* 292 */ "countrytactics", "modifiers", "morale", "populationgrowth", "historicalleader",
    /* 297 */ "historicalmonarch", "navalpercentage", "landpercentage", "tepercentage",
    /* 301 */ "pepercentage", "stabilitypercentage", "treasurypercentage", "ledger", "opinion",
    /* 306 */ "income", "military", "economy", "lastmonthincome", "lastmonthexpense",
    /* 311 */ "lastyearincome", "lastyearexpense", "expense", "thismonthincome", "thismonthexpense",
    /* 316 */ "province", "construction", "flags", "vp", "basevp", "discoveries", "america", "asia",
    /* 324 */ "quebec", "greatlake", "capehorn", "goodhope", "hudsonbay", "alaska", "panama",
    /* 331 */ "inlandchina", "amazones", "northam", "india", "kamtchatska", "california", "pacific",
    /* 338 */ "australia", "beuraucracy", "dynamism", "emperor", "shipyard", "barrack", "bailiff",
    /* 345 */ "cityrights", "courthouse", "establishments", "colonyamerica", "colonyafrica",
    /* 350 */ "colonysiberia", "colonyoceania", "tpindia", "tpchina", "tpjapan", "changedreligion",
    /* 356 */ "event", "sleepevent", "ai", "same", "neighbour", "enemies", "natives", "empty",
    /* 364 */ "importance", "area", "region", "exploration", "budget", "activemissions",
    /* 370 */ "archivedmissions", "archivedgameevents", "generic", "population", "attrition",
    /* 375 */ "revolt", "whiteman", "tutorial", "diplomaticdates", "combatlosses",
    /* 380 */ "attritionlosses", "disbandlosses", "minimum", "extra", "conquerable", "annexable",
    /* 386 */ "vassalable", "luxury", "weapons", "navalequipment", "refinery", "goods",
    /* 392 */ "transparency", "opacity", "colonycost", "tpcost", "merchantplacementcost",
    /* 397 */ "fortresscost", "unitcost", "manufacturycost", "efficiencymod", "taxincomemod",
    /* 402 */ "inflationmod", "revoltmod", "landmaintenance", "navalmaintenance",
    /* 406 */ "countrydifficulty", "countryeconomy", "countrymilitary", "countrydiplomacy",
    /* 410 */ "startyear", "endyear", "development", "patrol", "add_countryculture", "loansize",
    /* 416 */ "remove_countryculture", "provinceculture", "eyr", "wealth", "landtech", "navaltech",
    /* 422 */ "army", "navy", "size", "source", "destination", "mecenat", "expansion", "interface",
    /* 430 */ "mouse", "mapmode", "map", "zoom", "state", "units", "cover", "assault", "combat",
    /* 439 */ "movetime", "siege_p", "siege_d", "siege_breaches", "retreat", "wardates",
    /* 445 */ "event2start", "missiontype", "missionarea", "missionalliance", "missionareaname",
    /* 450 */ "missionname", "missionpercentage", "missiondescription", "numcities", "numcolonies",
    /* 455 */ "numtradingposts", "numgold", "missioncountry", "missiontactics", "playername",
    /* 460 */ "optionfile", "gametype", "mod", "saved", "option", "optionmode", "culture", "policy",
    /* 468 */ "aristocracy", "centralization", "innovative", "mercantilism", "offensive", "quality",
    /* 474 */ "serfdom", "set_ai_aggresive", "set_difficulty", "set_gamespeed", "set_fow",
    /* 479 */ "set_rand_events", "set_hist_events", "set_conq_capital", "set_missions",
    /* 483 */ "set_basevp", "tutorialfile", "group1", "group2", "group3", "group4", "group5",
    /* 490 */ "group6", "group7", "group8", "group9", "group0", "include", "mission", "dutch",
    /* 498 */ "progress", "minister", "wilderness", "tax", "ferocity", "efficiency", "tolerance",
    /* 505 */ "max", "nationalism", "badboy", "addcore", "removecore", "access", "warned",
    /* 512 */ "guaranteed", "religiousrevolt", "colonialrevolt", "heretic", "conversion",
    /* 517 */ "provincereligion", "domestic", "revoltrisk", "revoltriskdate", "dynastic",
    /* 522 */ "breakdynastic", "inherit", "missionaries", "gainmanufactory", "losemanufactory",
    /* 527 */ "gainbuilding", "losebuilding", "desertion", "provincetax", "provincemanpower",
    /* 532 */ "flag", "trigger", "and", "or", "not", "dormant", "which", "free", "action_a",
    /* 541 */ "action_b", "action_c", "action_d", "command", "style", "random", "conquer",
    /* 548 */ "garrison", "enemy", "supply", "owner", "notsupply", "base", "strategic",
    /* 555 */ "secedeprovince", "id",
};

// Ties the list to the token ids: 11 + 546 - 1 = 556. A word inserted in the middle moves every
// later id up by one, so the count and the last id must change with it. Too many words do not
// compile, and too few leave empty entries that cannot be hashed at compile time.
static_assert(TOKEN_FIRST_KEYWORD + kKeywordCount - 1 == TOKEN_LAST_KEYWORD);

// Folds A to Z only ('A' 65 becomes 'a' 97) and ignores the locale, so bytes above 0x7F compare
// exactly.
constexpr unsigned char LowerAscii(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }

// Mixes the length with the first, second, middle and last characters; bit
// 0x20 is set in each so that letter case does not change the hash. Words
// that agree on all of these are told apart by probing.
constexpr uint32_t HashNoCase(const char* text, size_t length) {
    // Setting bit 0x20 is cheaper than real folding but also merges some unlike characters, such
    // as '_' (0x5F) and 0x7F. That costs at most an extra probe, because EqualsNoCase makes the
    // final decision.
    auto at = [&](size_t i) { return static_cast<uint32_t>(static_cast<unsigned char>(text[i]) | 0x20u); };
    // The length must be at least 1, since length - 1 would wrap for an empty word. Short words
    // read a character more than once: "MIL" uses positions 0, 1, 1 and 2, "x" uses position 0
    // four times. The products wrap modulo 2^32, which is well defined for unsigned values.
    uint32_t hash = static_cast<uint32_t>(length) * 0x9E3779B1u + at(0) * 0x85EBCA6Bu +
                    at(length > 1 ? 1 : 0) * 0x165667B1u + at(length / 2) * 0xC2B2AE35u +
                    at(length - 1) * 0x27D4EB2Fu;
    // A multiplication carries changes only towards higher bits, while the slot number is taken
    // from the low 11 bits. The shifts bring the high bits down so that they count too.
    hash ^= hash >> 15;
    hash *= 0x2C1B3C6Du;
    hash ^= hash >> 12;
    return hash;
}

// Currently 24, from "gim_prod_facility_result". It follows the list by itself and lets KeywordId
// turn away longer words without hashing them.
constexpr size_t kLongestKeyword = [] {
    size_t longest = 0;
    for (std::string_view keyword : kKeywords) longest = keyword.size() > longest ? keyword.size() : longest;
    return longest;
}();

// Open addressing with linear probing; slots hold a keyword's table index or -1.
constexpr size_t kSlotCount = 2048;
// Works as a remainder only because kSlotCount is a power of two. It also wraps a probe from slot
// 2047 back to slot 0.
constexpr size_t kSlotMask = kSlotCount - 1;

// The 546 keywords fill about a quarter of the slots. Some slots must stay empty, because an empty
// one is what ends an unsuccessful search in KeywordId. Indexes up to 545 fit easily in int16_t.
constexpr std::array<int16_t, kSlotCount> kSlots = [] {
    std::array<int16_t, kSlotCount> slots{};
    // The zeros from the initializer would not do as an empty mark, since 0 is the index of "MIL".
    for (int16_t& slot : slots) slot = -1;
    for (size_t i = 0; i < kKeywordCount; ++i) {
        // Insertion and search must use the same hash, mask and step, or stored words would no
        // longer be found. Words are placed in id order, so if a spelling were listed twice the
        // search would meet the lower id first.
        size_t at = HashNoCase(kKeywords[i].data(), kKeywords[i].size()) & kSlotMask;
        while (slots[at] >= 0) at = (at + 1) & kSlotMask;
        slots[at] = static_cast<int16_t>(i);
    }
    return slots;
}();

// Compares keyword.size() characters and does not look for a terminator, so the caller must first
// make sure that text is at least that long.
bool EqualsNoCase(const char* text, std::string_view keyword) {
    for (size_t i = 0; i < keyword.size(); ++i) {
        if (LowerAscii(static_cast<unsigned char>(text[i])) !=
            LowerAscii(static_cast<unsigned char>(keyword[i])))
            return false;
    }
    return true;
}

// The tree is constructed on the first call, so it exists whenever another function asks for it,
// even during static initialization. Writing stays inside this file; others get the const
// reference from KeywordIndex.
CStringTree& MutableKeywordIndex() {
    static CStringTree index;
    return index;
}

}  // namespace

void RegisterKeywords(CStringTree& index) {
    for (int i = 0; i < kKeywordCount; ++i) {
        std::string word(kKeywords[i]);
        // The tree receives the same index-to-id rule as KeywordId, so both give "infantry", at
        // index 9, the id 20.
        index.Insert(word, word, TOKEN_FIRST_KEYWORD + i);
    }
}

void RegisterKeywords() {
    CStringTree& index = MutableKeywordIndex();
    // Without this test a second call would report every keyword as a duplicate.
    if (index.Size() == 0) RegisterKeywords(index);
}

const CStringTree& KeywordIndex() { return MutableKeywordIndex(); }

// The text may be a slice of a larger buffer, as the lexer passes it, and needs no terminator. For
// "Mil" the hash equals that of "MIL", the probe reaches index 0 and the result is 11.
int KeywordId(const char* text, size_t length) {
    // The empty word has to leave here, because HashNoCase reads its first and last character.
    if (length == 0 || length > kLongestKeyword) return -1;
    for (size_t at = HashNoCase(text, length) & kSlotMask;; at = (at + 1) & kSlotMask) {
        int index = kSlots[at];
        // Keywords are never removed from the slots, so an empty slot proves that the word was not
        // stored further along.
        if (index < 0) return -1;
        std::string_view keyword = kKeywords[index];
        // The length test must come first: it keeps EqualsNoCase within the text and stops a
        // prefix such as "inf" from matching "infantry".
        if (keyword.size() == length && EqualsNoCase(text, keyword)) return TOKEN_FIRST_KEYWORD + index;
    }
}

std::string_view TokenTextView(int id) {
    // The table entry already carries its length, so keywords need no strlen either.
    if (id >= TOKEN_FIRST_KEYWORD && id <= TOKEN_LAST_KEYWORD) return kKeywords[id - TOKEN_FIRST_KEYWORD];
    // The layout tokens come with every line a writer makes: no strlen for them.
    switch (id) {
    // These four texts are repeated in TokenText and must stay the same in both places.
    case TOKEN_NEWLINE: return "\n";
    case TOKEN_INDENT: return "    ";
    case TOKEN_SPACE: return " ";
    case TOKEN_EQUALS: return "=";
    default: break;
    }
    const char* text = TokenText(id);
    // A string_view must not be built from a null pointer, so ids without text get an empty view
    // here.
    return text ? std::string_view(text) : std::string_view();
}

// The result points to static storage and must not be freed. TOKEN_COMMENT gives "#" although the
// lexer also accepts "!" and ";" as comment starts.
const char* TokenText(int id) {
    switch (id) {
    case TOKEN_EQUALS: return "=";
    case TOKEN_QUOTE: return "\"";
    case TOKEN_LBRACE: return "{";
    case TOKEN_RBRACE: return "}";
    case TOKEN_LPAREN: return "(";
    case TOKEN_RPAREN: return ")";
    case TOKEN_COMMA: return ",";
    case TOKEN_COMMENT: return "#";
    case TOKEN_DIRECTIVE: return "\xA4";
    case TOKEN_NEWLINE: return "\n";
    case TOKEN_INDENT: return "    ";
    case TOKEN_SPACE: return " ";
    default: break;
    }
    // Returning data() as a C string relies on every entry being a whole string literal, which
    // ends in a zero byte. An entry cut out of a longer text would run on past its end.
    if (id >= TOKEN_FIRST_KEYWORD && id <= TOKEN_LAST_KEYWORD) return kKeywords[id - TOKEN_FIRST_KEYWORD].data();
    return nullptr;
}
