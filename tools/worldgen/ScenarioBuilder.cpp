/*
 * Builds a scenario document from the world tables, a plan and a seed. Build runs its stages over
 * shared country and province states: owners first, then colonies, wars, treaties, relations,
 * rebels and province events, because later stages read what earlier ones left. After that the
 * states are turned into text blocks. Random draws and object ids come from shared streams, so
 * adding or moving a draw changes what follows it. The header is made last because it lists ids
 * that the other blocks have taken.
 */
#include "ScenarioBuilder.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "WorldLayout.h"

namespace {

constexpr int kCollectedTypes = 4711;  // types 4712 to 9422 are collected in the header
// From this type up an id lies outside the collected range, so NewId still counts it but
// HeaderBlock does not list it.
constexpr int kEditorTreatyType = 9423;
constexpr int kEditorWarType = 9430;
constexpr int kEditorUnitType = 10000;  // plus the country number
constexpr int kBankLender = 12;
constexpr int kEmperor = 3;
constexpr int kMercenaries = 234, kPirates = 235, kNatives = 236, kRebels = 237;

const char* const kManufactories[5] = {"luxury", "weapons", "navalequipment", "refinery", "goods"};
// The order in which a country's religion values are written, by religion code.
const int kWrittenReligions[11] = {3, 4, 0, 5, 6, 7, 1, 2, 9, 10, 8};
const char* const kPolicies[8] = {"aristocracy", "centralization", "innovative", "mercantilism",
                                  "offensive",   "land",           "quality",    "serfdom"};

// Uses years of 360 days and months of 30, with month and day counted from 0: year 1492, month 0,
// day 0 gives 537120.
int DaysOf(const DemoDate& date) { return date.year * 360 + date.month * 30 + date.day; }

// Reverses DaysOf: 45 days before the start of 1492 is day 537075, which becomes year 1491, month
// 10, day 15. The count must not be negative, since the divisions round towards zero.
DemoDate FromDays(int days) {
    DemoDate date;
    date.year = days / 360;
    date.month = days % 360 / 30;
    date.day = days % 30;
    return date;
}

DemoDate Year(int year, int month = 0, int day = 0) { return DemoDate{year, month, day}; }

// Compares as the editor sorts the selectable countries: ASCII letters
// without regard to case, then the shorter text first.
bool LessNoCase(const std::string& a, const std::string& b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
        // The cast keeps bytes above 127 from reaching tolower as negative numbers, for which its
        // result is undefined.
        int ca = std::tolower(static_cast<unsigned char>(a[i]));
        int cb = std::tolower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb;
    }
    return a.size() < b.size();
}

}  // namespace

const char* const kDiscoveryKeywords[17] = {
    "america",     "asia",     "quebec",  "greatlake", "capehorn",    "goodhope",   "hudsonbay", "alaska",   "panama",
    "inlandchina", "amazones", "northam", "india",     "kamtchatska", "california", "pacific",   "australia"};
const char* const kEstablishmentKeywords[7] = {"colonyamerica", "colonyafrica", "colonysiberia", "colonyoceania",
                                               "tpindia",       "tpchina",      "tpjapan"};

// The two streams start from different hashes, so making a name does not move the numbers drawn
// from random_. provinces_ is indexed directly by province number, with slot 0 present as well.
CScenarioBuilder::CScenarioBuilder(const CDemoWorld& world, const DemoPlan& plan, uint64_t seed)
    : world_(world), plan_(plan), random_(MixHash(seed * 92821 + plan.salt)),
      names_(MixHash(seed * 31337 + plan.salt)), provinces_(kProvinceCount) {}

// A larger count lies further back, so minDays gives the latest possible date and maxDays the
// earliest.
DemoDate CScenarioBuilder::BeforeStart(int minDays, int maxDays) {
    return FromDays(DaysOf(plan_.start) - Between(minDays, maxDays));
}

DemoDate CScenarioBuilder::AfterStart(int minDays, int maxDays) {
    return FromDays(DaysOf(plan_.start) + Between(minDays, maxDays));
}

// Rounds to the nearest quarter: a draw of 1.37 becomes 5.48, then 5, then 1.25.
double CScenarioBuilder::Quarters(double low, double high) { return std::round(random_.Uniform(low, high) * 4) / 4; }


long long CScenarioBuilder::NewId(int type) {
    // Every object takes its number from the one counter, as in the editor,
    // whose own objects then carry a type of their own.
    const long long id = ++counter_;
    // Types outside the collected range use up a number too, so no two ids are equal whatever
    // their types. maxIds_ keeps the highest id by type for HeaderBlock.
    if (type >= kCounterType && type < kCounterType + kCollectedTypes) maxIds_[type] = std::max(maxIds_[type], id);
    return id;
}

// The region of the capital sets the name style. A country without a capital, or one the world
// does not know, gets Latin names.
std::string CScenarioBuilder::PersonName(int country) {
    const DemoCountry* base = world_.Country(country);
    NameStyle style = base && base->capital ? StyleOfRegion(Row(base->capital).region) : NameStyle::Latin;
    return names_.Make(style) + " " + names_.Make(style);
}

std::string CScenarioBuilder::CityName(int province) const {
    const ProvinceRow& row = Row(province);
    // "#N/A" in the table marks a missing city name; the province name then stands in.
    return row.cityName == "#N/A" ? row.name : row.cityName;
}

std::vector<int> CScenarioBuilder::Playing() const {
    std::vector<int> out;
    for (const auto& [number, state] : states_)
        if (state.base->playing) out.push_back(number);
    return out;
}

// Looks at ownership, not control, so a country whose land is occupied still belongs here, while
// one without provinces does not.
std::vector<int> CScenarioBuilder::Landed() const {
    std::vector<int> out;
    for (const auto& [number, state] : states_)
        if (!state.owned.empty()) out.push_back(number);
    return out;
}

// True when the two stand on opposite sides of the same war. Countries on one side together, or in
// two separate wars, do not count as enemies.
bool CScenarioBuilder::AtWar(int a, int b) const {
    for (const War& war : wars_) {
        const auto& at = war.attackers.participants;
        const auto& de = war.defenders.participants;
        bool aAttacks = std::count(at.begin(), at.end(), a) > 0, bAttacks = std::count(at.begin(), at.end(), b) > 0;
        bool aDefends = std::count(de.begin(), de.end(), a) > 0, bDefends = std::count(de.begin(), de.end(), b) > 0;
        if ((aAttacks && bDefends) || (aDefends && bAttacks)) return true;
    }
    return false;
}

// Any treaty that names both counts, whatever its type. MakeTreaties calls it while treaties_
// holds nothing but military alliances, so there it keeps a country from choosing the same ally
// twice.
bool CScenarioBuilder::Allied(int a, int b) const {
    for (const Treaty& treaty : treaties_) {
        const auto& p = treaty.participants;
        if (std::count(p.begin(), p.end(), a) && std::count(p.begin(), p.end(), b)) return true;
    }
    return false;
}

void CScenarioBuilder::SetUpCountries() {
    for (int number : plan_.countries) {
        const DemoCountry* base = world_.Country(number);
        if (!base) continue;
        CountryState& state = states_[number];
        state.base = base;
        // The list is copied because Colonise adds to it later. The country's own provinces
        // therefore come before its colonies, an order that later stages rely on when they pick by
        // index.
        state.owned = base->provinces;
        for (int id : base->provinces) {
            provinces_[id].owner = number;
            provinces_[id].controller = number;
            provinces_[id].whiteman = true;
        }
    }
}

void CScenarioBuilder::Colonise() {
    // The first great powers with a coast hold a colony and a trading post overseas.
    int colonisers = 0;
    for (auto& [number, state] : states_) {
        if (colonisers >= plan_.colonisers) break;
        // Great powers with a home sea zone are taken in the order of states_ until the planned
        // number is reached.
        if (!state.base->major || !world_.HomeSeaZone(number)) continue;
        const int home = Row(state.base->capital).continent;
        std::vector<int> candidates;
        for (int id = 1; id < kProvinceCount; ++id) {
            // A candidate is free land with a port on continent 1, 4 or 5, as long as that is not
            // the home continent.
            if (!world_.IsLand(id) || provinces_[id].owner || !Row(id).portSeaZone) continue;
            const int continent = Row(id).continent;
            if (continent != home && (continent == 1 || continent == 4 || continent == 5)) candidates.push_back(id);
        }
        // Two picks follow, one for a colony and one for a trading post, so with fewer than two
        // candidates the stage ends here.
        if (candidates.size() < 2) break;
        ++colonisers;
        for (int k = 0; k < 2; ++k) {
            const int index = random_.Below(static_cast<int>(candidates.size()));
            const int id = candidates[index];
            candidates.erase(candidates.begin() + index);
            if (provinces_[id].owner) continue;
            state.owned.push_back(id);
            state.colonies.push_back(id);
            // The second pick becomes a trading post. It stays in owned and colonies as well, and
            // CountryBlock uses this set to write it as a post and not as a city.
            if (k == 1) state.tradingPosts.insert(id);
            provinces_[id].owner = provinces_[id].controller = number;
            provinces_[id].whiteman = true;
            // Its neighbours have been seen by the settlers.
            for (const AdjacencyEntry& entry : world_.Neighbours(id))
                if (world_.IsLand(entry.neighbour)) provinces_[entry.neighbour].whiteman = true;
        }
    }
}

void CScenarioBuilder::MakeWars() {
    std::vector<int> landed = Landed();
    std::set<int> engaged;
    // A random pick may have no usable neighbour, so the search is held to 400 attempts and may
    // end with fewer wars than planned.
    for (int attempt = 0; attempt < 400 && static_cast<int>(wars_.size()) < plan_.wars; ++attempt) {
        const int a = landed[random_.Below(static_cast<int>(landed.size()))];
        // engaged holds the leaders and allies of all wars so far, which keeps a country to one
        // war at most.
        if (engaged.count(a) || !State(a).base->playing) continue;
        std::vector<int> targets;
        // The defender needs more than one province, so that it owns something besides its capital
        // for the attacker to occupy.
        for (int b : world_.Bordering(a))
            if (Included(b) && !engaged.count(b) && State(b).base->playing && State(b).owned.size() > 1)
                targets.push_back(b);
        if (targets.empty()) continue;
        const int b = targets[random_.Below(static_cast<int>(targets.size()))];
        War war;
        // With editorIds the second war, made while wars_ holds one, takes the editor's type, and
        // both of its sides share that type.
        war.idType = plan_.editorIds && wars_.size() == 1 ? kEditorWarType : kCounterType;
        war.id = NewId(war.idType);
        war.date = BeforeStart(30, 700);
        war.end = Chance(0.3) ? AfterStart(360, 1800) : DemoDate{};
        // The war and its two sides take separate ids in this order: if the war has 40, the
        // attackers get 41 and the defenders 42.
        for (Treaty* side : {&war.attackers, &war.defenders}) {
            side->idType = war.idType;
            side->id = NewId(war.idType);
            side->type = "war";
        }
        war.attackers.participants.push_back(a);
        war.defenders.participants.push_back(b);
        engaged.insert(a);
        engaged.insert(b);
        // An ally joins each side where one is at hand.
        for (auto [side, leader] : {std::pair{&war.attackers, a}, std::pair{&war.defenders, b}}) {
            for (int ally : world_.Bordering(leader)) {
                // The first bordering country that is free and passes an even chance joins, and
                // the search stops, so a side has two members at most. Marking it engaged keeps it
                // from joining the other side too.
                if (!Included(ally) || engaged.count(ally) || !State(ally).base->playing || !Chance(0.5)) continue;
                side->participants.push_back(ally);
                engaged.insert(ally);
                break;
            }
        }
        for (int attacker : war.attackers.participants)
            for (int defender : war.defenders.participants) {
                // The score tables are sparse: a pair that misses its draw has no entry, and
                // WarBlock then writes no line for it.
                if (Chance(0.75)) war.attackerScore[attacker][defender] = Between(1, 60);
                if (Chance(0.6)) war.defenderScore[defender][attacker] = Between(1, 40);
            }
        // The attacker holds a province of the defender along their border.
        for (int id : State(b).owned) {
            // The capital is passed over, and one province at most changes hands in a war. Its
            // owner stays the defender; just the controller changes, and the difference between
            // the two is what later stages take as a sign of occupation.
            if (id == State(b).base->capital || provinces_[id].controller != b) continue;
            bool touches = false;
            for (const AdjacencyEntry& entry : world_.Neighbours(id))
                if (provinces_[entry.neighbour].owner == a) touches = true;
            if (!touches) continue;
            provinces_[id].controller = a;
            provinces_[id].controlDate = FromDays(DaysOf(war.date) + Between(20, 200));
            if (plan_.provinceEvents) {
                provinces_[id].looted = true;
                provinces_[id].lootDate = provinces_[id].controlDate;
            }
            break;
        }
        for (int attacker : war.attackers.participants)
            for (int defender : war.defenders.participants) {
                // Dates and relations are one country's view of another, so both directions are
                // set and their values drawn apart. The attacker's view alone gets a casus belli.
                // Its false marks it as temporary, and it runs out 100 to 900 days after the
                // scenario starts.
                State(attacker).warDates[defender] = war.date;
                State(defender).warDates[attacker] = war.date;
                Relation& hate = RelationOf(attacker, defender);
                hate.value = -Between(80, 200);
                hate.casusBelli.push_back({false, FromDays(DaysOf(plan_.start) + Between(100, 900))});
                RelationOf(defender, attacker).value = -Between(60, 200);
            }
        // This date marks a country as fighting. CountryBlock later places its last peace before
        // it.
        for (const Treaty* side : {&war.attackers, &war.defenders})
            for (int country : side->participants) State(country).war = war.date;
        wars_.push_back(war);
    }
}

// Makes alliances, marriages, vassals and coalitions in turn, then derives the relations from all
// of them in one closing pass. The wars must exist already, because partners at war are refused
// and a coalition copies one side of a war.
void CScenarioBuilder::MakeTreaties() {
    std::vector<int> playing = Playing();
    auto landedPlaying = [&] {
        std::vector<int> out;
        for (int n : playing)
            if (!State(n).owned.empty()) out.push_back(n);
        return out;
    }();
    // With fewer than two landed playing countries no pair can be drawn, and the attempt loops
    // would find nothing, so the whole stage is left out.
    if (landedPlaying.size() < 2) return;
    auto pick = [&] { return landedPlaying[random_.Below(static_cast<int>(landedPlaying.size()))]; };
    auto newTreaty = [&](const char* type, DemoDate start, DemoDate expiry) {
        Treaty treaty;
        // With editorIds the third, eighth and thirteenth treaty and so on take the editor's type.
        // The count is that of treaties_ before the new one is added, hence the remainder 2.
        treaty.idType = plan_.editorIds && treaties_.size() % 5 == 2 ? kEditorTreatyType : kCounterType;
        treaty.id = NewId(treaty.idType);
        treaty.type = type;
        treaty.start = start;
        treaty.expiry = expiry;
        return treaty;
    };
    // Military alliances between neighbours, sometimes three of them.
    for (int made = 0, attempt = 0; made < plan_.militaryAlliances && attempt < 400; ++attempt) {
        const int a = pick();
        std::vector<int> partners;
        for (int b : world_.Bordering(a))
            if (Included(b) && State(b).base->playing && !AtWar(a, b) && !Allied(a, b)) partners.push_back(b);
        if (partners.empty()) continue;
        Treaty treaty =
            newTreaty("militaryalliance", BeforeStart(100, 3000), Chance(0.5) ? AfterStart(360, 3600) : DemoDate{});
        treaty.participants = {a, partners[random_.Below(static_cast<int>(partners.size()))]};
        if (partners.size() > 1 && Chance(0.3)) {
            // The third member is the first partner in border order that was not drawn already.
            // All partners were checked against country a beforehand.
            for (int c : partners)
                if (std::find(treaty.participants.begin(), treaty.participants.end(), c) == treaty.participants.end()) {
                    treaty.participants.push_back(c);
                    break;
                }
        }
        if (Chance(0.4)) treaty.name = "League of " + CityName(State(a).base->capital);
        treaties_.push_back(treaty);
        ++made;
    }
    // Royal marriages, near or far.
    for (int made = 0, attempt = 0; made < plan_.dynasticAlliances && attempt < 400; ++attempt) {
        const int a = pick(), b = pick();
        // A marriage needs no common border and may join countries that are allied already. Just a
        // country paired with itself and a pair at war are turned away.
        if (a == b || AtWar(a, b)) continue;
        Treaty treaty = newTreaty("dynasticalliance", BeforeStart(100, 7000), DemoDate{});
        treaty.participants = {a, b};
        treaties_.push_back(treaty);
        ++made;
    }
    // Vassals: a small neighbour of a larger country.
    std::set<int> vassals;
    for (int made = 0, attempt = 0; made < plan_.vassalizations && attempt < 400; ++attempt) {
        const int a = pick();
        for (int b : world_.Bordering(a)) {
            // The lord must own strictly more provinces, so 5 against 5 fails and 5 against 4
            // passes. A country that is a vassal already is taken neither as a lord nor as a
            // vassal of someone else.
            if (!Included(b) || vassals.count(b) || vassals.count(a) || AtWar(a, b) ||
                State(b).owned.size() >= State(a).owned.size() || !State(b).base->playing)
                continue;
            Treaty treaty = newTreaty("vassalization", BeforeStart(360, 9000), DemoDate{});
            treaty.participants = {a, b};
            vassals.insert(b);
            Relation& lord = RelationOf(a, b);
            // Just the lord's view carries the guarantee. The closing pass sets other fields of
            // the same relation and leaves this date alone.
            lord.guaranteed = treaty.start;
            treaties_.push_back(treaty);
            ++made;
            break;
        }
    }
    // Coalitions in arms: the sides of a war as a standing alliance.
    for (int k = 0; k < plan_.coalitions && k < static_cast<int>(wars_.size()); ++k) {
        // The treaty takes its id before the sides are looked at, so a war whose sides have one
        // member each uses up a number without adding a treaty. The attackers are preferred when
        // they number two.
        Treaty treaty = newTreaty("war", wars_[k].date, DemoDate{});
        treaty.participants = wars_[k].attackers.participants;
        if (treaty.participants.size() < 2) treaty.participants = wars_[k].defenders.participants;
        if (treaty.participants.size() < 2) continue;
        treaty.name = "Coalition of " + CityName(State(treaty.participants[0]).base->capital);
        treaties_.push_back(treaty);
    }
    for (const Treaty& treaty : treaties_) {
        for (int a : treaty.participants)
            for (int b : treaty.participants) {
                if (a == b) continue;
                // The loops visit ordered pairs, so each country's view of the other is drawn
                // separately. A pair with several treaties keeps the value and date of the last
                // one, while access stays once a treaty has granted it.
                Relation& relation = RelationOf(a, b);
                relation.value = Between(60, 190);
                relation.trade = true;
                if (std::string(treaty.type) != "dynasticalliance") relation.access = true;
                State(a).diplomaticDates[b] = treaty.start;
            }
    }
}

// Fills the gaps left by wars and treaties. A relation that exists is skipped, so their values
// survive. It has to run after both, because those stages overwrite values without looking at what
// is there.
void CScenarioBuilder::MakeRelations() {
    for (auto& [number, state] : states_) {
        if (!state.base->playing) continue;
        for (int other : world_.Bordering(number)) {
            if (!Included(other) || state.relations.count(other)) continue;
            Relation& relation = state.relations[other];
            relation.value = Between(-90, 90);
            // RelationsBlock can leave out a relation whose value is 0, so 0 is moved to 5 and the
            // neighbour stays in the document.
            if (relation.value == 0) relation.value = 5;
            if (relation.value > 40) relation.trade = true;
            if (relation.value < -60) {
                if (Chance(0.5)) relation.refuseTrade = true;
                relation.warned = BeforeStart(10, 400);
                state.diplomaticDates[other] = relation.warned;
            }
            // A claim on a neighbour's land is a lasting grievance.
            if (relation.value < -30 && Chance(0.5)) {
                // True marks the claim as permanent, so its expiry is left empty. The last
                // province the rival owns goes into national, and Build later places such claims
                // behind the country's own provinces.
                relation.casusBelli.push_back({true, DemoDate{}});
                const CountryState& rival = State(other);
                if (rival.owned.size() > 1) state.national.push_back(rival.owned.back());
            }
            // An old war leaves its date behind.
            if (Chance(0.15) && !state.warDates.count(other)) state.warDates[other] = BeforeStart(3000, 12000);
        }
        // The great powers keep envoys far away too.
        if (state.base->major) {
            // Reaches the great powers that share no border, since the loop above has given the
            // bordering ones a relation. Both draws start at 10 in size, so the value cannot be 0
            // here.
            for (const auto& [other, otherState] : states_) {
                if (other == number || !otherState.base->major || state.relations.count(other)) continue;
                Relation& relation = state.relations[other];
                relation.value = Chance(0.5) ? Between(10, 120) : -Between(10, 120);
                if (relation.value > 60) relation.access = true;
            }
        }
    }
}

void CScenarioBuilder::MakeRebels() {
    // The occupied provinces are entered under the rebels' own state, so this pseudo-country has
    // to be part of the plan.
    if (!Included(kRebels) || plan_.rebelProvinces == 0) return;
    CountryState& rebels = State(kRebels);
    std::vector<int> landed = Landed();
    for (int made = 0, attempt = 0; made < plan_.rebelProvinces && attempt < 200; ++attempt) {
        const int owner = landed[random_.Below(static_cast<int>(landed.size()))];
        const CountryState& state = State(owner);
        if (state.owned.size() < 3 || !state.base->playing) continue;
        // Leaves out the first entry of owned: with 4 provinces, 1 + Below(3) gives an index from
        // 1 to 3. The size test above keeps that range from being empty.
        const int id = state.owned[1 + random_.Below(static_cast<int>(state.owned.size()) - 1)];
        // A province that an enemy holds keeps its occupier, and trading posts are passed over.
        // The same test keeps the rebels from taking one province twice.
        if (provinces_[id].controller != owner || state.tradingPosts.count(id)) continue;
        provinces_[id].controller = kRebels;
        provinces_[id].controlDate = BeforeStart(5, 200);
        provinces_[id].revoltRisk = Between(2, 6);
        rebels.controlled.push_back(id);
        State(owner).relations[kRebels].value = -200;
        ++made;
    }
}

void CScenarioBuilder::MakeProvinceEvents() {
    // Provinces turned to their owner's faith or people, and some grown rich.
    for (auto& [number, state] : states_) {
        if (state.owned.size() < 3) continue;
        // The third province of the list is the one that may change, hence the size test above. A
        // new faith or culture is stored only where it differs from the table.
        const int id = state.owned[2];
        ProvinceState& province = provinces_[id];
        if (state.base->religion != ReligionCodeOfWord(Row(id).religion) && Chance(0.5))
            province.religion = state.base->religion;
        if (state.base->culture != Row(id).culture && Chance(0.5)) province.culture = state.base->culture;
        if (Chance(0.3)) {
            const int capital = state.base->capital;
            // The gain is added to the table's value, so ProvinceBlock finds a difference and
            // writes it. With a table income of 6 and a draw of 2 the province gets 8.
            provinces_[capital].income = Row(capital).income + Between(1, 4);
            if (Chance(0.5)) provinces_[capital].manpower = Row(capital).manpower + 1;
            if (Chance(0.3)) provinces_[capital].mine = Row(capital).mine + 1;
        }
    }
    // A converted province that was catholic turns to the counter-reformation.
    for (int id = 1; id < kProvinceCount && plan_.provinceEvents; ++id) {
        // A negative religion means that none has been set, so a province converted in the loop
        // above is left alone. The break limits this to one province, turned from code 3 to code
        // 2.
        if (provinces_[id].owner && ReligionCodeOfWord(Row(id).religion) == 3 && provinces_[id].religion < 0) {
            provinces_[id].religion = 2;
            break;
        }
    }
    if (!plan_.provinceEvents) return;
    int winters = 0, storms = 0, wild = 0, proud = 0;
    for (int id = 1; id < kProvinceCount; ++id) {
        ProvinceState& province = provinces_[id];
        const ProvinceRow& row = Row(id);
        const double lat = YToLat(static_cast<double>(row.centreY));
        // The kinds of event have separate caps, and provinces are visited by rising number, so
        // low numbers use up a cap first. The absolute latitude lets storms occur both north and
        // south of 50 degrees.
        if (row.terrain == 5 && std::abs(lat) > 50 && storms < 6 && Chance(0.3)) {
            province.storm = true;
            ++storms;
        }
        if (world_.IsLand(id) && province.owner && std::abs(lat) > 55 && winters < 8 && Chance(0.4)) {
            province.winter = true;
            ++winters;
        }
        if (world_.IsLand(id) && !province.owner && row.natives > 0 && wild < 12 && Chance(0.2)) {
            // Half the table's number, so 3000 becomes 1500. Because natives starts above 0, the
            // half always differs and ProvinceBlock writes it.
            province.natives = row.natives / 2;
            ++wild;
        }
        // Catches provinces held by an enemy and those held by rebels. The date follows the change
        // of control by 30 days, and the first four provinces found get one.
        if (province.owner && province.owner != province.controller && proud < 4) {
            province.nationalism = FromDays(DaysOf(province.controlDate) + 30);
            ++proud;
        }
    }
}

void CScenarioBuilder::ChooseTradeCentres() {
    // The capitals of the largest countries first, then their other ports.
    std::vector<int> landed = Landed();
    // A stable sort keeps countries of equal size in the order Landed gave, so the result does not
    // depend on how the library sorts.
    std::stable_sort(landed.begin(), landed.end(),
                     [&](int a, int b) { return State(a).owned.size() > State(b).owned.size(); });
    std::set<int> taken;
    for (int number : landed) {
        if (static_cast<int>(tradeCentres_.size()) >= std::min(plan_.tradeCentres, 57)) break;
        const CountryState& state = State(number);
        if (!state.base->playing) continue;
        // The capital is the one place tried for a country. It is passed over when a neighbouring
        // province is already taken, so no two centres lie side by side. The limit above is the
        // plan's number or 57, whichever is lower.
        int location = state.base->capital;
        bool nearOther = false;
        for (const AdjacencyEntry& entry : world_.Neighbours(location))
            if (taken.count(entry.neighbour)) nearOther = true;
        if (nearOther) continue;
        taken.insert(location);
        tradeCentres_.push_back(location);
    }
}

// The index in the result is the province number, slot 0 included, and 0 as a value means no
// owner. Build has to run first, as it is what assigns the owners.
std::vector<int> CScenarioBuilder::Owners() const {
    std::vector<int> owners;
    for (const ProvinceState& province : provinces_) owners.push_back(province.owner);
    return owners;
}

// Runs the stages, then derives the lists that depend on all of them, then writes the blocks.
// wars_, treaties_, tradeCentres_ and the id counter are added to and not cleared here, so use one
// builder for one document.
ScenarioDocument CScenarioBuilder::Build() {
    SetUpCountries();
    Colonise();
    MakeWars();
    MakeTreaties();
    MakeRelations();
    MakeRebels();
    MakeProvinceEvents();
    ChooseTradeCentres();
    // Control follows the provinces.
    for (auto& [number, state] : states_) {
        // This waits until wars and rebels have moved the controllers, so an occupied province is
        // missing from its owner's list.
        for (int id : state.owned)
            if (provinces_[id].controller == number) state.controlled.push_back(id);
    }
    for (int id = 1; id < kProvinceCount; ++id) {
        // Gives an occupier the provinces it holds abroad. Rebels are left out because MakeRebels
        // has put theirs in the list already, and they would otherwise appear twice.
        const ProvinceState& province = provinces_[id];
        if (province.owner && province.controller != province.owner && province.controller != kRebels)
            State(province.controller).controlled.push_back(id);
    }
    for (auto& [number, state] : states_) {
        // The country's own provinces without colonies come first, then the claims that
        // MakeRelations gathered in state.national. A new list is built because the claims are
        // already there and have to move to the end.
        std::vector<int> national;
        for (int id : state.owned)
            if (std::find(state.colonies.begin(), state.colonies.end(), id) == state.colonies.end())
                national.push_back(id);
        national.insert(national.end(), state.national.begin(), state.national.end());
        state.national = national;
    }

    ScenarioDocument document;
    document.globalData = GlobalBlock();
    for (int id = 0; id < kProvinceCount; ++id) {
        CTextBlock block = ProvinceBlock(id);
        // The id is in the block from the start, so a size above 1 means that something else was
        // written. Provinces with nothing to tell are left out.
        if (block.Size() > 1) document.provinces.push_back(std::move(block));
    }
    for (int location : tradeCentres_) {
        CTextBlock centre;
        centre.Int("location", location);
        const int owner = provinces_[location].owner;
        // The owner trades at home, its neighbours and the great powers come too.
        std::set<int> traders = {owner};
        // The owner counts towards both limits: three neighbours at most bring the set to 4, then
        // great powers may raise it to 6. A country found in both rounds is held once.
        for (int other : world_.Bordering(owner))
            if (Included(other) && State(other).base->playing && traders.size() < 4 && Chance(0.6))
                traders.insert(other);
        for (const auto& [other, state] : states_)
            if (state.base->major && traders.size() < 6 && Chance(0.15)) traders.insert(other);
        for (int trader : traders) {
            CTextBlock merchant;
            merchant.Word("tag", State(trader).base->tag);
            // The owner draws a level of 2 to 5, a guest half of 1 to 3 and so 1.5 at most.
            merchant.Real("level", trader == owner ? Between(2, 5) : Between(1, 3) * 0.5);
            merchant.Real("value", Quarters(0, 8));
            if (trader != owner && Chance(0.2)) {
                CTextBlock extra;
                extra.Word("country", State(trader).base->tag);
                extra.Date("date", BeforeStart(30, 2000));
                extra.Int("location", State(trader).base->capital);
                extra.Flag("success", Chance(0.6));
                merchant.Block("extra", std::move(extra));
            }
            centre.Block("merchant", std::move(merchant));
        }
        document.tradeCentres.push_back(std::move(centre));
    }
    // Writing a country takes ids for its units, leaders and loans, so this has to be finished
    // before the header is made.
    for (const auto& [number, state] : states_) document.countries.push_back(CountryBlock(number));
    document.history = plan_.history;
    document.events = plan_.events;
    // The header is put together last: it names the highest ids in use.
    document.header = HeaderBlock();
    return document;
}

CTextBlock CScenarioBuilder::HeaderBlock() {
    CTextBlock header;
    header.Text("name", plan_.name);
    header.Flag("tutorial", plan_.tutorial);
    header.Int("startyear", plan_.start.year);
    header.Int("endyear", plan_.end.year);
    header.Int("gametype", 0);
    header.Flag("free", true);
    std::vector<const DemoCountry*> selectable;
    for (const auto& [number, state] : states_)
        if (state.base->major) selectable.push_back(state.base);
    std::stable_sort(selectable.begin(), selectable.end(),
                     [](const DemoCountry* a, const DemoCountry* b) { return LessNoCase(a->name, b->name); });
    CTextBlock tags;
    for (const DemoCountry* country : selectable) tags.Item(country->tag);
    header.Block("selectable", std::move(tags));
    // A type gets one entry with its highest id, not a list of all ids.
    for (const auto& [type, id] : maxIds_)
        if (id > 0) header.Id("id", type, id);
    int blocks = 0;
    for (const auto& [number, state] : states_) {
        // Great powers beyond the planned number stay selectable but get no block of their own.
        if (!state.base->major || blocks >= plan_.nationBlocks) continue;
        ++blocks;
        const std::string& tag = state.base->tag;
        CTextBlock nation;
        nation.Text("desc", tag + "_DESC");
        nation.Text("picture", "scenarios\\data\\" + state.base->group + "_data.bmp");
        // blocks has been raised already, so the first, third and so on name their own tactics
        // text, while the second, fourth and so on point to the description again.
        nation.Text("countrytactics", blocks % 2 ? tag + "_TACTICS" : tag + "_DESC");
        std::string rival;
        // The loop does not stop at a hit, so the last country with a negative value becomes the
        // rival. With none, rival stays empty, and the mission's tactics text is left empty with
        // it.
        for (const auto& [other, relation] : state.relations)
            if (relation.value < 0 && Included(other)) rival = State(other).base->tag;
        nation.Text("missioncountry", rival);
        nation.Text("missiontactics", rival.empty() ? "" : tag + "_MISSION");
        nation.Int("countrydifficulty", Between(0, 4));
        nation.Int("countryeconomy", Between(0, 4));
        nation.Int("countrymilitary", Between(0, 4));
        nation.Int("countrydiplomacy", Between(0, 4));
        nation.Int("missiontype", Between(1, 5));
        header.Block(tag, std::move(nation));
    }
    return header;
}

// Serves the alliances and also the two sides of a war. MakeWars gives those sides no name or
// dates of their own, so their name is left out and their dates are passed on as they are.
CTextBlock CScenarioBuilder::TreatyBlock(const Treaty& treaty) const {
    CTextBlock block;
    block.Id("id", treaty.idType, treaty.id);
    block.Word("type", treaty.type);
    if (!treaty.name.empty()) block.Text("name", treaty.name);
    block.Date("startdate", treaty.start);
    block.Date("expirydate", treaty.expiry);
    CTextBlock participants;
    for (int country : treaty.participants) participants.Item(world_.Country(country)->tag);
    block.Block("participant", std::move(participants));
    return block;
}

CTextBlock CScenarioBuilder::WarBlock(const War& war) const {
    CTextBlock block;
    block.Id("id", war.idType, war.id);
    block.Date("date", war.date);
    block.Date("enddate", war.end);
    auto scores = [&](const Treaty& side, const std::map<int, std::map<int, int>>& table) {
        CTextBlock out;
        for (int country : side.participants) {
            CTextBlock against;
            // find is used because the table is const and a country may have no scores. Its block
            // is then written empty, so all participants appear.
            auto it = table.find(country);
            if (it != table.end())
                for (const auto& [opponent, score] : it->second) against.Int(world_.Country(opponent)->tag, score);
            out.Block(world_.Country(country)->tag, std::move(against));
        }
        return out;
    };
    block.Block("defenderscore", scores(war.defenders, war.defenderScore));
    block.Block("attackerscore", scores(war.attackers, war.attackerScore));
    block.Block("attackers", TreatyBlock(war.attackers));
    block.Block("defenders", TreatyBlock(war.defenders));
    return block;
}

CTextBlock CScenarioBuilder::GlobalBlock() {
    CTextBlock global;
    global.Date("startdate", plan_.start);
    global.Date("enddate", plan_.end);
    int emperor = kEmperor;
    // Without country 3 in the plan the first great power takes the title. If there is none
    // either, the number stays 3 and the tag comes from the world table.
    if (!Included(emperor)) {
        for (const auto& [number, state] : states_)
            if (state.base->major) {
                emperor = number;
                break;
            }
    }
    global.Word("emperor", world_.Country(emperor)->tag);
    CTextBlock discoveries;
    // All 17 keywords are written, each with yes or no. The plan lists positions in the keyword
    // table, so a 0 in it turns on "america".
    for (int i = 0; i < 17; ++i)
        discoveries.Flag(kDiscoveryKeywords[i], std::count(plan_.discoveries.begin(), plan_.discoveries.end(), i) > 0);
    global.Block("discoveries", std::move(discoveries));
    CTextBlock establishments;
    for (int i = 0; i < 7; ++i)
        establishments.Flag(kEstablishmentKeywords[i],
                            std::count(plan_.establishments.begin(), plan_.establishments.end(), i) > 0);
    global.Block("establishments", std::move(establishments));
    for (const Treaty& treaty : treaties_) global.Block("alliance", TreatyBlock(treaty));
    for (const War& war : wars_) global.Block("war", WarBlock(war));
    if (!plan_.flags.empty()) {
        CTextBlock flags;
        for (int flag : plan_.flags) flags.ItemInt(flag);
        global.Block("flags", std::move(flags));
    }
    CTextBlock progress;
    for (double value : plan_.progress) progress.ItemReal(value);
    global.Block("progress", std::move(progress));
    global.Flag("dutch", plan_.dutch);
    // The head of each great faith: its largest follower.
    const std::pair<const char*, int> heads[] = {
        {"protestant", 0}, {"catholic", 3}, {"orthodox", 4}, {"sunni", 5}, {"shiite", 6}};
    for (const auto& [keyword, religion] : heads) {
        int head = 0;
        size_t size = 0;
        // A strictly larger size is needed, so on a tie the country found first stays, and one
        // without provinces cannot become head. A faith without a landed playing follower gets no
        // line.
        for (const auto& [number, state] : states_)
            if (state.base->playing && state.base->religion == religion && state.owned.size() > size) {
                head = number;
                size = state.owned.size();
            }
        if (head) global.Word(keyword, world_.Country(head)->tag);
    }
    return global;
}

// Writes what differs from the province table. Negative numbers and empty texts mean that nothing
// was set, and a value equal to the table's is left out too. That lets Build drop a province whose
// block holds nothing but its id.
CTextBlock CScenarioBuilder::ProvinceBlock(int id) const {
    const ProvinceState& province = provinces_[id];
    const ProvinceRow& row = Row(id);
    CTextBlock block;
    block.Int("id", id);
    if (province.nationalism.year > 0) block.Date("nationalism", province.nationalism);
    if (province.looted) {
        block.Date("date", province.lootDate);
        block.Flag("looted", true);
    }
    if (province.winter) block.Flag("winter", true);
    if (province.storm) block.Flag("storm", true);
    if (province.whiteman) block.Flag("whiteman", true);
    if (province.natives >= 0 && province.natives != row.natives) block.Int("natives", province.natives);
    // Decided once because it controls two lines: a table value of 5 raised to 8 gives 8 under
    // both income and tax.
    const bool income = province.income >= 0 && province.income != row.income;
    if (income) block.Int("income", province.income);
    if (province.owner != province.controller) block.Date("control", province.controlDate);
    if (province.manpower >= 0 && province.manpower != row.manpower) block.Int("manpower", province.manpower);
    if (province.mine >= 0 && province.mine != row.mine) block.Int("mine", province.mine);
    if (income) block.Int("tax", province.income);
    if (!province.culture.empty() && province.culture != row.culture) block.Text("culture", province.culture);
    if (province.revoltRisk > 0) block.Int("province_revoltrisk", province.revoltRisk);
    if (province.religion >= 0 && province.religion != ReligionCodeOfWord(row.religion))
        block.Word("religion", ReligionWord(province.religion));
    return block;
}

CTextBlock CScenarioBuilder::LedgerBlock(const CountryState& state) {
    // Amounts grow with the land: 4 provinces give scale 5, so a monthly income entry that is not
    // 0 lies between 2.5 and 15. The 1 lets a country without land have figures as well.
    const double scale = 1 + static_cast<double>(state.owned.size());
    auto table = [&](int size, double low, double high) {
        CTextBlock values;
        for (int i = 0; i < size; ++i) values.ItemReal(Chance(0.25) ? 0 : Quarters(low * scale, high * scale));
        return values;
    };
    CTextBlock ledger;
    ledger.Block("income", table(12, 0.5, 3));
    ledger.Block("expense", table(16, 0.25, 2));
    ledger.Block("thismonthincome", table(12, 0.5, 3));
    ledger.Block("thismonthexpense", table(16, 0.25, 2));
    // These are twelve times the monthly ranges: 0.5 to 3 becomes 6 to 36 for income, and 0.25 to
    // 2 becomes 3 to 24 for expenses.
    ledger.Block("lastyearincome", table(12, 6, 36));
    ledger.Block("lastyearexpense", table(16, 3, 24));
    ledger.Real("lastmonthincome", Quarters(2 * scale, 10 * scale));
    ledger.Real("lastmonthexpense", Quarters(1 * scale, 8 * scale));
    return ledger;
}

CTextBlock CScenarioBuilder::ReligionBlock(const CountryState& state) {
    double values[11] = {};
    const int own = state.base->religion;
    values[own] = Between(50, 100);
    // Another faith gets a small value with a chance of one in five and otherwise stays at 0. All
    // eleven are written below, zeros included.
    for (int code = 0; code < 11; ++code)
        if (code != own && Chance(0.2)) values[code] = Between(1, 30);
    values[2] = values[3];  // the counter-reformation follows the catholic value
    CTextBlock religion;
    religion.Word("type", ReligionWord(own));
    for (int code : kWrittenReligions) religion.Real(ReligionWord(code), values[code]);
    return religion;
}

CTextBlock CScenarioBuilder::RelationsBlock(const CountryState& state) const {
    CTextBlock diplomacy;
    for (const auto& [other, relation] : state.relations) {
        if (!Included(other)) continue;
        // An entry with value 0 is kept if trade is refused or a casus belli stands. Trade, access
        // or a date on its own does not keep it.
        if (relation.value == 0 && !relation.refuseTrade && relation.casusBelli.empty()) continue;
        CTextBlock block;
        block.Word("tag", world_.Country(other)->tag);
        block.Real("value", relation.value);
        if (relation.refuseTrade) block.Flag("refusetrade", true);
        if (relation.trade) block.Flag("trade", true);
        if (relation.access) block.Flag("access", true);
        if (relation.warned.year > 0) block.Date("warned", relation.warned);
        if (relation.guaranteed.year > 0) block.Date("guaranteed", relation.guaranteed);
        for (const auto& [permanent, expiry] : relation.casusBelli) {
            CTextBlock casus;
            // Permanent ones come from MakeRelations with an empty expiry, temporary ones from
            // MakeWars with the date they run out.
            casus.Word("type", permanent ? "permanent" : "temporary");
            casus.Date("expirydate", expiry);
            block.Block("casusbelli", std::move(casus));
        }
        diplomacy.Block("relation", std::move(block));
    }
    return diplomacy;
}

CTextBlock CScenarioBuilder::LeaderBlock(int country, const char* category, int location, int rank, DemoDate start,
                                         DemoDate death, bool dormant, bool historicalIdless) {
    CTextBlock leader;
    if (historicalIdless) {
        // Such a leader has no number of its own: the counter stays where it is, and nothing is
        // entered in maxIds_.
        leader.Id("id", 0, 0);
    } else {
        leader.Id("id", kCounterType, NewId());
    }
    leader.Text("name", std::string(category) == "monarch" ? std::string() : PersonName(country));
    leader.Word("category", category);
    if (location) leader.Int("location", location);
    leader.Int("rank", rank);
    // A monarch gets battle values three times in ten, while other categories pass this test
    // without a draw. The values are then drawn one by one, so some or all may still be missing.
    if (std::string(category) != "monarch" || Chance(0.3)) {
        if (Chance(0.8)) leader.Int("fire", Between(1, 6));
        if (Chance(0.8)) leader.Int("shock", Between(1, 6));
        if (Chance(0.4)) leader.Int("siege", Between(1, 3));
        if (Chance(0.3)) leader.Int("movement", Between(1, 4));
    }
    // A historical monarch's mark is not written here; MonarchBlock adds it after the three ruler
    // values.
    if (dormant && !historicalIdless) leader.Flag("dormant", true);
    leader.Date("startdate", start);
    leader.Date("deathdate", death);
    return leader;
}

// Wraps LeaderBlock with rank 100 and location 0, which leaves the location line out. It passes
// false for dormant and handles that flag itself, with an effect for a historical monarch only.
CTextBlock CScenarioBuilder::MonarchBlock(int country, bool historical, DemoDate start, DemoDate death, bool dormant) {
    // The monarch's own name is not kept: a ruler is saved without one.
    CTextBlock monarch = LeaderBlock(country, "monarch", 0, 100, start, death, false, historical);
    monarch.Int("ADM", Between(2, 9));
    monarch.Int("DIP", Between(2, 9));
    monarch.Int("MIL", Between(2, 9));
    if (historical && dormant) monarch.Flag("dormant", true);
    return monarch;
}

CTextBlock CScenarioBuilder::CityBlock(const CountryState& state, int province) {
    const bool capital = province == state.base->capital;
    const bool colony = std::find(state.colonies.begin(), state.colonies.end(), province) != state.colonies.end();
    CTextBlock city;
    city.Text("name", CityName(province));
    // The capital is tested before the colonies. A colony stays at 650 people or fewer and so
    // misses the 5000 that the buildings below ask for, while other towns, drawn from 700 to 9000,
    // may reach it.
    int population = capital ? Between(12000, 48000) : colony ? Between(150, 650) : Between(700, 9000);
    city.Real("population", population);
    city.Int("location", province);
    const bool coastal = Row(province).portSeaZone != 0;
    if (capital || population >= 5000) {
        if (coastal && Chance(0.7)) city.Flag("shipyard", true);
        if (Chance(0.6)) city.Flag("barrack", true);
        if (Chance(0.4)) city.Flag("bailiff", true);
        if (Chance(0.3)) city.Flag("cityrights", true);
        if (Chance(0.3)) city.Flag("courthouse", true);
    }
    bool border = false;
    for (const AdjacencyEntry& entry : world_.Neighbours(province)) {
        // Land without an owner makes no border; it takes a neighbouring province of another
        // country.
        const int owner = provinces_[entry.neighbour].owner;
        if (owner && owner != state.base->number) border = true;
    }
    // A colony gets no fortress, the capital gets one without a draw, and a border town gets one
    // half of the time. Towns inside the country have none.
    if (!colony && (capital || (border && Chance(0.5)))) {
        CTextBlock fortress;
        fortress.Real("level", capital ? Between(2, 5) : Between(1, 3));
        if (Chance(0.2)) {
            fortress.Date("date", AfterStart(60, 720));
            fortress.Flag("increase", true);
        }
        city.Block("fortress", std::move(fortress));
    }
    if (capital) city.Flag("capital", true);
    if (!colony && Chance(0.15)) {
        // One draw is used for both lines, so manufactory and construction name the same kind. A
        // town that misses this chance may still get a construction line alone in the branch
        // below.
        const char* kind = kManufactories[random_.Below(5)];
        city.Word("manufactory", kind);
        city.Word("construction", kind);
    } else if (!colony && Chance(0.08)) {
        city.Word("construction", kManufactories[random_.Below(5)]);
    }
    // Colonies are dated without a draw, because the test stops at its first half. Other towns get
    // a date one time in five.
    if (colony || Chance(0.2)) city.Date("date", BeforeStart(100, 20000));
    return city;
}

CTextBlock CScenarioBuilder::TechnologyBlock(const CountryState& state) {
    const std::string& group = state.base->group;
    // The group sets the level that land and naval build on: latin gives 10 to 14 on land and 8 to
    // 12 at sea. A group not named here starts from 2, where the naval level can come down to 0.
    int base = group == "latin" ? 10 : group == "orthodox" ? 8 : group == "muslim" ? 9 : group == "china" ? 7 : 2;
    auto area = [&](int level, bool dated) {
        CTextBlock block;
        block.Date("date", dated ? BeforeStart(30, 3000) : DemoDate{});
        block.Int("level", level);
        block.Int("value", Between(0, 9));
        return block;
    };
    CTextBlock technology;
    technology.Block("land", area(base + Between(0, 4), Chance(0.3)));
    technology.Block("naval", area(std::max(0, base - 2 + Between(0, 4)), Chance(0.2)));
    technology.Block("stability", area(Between(-3, 3), Chance(0.4)));
    technology.Block("trade", area(Between(0, 6), false));
    technology.Block("infra", area(Between(0, 6), false));
    technology.Word("group", group);
    return technology;
}

CTextBlock CScenarioBuilder::ArmyBlock(int country, int location, const std::string& name, bool development,
                                       int leaders) {
    CTextBlock army;
    // The chance is drawn only when editorIds is set. An editor type is 10000 plus the country
    // number, so country 12 gives 10012, and such ids do not appear in the header.
    const int idType = plan_.editorIds && Chance(0.3) ? kEditorUnitType + country : kCounterType;
    army.Id("id", idType, NewId(idType));
    army.Text("name", name);
    army.Int("location", location);
    // A unit in development has a date still to come, one in service a date up to 900 days before
    // the start.
    army.Date("date", development ? AfterStart(30, 400) : BeforeStart(0, 900));
    army.Flag("development", development);
    army.Real("morale", Quarters(1, 5));
    // Ranks rise along the list: the first is the commander.
    int rank = Between(5, 40);
    for (int i = 0; i < leaders; ++i) {
        army.Block("leader", LeaderBlock(country, Chance(0.2) ? "conquistador" : "general", location, rank,
                                         BeforeStart(100, 5000), AfterStart(400, 9000), false));
        rank += Between(5, 40);
    }
    army.Real("inf", Between(2, 30));
    army.Real("cav", Between(0, 12));
    army.Real("art", Between(0, 6));
    return army;
}

CTextBlock CScenarioBuilder::FleetBlock(int country, int location, const std::string& name, bool development,
                                        int carried) {
    CTextBlock fleet;
    const int idType = plan_.editorIds && Chance(0.3) ? kEditorUnitType + country : kCounterType;
    fleet.Id("id", idType, NewId(idType));
    fleet.Text("name", name);
    fleet.Int("location", location);
    fleet.Date("date", development ? AfterStart(30, 400) : BeforeStart(0, 900));
    fleet.Flag("development", development);
    fleet.Real("morale", Quarters(1, 5));
    if (!development && Chance(0.5)) {
        const bool privateer = country == kPirates;
        fleet.Block("leader", LeaderBlock(country, privateer ? "privateer" : "admiral", location, Between(10, 80),
                                          BeforeStart(100, 5000), AfterStart(400, 9000), false));
    }
    fleet.Real("warships", Between(0, 20));
    fleet.Real("galleys", Between(0, 12));
    // A fleet with troops aboard gets at least two transports; an empty one may have none.
    fleet.Real("transports", Between(carried ? 2 : 0, 10));
    if (!development && Chance(0.4)) fleet.Flag("patrol", true);
    const DemoCountry* base = world_.Country(country);
    for (int i = 0; i < carried; ++i) {
        // Armies aboard share the fleet's location, a sea zone, and count as in service. The first
        // has one leader, the second none.
        fleet.Block("landunit", ArmyBlock(country, location, (i ? "Second Marines of " : "Marines of ") + base->name,
                                          false, i == 0 ? 1 : 0));
    }
    return fleet;
}

void CScenarioBuilder::AddUnits(CTextBlock& block, const CountryState& state) {
    const DemoCountry& base = *state.base;
    const int number = base.number;
    const int sea = world_.HomeSeaZone(number);
    if (!base.playing) {
        // The pseudo-countries keep a band or a squadron somewhere.
        if (number == kPirates) {
            // Takes the first country that has a home sea zone and stops there. If no country has
            // one, the pirates get no fleet.
            for (const auto& [other, otherState] : states_)
                if (int zone = world_.HomeSeaZone(other)) {
                    block.Block("navalunit", FleetBlock(number, zone, "Black Flag", false, 0));
                    break;
                }
        } else if (number == kMercenaries || number == kRebels || number == kNatives) {
            int location = 0;
            // Rebels stand in the first province they hold. Otherwise the loop below takes the
            // lowest number that fits, which is unowned land for natives and owned land for the
            // rest. Its test on location ends it at the first hit.
            if (number == kRebels && !state.controlled.empty()) location = state.controlled.front();
            for (int id = 1; id < kProvinceCount && !location; ++id)
                if (world_.IsLand(id) && (number == kNatives ? !provinces_[id].owner : provinces_[id].owner != 0))
                    location = id;
            const char* name = number == kRebels ? "Peasant Host" : number == kNatives ? "War Band" : "Free Company";
            block.Block("landunit", ArmyBlock(number, location, name, false, number == kMercenaries ? 1 : 0));
        }
        return;
    }
    if (state.owned.empty()) return;
    const int capital = base.capital;
    block.Block("landunit", ArmyBlock(number, capital, "Army of " + CityName(capital), false,
                                      base.major ? 2 : Chance(0.5) ? 1 : 0));
    if ((base.major || Chance(0.3)) && state.owned.size() > 1) {
        // Leaves out the first entry of owned, as MakeRebels does: 3 provinces give index 1 or 2.
        // The size test before it makes sure that there is a second province.
        const int second = state.owned[1 + random_.Below(static_cast<int>(state.owned.size()) - 1)];
        block.Block("landunit", ArmyBlock(number, second, "Guard of " + CityName(second), false, Chance(0.4) ? 1 : 0));
    }
    if (sea && (base.major || Chance(0.4)))
        block.Block("navalunit", FleetBlock(number, sea, "Fleet of " + CityName(capital), false, base.major ? 2 : 0));
    // Units being raised come after those in service.
    if (base.major) block.Block("landunit", ArmyBlock(number, capital, "New Levy of " + base.name, true, 0));
    if (sea && Chance(0.15)) block.Block("navalunit", FleetBlock(number, sea, "New Squadron", true, 0));
}

// Writes the country from top to bottom and draws values on the way. It also stores dates such as
// lastPeace and lastBankruptcy in the state, so it changes what it reads. The lists of owned,
// controlled and national provinces must be final by now.
CTextBlock CScenarioBuilder::CountryBlock(int number) {
    CountryState& state = State(number);
    const DemoCountry& base = *state.base;
    const bool landed = !state.owned.empty();
    const bool coloniser = !state.colonies.empty();
    CTextBlock country;
    country.Word("tag", base.tag);
    country.Text("ai", base.playing ? (base.major ? base.tag + ".ai" : "default.ai") : "default.ai");
    CTextBlock policy;
    for (const char* slider : kPolicies) policy.Int(slider, Between(0, 10));
    country.Block("policy", std::move(policy));
    CTextBlock culture;
    // A country without land gets an empty culture block. The national list also holds claims on
    // rivals' land, so the owner test below keeps foreign cultures out.
    if (landed) {
        culture.Text("type", base.culture);
        // A people of its home provinces besides that of the capital.
        for (int id : state.national)
            if (world_.IsLand(id) && provinces_[id].owner == number && Row(id).culture != base.culture &&
                Row(id).culture != "none") {
                culture.Text("type", Row(id).culture);
                break;
            }
    }
    country.Block("culture", std::move(culture));
    country.Int("badboy", base.playing ? Between(0, 12) : 0);
    country.Int("colonialattempts", coloniser ? Between(1, 6) : 0);
    country.Int("whiteman", coloniser ? Between(1, 3) : 0);
    country.Flag("colonialnation", coloniser);
    country.Flag("major", base.major);
    country.Flag("bank", number == kBankLender);
    country.Flag("stock", base.major && Chance(0.3));
    country.Block("ledger", LedgerBlock(state));
    CTextBlock baseVp;
    for (int i = 0; i < 7; ++i) baseVp.ItemReal(base.major ? Quarters(0, 40) : Between(0, 5));
    country.Block("basevp", std::move(baseVp));
    const int victory = base.major ? Between(20, 200) : Between(0, 40);
    country.Real("vp", victory);
    country.Real("vp", victory + Between(0, 30));
    if (base.playing && Chance(0.1)) state.lastBankruptcy = BeforeStart(400, 9000);
    country.Date("lastbankruptcy", state.lastBankruptcy);
    country.Date("war", state.war);
    // A country at war had its last peace 200 to 3000 days before that war began, so the dates
    // cannot contradict each other. One at peace counts back 300 to 6000 days from the scenario's
    // start.
    if (base.playing)
        state.lastPeace = state.war.year ? FromDays(DaysOf(state.war) - Between(200, 3000)) : BeforeStart(300, 6000);
    country.Date("lastpeace", state.lastPeace);
    country.Int("cancelledloans", Chance(0.1) ? Between(1, 3) : 0);
    country.Int("extendedloans", Chance(0.1) ? Between(1, 3) : 0);
    const double size = static_cast<double>(state.owned.size());
    // Four provinces add the drawn amount once more: 8 provinces multiply it by 3, so 20 to 150
    // becomes 60 to 450.
    country.Real("treasury", base.playing ? Between(20, 150) * (1 + size / 4) : 0);
    country.Real("income", Quarters(size, size * 6));
    // Inflation moves in steps of 1/256, so a draw of 16 gives 0.0625.
    country.Real("inflation", Chance(0.5) ? 0 : Between(1, 40) / 256.0);
    country.Real("beuraucracy", 1 + Between(0, 8) / 8.0);
    country.Real("revolt", Chance(0.7) ? 0 : Quarters(0, 4));
    const int revoltRisk = Chance(0.8) ? 0 : Between(1, 4);
    country.Int("revoltrisk", revoltRisk);
    // The date is set together with a risk above 0, so the two lines agree.
    if (revoltRisk) state.revoltRiskDate = BeforeStart(10, 300);
    country.Date("revoltriskdate", state.revoltRiskDate);
    country.Real("manpower", Quarters(2 + size, 4 + size * 4));
    country.Real("landmaintenance", Between(4, 12) / 8.0);
    country.Real("navalmaintenance", Between(4, 12) / 8.0);
    // Shares in eighths: the treasury takes what the others leave.
    int eighths[5];
    int left = 8;
    for (int& share : eighths) {
        // A share takes 0 to 3 eighths but no more than are left: draws of 3, 2 and 3 use up all
        // 8, and the last two shares become 0. left therefore ends at 0 or more, and with the
        // treasury the six shares add up to 1.
        share = left > 0 ? random_.Below(std::min(left, 3) + 1) : 0;
        left -= share;
    }
    const char* const shares[5] = {"navalpercentage", "landpercentage", "tepercentage", "pepercentage",
                                   "stabilitypercentage"};
    for (int i = 0; i < 5; ++i) country.Real(shares[i], eighths[i] / 8.0);
    country.Real("treasurypercentage", left / 8.0);
    country.Block("religion", ReligionBlock(state));
    if (base.playing) {
        // Drawn beforehand because it decides both the keyword and the id: a historical monarch is
        // written with id 0 and takes no number from the counter.
        const bool historical = Chance(0.15);
        country.Block(historical ? "historicalmonarch" : "monarch",
                      MonarchBlock(number, historical, BeforeStart(360, 9000), AfterStart(360, 12000), false));
    }
    country.Block("diplomacy", RelationsBlock(state));
    if (Chance(0.1)) state.changedReligion = BeforeStart(1000, 20000);
    country.Date("changedreligion", state.changedReligion);
    std::set<int> known;
    for (int id : state.owned) {
        // Owned provinces bring their neighbours with them, while provinces that are merely
        // controlled are added below without theirs. The set drops repeats and puts the numbers in
        // rising order.
        known.insert(id);
        for (const AdjacencyEntry& entry : world_.Neighbours(id)) known.insert(entry.neighbour);
    }
    for (int id : state.controlled) known.insert(id);
    // Takes iterators so that it serves the set of known provinces as well as the vectors.
    auto list = [](auto begin, auto end) {
        CTextBlock out;
        for (auto it = begin; it != end; ++it) out.ItemInt(*it);
        return out;
    };
    country.Block("knownprovinces", list(known.begin(), known.end()));
    country.Block("ownedprovinces", list(state.owned.begin(), state.owned.end()));
    country.Block("controlledprovinces", list(state.controlled.begin(), state.controlled.end()));
    country.Block("nationalprovinces", list(state.national.begin(), state.national.end()));
    if (base.playing && Chance(0.25)) {
        const int loans = Chance(0.3) ? 2 : 1;
        for (int i = 0; i < loans; ++i) {
            CTextBlock loan;
            loan.Id("id", kCounterType, NewId());
            int lender = 0;
            if (Chance(0.5)) {
                // The loop runs on after a hit, so the last great power that passes its chance is
                // the lender. The country itself and kBankLender are left out. If no one passes,
                // lender stays 0 and the loan comes from the bank.
                for (const auto& [other, otherState] : states_)
                    if (otherState.base->major && other != number && other != kBankLender && Chance(0.3))
                        lender = other;
            }
            loan.Word("tag", lender ? world_.Country(lender)->tag : "bank");
            loan.Int("interest", Between(3, 15));
            loan.Int("amount", Between(5, 50) * 10);
            loan.Date("expirydate", AfterStart(180, 1800));
            country.Block("loan", std::move(loan));
        }
    }
    // An owned province is written once, either as a city here or as a trading post in the next
    // loop.
    for (int id : state.owned)
        if (!state.tradingPosts.count(id)) country.Block("city", CityBlock(state, id));
    for (int id : state.tradingPosts) {
        CTextBlock post;
        post.Text("name", Chance(0.5) ? "Fort " + CityName(id) : std::string());
        post.Int("level", Between(1, 5));
        post.Int("location", id);
        country.Block("tradingpost", std::move(post));
    }
    if (base.major) {
        // The heirs to come.
        CTextBlock table;
        // The first heir begins 5 to 25 years after the start, and a later one in the year after
        // the previous death: from 1500 a reign of 20 ends in 1520, and the next begins in 1521.
        int year = plan_.start.year + Between(5, 25);
        const int heirs = Between(2, 3);
        for (int i = 0; i < heirs; ++i) {
            const int reign = Between(8, 30);
            // The first heir is not dormant, the others are. All are historical and so take no
            // ids.
            table.Block("historicalmonarch",
                        MonarchBlock(number, true, Year(year, Between(0, 11)), Year(year + reign), i > 0));
            year += reign + 1;
        }
        country.Block("monarchtable", std::move(table));
    }
    if (base.playing && (base.major || Chance(0.3))) {
        CTextBlock leaders;
        const int count = base.major ? Between(3, 5) : Between(1, 2);
        for (int i = 0; i < count; ++i) {
            const char* category = "general";
            // The position decides the category, so the list is a mix: the first is a general, the
            // second an admiral where there is a home sea zone. Lesser countries have one or two
            // leaders and do not reach the lines below.
            if (i == 1) category = world_.HomeSeaZone(number) ? "admiral" : "general";
            if (i == 2) category = coloniser ? "explorer" : "general";
            if (i == 3) category = coloniser ? "conquistador" : "admiral";
            if (i == 4) category = "privateer";
            DemoDate start = Chance(0.5) ? BeforeStart(100, 3000) : AfterStart(100, 5000);
            // A leader who begins after the scenario's start is marked dormant, one who has begun
            // already is not. Death comes at least 1800 days after the leader's own start, which
            // is five years of 360 days.
            const bool future = DaysOf(start) > DaysOf(plan_.start);
            leaders.Block("historicalleader",
                          LeaderBlock(number, category, Chance(0.5) ? base.capital : 0, Between(10, 90), start,
                                      FromDays(DaysOf(start) + Between(1800, 9000)), future));
        }
        country.Block("leadertable", std::move(leaders));
    }
    AddUnits(country, state);
    country.Block("technology", TechnologyBlock(state));
    CTextBlock diplomaticDates;
    // Countries outside the plan and dates that were not set are left out. A date counts as set
    // when its year is above 0.
    for (const auto& [other, date] : state.diplomaticDates)
        if (Included(other) && date.year > 0) diplomaticDates.Date(world_.Country(other)->tag, date);
    country.Block("diplomaticdates", std::move(diplomaticDates));
    CTextBlock warDates;
    for (const auto& [other, date] : state.warDates)
        if (Included(other) && date.year > 0) warDates.Date(world_.Country(other)->tag, date);
    country.Block("wardates", std::move(warDates));
    // Colonists depend on holding a colony, the envoys below on being a playing country; the
    // others get 0 without a draw.
    country.Real("colonists", coloniser ? Between(1, 4) : 0);
    country.Real("diplomats", base.playing ? Between(1, 5) : 0);
    country.Real("merchants", base.playing ? Between(1, 5) : 0);
    country.Real("missionaries", base.playing ? Between(0, 3) : 0);
    country.Int("dynamism", base.playing ? Between(5, 80) : 0);
    country.Int("loansize", Between(10, 50) * 10);
    return country;
}
