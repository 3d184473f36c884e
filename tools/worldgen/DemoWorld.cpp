/*
 * Lays out the political world that the demo scenarios share: which countries exist, where their
 * capitals lie, which provinces they own and whom they border. The constructor does all the work
 * in a fixed order, and the other methods only read the result. PlaceCapitals gives playing
 * countries a first province and a target size, Grow extends them until they reach it or are boxed
 * in, and FindBorders reads the finished owner_ table. Religion and culture come last, because
 * they are taken from the capital's province.
 */
#include "DemoWorld.h"

#include <algorithm>
#include <set>

#include "Noise.h"
#include "WorldLayout.h"

namespace {

// Registrations that the editor searches by tag.
constexpr size_t kTagSearchSlots = 238;

// The position is the religion code, so the order must agree with the numbers in
// ReligionCodeOfWord.
const char* const kReligionKeywords[11] = {"protestant", "reformed", "counterreform", "catholic",
                                           "orthodox",   "sunni",    "shiite",        "pagan",
                                           "confucianism", "buddhism", "hinduism"};

// False for 0, 80 and 233 to 237. Such countries stay in the list but get no capital, and so no
// land.
bool IsPlaying(int number) { return number != 0 && number != 80 && (number < 233 || number > 237); }

// Regions by index of the region table.
const std::vector<int>& HomeRegions(const std::string& tag, const std::string& group) {
    // The lists are static because the function returns references to them. Their numbers also
    // index kRegions in PlaceCapitals, so each must exist there.
    static const std::vector<int> latin = {5, 6, 8, 9, 10, 11};
    static const std::vector<int> orthodox = {7, 25, 9, 11};
    static const std::vector<int> muslim = {12, 20, 23, 14, 17, 21};
    static const std::vector<int> china = {15, 18, 16};
    static const std::vector<int> american = {1, 2, 3, 4};
    static const std::vector<int> african = {20, 21, 22};
    static const std::vector<int> eastern = {14, 16, 17, 13, 19, 24};
    static const std::set<std::string> americanTags = {"AZT", "INC", "HUR", "CHE", "CRE", "APA", "DAK", "DEL",
                                                       "HAI", "MEX", "ZAP", "MAA", "COL", "LAP", "CHM"};
    static const std::set<std::string> africanTags = {"ETH", "KON", "SON", "BEN", "ZIM", "ZAN", "MAL",
                                                      "DAH", "ASH", "XHO", "ZUL", "MLW", "FUC"};
    // The group decides first; the tag is looked at only for groups not named here. A tag in the
    // American list whose group is latin therefore still gets the latin regions.
    if (group == "latin") return latin;
    if (group == "orthodox") return orthodox;
    if (group == "muslim") return muslim;
    if (group == "china") return china;
    // The size is tested before the characters are read. A U followed by a digit is enough,
    // whatever the third character: "U05" goes to America.
    if (americanTags.count(tag) || (tag.size() == 3 && tag[0] == 'U' && tag[1] >= '0' && tag[1] <= '9'))
        return american;
    if (africanTags.count(tag)) return african;
    return eastern;
}

}  // namespace

int ReligionCodeOfWord(const std::string& word) {
    static const std::pair<const char*, int> words[] = {{"protestant", 0}, {"reformed", 1}, {"catholic", 3},
                                                        {"orthodox", 4},   {"sunni", 5},    {"shiite", 6},
                                                        {"confucianism", 8}, {"buddhism", 9}, {"hinduism", 10}};
    for (const auto& [text, code] : words)
        if (word == text) return code;
    // A word not in the list counts as 7, pagan.
    return 7;
}

// A code outside 0 to 10 gives "pagan" too, so the array isn't read out of bounds.
const char* ReligionWord(int code) { return kReligionKeywords[code >= 0 && code < 11 ? code : 7]; }

CDemoWorld::CDemoWorld(const CGameTables& tables, const CMapCompiler& compiler, uint64_t seed)
    : tables_(tables), compiler_(compiler), owner_(tables.Provinces().size(), 0) {
    const std::vector<TagRegistration>& registrations = TagRegistrations();
    std::set<int> numbers;
    // The set drops numbers registered more than once and sorts the rest, which is why countries_
    // runs by rising number.
    for (size_t i = 0; i < registrations.size() && i < kTagSearchSlots; ++i) numbers.insert(registrations[i].id);
    indexOf_.assign(238, -1);
    for (int number : numbers) {
        // Numbers outside 1 to 237 would fall outside indexOf_ and bordering_, which have 238
        // slots, or collide with 0, which means no owner.
        if (number <= 0 || number >= 238) continue;
        DemoCountry country;
        country.number = number;
        // Several tags can share a number; the first one registered names the country.
        for (const TagRegistration& registration : registrations)
            if (registration.id == number) {
                country.tag = registration.tag;
                break;
            }
        country.name = CountryDisplayName(country.tag);
        country.group = CountryTechnologyGroup(country.tag);
        country.playing = IsPlaying(number);
        country.major = number <= 13;
        // Taken before push_back, when the size is still the position the new country is about to
        // get.
        indexOf_[number] = static_cast<int>(countries_.size());
        countries_.push_back(country);
    }
    // Each step needs the one before: Grow starts from the capitals, and borders found earlier
    // would miss the land added later.
    PlaceCapitals(seed);
    Grow();
    FindBorders();
    for (DemoCountry& country : countries_) {
        if (!country.capital) continue;
        const ProvinceRow& row = Province(country.capital);
        country.religion = ReligionCodeOfWord(row.religion);
        country.culture = row.culture;
    }
}

// Null for a number out of range or without a registration. The pointer leads into countries_, so
// it is valid only as long as the world itself.
const DemoCountry* CDemoWorld::Country(int number) const {
    if (number < 0 || number >= static_cast<int>(indexOf_.size()) || indexOf_[number] < 0) return nullptr;
    return &countries_[indexOf_[number]];
}

void CDemoWorld::PlaceCapitals(uint64_t seed) {
    CRandom random(MixHash(seed * 7919 + 3));
    const std::vector<ProvinceRow>& rows = tables_.Provinces();
    // Free land with no owned neighbour, so that capitals stand apart.
    auto roomy = [&](int id) {
        if (!IsLand(id) || owner_[id]) return false;
        for (const AdjacencyEntry& entry : Neighbours(id))
            if (owner_[entry.neighbour]) return false;
        return true;
    };
    // The great powers choose first.
    std::vector<int> order(countries_.size());
    // Positions are sorted rather than the countries, because indexOf_ and target_ refer to places
    // in countries_. The stable partition keeps rising numbers within both halves.
    for (size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
    std::stable_partition(order.begin(), order.end(), [&](int i) { return countries_[i].major; });
    // A country that gets no capital keeps the target 0.
    target_.assign(countries_.size(), 0);
    for (int index : order) {
        DemoCountry& country = countries_[index];
        if (!country.playing) continue;
        const std::vector<int>& regions = HomeRegions(country.tag, country.group);
        std::set<int> continents;
        for (int region : regions) continents.insert(kRegions[region].continent);
        std::vector<int> candidates;
        // Each pass loosens the rule, and the first that finds land ends the search: roomy land in
        // a home region, roomy land on a home continent, roomy land anywhere, then free land even
        // beside another country.
        for (int pass = 0; pass < 4 && candidates.empty(); ++pass) {
            for (int id = 1; id < static_cast<int>(rows.size()); ++id) {
                if (!IsLand(id)) continue;
                const ProvinceRow& row = rows[id];
                bool inHome = std::find(regions.begin(), regions.end(), row.region) != regions.end();
                bool onContinent = continents.count(row.continent) > 0;
                bool ok = pass == 0 ? inHome && roomy(id)
                          : pass == 1 ? onContinent && roomy(id)
                          : pass == 2 ? roomy(id)
                                      : !owner_[id];
                if (ok) candidates.push_back(id);
            }
        }
        // No free land is left, so the country stays without a capital, which Grow and the
        // religion step check for.
        if (candidates.empty()) continue;
        int capital = candidates[random.Below(static_cast<int>(candidates.size()))];
        country.capital = capital;
        country.provinces.push_back(capital);
        owner_[capital] = country.number;
        // Hashed from number and seed instead of drawn from random, so the size doesn't depend on
        // how many draws came before.
        uint64_t h = MixHash(static_cast<uint64_t>(country.number) * 104729 + seed);
        // The target includes the capital: 9 to 14 provinces for a major country, 2 to 5 for the
        // others. With h = 20 a major gets 9 + 2 = 11, another 2 + 0 = 2.
        target_[index] = country.major ? 9 + static_cast<int>(h % 6) : 2 + static_cast<int>(h % 4);
    }
}

void CDemoWorld::Grow() {
    // Each round gives a country one province at most, so neighbours share the free land evenly
    // instead of the first taking it all. A round that adds nothing ends the loop, and as owned
    // land isn't given up, that round must come.
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t index = 0; index < countries_.size(); ++index) {
            DemoCountry& country = countries_[index];
            if (!country.capital || static_cast<int>(country.provinces.size()) >= target_[index]) continue;
            const int continent = Province(country.capital).continent;
            // The free neighbour that touches most of the country keeps it compact.
            int best = 0;
            // Starting from 0 contacts lets the first touching province win. After that more
            // contacts win, and a tie goes to the lower id: with two contacts each, 95 beats 120,
            // whatever order they are met in.
            int bestContacts = 0;
            for (int id : country.provinces) {
                for (const AdjacencyEntry& entry : Neighbours(id)) {
                    const int next = entry.neighbour;
                    if (!IsLand(next) || owner_[next] || Province(next).continent != continent) continue;
                    int contacts = 0;
                    for (const AdjacencyEntry& around : Neighbours(next))
                        if (owner_[around.neighbour] == country.number) ++contacts;
                    if (contacts > bestContacts || (contacts == bestContacts && next < best)) {
                        best = next;
                        bestContacts = contacts;
                    }
                }
            }
            // Boxed in: the country stays below its target while the others go on.
            if (!best) continue;
            owner_[best] = country.number;
            // Added only after the loop over country.provinces has ended, since growing the vector
            // inside it would invalidate its iterators.
            country.provinces.push_back(best);
            grew = true;
        }
    }
}

void CDemoWorld::FindBorders() {
    // Indexed by country number, unlike target_, which goes by position in countries_.
    bordering_.assign(238, {});
    for (const DemoCountry& country : countries_) {
        std::set<int> others;
        for (int id : country.provinces)
            for (const AdjacencyEntry& entry : Neighbours(id)) {
                // Sea needs no test of its own: only land is given an owner, so a sea neighbour
                // reads 0 here. The set lists a country once, however long the shared border is.
                const int other = owner_[entry.neighbour];
                if (other && other != country.number) others.insert(other);
            }
        bordering_[country.number].assign(others.begin(), others.end());
    }
}

// Goes through the provinces in the order they were gained, capital first, so a port at the
// capital wins over later ones. Gives 0 for an unknown number, a country without land and one
// without a port.
int CDemoWorld::HomeSeaZone(int number) const {
    const DemoCountry* country = Country(number);
    if (!country) return 0;
    for (int id : country->provinces)
        if (Province(id).portSeaZone) return Province(id).portSeaZone;
    return 0;
}
