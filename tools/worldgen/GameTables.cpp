/*
 * Turns a generated world into the semicolon-separated text tables of a game. The constructor
 * fills one row per province from the world model, the raster and the neighbour lists; the table
 * methods are const and can then be called in any order. ProvinceTable and TextTable read those
 * rows, while the other tables come from fixed lists, small formulas and hashes of a country's tag
 * or number, so the world seed does not change them. CountryTable also takes colours from its
 * caller. Colour codes, terrain codes and goods words are shared between the functions by position
 * or spelling, so a change to one list must be carried into the others.
 */
#include "GameTables.h"

#include <algorithm>
#include <cctype>
#include <cstdarg>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>

#include "Names.h"
#include "WorldLayout.h"

namespace {

// The attribute lets the compiler check the arguments against the format string. The text is
// limited to 511 characters: vsnprintf cuts anything longer without an error, which is why the
// long table rows are put together from several calls.
std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

// Index 0 stands for no culture and gets no text. TextTable makes its keys from the other words
// exactly as spelled here, so "basque" gives the key CULTURE_BASQUE with the text Basque, and
// respelling a word changes its key.
const char* const kCultures[109] = {
    "none", "italian", "german", "arabic", "iberian", "gaelic", "basque", "french", "russian", "anglosaxon",
    "berber", "scandinavian", "ugric", "slavonic", "greek", "zapotek", "mayan", "aztek", "romanian", "magyar",
    "albanian", "japanese", "iroquis", "indian", "sikh", "andean", "czech", "dutch", "georgian", "slovak",
    "maltese", "canary", "hawaiian", "madagasque", "tuareg", "senegambian", "dyola", "malay", "filippine", "javan",
    "melanese", "aborigin", "polynese", "nubian", "somali", "bantu", "huron", "cherokee", "creek", "navajo",
    "dakota", "shawnee", "delaware", "armenian", "baluchi", "turkish", "persian", "kurdish", "mongol", "afghani",
    "uzbehk", "khazak", "lithuanian", "polish", "swahili", "thai", "vietnamese", "burmanese", "khmer", "indonesian",
    "korean", "tibetan", "han", "manchu", "swiss", "cantonese", "ethiopian", "laotian", "cambodian", "kongolese",
    "shona", "mali", "yorumba", "aka", "ashanti", "ruthenian", "aleutian", "mesoamerican", "mississippian", "abenaki",
    "naskapi", "inuit", "cree", "caribbean", "guajiro", "patagonian", "amazonian", "teremembe", "tupinamba", "mataco",
    "baltic", "ukrainian", "syrian", "altai", "hindi", "dravidian", "gujarati", "bengali", "marathi"};

std::string Capitalised(const std::string& word) {
    std::string out = word;
    // toupper is undefined for negative values, so the character passes through unsigned char
    // first. An empty word comes back unchanged.
    if (!out.empty()) out[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(out[0])));
    return out;
}

std::string Upper(const std::string& word) {
    std::string out = word;
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Decides which land gets wilderness, natives and their traits in BuildRows. Region 13 counts on
// whatever continent it lies, and region 20 is the one exception within continent 5.
bool Colonial(int continent, int region) {
    return continent == 1 || continent == 4 || (continent == 5 && region != 20) || region == 13;
}

template <size_t N>
const char* Pick(CRandom& random, const char* const (&words)[N]) {
    return words[random.Below(static_cast<int>(N))];
}

// Picks the trade goods of a land province from terrain, latitude, continent and coast with a
// single draw. Each word returned here must also be a key in TextTable's goods list, or the
// province would have goods without a text.
std::string ChooseGoods(const WorldSeed& seed, bool coastal, CRandom& random) {
    double lat = std::fabs(YToLat(seed.y));
    bool tropical = lat < 24;
    bool warm = lat < 38;
    // The limits below are cumulative because u is drawn once: a test only sees what the earlier
    // ones let through. In the mountains u < 0.45 means METAL for 0.08 to 0.45, a share of 37
    // percent, not 45.
    double u = random.Uniform();
    switch (seed.terrain) {
        case 2:  // mountains
            if (u < 0.08) return "GOLD";
            if (u < 0.45) return "METAL";
            if (u < 0.65) return "MINERAL";
            if (u < 0.78) return "SALT";
            return "WOOL";
        case 3:  // desert
            if (u < 0.1) return "GOLD";
            if (u < 0.4) return "SALT";
            // GOLD and SALT have taken u up to 0.4, so the two goods of each continent share the
            // rest evenly: 0.4 to 0.7 and 0.7 to 1.
            if (seed.continent == 5) return u < 0.7 ? "IVOR" : "SLAV";
            if (seed.continent == 3) return u < 0.7 ? "SPIC" : "ORIENT";
            return u < 0.7 ? "COT" : "WOOL";
        case 4:  // marsh
            // The coast takes its share from the first good that follows. An inland tropical marsh
            // gives SUG for 70 percent of draws, a coastal one only for u from 0.35 to 0.7.
            if (coastal && u < 0.35) return "FISH";
            if (tropical) return u < 0.7 ? "SUG" : "SPIC";
            return u < 0.7 ? "GRAI" : "FURS";
        case 1:  // forest
            if (lat > 50) return u < 0.55 ? "FURS" : "NAVS";
            if (tropical) {
                if (seed.continent == 3) return u < 0.5 ? "SPIC" : "TEA";
                if (seed.continent == 5) return u < 0.5 ? "IVOR" : "SLAV";
                if (seed.continent == 1) return u < 0.5 ? "SUG" : "TOB";
                return "SPIC";
            }
            if (u < 0.4) return "NAVS";
            if (u < 0.6) return "FURS";
            if (u < 0.8) return "WOOL";
            return "GRAI";
        default:  // plains
            if (coastal && u < 0.12) return "FISH";
            if (tropical) {
                if (seed.continent == 3) return u < 0.5 ? "TEA" : (u < 0.8 ? "COT" : "ORIENT");
                if (seed.continent == 5) return u < 0.5 ? "COFFEE" : "SLAV";
                if (seed.continent == 1) return u < 0.4 ? "TOB" : (u < 0.8 ? "SUG" : "COT");
                return "COT";
            }
            // Grain fills whatever wine leaves below 0.6. Inland, that is 25 percent at latitudes
            // from 24 to 38 and the full 60 percent further from the equator.
            if (warm && u < 0.35) return "WINE";
            if (u < 0.6) return "GRAI";
            if (u < 0.8) return "WOOL";
            return "CLO";
    }
}

}  // namespace

// ------------------------------------------------------------------ colour scales

double UntransformComponent(double shown) {
    // Zero and below map to 0, which keeps the square root off negative input.
    if (shown <= 0) return 0;
    if (shown >= 255) return 258;  // reads back above 255, which is cut to 255
    // Solves a*x*x + b*x = shown for the positive x, so the table holds the value that the
    // quadratic turns into the wanted colour. For shown = 100 the root is about 135.8: 38.9 from
    // the square term and 61.1 from the linear one. The 258 used for full brightness gives about
    // 256.5.
    const double a = 0.9 * 0.00234375;
    const double b = 0.9 * 0.5;
    return (-b + std::sqrt(b * b + 4 * a * shown)) / (2 * a);
}

// The list is built on the first call and shared afterwards. Its order is fixed: a scale's index
// is its colour code, entries 0 to 22 stand in the same order as kColourNames, and 23 is the sea,
// which is treated apart below.
const std::vector<ScaleDesign>& ColourScaleDesign() {
    static const std::vector<ScaleDesign> design = [] {
        struct Base {
            const char* title;
            double r, g, b;
        };
        // Index = colour code; the names follow the colour names of the country table.
        const Base bases[26] = {
            {"Black", 44, 42, 40},         {"Green", 96, 152, 72},      {"Orange", 216, 162, 96},
            {"LightBlue", 132, 178, 226},  {"LightGray", 188, 188, 184}, {"LightBrown", 190, 152, 104},
            {"DarkYellow", 182, 160, 52},  {"Yellow", 232, 212, 120},   {"DarkGray", 92, 92, 92},
            {"LightYellow", 244, 234, 156}, {"Gray", 142, 142, 140},    {"DarkGreen", 46, 104, 52},
            {"Blue", 56, 86, 196},         {"LightRed", 228, 122, 110}, {"White", 240, 238, 232},
            {"DarkBrown", 104, 70, 40},    {"Red", 196, 48, 44},        {"LightGreen", 150, 196, 112},
            {"LightOrange", 238, 190, 124}, {"Brown", 150, 102, 56},    {"DarkBlue", 36, 48, 122},
            {"DarkRed", 122, 28, 26},      {"DarkOrange", 176, 112, 62}, {"Sea", 0, 0, 0},
            {"Border", 34, 30, 28},        {"Highlight", 250, 246, 230}};
        std::vector<ScaleDesign> out;
        for (int i = 0; i < 26; ++i) {
            const Base& base = bases[i];
            ScaleDesign scale;
            scale.title = base.title;
            if (i == 23) {
                // The sea: deep water dark, shallows light.
                scale.colours = {{{14, 30, 74}, {34, 74, 138}, {62, 122, 184}, {150, 198, 230}}};
                scale.positions = {0, 18, 38, 64};
            } else {
                // Relief 0 to 63 meets levels 32 to 95; the last segment ends at
                // position 64 so that its last level, 95, is filled too.
                double rgb[3] = {base.r, base.g, base.b};
                // Four control points from shadow to highlight: 40 percent, 80 percent, just above
                // the base colour, and halfway to white. A component of 196 becomes 78.4, 156.8,
                // 199.9 and 225.5. The third point is cut at 255, since a bright base such as 250
                // would reach it.
                for (int k = 0; k < 3; ++k) {
                    scale.colours[0][k] = rgb[k] * 0.40;
                    scale.colours[1][k] = rgb[k] * 0.80;
                    scale.colours[2][k] = std::min(255.0, rgb[k] * 1.02);
                    scale.colours[3][k] = rgb[k] + (255 - rgb[k]) * 0.5;
                }
                scale.positions = {0, 20, 42, 64};
            }
            out.push_back(scale);
        }
        return out;
    }();
    return design;
}

// Writes two lines per scale: the title with its colour code, such as "Red (16)", and then the
// four control points. The components go through UntransformComponent, so the numbers in the table
// are not the colours of the design.
std::string CGameTables::ColourScalesTable() const {
    std::string out = "Colour scale;Red;Green;Blue;Position\n";
    const std::vector<ScaleDesign>& design = ColourScaleDesign();
    for (size_t i = 0; i < design.size(); ++i) {
        const ScaleDesign& scale = design[i];
        out += Format("%s (%zu)\n", scale.title, i);
        // All four control points on one row; the trailing separator leaves the
        // line break to the skip before the next scale.
        for (int k = 0; k < 4; ++k)
            out += Format("%.3f;%.3f;%.3f;%d;", UntransformComponent(scale.colours[k][0]),
                          UntransformComponent(scale.colours[k][1]), UntransformComponent(scale.colours[k][2]),
                          scale.positions[k]);
        out += "\n";
    }
    return out;
}

// ------------------------------------------------------------------ provinces

CGameTables::CGameTables(const CWorldRaster& raster, const CMapCompiler& compiler, uint64_t seed)
    : raster_(raster), compiler_(compiler) {
    // Rows are built during construction, so the raster and the compiler's neighbour lists have to
    // be complete before this object is created.
    BuildRows(seed);
}

// Sets the map points of one row: centre, army, fleet for sea zones, and landscape pictures. The
// terrain must already be in the row, because it decides the number of pictures. Draws come from
// the stream that BuildRows uses for all its rows, so an extra draw here changes the provinces
// that follow for the same seed.
void CGameTables::PlacePositions(ProvinceRow& row, CRandom& random) const {
    const WorldSeed& seed = raster_.Model().ProvinceSeed(row.id);
    // The height is tested first, so the raster is not asked for a row above or below the map.
    auto inside = [&](int x, int y) {
        return y >= 0 && y < kWorldHeight && raster_.At(x, y) == row.id;
    };
    row.centreX = seed.x;
    row.centreY = seed.y;
    row.armyX = seed.x;
    row.armyY = seed.y;
    // Tried in this order, and the first point that still lies in the province wins. A land
    // province too narrow for all four keeps its army on the centre, as waters do.
    const int armyOffsets[4][2] = {{0, 12}, {10, 8}, {-10, 8}, {0, -12}};
    for (const auto& offset : armyOffsets) {
        if (seed.kind == PixelClass::Land && inside(seed.x + offset[0], seed.y + offset[1])) {
            row.armyX = WrapWorldX(seed.x + offset[0]);
            row.armyY = seed.y + offset[1];
            break;
        }
    }
    // Only sea zones place a fleet here. For land, the fleet point is set in BuildRows together
    // with the port.
    if (seed.kind == PixelClass::Sea) {
        row.fleetX = seed.x;
        row.fleetY = seed.y;
    }
    // An x of -1 marks an empty picture slot. All slots are reset first, since the search below
    // may place fewer pictures than wanted.
    for (auto& picture : row.pictures) picture = {-1, 0, 0};

    // Landscape pictures around the centre, inside the province, apart from each other.
    int wanted = 0;
    // At most three pictures are wanted, which stays within the four slots of the province table.
    // Terrain 6 and above gets none, and the sea gets one in about a third of its zones.
    switch (row.terrain) {
        case 0: case 3: case 4: wanted = 1 + random.Below(2); break;
        case 1: case 2: wanted = 2 + random.Below(2); break;
        case 5: wanted = random.Uniform() < 0.35 ? 1 : 0; break;
        default: wanted = 0;
    }
    std::vector<std::pair<int, int>> placed;
    int start = random.Below(8);
    // Searches eight directions on up to three ellipses of 24 by 18, 48 by 36 and 72 by 54 pixels
    // around the centre, from a random direction onwards. The extra 0.4 radians per ring turns the
    // rings against each other, so their candidates do not line up. When the province has no room,
    // the search ends with fewer pictures and no error.
    for (int ring = 1; ring <= 3 && static_cast<int>(placed.size()) < wanted; ++ring) {
        for (int k = 0; k < 8 && static_cast<int>(placed.size()) < wanted; ++k) {
            double angle = (start + k) * 0.7853981634 + ring * 0.4;
            int x = WrapWorldX(seed.x + static_cast<int>(std::lround(std::cos(angle) * 24 * ring)));
            int y = seed.y + static_cast<int>(std::lround(std::sin(angle) * 18 * ring));
            // The points 12 pixels to either side must belong to the province too, which keeps a
            // picture off a border running close by.
            if (!inside(x, y) || !inside(x - 12, y) || !inside(x + 12, y)) continue;
            bool apart = true;
            for (const auto& [px, py] : placed)
                if (std::abs(px - x) < 30 && std::abs(py - y) < 24) apart = false;
            // Keeps the picture clear of the army, so PlacePositions must have settled the army
            // point before it starts the search.
            if (std::abs(x - row.armyX) < 14 && std::abs(y - row.armyY) < 14) apart = false;
            if (!apart) continue;
            // The current number of placed pictures is the next free slot, so the slots fill
            // without gaps. Variants count from 1.
            row.pictures[placed.size()] = {x, y, 1 + random.Below(kLandscapeVariants)};
            placed.push_back({x, y});
        }
    }
}

// Works in passes over the ids: faith and culture, then names, economy, positions and ports, and
// last the links between lakes. Two generators are seeded separately, so drawing names takes
// nothing from the other stream. The order of the draws is part of the result: moving one gives
// another world for the same seed.
void CGameTables::BuildRows(uint64_t seed) {
    const CWorldModel& model = raster_.Model();
    CRandom random(MixHash(seed * 4243 + 11));
    CNameGenerator names(MixHash(seed * 6151 + 7));
    rows_.assign(kProvinceRows, ProvinceRow{});
    // Row 0 is a placeholder, so a province id can be used directly as an index. ProvinceTable
    // writes it out as well, hence the filled words and terrain 8, which has a name there.
    ProvinceRow& none = rows_[0];
    none.name = "-";
    none.cityName = "-";
    none.religion = "exotic";
    none.culture = "none";
    none.terrain = 8;
    none.goods = "NOTHING";
    for (auto& picture : none.pictures) picture = {-1, 0, 0};

    // Religion and culture are chosen per area, so neighbours share them.
    std::map<int, std::pair<std::string, std::string>> areaFaith;
    // The first land province met in an area draws for it, and later ones get the stored pair
    // without using any random numbers. The pair comes from the word lists of that first
    // province's region.
    auto faithOf = [&](const WorldSeed& s) {
        auto it = areaFaith.find(s.area);
        if (it != areaFaith.end()) return it->second;
        std::vector<char> storage1, storage2;
        std::vector<const char*> cultures = SplitWords(kRegions[s.region].cultures, storage1);
        std::vector<const char*> religions = SplitWords(kRegions[s.region].religions, storage2);
        std::string culture = cultures.empty() ? "none" : cultures[random.Below(static_cast<int>(cultures.size()))];
        std::string religion = "exotic";
        if (!religions.empty()) {
            double u = random.Uniform();
            religion = religions[0];
            // The first religion of the list is the main one, with about 70 percent. The rest
            // share the remainder: of three religions, u = 0.8 leads to index 1 or 2. With a
            // single religion, u is drawn but has no effect.
            if (religions.size() > 1 && u > 0.7) religion = religions[1 + random.Below(static_cast<int>(religions.size()) - 1)];
        }
        return areaFaith[s.area] = {religion, culture};
    };

    for (int id = 1; id < kProvinceRows; ++id) {
        const WorldSeed& s = model.ProvinceSeed(id);
        ProvinceRow& row = rows_[id];
        row.id = id;
        row.terrain = s.terrain;
        row.area = s.area;
        row.region = s.region;
        row.continent = s.continent;
        if (s.kind == PixelClass::Land) {
            auto [religion, culture] = faithOf(s);
            // About one province in twelve draws its religion again from the whole regional list,
            // as a minority within its area. The draw can hit the same religion, and the culture
            // stays that of the area.
            if (random.Uniform() < 0.08) {
                std::vector<char> storage;
                std::vector<const char*> religions = SplitWords(kRegions[s.region].religions, storage);
                if (!religions.empty()) religion = religions[random.Below(static_cast<int>(religions.size()))];
            }
            row.religion = religion;
            row.culture = culture;
        } else {
            row.religion = "exotic";
            row.culture = "none";
        }
    }

    // Names: land first in the style of its region, then waters after the land they touch.
    auto styleOf = [&](int id) {
        const WorldSeed& s = model.ProvinceSeed(id);
        if (s.kind == PixelClass::Land) return StyleOfRegion(s.region);
        // Water takes the style of the land neighbour with the longest shared border, and a tie
        // keeps the first one found. Starting from -1 lets even a contact of length 0 count. A
        // best of 0 means no land at all, which works because real ids begin at 1.
        int best = 0;
        int bestLength = -1;
        for (const AdjacencyEntry& entry : compiler_.Neighbours(id)) {
            const WorldSeed& n = model.ProvinceSeed(entry.neighbour);
            if (n.kind == PixelClass::Land && entry.extra > bestLength) {
                bestLength = entry.extra;
                best = entry.neighbour;
            }
        }
        return best ? StyleOfRegion(model.ProvinceSeed(best).region) : NameStyle::Oceanic;
    };
    for (int id = 1; id < kProvinceRows; ++id) {
        const WorldSeed& s = model.ProvinceSeed(id);
        ProvinceRow& row = rows_[id];
        NameStyle style = styleOf(id);
        bool coastal = false;
        // Any neighbour of another kind counts, so land on a lake is coastal too. It can yield
        // FISH, though a port needs a real sea zone further down. For a sea zone the flag is false
        // only when it touches nothing but sea.
        for (const AdjacencyEntry& entry : compiler_.Neighbours(id))
            if (model.ProvinceSeed(entry.neighbour).kind != s.kind) coastal = true;
        if (s.kind == PixelClass::Land) {
            row.name = names.Make(style);
            row.cityName = random.Uniform() < 0.2 ? "#N/A" : names.Make(style);
        } else if (s.kind == PixelClass::Lake) {
            row.name = names.MakeLake(style);
            row.cityName = "#N/A";
        } else {
            row.name = names.MakeSea(style, !coastal);
            row.cityName = "#N/A";
        }
        // Waters are finished here. The economy below must not run for them, since its tables have
        // entries only for the land terrains 0 to 4.
        if (s.kind != PixelClass::Land) {
            row.goods = "NOTHING";
            PlacePositions(row, random);
            continue;
        }
        double lat = std::fabs(YToLat(s.y));
        int terrainManpower[5] = {4, 3, 2, 1, 2};
        int terrainIncome[5] = {5, 4, 3, 2, 3};
        bool europe = s.continent == 2;
        // Below(3) - 1 shifts the base by -1 to 1. Plains on continent 2 get 4 to 6. The floor of
        // 1 matters for desert elsewhere, where 1 - 1 would give 0.
        row.manpower = std::max(1, terrainManpower[s.terrain] + random.Below(3) - 1 + (europe ? 1 : 0));
        // Plains on continent 2 get 6 to 9, or 4 to 7 beyond 58 degrees of latitude. Desert in the
        // far north could fall to -1 without the floor of 1.
        row.income = std::max(1, terrainIncome[s.terrain] + random.Below(4) - 1 + (europe ? 2 : 0) - (lat > 58 ? 2 : 0));
        row.mine = s.terrain == 2 ? 1 + random.Below(5) : (random.Uniform() < 0.06 ? 1 : 0);
        row.goods = ChooseGoods(s, coastal, random);
        if (Colonial(s.continent, s.region)) {
            // Ranges: wilderness 10 to 59, natives 500 to 6400 in steps of 100, negotiation and
            // tolerance 0 to 5. Other land keeps the values a new row starts with.
            row.wilderness = 10 + random.Below(50);
            row.natives = 500 + 100 * random.Below(60);
            // Rounded to two decimals, the precision that ProvinceTable prints, so the row and the
            // table hold the same number.
            row.ferocity = std::round(random.Uniform(0.5, 3.0) * 100) / 100;
            row.efficiency = std::round(random.Uniform(0.2, 1.0) * 100) / 100;
            row.negotiation = random.Below(6);
            row.tolerance = random.Below(6);
        }
        PlacePositions(row, random);
        // The port: on the longest stretch of coast, on its sea zone.
        int bestSea = 0;
        int bestLength = 0;
        for (const AdjacencyEntry& entry : compiler_.Neighbours(id))
            if (model.ProvinceSeed(entry.neighbour).kind == PixelClass::Sea && entry.extra > bestLength) {
                bestLength = entry.extra;
                bestSea = entry.neighbour;
            }
        // The coast needs a length of at least 8, and about one suitable province in eight still
        // goes without a port. The random number is drawn only when the first two conditions hold,
        // so the order of the tests affects the stream.
        if (bestSea && bestLength >= 8 && random.Uniform() < 0.88) {
            const ProvinceContact* contact = raster_.Contact(id, bestSea);
            if (contact) {
                row.portSeaZone = bestSea;
                row.portX = contact->lowX;
                row.portY = contact->lowY;
                // The step from the port towards the sea. Across the map's left and right edge the
                // difference is nearly the whole width, so its sign is turned around: from x = 0
                // to x = kWorldWidth - 1 the step becomes -1, one pixel to the left.
                int dx = contact->highX - contact->lowX;
                if (dx > 1) dx = -1;
                if (dx < -1) dx = 1;
                int dy = contact->highY - contact->lowY;
                // The fleet lies six steps further out than the contact, so that it stands clear
                // of the port. In a narrow water that point may fall into another province, and
                // then the contact pixel itself is used.
                int fx = WrapWorldX(contact->highX + 6 * dx);
                int fy = std::clamp(contact->highY + 6 * dy, 0, kWorldHeight - 1);
                if (raster_.At(fx, fy) != bestSea) {
                    fx = contact->highX;
                    fy = contact->highY;
                }
                row.fleetX = fx;
                row.fleetY = fy;
            }
        }
        // Knowledge of a province spreads into the inland waters it touches.
        int linked = 0;
        for (const AdjacencyEntry& entry : compiler_.Neighbours(id))
            if (model.ProvinceSeed(entry.neighbour).kind == PixelClass::Lake && linked < 3)
                row.linked[linked++] = entry.neighbour;
    }
    // Inland waters link on to other waters nearby, so knowledge runs along chains.
    for (int id = 1; id < kProvinceRows; ++id) {
        const WorldSeed& s = model.ProvinceSeed(id);
        if (s.kind != PixelClass::Lake) continue;
        int linked = 0;
        // Takes the first three lakes by id within 1100 pixels, not the three nearest. Links are
        // one-way: a lake can point to another whose own slots went to lower ids.
        for (int other = 1; other < kProvinceRows && linked < 3; ++other) {
            const WorldSeed& o = model.ProvinceSeed(other);
            if (other == id || o.kind != PixelClass::Lake) continue;
            int dx = std::abs(o.x - s.x);
            // Measures the shorter way around the map, so lakes at x = 100 and x = kWorldWidth -
            // 100 are 200 pixels apart.
            dx = std::min(dx, kWorldWidth - dx);
            if (dx * dx + (o.y - s.y) * (o.y - s.y) < 1100 * 1100) rows_[id].linked[linked++] = other;
        }
    }
}

// Writes the rows in id order, starting with the placeholder. The calls below must follow the
// header column by column, and fields are not escaped, so a semicolon inside a name would shift
// everything after it.
std::string CGameTables::ProvinceTable() const {
    std::string out =
        "Id;Name;Terrain name;Religion;Culture;Size;Fort;Harbour;Tax;Trade;Population;Manpower;Income;Terrain;"
        "Climate;Mine;Goods;Coast;River;Wilderness;Natives;Ferocity;Efficiency;Negotiation;Tolerance;CentreX;"
        "CentreY;ArmyX;ArmyY;FleetX;FleetY;PortX;PortY;Port sea zone;Picture1X;Picture1Y;Picture1;Picture2X;"
        "Picture2Y;Picture2;Picture3X;Picture3Y;Picture3;Picture4X;Picture4Y;Picture4;Area;Region;Continent;City;"
        "Linked1;Linked2;Linked3;\n";
    static const char* const kTerrainWords[9] = {"Plains", "Forest", "Mountains", "Desert", "Marsh",
                                                "Sea", "Lake", "-", "Wasteland"};
    for (const ProvinceRow& r : rows_) {
        // Harbour and Coast both follow from the port, so a province on the sea without a port
        // shows 0 in both.
        bool coast = r.portSeaZone != 0;
        out += Format("%d;%s;%s;%s;%s;", r.id, r.name.c_str(), kTerrainWords[std::clamp(r.terrain, 0, 8)],
                      r.religion.c_str(), r.culture.c_str());
        // Several columns are derived and not stored: with an income of 8 and a manpower of 5, the
        // size is 3, the trade 4 and the population 5000. Size is 0 for anything that is not land.
        out += Format("%d;%d;%d;%d;%d;%d;", r.terrain < 5 ? 1 + r.income / 3 : 0, 0, coast ? 1 : 0, r.income,
                      r.income / 2, r.manpower * 1000);
        out += Format("%d;%d;%d;%d;%d;%s;%d;%d;", r.manpower, r.income, r.terrain, r.terrain == 3 ? 2 : 1, r.mine,
                      r.goods.c_str(), coast ? 1 : 0, 0);
        out += Format("%d;%d;%.2f;%.2f;%d;%d;", r.wilderness, r.natives, r.ferocity, r.efficiency, r.negotiation,
                      r.tolerance);
        out += Format("%d;%d;%d;%d;%d;%d;%d;%d;%d;", r.centreX, r.centreY, r.armyX, r.armyY, r.fleetX, r.fleetY,
                      r.portX, r.portY, r.portSeaZone);
        for (const auto& p : r.pictures) out += Format("%d;%d;%d;", p[0], p[1], p[2]);
        out += Format("%s;%s;%s;%s;", kAreas[r.area].name, kRegions[r.region].name, kContinentNames[r.continent],
                      r.cityName.c_str());
        // The reader skips to the next line after the last column: keep one more field.
        out += Format("%d;%d;%d;\n", r.linked[0], r.linked[1], r.linked[2]);
    }
    return out;
}

// ------------------------------------------------------------------ countries

const std::vector<TagRegistration>& TagRegistrations() {
    // Several tags may share a number and a tag may be repeated, so users have to drop duplicates
    // themselves. The first tag of a number is its main one: CountryTable writes ENG and not GBR
    // for 1. Numbers are neither in order nor without gaps; 200 has no tag.
    static const std::vector<TagRegistration> tags = {
        {"ENG", 1},   {"FRA", 2},   {"HAB", 3},   {"HOL", 4},   {"POR", 5},   {"PRU", 6},   {"RUS", 7},
        {"SPA", 8},   {"SWE", 9},   {"TUR", 10},  {"VEN", 11},  {"MIN", 12},  {"POL", 13},  {"ADE", 14},
        {"ALD", 15},  {"ARA", 16},  {"AST", 17},  {"BAD", 18},  {"BAY", 19},  {"KLE", 20},  {"BOH", 21},
        {"KNI", 22},  {"CRI", 23},  {"CYR", 24},  {"DAN", 25},  {"GEN", 26},  {"HAN", 27},  {"HSA", 28},
        {"HEL", 29},  {"HEI", 30},  {"HES", 31},  {"HUN", 32},  {"HYD", 33},  {"IRA", 34},  {"KAZ", 35},
        {"KOL", 36},  {"LAT", 37},  {"LOR", 38},  {"MAM", 39},  {"MOR", 40},  {"MLO", 41},  {"MOL", 42},
        {"MYS", 43},  {"OHI", 44},  {"OMA", 45},  {"PAP", 46},  {"PAR", 47},  {"PER", 48},  {"PFA", 49},
        {"SAC", 50},  {"SAV", 51},  {"SCO", 52},  {"SIB", 53},  {"STE", 54},  {"SUD", 55},  {"THU", 56},
        {"TOS", 57},  {"TRI", 58},  {"TUN", 59},  {"WAL", 60},  {"WUR", 61},  {"CHI", 62},  {"NIP", 63},
        {"MOG", 64},  {"AZT", 65},  {"INC", 66},  {"USA", 67},  {"UKR", 68},  {"COR", 69},  {"EIR", 70},
        {"SIC", 71},  {"CAT", 72},  {"ROY", 73},  {"FPR", 74},  {"SPR", 75},  {"BAN", 76},  {"MAH", 77},
        {"NAP", 78},  {"MER", 234}, {"PIR", 235}, {"KAL", 79},  {"NAT", 236}, {"REB", 237}, {"ITA", 80},
        {"NAV", 81},  {"GEO", 82},  {"BRA", 83},  {"SHL", 84},  {"SAR", 85},  {"PSK", 86},  {"ARG", 87},
        {"BRI", 88},  {"BUR", 89},  {"NOR", 90},  {"PRO", 91},  {"KUR", 92},  {"GRA", 93},  {"MEC", 94},
        {"BRE", 95},  {"POM", 96},  {"GEL", 97},  {"FRI", 98},  {"FLA", 99},  {"MAG", 100}, {"OLD", 101},
        {"MAI", 102}, {"MUN", 103}, {"WLS", 104}, {"ORL", 105}, {"AQU", 106}, {"BOU", 107}, {"LUX", 108},
        {"HAU", 109}, {"AUV", 110}, {"CAS", 111}, {"NVG", 112}, {"RYA", 113}, {"LIT", 114}, {"TVE", 115},
        {"PRM", 116}, {"NOG", 117}, {"MOS", 118}, {"UZB", 119}, {"KZK", 120}, {"AFG", 121}, {"SUZ", 122},
        {"MAN", 123}, {"PIS", 124}, {"SIE", 125}, {"BYZ", 126}, {"RAG", 127}, {"GRE", 128}, {"SER", 129},
        {"BUL", 130}, {"BOS", 131}, {"ALB", 132}, {"ARM", 133}, {"AMI", 134}, {"TRE", 135}, {"TIM", 136},
        {"AKK", 137}, {"QAR", 138}, {"CYP", 139}, {"CAL", 140}, {"BAL", 141}, {"HUR", 142}, {"CHE", 143},
        {"CRE", 144}, {"APA", 145}, {"DAK", 146}, {"SHA", 147}, {"DEL", 148}, {"QUE", 149}, {"HAI", 150},
        {"MEX", 151}, {"ZAP", 152}, {"MAA", 153}, {"COL", 154}, {"LAP", 155}, {"BRZ", 156}, {"CHM", 157},
        {"ETH", 158}, {"KON", 159}, {"SON", 160}, {"BEN", 161}, {"ZIM", 162}, {"ZAN", 163}, {"MAL", 164},
        {"DAH", 165}, {"ASH", 166}, {"KOR", 167}, {"MCH", 168}, {"TIB", 169}, {"BGL", 170}, {"VIJ", 171},
        {"KSH", 172}, {"ASS", 173}, {"AYU", 174}, {"DAI", 175}, {"ANN", 176}, {"VIE", 177}, {"LUA", 178},
        {"MYA", 179}, {"TAU", 180}, {"ARK", 181}, {"KHM", 182}, {"CAM", 183}, {"ATJ", 184}, {"PUR", 185},
        {"FUC", 186}, {"FEZ", 187}, {"ATH", 188}, {"KAR", 189}, {"DUL", 190}, {"CAN", 191}, {"TEK", 192},
        {"CRO", 193}, {"JER", 194}, {"XHO", 195}, {"ZUL", 196}, {"MLW", 197}, {"GUJ", 198}, {"JAI", 199},
        {"CHA", 201}, {"PEG", 202}, {"FIN", 203}, {"DLH", 204}, {"ORI", 205}, {"STR", 206}, {"MLC", 207},
        {"CHG", 208}, {"SLZ", 209}, {"MTR", 210}, {"BEI", 211}, {"MKS", 212}, {"GBR", 1},   {"FR2", 2},
        {"U00", 213}, {"U01", 214}, {"U02", 215}, {"U03", 216}, {"U04", 217}, {"U05", 218}, {"U06", 219},
        {"U07", 220}, {"U08", 221}, {"U09", 222}, {"U10", 223}, {"U11", 224}, {"U12", 225}, {"U13", 226},
        {"U14", 227}, {"U15", 228}, {"U16", 229}, {"U17", 230}, {"U18", 231}, {"U19", 232}, {"MUS", 233},
        {"UKR", 68},  {"UKR", 68},  {"UKR", 68},  {"UKR", 68}};
    return tags;
}

namespace {

// The country table's default technology group of a tag.
const char* TechnologyGroup(const std::string& tag) {
    // The groups are searched in the order of the tests below and the first match wins. A tag in
    // none of the sets, such as AZT, is exotic, so a new tag has to be entered here to get another
    // group.
    static const std::set<std::string> latin = {
        "ENG", "FRA", "HAB", "HOL", "POR", "PRU", "SPA", "SWE", "VEN", "POL", "ALD", "ARA", "AST", "BAD", "BAY",
        "KLE", "BOH", "KNI", "DAN", "GEN", "HAN", "HSA", "HEL", "HEI", "HES", "HUN", "LAT", "LOR", "MLO", "PAP",
        "PAR", "PFA", "SAC", "SAV", "SCO", "STE", "THU", "TOS", "TRI", "WUR", "EIR", "SIC", "CAT", "ROY", "FPR",
        "SPR", "NAP", "MER", "PIR", "ITA", "NAV", "SHL", "SAR", "BRI", "BUR", "NOR", "PRO", "BRE", "POM", "GEL",
        "FRI", "FLA", "MAG", "OLD", "MAI", "MUN", "WLS", "ORL", "AQU", "BOU", "LUX", "HAU", "AUV", "CAS", "LIT",
        "PIS", "SIE", "RAG", "CRO", "JER", "CYP", "FIN", "STR", "MLC", "BEI", "USA", "QUE", "BRZ", "ARG", "OHI",
        "KOL", "WAL"};
    static const std::set<std::string> orthodox = {"RUS", "UKR", "MOL", "GEO", "PSK", "NVG", "RYA", "TVE", "PRM",
                                                   "MOS", "BYZ", "GRE", "SER", "BUL", "BOS", "ALB", "ARM", "TRE"};
    static const std::set<std::string> muslim = {
        "TUR", "ADE", "CRI", "CYR", "HYD", "IRA", "KAZ", "MAM", "MOR", "OMA", "PER", "SUD", "TUN", "MOG", "KUR",
        "GRA", "MEC", "NOG", "UZB", "KZK", "AFG", "AMI", "TIM", "AKK", "QAR", "BAL", "SHA", "DEL", "FEZ", "KAR",
        "DUL", "TEK", "DLH", "MUS", "ATJ", "ATH", "SIB", "MKS", "SLZ", "CHG", "MTR"};
    static const std::set<std::string> china = {"CHI", "NIP", "COR", "KOR", "MCH", "MAN", "SUZ", "DAI", "ANN", "VIE", "TIB"};
    if (latin.count(tag)) return "latin";
    if (orthodox.count(tag)) return "orthodox";
    if (muslim.count(tag)) return "muslim";
    if (china.count(tag)) return "china";
    return "exotic";
}

// Indexed by the same colour codes as ColourScaleDesign. The sea, border and highlight scales, 23
// to 25, have no entry because they are not country colours.
const char* const kColourNames[23] = {"Black",     "Green",       "Orange",    "LightBlue",  "LightGray",
                                      "LightBrown", "DarkYellow", "Yellow",    "DarkGray",   "LightYellow",
                                      "Gray",      "DarkGreen",   "Blue",      "LightRed",   "White",
                                      "DarkBrown", "Red",         "LightGreen", "LightOrange", "Brown",
                                      "DarkBlue",  "DarkRed",     "DarkOrange"};

// Makes up a display name from the tag alone, so a tag has the same name in every world. The tag
// needs three characters. The four special tags are looked up first and keep plain words.
std::string CountryName(const std::string& tag) {
    static const std::map<std::string, std::string> special = {
        {"REB", "Rebels"}, {"PIR", "Pirates"}, {"NAT", "Natives"}, {"MER", "Mercenaries"}};
    auto it = special.find(tag);
    if (it != special.end()) return it->second;
    // A digit in second place marks a numbered tag: U00 becomes Free State 1 and U19 Free State
    // 20. FR2 has its digit in third place and takes the ordinary path.
    if (std::isdigit(static_cast<unsigned char>(tag[1]))) return "Free State " + std::to_string(std::stoi(tag.substr(1)) + 1);
    static const char* const kEndings[] = {"aria", "land", "mark", "ovia", "ania", "ora", "heim", "eth",
                                           "ia",   "ador", "onia", "esse", "avia", "istan", "ene", "urg"};
    std::string stem = Capitalised(std::string(1, tag[0]) + static_cast<char>(std::tolower(tag[1])) +
                                   static_cast<char>(std::tolower(tag[2])));
    uint64_t h = MixHash(static_cast<uint64_t>(tag[0]) << 16 | static_cast<uint64_t>(tag[1]) << 8 | tag[2]);
    std::string ending = kEndings[h % 16];
    // Avoid doubled vowels at the joint.
    if (std::string("aeiou").find(stem.back()) != std::string::npos &&
        std::string("aeiou").find(ending[0]) != std::string::npos)
        ending = ending.substr(1);
    return stem + ending;
}

}  // namespace

// Passes on the function that TextTable uses, so callers get the same name as the one written to
// the text table.
std::string CountryDisplayName(const std::string& tag) { return CountryName(tag); }

const char* CountryTechnologyGroup(const std::string& tag) { return TechnologyGroup(tag); }

// Writes one row per country number. firstColours is indexed by country number and may be short or
// hold negative entries; such countries fall back to a colour hashed from their number.
std::string CGameTables::CountryTable(const std::vector<int>& firstColours) const {
    std::string out =
        "Tag;Colour1;Colour2;Technology;Related1;Related2;Related3;Related4;Aristocracy;Centralization;"
        "Innovative;Mercantilism;Offensive;Land;Quality;Serfdom;Value;\n";
    std::set<int> written;
    for (const TagRegistration& reg : TagRegistrations()) {
        // insert reports false for a number already written, so GBR, FR2 and the repeated UKR get
        // no second row.
        if (!written.insert(reg.id).second) continue;
        std::string tag = reg.tag;
        uint64_t h = MixHash(static_cast<uint64_t>(reg.id) * 2654435761ull);
        const char* group = TechnologyGroup(tag);
        int first = 1 + static_cast<int>(h % 22);  // never black
        // Codes from 23 up are refused, as kColourNames ends at 22. Unlike the hashed default, a
        // given colour may be 0, black.
        if (reg.id < static_cast<int>(firstColours.size()) && firstColours[reg.id] >= 0 && firstColours[reg.id] < 23)
            first = firstColours[reg.id];
        int second = 1 + static_cast<int>((h >> 8) % 22);
        // Moves to the next code and wraps from 22 to 1, so the two colours differ and the second
        // is never black.
        if (second == first) second = first % 22 + 1;
        int policy[8];
        // Each policy reads the hash from a different bit onwards and lands between 2 and 8. The
        // adjustments below touch the first column, Aristocracy, and the seventh, Quality.
        for (int i = 0; i < 8; ++i) policy[i] = 2 + static_cast<int>((h >> (12 + 4 * i)) % 7);
        if (std::string(group) == "latin") policy[0] = std::min(10, policy[0] + 1);
        if (std::string(group) == "exotic") policy[6] = std::max(0, policy[6] - 1);
        out += Format("%s;%s;%s;%s;%s;%s;%s;%s;", tag.c_str(), kColourNames[first], kColourNames[second], group,
                      tag.c_str(), tag.c_str(), "REB", tag.c_str());
        for (int value : policy) out += Format("%d;", value);
        out += Format("%d;\n", static_cast<int>(h % 5));
    }
    out += "END;\n";
    return out;
}

// The figures are a fixed pattern, not tuned values: multiples of 5 from -25 to 25. For reformed
// (i = 1) and Stability (column 1), 20 % 11 - 5 = 4 gives 20. As 7 and 11 share no factor, the
// eleven religions all differ within a column.
std::string CGameTables::ReligionTable() const {
    std::string out = "Religion;Tolerance;Stability;Missionary;Conversion;Tax;Trade;Colonists;Diplomacy;Revolt;\n";
    static const char* const kNames[11] = {"protestant", "reformed", "counterreform", "catholic",    "orthodox", "sunni",
                                           "shiite",     "pagan",    "confucianism",  "buddhism", "hinduism"};
    for (int i = 0; i < 11; ++i) {
        out += kNames[i];
        for (int column = 0; column < 9; ++column) out += Format(";%d", ((i * 7 + column * 13) % 11 - 5) * 5);
        out += ";\n";
    }
    out += "END;\n";
    return out;
}

// Linear in stability: -3 gives tax 20, revolt 12 and trade 65, while 3 gives 80, 0 and 95.
std::string CGameTables::TaxStabilityTable() const {
    std::string out = "Stability;Tax;Revolt;Trade;\n";
    for (int stability = -3; stability <= 3; ++stability)
        out += Format("%d;%d;%d;%d;\n", stability, 50 + 10 * stability, 6 - 2 * stability, 80 + 5 * stability);
    out += "END;\n";
    return out;
}

std::string CGameTables::TerrainTypesTable() const {
    // Exactly three fields per row: nothing skips between the rows.
    std::string out = "Id;Name;Movement\n";
    // The index is the terrain code that the province rows use, so the order must agree with
    // kTerrainWords and with the cases in ChooseGoods.
    static const char* const kNames[10] = {"Plains", "Forest", "Mountains", "Desert",    "Marsh",
                                           "Sea",    "Inland water", "Unused", "Wasteland", "Unused"};
    static const double kCost[10] = {1.0, 1.5, 2.5, 1.75, 2.0, 1.0, 1.0, 1.0, 9.0, 1.0};
    for (int i = 0; i < 10; ++i) out += Format("%d;%s;%.2f\n", i, kNames[i], kCost[i]);
    return out;
}

// Collects the display texts for countries, religions, goods, cultures and provinces. The same
// text goes into all ten language columns, and a semicolon in a text would break its row.
std::string CGameTables::TextTable() const {
    std::string out = "#KEY;English;Language 1;Language 2;Language 3;Language 4;Language 5;Language 6;Language 7;"
                      "Language 8;Language 9;\n";
    auto add = [&out](const std::string& key, const std::string& text) {
        out += key;
        for (int language = 0; language < 10; ++language) out += ";" + text;
        out += ";\n";  // at least 12 fields: the key, ten languages and one more
    };
    // Duplicates are dropped by tag here, not by number as in CountryTable. GBR and FR2 therefore
    // get a text although they have no country row.
    std::set<std::string> tags;
    for (const TagRegistration& reg : TagRegistrations())
        if (tags.insert(reg.tag).second) add(reg.tag, CountryName(reg.tag));
    // These keys do not follow the words in ReligionTable: counterreform is CREFCATHOLIC here and
    // confucianism is KONFUCIAN. One cannot be derived from the other, so both lists need an entry
    // for a new religion.
    const std::pair<const char*, const char*> religions[] = {
        {"PROTESTANT", "Protestant"}, {"REFORMED", "Reformed"},     {"CREFCATHOLIC", "Counter-Reformed"},
        {"CATHOLIC", "Catholic"},     {"ORTHODOX", "Orthodox"},     {"SUNNI", "Sunni"},
        {"SHIITE", "Shiite"},         {"PAGAN", "Pagan"},           {"KONFUCIAN", "Confucian"},
        {"BUDDHIST", "Buddhist"},     {"HINDU", "Hindu"}};
    for (const auto& [key, text] : religions) add(key, text);
    const std::pair<const char*, const char*> goods[] = {
        {"CLO", "Cloth"},   {"GOLD", "Gold"},       {"COT", "Cotton"},         {"FISH", "Fish"},
        {"FURS", "Furs"},   {"GRAI", "Grain"},      {"IVOR", "Ivory"},         {"METAL", "Metal"},
        {"MINERAL", "Minerals"}, {"ORIENT", "Oriental goods"}, {"NAVS", "Naval supplies"}, {"SALT", "Salt"},
        {"SLAV", "Slaves"}, {"SPIC", "Spices"},     {"SUG", "Sugar"},          {"TOB", "Tobacco"},
        {"WINE", "Wine"},   {"WOOL", "Wool"},       {"TEA", "Tea"},            {"COFFEE", "Coffee"},
        {"NOTHING", "Nothing"}};
    for (const auto& [key, text] : goods) add(key, text);
    for (int i = 1; i < 109; ++i) add("CULTURE_" + Upper(kCultures[i]), Capitalised(kCultures[i]));
    // Starts at 1, leaving out the placeholder row. The key is built from the id, so PROV12 holds
    // the same name as row 12 of ProvinceTable.
    for (int id = 1; id < kProvinceRows; ++id) add("PROV" + std::to_string(id), rows_[id].name);
    out += "#EOF;;;;;;;;;;;\n";
    return out;
}
