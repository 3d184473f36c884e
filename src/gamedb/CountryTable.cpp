/*
 * Gives country tags their fixed ids, translates between the two, and fills per-country defaults
 * from a CSV table. Registration has to come first, since the load turns each tag it reads into an
 * id through the index that registration builds. One array serves two numberings: registration
 * writes tag and id by list position, while the load writes its values to the slot whose number is
 * the id. Tag lookups use the hash index, id lookups walk the array, and CountryData indexes it
 * directly.
 */
#include "gamedb/CountryTable.h"

#include "platform/CriticalError.h"
#include "platform/GamePath.h"
#include "text/CsvReader.h"

namespace {

// The id is stored because it does not follow from the position: ENG in slot 0 has id 1, but KAL
// in slot 80 has id 79.
struct Registration {
    const char* tag;
    int32_t id;
};

// Slot order matters: a tag's slot is its position here and lookups take the
// first match. GBR and FR2 are second tags of ids 1 and 2; the four trailing
// UKR lie beyond the slots searched by tag.
constexpr Registration kRegistrations[kCountrySlotCount] = {
    {"ENG", 1}, {"FRA", 2}, {"HAB", 3}, {"HOL", 4}, {"POR", 5}, {"PRU", 6}, {"RUS", 7}, {"SPA", 8},
    {"SWE", 9}, {"TUR", 10}, {"VEN", 11}, {"MIN", 12}, {"POL", 13}, {"ADE", 14}, {"ALD", 15}, {"ARA", 16},
    {"AST", 17}, {"BAD", 18}, {"BAY", 19}, {"KLE", 20}, {"BOH", 21}, {"KNI", 22}, {"CRI", 23}, {"CYR", 24},
    {"DAN", 25}, {"GEN", 26}, {"HAN", 27}, {"HSA", 28}, {"HEL", 29}, {"HEI", 30}, {"HES", 31}, {"HUN", 32},
    {"HYD", 33}, {"IRA", 34}, {"KAZ", 35}, {"KOL", 36}, {"LAT", 37}, {"LOR", 38}, {"MAM", 39}, {"MOR", 40},
    {"MLO", 41}, {"MOL", 42}, {"MYS", 43}, {"OHI", 44}, {"OMA", 45}, {"PAP", 46}, {"PAR", 47}, {"PER", 48},
    {"PFA", 49}, {"SAC", 50}, {"SAV", 51}, {"SCO", 52}, {"SIB", 53}, {"STE", 54}, {"SUD", 55}, {"THU", 56},
    {"TOS", 57}, {"TRI", 58}, {"TUN", 59}, {"WAL", 60}, {"WUR", 61}, {"CHI", 62}, {"NIP", 63}, {"MOG", 64},
    {"AZT", 65}, {"INC", 66}, {"USA", 67}, {"UKR", 68}, {"COR", 69}, {"EIR", 70}, {"SIC", 71}, {"CAT", 72},
    {"ROY", 73}, {"FPR", 74}, {"SPR", 75}, {"BAN", 76}, {"MAH", 77}, {"NAP", 78}, {"MER", 234}, {"PIR", 235},
    {"KAL", 79}, {"NAT", 236}, {"REB", 237}, {"ITA", 80}, {"NAV", 81}, {"GEO", 82}, {"BRA", 83}, {"SHL", 84},
    {"SAR", 85}, {"PSK", 86}, {"ARG", 87}, {"BRI", 88}, {"BUR", 89}, {"NOR", 90}, {"PRO", 91}, {"KUR", 92},
    {"GRA", 93}, {"MEC", 94}, {"BRE", 95}, {"POM", 96}, {"GEL", 97}, {"FRI", 98}, {"FLA", 99}, {"MAG", 100},
    {"OLD", 101}, {"MAI", 102}, {"MUN", 103}, {"WLS", 104}, {"ORL", 105}, {"AQU", 106}, {"BOU", 107}, {"LUX", 108},
    {"HAU", 109}, {"AUV", 110}, {"CAS", 111}, {"NVG", 112}, {"RYA", 113}, {"LIT", 114}, {"TVE", 115}, {"PRM", 116},
    {"NOG", 117}, {"MOS", 118}, {"UZB", 119}, {"KZK", 120}, {"AFG", 121}, {"SUZ", 122}, {"MAN", 123}, {"PIS", 124},
    {"SIE", 125}, {"BYZ", 126}, {"RAG", 127}, {"GRE", 128}, {"SER", 129}, {"BUL", 130}, {"BOS", 131}, {"ALB", 132},
    {"ARM", 133}, {"AMI", 134}, {"TRE", 135}, {"TIM", 136}, {"AKK", 137}, {"QAR", 138}, {"CYP", 139}, {"CAL", 140},
    {"BAL", 141}, {"HUR", 142}, {"CHE", 143}, {"CRE", 144}, {"APA", 145}, {"DAK", 146}, {"SHA", 147}, {"DEL", 148},
    {"QUE", 149}, {"HAI", 150}, {"MEX", 151}, {"ZAP", 152}, {"MAA", 153}, {"COL", 154}, {"LAP", 155}, {"BRZ", 156},
    {"CHM", 157}, {"ETH", 158}, {"KON", 159}, {"SON", 160}, {"BEN", 161}, {"ZIM", 162}, {"ZAN", 163}, {"MAL", 164},
    {"DAH", 165}, {"ASH", 166}, {"KOR", 167}, {"MCH", 168}, {"TIB", 169}, {"BGL", 170}, {"VIJ", 171}, {"KSH", 172},
    {"ASS", 173}, {"AYU", 174}, {"DAI", 175}, {"ANN", 176}, {"VIE", 177}, {"LUA", 178}, {"MYA", 179}, {"TAU", 180},
    {"ARK", 181}, {"KHM", 182}, {"CAM", 183}, {"ATJ", 184}, {"PUR", 185}, {"FUC", 186}, {"FEZ", 187}, {"ATH", 188},
    {"KAR", 189}, {"DUL", 190}, {"CAN", 191}, {"TEK", 192}, {"CRO", 193}, {"JER", 194}, {"XHO", 195}, {"ZUL", 196},
    {"MLW", 197}, {"GUJ", 198}, {"JAI", 199}, {"CHA", 201}, {"PEG", 202}, {"FIN", 203}, {"DLH", 204}, {"ORI", 205},
    {"STR", 206}, {"MLC", 207}, {"CHG", 208}, {"SLZ", 209}, {"MTR", 210}, {"BEI", 211}, {"MKS", 212}, {"GBR", 1},
    {"FR2", 2}, {"U00", 213}, {"U01", 214}, {"U02", 215}, {"U03", 216}, {"U04", 217}, {"U05", 218}, {"U06", 219},
    {"U07", 220}, {"U08", 221}, {"U09", 222}, {"U10", 223}, {"U11", 224}, {"U12", 225}, {"U13", 226}, {"U14", 227},
    {"U15", 228}, {"U16", 229}, {"U17", 230}, {"U18", 231}, {"U19", 232}, {"MUS", 233}, {"UKR", 68}, {"UKR", 68},
    {"UKR", 68}, {"UKR", 68},
};

// A colour's code is its position, so a name inserted in the middle would renumber those after it.
// Code 18, the fallback for unknown names, is also the code of LightOrange, so a caller cannot
// tell the two apart.
constexpr const char* kColourNames[] = {
    "Black", "Green", "Orange", "LightBlue", "LightGray", "LightBrown", "DarkYellow", "Yellow",
    "DarkGray", "LightYellow", "Gray", "DarkGreen", "Blue", "LightRed", "White", "DarkBrown",
    "Red", "LightGreen", "LightOrange", "Brown", "DarkBlue", "DarkRed", "DarkOrange",
};

// The order must match enum TechnologyGroup: muslim at position 2 is kMuslim.
constexpr const char* kTechnologyGroups[] = {"latin", "orthodox", "muslim", "china", "exotic"};

}  // namespace

int ColourCode(const std::string& name) {
    for (int code = 0; code < static_cast<int>(std::size(kColourNames)); ++code) {
        if (EqualsNoCase(name, kColourNames[code])) return code;
    }
    return kDefaultColour;
}

int TechnologyGroupCode(const std::string& name) {
    for (int group = 0; group < static_cast<int>(std::size(kTechnologyGroups)); ++group) {
        if (EqualsNoCase(name, kTechnologyGroups[group])) return group;
    }
    // Unlike an unknown colour, an unknown group gives no usable code, which lets the load leave
    // the slot's group as it was.
    return -1;
}

// Replaces each slot whole, so it also wipes what a database load wrote: colours return to 0 and
// the technology group to 4. LoadCountryDatabase has to run again afterwards to restore them.
void CCountryTable::RegisterCountryTags() {
    for (int slot = 0; slot < kCountrySlotCount; ++slot) {
        slots_[slot] = CountrySlot{};
        slots_[slot].tag = kRegistrations[slot].tag;
        slots_[slot].id = kRegistrations[slot].id;
    }
    // Starts from an empty index because Add keeps the first value stored under a name; entries of
    // an earlier registration would otherwise stay.
    tagIds_ = CNameIndex();
    for (int slot = 0; slot < kTagSearchSlots; ++slot) tagIds_.Add(slots_[slot].tag, slots_[slot].id);
}

// Registered ids start at 1, which leaves 0 free to mean an unknown tag. Two tags can share an id,
// so the way back may differ: GBR gives 1, but IdToTag(1) gives ENG.
int32_t CCountryTable::TagToId(const std::string& tag) const {
    // Before the tags are registered every slot's tag is empty, with id 0.
    return tagIds_.Find(tag, 0);
}

const std::string& CCountryTable::IdToTag(int32_t id) const {
    static const std::string kNoTag = "MIN";
    for (int slot = 0; slot < kIdSearchSlots; ++slot) {
        if (slots_[slot].id == id) return slots_[slot].tag;
    }
    // Id 200 is not registered and ends here, yet MIN is also the real tag of id 12, so the result
    // does not show that an id was unknown.
    return kNoTag;
}

std::string CCountryTable::CountryName(int32_t id, const TextLookup& lookup) const {
    return lookup(IdToTag(id));
}

// Only the database fields of the result belong to the id: CountryData(2) returns the defaults of
// FRA, while the tag and id in that same slot are HAB and 3.
const CountrySlot* CCountryTable::CountryData(int32_t id) const {
    if (id < 0 || id >= kCountrySlotCount) return nullptr;
    return &slots_[id];
}

// A row supplies 17 fields: the tag, two colours, the technology group, four related tags, eight
// policies and a last value. They go into the slot as they are read, so a file that ends in
// mid-row leaves that slot partly updated and the earlier rows in place.
void CCountryTable::LoadCountryDatabase(const std::string& path) {
    CCsvReader csv(path);
    if (!csv.IsOpen()) return;  // the reader has shown the missing file
    std::string field;
    // Each read below stops the load at the end of the file; a field cut short
    // by the end of the file is not used.
    auto tagId = [&](int32_t& id) {
        // False means only that the file ended. An unknown tag is reported, stored as 0 and
        // counted as read, so the fields after it stay aligned.
        if (!csv.ReadField(field, 255)) return false;
        id = TagToId(field);
        if (id == 0) CriticalError("Error in DB");
        return true;
    };
    for (;;) {
        // The first skip passes the header; later ones the rest of the row read,
        // which is why rows carry a field after the last value.
        if (!csv.SkipLines(1)) break;
        bool more = csv.ReadField(field, 255);
        // Tested before the end-of-file result, so an END cut off by the end of the file still
        // finishes the load without the error below.
        if (EqualsNoCase(field, "END")) return;
        if (!more) break;
        int32_t id = TagToId(field);
        if (id == 0) CriticalError("Error in DB");
        // TagToId returns at most 237, so the index fits the 242 slots.
        CountrySlot& slot = slots_[id];

        if (!csv.ReadField(field, 255)) break;
        slot.colour1 = ColourCode(field);
        if (!csv.ReadField(field, 255)) break;
        slot.colour2 = ColourCode(field);
        if (!csv.ReadField(field, 255)) break;
        int group = TechnologyGroupCode(field);
        // An unknown group name keeps the present value: 4 after registration, or whatever an
        // earlier load stored.
        if (group >= 0) slot.technologyGroup = group;
        // A break in the two loops below leaves only that loop; this flag carries the end of the
        // file past them to the test that leaves the outer loop.
        bool complete = true;
        for (int32_t& related : slot.relatedTags) {
            if (!(complete = tagId(related))) break;
        }
        for (int32_t& policy : slot.policyDefaults) {
            if (!complete || !(complete = csv.ReadInt(policy))) break;
        }
        if (!complete || !csv.ReadInt(slot.lastValue)) break;
    }
    // Reached only through a break, since the END row returns directly.
    CriticalError("Missing END row in %s\n", kCountryTableFile);
}
