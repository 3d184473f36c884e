/*
 * Holds the fixed geography of the demo world and the conversions between degrees and map
 * coordinates. The tables form a chain by position: an area gives the index of its region, and a
 * region the index of its continent, so Quebec leads to 1, North America, and from there to 1,
 * America. Blobs refer to the same continent numbers. Inserting or moving a row therefore changes
 * the meaning of the numbers stored in the other tables. A small splitter cuts blank-separated
 * word lists, the form in which regions hold theirs.
 */
#include "WorldLayout.h"

#include <cstring>

#include "map/MapGeometry.h"

// The left edge of the map lies at 190 degrees west, and a full turn of 360 degrees spans the
// width. Longitude -100 gives 90 / 360, a quarter of the width.
double LonToX(double lon) {
    // Longitudes beyond the edges wrap round: 175 first gives 365 / 360 of the width and ends at 5
    // / 360. The loops take off or add as many whole turns as needed.
    double x = (lon + 190.0) / 360.0 * kWorldWidth;
    while (x < 0) x += kWorldWidth;
    while (x >= kWorldWidth) x -= kWorldWidth;
    // The result is at least 0 and below kWorldWidth, so 170 and -190 both give 0 and name the
    // same meridian.
    return x;
}

// Linear from latitude 72 at the top, y = 0, down to -67 at the bottom, 139 degrees in all; y
// grows southwards. Latitude 2.5 gives 69.5 / 139, the middle of the height. Nothing is clamped:
// latitude 80 gives a negative y.
double LatToY(double lat) { return (72.0 - lat) / 139.0 * kWorldHeight; }
// Exact inverse of LatToY apart from rounding, so the constants 72 and 139 must change in both
// together.
double YToLat(double y) { return 72.0 - y / kWorldHeight * 139.0; }

// The position is the continent number used by the regions and blobs: Oceania is 4 and Africa 5.
// Entry 0 stands for no continent, which is what the sea regions and the lake carry.
const char* const kContinentNames[kContinentCount] = {"-", "America", "Europe", "Asia", "Oceania", "Africa"};

// Each row holds the name, the continent number, a longitude and latitude, a flag set for seas,
// and two word lists parted by blanks. Rows 1 to 25 are land, 26 to 59 seas, and 60 is the lake,
// whose flag is not set. The position counts: kAreas refers to land rows and the lake by number,
// so a row added among them shifts each later reference. The compiler rejects too many rows, but
// too few would leave zeroed rows with null names at the end.
const RegionInfo kRegions[kRegionCount] = {
    {"-", 0, 0, 0, false, "", ""},
    {"North America", 1, -100, 48, false,
     "iroquis huron cherokee creek navajo dakota shawnee delaware abenaki naskapi cree inuit aleutian", "exotic"},
    {"Central America", 1, -98, 20, false, "aztek zapotek mayan mesoamerican", "exotic"},
    {"Carribean", 1, -74, 19, false, "caribbean guajiro", "exotic"},
    {"South America", 1, -60, -15, false, "andean amazonian tupinamba patagonian mataco teremembe guajiro",
     "exotic"},
    {"British Isles", 2, -4, 54, false, "anglosaxon gaelic", "protestant catholic"},
    {"Scandinavia", 2, 16, 63, false, "scandinavian ugric", "protestant"},
    {"Eastern Europe", 2, 34, 54, false, "russian ukrainian polish lithuanian baltic ruthenian",
     "orthodox catholic"},
    {"HRE", 2, 11, 51, false, "german dutch czech swiss", "catholic protestant reformed"},
    {"Central Europe", 2, 19, 47, false, "magyar slovak czech romanian", "catholic orthodox"},
    {"Western Europe", 2, 1, 46, false, "french dutch basque", "catholic reformed"},
    {"Southern Europe", 2, 12, 41, false, "italian iberian greek albanian maltese", "catholic orthodox"},
    {"Middle East", 3, 45, 28, false, "arabic turkish persian kurdish syrian armenian", "sunni shiite"},
    {"Siberia", 3, 90, 60, false, "altai mongol khazak uzbehk", "exotic"},
    {"India", 3, 78, 20, false, "hindi dravidian gujarati bengali marathi sikh", "hinduism sunni"},
    {"China", 3, 110, 33, false, "han manchu cantonese korean tibetan", "confucianism buddhism"},
    {"Indochina", 3, 102, 14, false, "thai vietnamese burmanese khmer laotian cambodian", "buddhism"},
    {"Indonesia", 3, 112, -3, false, "malay javan indonesian filippine", "sunni exotic"},
    {"Japan", 3, 138, 37, false, "japanese", "buddhism confucianism"},
    {"Australia", 4, 134, -26, false, "aborigin melanese", "exotic"},
    {"North Africa", 5, 10, 25, false, "arabic berber tuareg", "sunni"},
    {"East Africa", 5, 34, -5, false, "swahili somali ethiopian nubian madagasque bantu shona", "sunni exotic"},
    {"West Africa", 5, 12, 3, false, "senegambian dyola mali yorumba aka ashanti kongolese bantu",
     "exotic sunni"},
    {"Central Asia", 3, 68, 43, false, "khazak uzbehk afghani baluchi mongol", "sunni"},
    {"Pacific", 4, -160, -15, false, "polynese hawaiian melanese", "exotic"},
    {"Caucasus", 3, 44, 42, false, "georgian armenian", "orthodox"},
    {"AlaskaSea", 0, -150, 56, true, "", ""},
    {"EPacificSea", 0, -125, 20, true, "", ""},
    {"SWPacificSea", 0, -150, -45, true, "", ""},
    {"SEPacificSea", 0, -95, -30, true, "", ""},
    {"HudsonBaySea", 0, -85, 60, true, "", ""},
    {"ENACoastSea", 0, -68, 38, true, "", ""},
    {"CarribeanSea", 0, -75, 15, true, "", ""},
    {"WCAtlanticSea", 0, -45, 20, true, "", ""},
    {"SWAtlanticSea", 0, -35, -30, true, "", ""},
    {"NCAtlanticSea", 0, -40, 42, true, "", ""},
    {"SEAtlanticSea", 0, 0, -30, true, "", ""},
    {"ECAtlanticSea", 0, -20, 10, true, "", ""},
    {"TagoSea", 0, -15, 38, true, "", ""},
    {"NAtlanticSea", 0, -30, 58, true, "", ""},
    {"ArcticSeaSea", 0, 30, 72, true, "", ""},
    {"ScandinaviaSea", 0, 20, 58, true, "", ""},
    {"BiscaySea", 0, -6, 46, true, "", ""},
    {"NorthSeaSea", 0, 3, 56, true, "", ""},
    {"WMedSea", 0, 5, 38, true, "", ""},
    {"EMedSea", 0, 24, 35, true, "", ""},
    {"RedSeaSea", 0, 39, 20, true, "", ""},
    {"GulfSea", 0, 52, 27, true, "", ""},
    {"SWIndianSea", 0, 50, -30, true, "", ""},
    {"NWIndianSea", 0, 62, 12, true, "", ""},
    {"SEIndianSea", 0, 95, -30, true, "", ""},
    {"NEIndianSea", 0, 88, 8, true, "", ""},
    {"ThaiSea", 0, 104, 6, true, "", ""},
    {"OceaniaSea", 0, 125, -8, true, "", ""},
    {"BarrierReefSea", 0, 155, -20, true, "", ""},
    {"WPacificSea", 0, 150, 10, true, "", ""},
    {"ChinaSea", 0, 118, 18, true, "", ""},
    {"JapanSea", 0, 135, 40, true, "", ""},
    {"KamtchatkaSea", 0, 160, 52, true, "", ""},
    {"NWPacificSea", 0, 175, 35, true, "", ""},
    {"Lake", 0, 0, 0, false, "", ""},
};

// The second value is an index into kRegions, not a continent: Nippon has 18, Japan, whose own row
// gives continent 3. The general Sea entry has 0, since one area cannot name the many sea regions,
// and no area refers to rows 26 to 59. Lake points to 60, the last region, and must follow if
// regions are added before it. Names can recur between tables, as America is both an area and a
// continent, so number and table belong together.
const AreaInfo kAreas[kAreaCount] = {
    {"-", 0},            {"Alaska", 1},        {"Oregon", 1},          {"California", 1},
    {"Sonora", 2},       {"Nevada", 1},        {"Azteca", 2},          {"Costa Rica", 2},
    {"Panama", 2},       {"Texas", 1},         {"Louisiane", 1},       {"Georgia", 1},
    {"Florida", 1},      {"Kansas", 1},        {"Illinois", 1},        {"America", 1},
    {"Ohio", 1},         {"Grand Lacs", 1},    {"Plaines", 1},         {"Maine", 1},
    {"Quebec", 1},       {"Acadie", 1},        {"Newfoundland", 1},    {"Labrador", 1},
    {"Hudson Bay", 1},   {"Cuba", 3},          {"Haiti", 3},           {"Antilles", 3},
    {"Orenoque", 4},     {"Ecuador", 4},       {"Inca", 4},            {"Chili", 4},
    {"Guiana", 4},       {"Amazonia", 4},      {"Belem", 4},           {"Recife", 4},
    {"Bahia", 4},        {"Rio", 4},           {"La Plata", 4},        {"Paraguay", 4},
    {"Patagonia", 4},    {"Falklands", 4},     {"Ireland", 5},         {"Scotland", 5},
    {"England", 5},      {"Sweden", 6},        {"Norway", 6},          {"Finland", 6},
    {"Russia", 7},       {"Baltic", 7},        {"Poland", 7},          {"Germany", 8},
    {"Ukraine", 7},      {"Denmark", 6},       {"Danube", 9},          {"Balkans", 11},
    {"Low Countries", 8}, {"Italy", 11},       {"France", 10},         {"Iberia", 11},
    {"Caucasus", 25},    {"Anatolia", 12},     {"Mediterranean", 11},  {"Levant", 12},
    {"Nefud", 12},       {"Aden", 12},         {"Oman", 12},           {"Sibir", 13},
    {"Kazakhstan", 23},  {"Persia", 12},       {"Bahk", 23},           {"Lahore", 14},
    {"Punjab", 14},      {"Delhi", 14},        {"Gujarat", 14},        {"Malabar", 14},
    {"Hyderabad", 14},   {"Mahratti", 14},     {"Oudh", 14},           {"Bengal", 14},
    {"Orissa", 14},      {"Carnatic", 14},     {"Mysore", 14},         {"Ceylon", 14},
    {"Omsk", 13},        {"Jenisej", 13},      {"Lena", 13},           {"Baikal", 13},
    {"Amur", 13},        {"Kamchatka", 13},    {"Manchuria", 15},      {"Korea", 15},
    {"Peking", 15},      {"Shanghai", 15},     {"Canton", 15},         {"Annam", 16},
    {"Siam", 16},        {"Malaya", 16},       {"Ajeh", 17},           {"Sumatra", 17},
    {"Nippon", 18},      {"Formosa", 15},      {"Lucon", 17},          {"Borneo", 17},
    {"Java", 17},        {"Surabaya", 17},     {"Celebes", 17},        {"Amboina", 17},
    {"Ternate", 17},     {"Papua", 19},        {"Kanguru", 19},        {"Botany", 19},
    {"Maori", 24},       {"Tasmania", 19},     {"Maghreb", 20},        {"Egypt", 20},
    {"Sudan", 21},       {"Ethiopia", 21},     {"Sofala", 21},         {"Tanganyika", 21},
    {"Mozambicque", 21}, {"The Cape", 22},     {"Namibia", 22},        {"Angola", 22},
    {"Congo", 22},       {"Gabon", 22},        {"Cameroon", 22},       {"Ivory", 22},
    {"Gold", 22},        {"Senegal", 22},      {"Mauritania", 22},     {"Madagascar", 21},
    {"The Mascarenes", 21}, {"Seychelles", 21}, {"Hawaii", 24},        {"Polynesia", 24},
    {"Fiji", 24},        {"Cape Verde", 22},   {"St Helena", 22},      {"Ob", 13},
    {"Afghanistan", 23}, {"Bermuda", 3},       {"Greenland", 1},       {"Himalaya", 14},
    {"Chengdu", 15},     {"Yunnan", 15},       {"Sha Anxi", 15},       {"Timbuktu", 22},
    {"Sea", 0},          {"Lake", 60},
};

// Each blob starts with its continent number, followed by a longitude and latitude in degrees. A
// continent is made of several blobs, and islands have their own, such as the one at 138, 37 for
// Japan.
const std::vector<ContinentBlob>& ContinentBlobs() {
    static const std::vector<ContinentBlob> blobs = {
        // America
        {1, -105, 52, 26, 14, 1.0}, {1, -88, 38, 14, 9, 1.0},  {1, -114, 40, 10, 10, 0.95},
        {1, -152, 63, 12, 6, 0.9},  {1, -72, 56, 10, 8, 0.9},  {1, -42, 71, 11, 5, 0.85},
        {1, -100, 23, 8, 6, 0.95},  {1, -86, 13, 4, 5, 0.85},  {1, -62, -5, 15, 12, 1.0},
        {1, -45, -10, 8, 8, 0.95},  {1, -64, -28, 9, 11, 0.95}, {1, -70, -45, 4, 9, 0.85},
        {1, -75, 19, 7, 2.5, 0.55},
        // Europe
        {2, 12, 50, 12, 6, 1.0}, {2, 32, 54, 14, 9, 1.0}, {2, -4, 41, 5, 4, 0.95}, {2, 13, 43, 2.5, 4, 0.85},
        {2, 16, 63, 6, 6, 0.9}, {2, -3, 54, 3, 4, 0.8}, {2, 23, 41, 5, 3, 0.85},
        // Asia
        {3, 70, 59, 34, 10, 1.0}, {3, 105, 52, 22, 12, 1.0}, {3, 110, 32, 12, 9, 1.0},
        {3, 78, 20, 8, 8, 0.95}, {3, 45, 25, 8, 7, 0.95}, {3, 35, 39, 6, 3, 0.9},
        {3, 55, 33, 8, 6, 0.95}, {3, 66, 42, 10, 6, 0.95}, {3, 102, 15, 5, 7, 0.9},
        {3, 160, 60, 5, 7, 0.85}, {3, 138, 37, 2.5, 6, 0.75}, {3, 110, -2, 11, 4, 0.55},
        {3, 124, 9, 4, 6, 0.55},
        // Oceania
        {4, 134, -25, 15, 9, 1.0}, {4, 145, -6, 7, 3, 0.8}, {4, 172, -41, 2.5, 5, 0.75},
        {4, -160, -15, 22, 7, 0.42}, {4, -152, 21, 5, 3, 0.45},
        // Africa
        {5, 10, 22, 22, 9, 1.0}, {5, 22, 5, 16, 10, 1.0}, {5, 30, -12, 11, 12, 1.0},
        {5, 22, -28, 8, 6, 0.95}, {5, 46, -19, 2.5, 6, 0.8}, {5, 41, 8, 7, 6, 0.9},
    };
    // The list is built on the first call and shared by later ones, so the reference stays valid
    // until the program ends.
    return blobs;
}

// The words point into storage, so the caller must keep it alive and unchanged while using them. A
// second call with the same storage invalidates the words of the first.
std::vector<const char*> SplitWords(const char* text, std::vector<char>& storage) {
    // Copies the text with its terminating zero, which ends both the scan and the last word. The
    // copy is needed because the cutting below overwrites characters, and the text may be a
    // literal.
    storage.assign(text, text + std::strlen(text) + 1);
    std::vector<const char*> words;
    char* p = storage.data();
    // Each blank becomes a zero, which ends the word before it: "sunni shiite" turns into two
    // strings in one buffer. Runs of blanks and leading ones give no empty words.
    while (*p) {
        while (*p == ' ') *p++ = '\0';
        // Reached when blanks end the text; without this test an empty word would be added.
        if (!*p) break;
        words.push_back(p);
        while (*p && *p != ' ') ++p;
    }
    // Handing back the list leaves storage untouched, so the pointers still hold for the caller.
    return words;
}
