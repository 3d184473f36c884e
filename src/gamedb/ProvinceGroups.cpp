/*
 * Translates continent, region and area names to numbers and back. Each of the three fixed lists
 * has its own hash index, built by MakeIndex on the first lookup, while NameAt reads the list
 * itself for the way back. Both directions fall back to entry 0, so a returned number can index
 * arrays sized with the same counts, as the group lists of CProvinceDatabase are.
 */
#include "gamedb/ProvinceGroups.h"

#include "gamedb/NameIndex.h"

namespace {

// The dash at position 0 shares its number with unknown names, here and in the next two lists.
constexpr const char* kContinents[kContinentCount] = {
    "-", "America", "Europe", "Asia", "Oceania", "Africa",
};

// Spelling and spaces must match the text looked up and only ASCII case may differ: south america
// gives 4, SouthAmerica gives 0.
constexpr const char* kRegions[kRegionCount] = {
    "-", "North America", "Central America", "Carribean", "South America", "British Isles",
    "Scandinavia", "Eastern Europe", "HRE", "Central Europe", "Western Europe", "Southern Europe",
    "Middle East", "Siberia", "India", "China", "Indochina", "Indonesia",
    "Japan", "Australia", "North Africa", "East Africa", "West Africa", "Central Asia",
    "Pacific", "Caucasus", "AlaskaSea", "EPacificSea", "SWPacificSea", "SEPacificSea",
    "HudsonBaySea", "ENACoastSea", "CarribeanSea", "WCAtlanticSea", "SWAtlanticSea", "NCAtlanticSea",
    "SEAtlanticSea", "ECAtlanticSea", "TagoSea", "NAtlanticSea", "ArcticSeaSea", "ScandinaviaSea",
    "BiscaySea", "NorthSeaSea", "WMedSea", "EMedSea", "RedSeaSea", "GulfSea",
    "SWIndianSea", "NWIndianSea", "SEIndianSea", "NEIndianSea", "ThaiSea", "OceaniaSea",
    "BarrierReefSea", "WPacificSea", "ChinaSea", "JapanSea", "KamtchatkaSea", "NWPacificSea",
    "Lake",
};

// Names recur between the lists under other numbers: America is area 15 but continent 1, Caucasus
// is area 60 but region 25. An index is valid only with the list it came from.
constexpr const char* kAreas[kAreaCount] = {
    "-", "Alaska", "Oregon", "California", "Sonora", "Nevada",
    "Azteca", "Costa Rica", "Panama", "Texas", "Louisiane", "Georgia",
    "Florida", "Kansas", "Illinois", "America", "Ohio", "Grand Lacs",
    "Plaines", "Maine", "Quebec", "Acadie", "Newfoundland", "Labrador",
    "Hudson Bay", "Cuba", "Haiti", "Antilles", "Orenoque", "Ecuador",
    "Inca", "Chili", "Guiana", "Amazonia", "Belem", "Recife",
    "Bahia", "Rio", "La Plata", "Paraguay", "Patagonia", "Falklands",
    "Ireland", "Scotland", "England", "Sweden", "Norway", "Finland",
    "Russia", "Baltic", "Poland", "Germany", "Ukraine", "Denmark",
    "Danube", "Balkans", "Low Countries", "Italy", "France", "Iberia",
    "Caucasus", "Anatolia", "Mediterranean", "Levant", "Nefud", "Aden",
    "Oman", "Sibir", "Kazakhstan", "Persia", "Bahk", "Lahore",
    "Punjab", "Delhi", "Gujarat", "Malabar", "Hyderabad", "Mahratti",
    "Oudh", "Bengal", "Orissa", "Carnatic", "Mysore", "Ceylon",
    "Omsk", "Jenisej", "Lena", "Baikal", "Amur", "Kamchatka",
    "Manchuria", "Korea", "Peking", "Shanghai", "Canton", "Annam",
    "Siam", "Malaya", "Ajeh", "Sumatra", "Nippon", "Formosa",
    "Lucon", "Borneo", "Java", "Surabaya", "Celebes", "Amboina",
    "Ternate", "Papua", "Kanguru", "Botany", "Maori", "Tasmania",
    "Maghreb", "Egypt", "Sudan", "Ethiopia", "Sofala", "Tanganyika",
    "Mozambicque", "The Cape", "Namibia", "Angola", "Congo", "Gabon",
    "Cameroon", "Ivory", "Gold", "Senegal", "Mauritania", "Madagascar",
    "The Mascarenes", "Seychelles", "Hawaii", "Polynesia", "Fiji", "Cape Verde",
    "St Helena", "Ob", "Afghanistan", "Bermuda", "Greenland", "Himalaya",
    "Chengdu", "Yunnan", "Sha Anxi", "Timbuktu", "Sea", "Lake",
};

// N comes from the array argument, so the loop covers a list of whatever length. No entry may be
// null, since Add takes a std::string.
template <int N>
CNameIndex MakeIndex(const char* const (&table)[N]) {
    CNameIndex index;
    for (int i = 0; i < N; ++i) index.Add(table[i], i);
    return index;
}

template <int N>
const char* NameAt(const char* const (&table)[N], int index) {
    // Both ends are tested because a negative index would read before the list; RegionName(-1)
    // gives the dash.
    return index >= 0 && index < N ? table[index] : table[0];
}

}  // namespace

// Every province row looks up its area, region and continent.
int ContinentIndex(const std::string& name) {
    // The static is initialised once, so later calls cost one hash lookup and no rebuild.
    static const CNameIndex index = MakeIndex(kContinents);
    return index.Find(name, 0);
}
int RegionIndex(const std::string& name) {
    static const CNameIndex index = MakeIndex(kRegions);
    return index.Find(name, 0);
}
int AreaIndex(const std::string& name) {
    static const CNameIndex index = MakeIndex(kAreas);
    return index.Find(name, 0);
}

const char* ContinentName(int index) { return NameAt(kContinents, index); }
const char* RegionName(int index) { return NameAt(kRegions, index); }
// The way back restores the list's spelling: AreaIndex turns CANTON into 94, and 94 gives Canton.
const char* AreaName(int index) { return NameAt(kAreas, index); }
