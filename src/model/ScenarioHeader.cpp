/*
 * Reads and writes the scenario's header block: its general settings, the list of selectable
 * countries and one record per described nation. Nation records sit in slots indexed by country
 * number, while nationOrder with nationCount keeps the sequence in which they are listed; the two
 * are changed together when a nation is read, set as a default or removed. A left side that is no
 * known keyword is tried as a country tag and opens a nation block. After the block is read the
 * selectable list is sorted by country name, and ToValue writes the nations in the kept order.
 */
#include "model/ScenarioHeader.h"

#include <algorithm>
#include <map>

#include "model/ValueBuilder.h"
#include "scenario/Scenario.h"
#include "text/BlockReader.h"
#include "text/KeywordIds.h"
#include "text/StringTree.h"
#include "text/TagResolver.h"

namespace {
// A tag "ENG" gives the key "ENG_DESC".
std::string DescriptionKey(const std::string& tag) { return tag + "_DESC"; }

// A right side that is not a name leaves the field unchanged, so a default set earlier survives a
// malformed statement.
void CopyName(const CParser& parser, std::string& field, size_t limit) {
    if (RightIsName(parser)) field = Cut(parser.Right().text, limit);
}
}  // namespace

// Has to run before Read, which rebuilds the default keys from the tag stored here.
void CSelectableNation::SetCountry(int32_t number, const std::string& countryTag) {
    countryNumber = number;
    tag = countryTag;
    description = DescriptionKey(tag);
    countryTactics = DescriptionKey(tag);
    picture = kDefaultNationPicture;
}

int CSelectableNation::Read(CParser& parser) {
    // The defaults go in first, so a block that omits these statements still ends up with the keys
    // of its own tag.
    description = DescriptionKey(tag);
    countryTactics = DescriptionKey(tag);
    picture = kDefaultNationPicture;
    victoryConditions.clear();
    return ReadBlock(parser, [&] {
        const Token& right = parser.Right();
        switch (parser.Left().id) {
        // Two keywords for one field: the later one wins, and ToValue writes it back as desc.
        case K_desc:
        case K_scenariotactics: CopyName(parser, description, kLongTextLimit); return kReadOn;
        case K_countrytactics: CopyName(parser, countryTactics, kLongTextLimit); return kReadOn;
        case K_missiontactics: CopyName(parser, missionTactics, kLongTextLimit); return kReadOn;
        case K_missioncountry: CopyName(parser, missionCountry, kLongTextLimit); return kReadOn;
        case K_picture: CopyName(parser, picture, kNameLimit); return kReadOn;
        case K_playername: CopyName(parser, playerName, kNameLimit); return kReadOn;
        case K_vpcondition:
            // Room for seven; further conditions are dropped.
            if (right.id == TOKEN_NUMBER && victoryConditions.size() < kMaxVictoryConditions) {
                victoryConditions.push_back(CParser::AsInt(right));
            }
            return kReadOn;
        case K_countrydifficulty: difficulty = CParser::AsInt(right); return kReadOn;
        case K_countryeconomy: economy = CParser::AsInt(right); return kReadOn;
        case K_countrymilitary: military = CParser::AsInt(right); return kReadOn;
        case K_countrydiplomacy: diplomacy = CParser::AsInt(right); return kReadOn;
        case K_missiontype:
            // Kept one lower than in the file: 3 is stored as 2, and ToValue adds the 1 again.
            if (right.id == TOKEN_NUMBER) missionType = CParser::AsInt(right) - 1;
            return kReadOn;
        // Accepted without storing anything; otherwise they would fall to the default case and end
        // the block with -2.
        case K_numcities:
        case K_numcolonies:
        case K_numtradingposts:
        case K_numgold:
            return kReadOn;
        default:
            parser.ReportError("Selectable Nation : Unexpected field");
            return -2;
        }
    });
}

CListValue* CSelectableNation::ToValue() const {
    auto* list = new CListValue;
    AddText(*list, K_desc, description);
    AddText(*list, K_picture, picture);
    AddText(*list, K_countrytactics, countryTactics);
    AddText(*list, K_missioncountry, missionCountry);
    AddText(*list, K_missiontactics, missionTactics);
    AddInt(*list, K_countrydifficulty, difficulty);
    AddInt(*list, K_countryeconomy, economy);
    AddInt(*list, K_countrymilitary, military);
    AddInt(*list, K_countrydiplomacy, diplomacy);
    AddInt(*list, K_missiontype, missionType + 1);
    return list;
}

bool CScenarioHeader::AppendNation(int32_t country) {
    // The order has room for one entry per country slot; more are ignored.
    if (nationCount >= kNationSlots) return false;
    nationOrder[nationCount++] = country;
    return true;
}

// Null for a number outside the slots as well as for an empty slot. The header keeps ownership, so
// the pointer lasts only until the record is replaced or removed.
CSelectableNation* CScenarioHeader::Nation(int32_t country) const {
    return country >= 0 && country < kNationSlots ? nations[country].get() : nullptr;
}

int CScenarioHeader::Read(CParser& parser) {
    name.clear();
    optionFile.clear();
    tutorialFile.clear();
    tutorial = false;
    saved = false;
    optionMode = 0;
    // A setting that is still -1 after the block was not given a value by it, which keeps it apart
    // from an explicit 0.
    aiAggressiveness = difficulty = gameSpeed = fogOfWar = conquerCapital = missions = baseVictoryPoints = -1;
    gameType = -1;

    CScenario* scenario = parser.Scenario();
    const int result = ReadBlock(parser, [&] {
        const Token& right = parser.Right();
        switch (parser.Left().id) {
        case K_name: CopyName(parser, name, kLongTextLimit); return kReadOn;
        case K_optionfile: CopyName(parser, optionFile, kNameLimit); return kReadOn;
        case K_tutorialfile: CopyName(parser, tutorialFile, kNameLimit); return kReadOn;
        case K_desc:
        case K_picture:
            return kReadOn;
        case K_selectable:
            parser.ReadTagList(selectable);
            return kReadOn;
        case K_tutorial: tutorial = right.id == K_yes; return kReadOn;
        case K_free: free = right.id == K_yes; return kReadOn;
        // The statement itself raises the flag; its right side is not looked at, unlike tutorial
        // and free.
        case K_saved: saved = true; return kReadOn;
        case K_startyear: startYear = CParser::AsInt(right); return kReadOn;
        case K_endyear: endYear = CParser::AsInt(right); return kReadOn;
        case K_gametype: gameType = CParser::AsInt(right); return kReadOn;
        case K_optionmode: optionMode = CParser::AsInt(right); return kReadOn;
        case K_set_ai_aggresive: aiAggressiveness = CParser::AsInt(right); return kReadOn;
        case K_set_difficulty: difficulty = CParser::AsInt(right); return kReadOn;
        case K_set_gamespeed: gameSpeed = CParser::AsInt(right); return kReadOn;
        case K_set_fow: fogOfWar = CParser::AsInt(right); return kReadOn;
        case K_set_conq_capital: conquerCapital = CParser::AsInt(right); return kReadOn;
        case K_set_missions: missions = CParser::AsInt(right); return kReadOn;
        case K_set_basevp: baseVictoryPoints = CParser::AsInt(right); return kReadOn;
        case K_id: {
            TypedId inUse;
            if (!ReadIdStatement(parser, inUse) || !scenario) return kReadOn;
            // An id block that names no id would empty the registries of the
            // document being read: the objects read so far could no longer be
            // found, and new ones would take their ids again.
            if (inUse == kEmptyTypedId && scenario->Ids().RegistriesExist()) return kReadOn;
            scenario->Ids().ResetTypedIds(inUse);
            return kReadOn;
        }
        default:
            break;
        }
        const int country = parser.TagToId(parser.Left().text);
        // Country 0 is refused along with numbers beyond the slots, so slot 0 never gets a record
        // here.
        if (country < 1 || country >= kNationSlots) {
            parser.ReportError("ScenarioInfo : Unexpected field");
            return -2;
        }
        auto nation = std::make_unique<CSelectableNation>();
        nation->SetId(TypedId{kTypedIdCountry, static_cast<uint32_t>(country)});
        // The default keys come from the country's own tag: an alias ("gbr") or
        // another spelling of it reads the same nation.
        const CTagResolver* tags = parser.TagResolver();
        nation->SetCountry(country, tags ? tags->IdToTag(country) : parser.Left().text);
        nation->Read(parser);
        // A second block for the same country replaces the first record, yet AppendNation adds the
        // number to the order again. Code that works on nationOrder therefore has to cope with
        // repeats.
        nations[country] = std::move(nation);
        AppendNation(country);
        return kReadOn;
    });
    SortSelectable(scenario);
    // Applies when no registries exist yet, for example because the block had no id statement. The
    // test keeps this reset from emptying registries already in use.
    if (scenario && !scenario->Ids().RegistriesExist()) scenario->Ids().ResetTypedIds(kEmptyTypedId);
    return result;
}

// Rebuilds the list in order of country name, ignoring case. Zero entries are dropped and repeats
// are kept. The sort is stable, so countries with equal names keep their order; without a scenario
// all names are empty and the order stays as read.
void CScenarioHeader::SortSelectable(const CScenario* scenario) {
    // A list may name a country any number of times: each name is looked up once.
    std::map<int32_t, std::string> names;
    std::vector<std::pair<std::string, int32_t>> entries;
    for (int32_t country : selectable) {
        if (country == 0) continue;
        auto name = names.find(country);
        if (name == names.end()) {
            name = names.emplace(country, scenario ? scenario->CountryName(country) : std::string()).first;
        }
        entries.emplace_back(name->second, country);
    }
    std::stable_sort(entries.begin(), entries.end(),
                     [](const auto& a, const auto& b) { return CompareNoCase(a.first, b.first) < 0; });
    selectable.Clear();
    for (const auto& entry : entries) selectable.Append(entry.second);
}

CListValue* CScenarioHeader::ToValue(const CScenario* scenario) const {
    auto* list = new CListValue;
    AddText(*list, K_name, name);
    AddBool(*list, K_tutorial, tutorial);
    AddInt(*list, K_startyear, startYear);
    AddInt(*list, K_endyear, endYear);
    // The game type read is kept but not saved: saved files carry 0.
    AddInt(*list, K_gametype, 0);
    AddBool(*list, K_free, true);
    auto* countries = new CListValue;
    for (int32_t country : selectable) AppendCountry(*countries, country);
    AddPair(*list, K_selectable, countries);
    // Without a scenario neither the ids in use nor the nation blocks are written.
    if (scenario) {
        for (const TypedId& id : scenario->Ids().MaxIdsInUse(kCollectedIdTypes)) AddReference(*list, K_id, id);
    }
    for (int i = 0; i < nationCount; ++i) {
        const int32_t country = nationOrder[i];
        const CSelectableNation* nation = Nation(country);
        // An entry of the order is passed over when it has no record or its country is not in the
        // scenario.
        if (!nation || !scenario || !scenario->Country(country)) continue;
        AddCountryKeyed(*list, country, nation->ToValue());
    }
    return list;
}

// Puts a country into one of the leading default slots without losing the one that stood there.
// Starting from 5, 7, 9: country 9 in slot 1 gives 5, 9, 7; country 4 in slot 1 gives 5, 4, 9, 7;
// country 4 in slot 6 gives 5, 7, 9, 4. False means that the order and the count are unchanged.
bool CScenarioHeader::PlaceDefaultNation(std::array<int32_t, kNationSlots>& order, int32_t& count, int slot,
                                          int32_t country) {
    if (slot < 0 || slot >= kDefaultNationSlots || country < 1 || country >= kNationSlots) return false;
    // Only the first count entries are in use, so the searches stop there and do not match the
    // unused rest.
    const auto used = order.begin() + count;
    const auto found = std::find(order.begin(), used, country);
    if (slot >= count) {
        // The slots are filled from the front: the country joins after the last one.
        if (found != used || count >= kNationSlots) return false;
        order[count++] = country;
        return true;
    }
    const int32_t displaced = order[slot];
    if (displaced == country) return false;
    if (found != used) {
        // Both countries were already listed, so an exchange keeps the count and needs no free
        // entry.
        std::swap(order[slot], *found);
        return true;
    }
    // The displaced country keeps its place in the order elsewhere, or gets one at its end.
    const bool repeated = std::count(order.begin(), used, displaced) > 1;
    // Tested before anything is written, so a full order is refused without being half changed. A
    // displaced country that is listed a second time needs no new entry and passes even then.
    if (!repeated && count >= kNationSlots) return false;
    order[slot] = country;
    if (!repeated) order[count++] = displaced;
    return true;
}

bool CScenarioHeader::SetDefaultNation(int slot, int32_t country, const std::string& tag) {
    // This call also bounds the country to 1 up to the last slot, which the indexing below relies
    // on.
    if (!PlaceDefaultNation(nationOrder, nationCount, slot, country)) return false;
    // An existing record keeps the texts and ratings it has; only a country without one gets a
    // record with default keys.
    if (!nations[country]) {
        auto nation = std::make_unique<CSelectableNation>();
        nation->SetId(TypedId{kTypedIdCountry, static_cast<uint32_t>(country)});
        nation->SetCountry(country, tag);
        nations[country] = std::move(nation);
    }
    return true;
}

// Closes the gaps in place and drops each mention of the country: removing 5 from 5, 7, 5, 9
// leaves 7, 9, 0, 0 with a count of 2. Its record is freed too, so pointers obtained from Nation
// for it become invalid.
void CScenarioHeader::RemoveNation(int32_t country) {
    int kept = 0;
    for (int i = 0; i < nationCount; ++i) {
        if (nationOrder[i] != country) nationOrder[kept++] = nationOrder[i];
    }
    for (int i = kept; i < nationCount; ++i) nationOrder[i] = 0;
    nationCount = kept;
    if (country >= 0 && country < kNationSlots) nations[country].reset();
}
