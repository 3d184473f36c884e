// The scenario half of the province record: the province = { ... } block, the
// test whether a province differs from its table state, and the bookkeeping of
// owner and controller with the countries' province sets.
#include "gamedb/Cultures.h"
#include "model/Country.h"
#include "model/CountryRecords.h"
#include "model/Province.h"
#include "model/ValueBuilder.h"
#include "scenario/Scenario.h"
#include "text/BlockReader.h"
#include "text/KeywordIds.h"

// Finds the province from the leading id statement, then hands the remaining fields to
// CProvince::Read. The id has to come first because the fields are stored straight into the record
// it selects. The result of the field read is not passed on, so the caller gets 0 even after an
// unexpected field.
int ReadProvinceBlock(CScenario& scenario, CParser& parser) {
    for (;;) {
        const int status = parser.ReadStatement();
        if (status == 0) {
            parser.Lexer().ReadToken();
            return 0;
        }
        if (status == -1) return -1;
        if (status == 1) break;
    }
    if (parser.Left().id != K_id) {
        parser.ReportError("id HAS to be first in province");
        return -2;
    }
    if (parser.Right().id != TOKEN_NUMBER) return 0;
    const int id = CParser::AsInt(parser.Right());
    // The range is checked before the lookup; an id outside it and a slot without a province end
    // in the same error.
    CProvince* province = id >= 0 && id < kScenarioProvinceCount ? scenario.Province(id) : nullptr;
    if (!province) {
        parser.ReportError("illegal province id");
        return 0;
    }
    province->Read(parser);
    return 0;
}

int CProvince::Read(CParser& parser) {
    return ReadBlock(parser, [&] {
        const Token& right = parser.Right();
        // "yes" raises the flag, while "no" leaves it as it was rather than clearing it. Any other
        // word is reported and reading goes on.
        auto flag = [&](bool& field) {
            if (right.id == K_yes) {
                field = true;
            } else if (right.id != K_no) {
                parser.ReportError("Illegal Argument");
            }
            return kReadOn;
        };
        switch (parser.Left().id) {
        // Both keywords fill the same field, so the later statement in the block wins.
        case K_income:
        case K_tax: income = CParser::AsInt(right); return kReadOn;
        case K_manpower: manpower = CParser::AsInt(right); return kReadOn;
        case K_mine: mine = CParser::AsInt(right); return kReadOn;
        case K_natives: natives = CParser::AsInt(right); return kReadOn;
        case K_max: maxNatives = CParser::AsInt(right); return kReadOn;
        case K_province_revoltrisk: revoltRisk = CParser::AsInt(right); return kReadOn;
        case K_wilderness: wilderness = CParser::AsInt(right); return kReadOn;
        case K_negotiation: negotiation = CParser::AsInt(right); return kReadOn;
        case K_tolerance: tolerance = CParser::AsInt(right); return kReadOn;
        case K_ferocity: ferocity = static_cast<float>(CParser::AsInt(right)); return kReadOn;
        case K_efficiency: efficiency = static_cast<float>(CParser::AsInt(right)); return kReadOn;
        case K_culture: culture = CultureIndex(right.text); return kReadOn;
        case K_religion: {
            const int code = ReligionOfKeyword(right.id);
            // An unknown religion is reported and the province keeps the one it had.
            if (code < 0) {
                parser.ReportError("Unknown religion");
            } else {
                religion = code;
            }
            return kReadOn;
        }
        case K_whiteman: return flag(whiteman);
        case K_looted: return flag(looted);
        case K_winter: return flag(winter);
        case K_storm: return flag(storm);
        case K_date: lootingDate.Read(parser); return kReadOn;
        case K_control: controlDate.Read(parser); return kReadOn;
        case K_nationalism: nationalismDate.Read(parser); return kReadOn;
        default:
            parser.ReportError("Province : Unexpected field");
            return -2;
        }
    });
}

// Compares the current values with their base values: 300 natives of a maximum of 500 count as a
// difference, 500 of 500 do not. An owner alone does not count, only a controller that differs
// from it. The tests match the conditions in ToValue, so a field added to one belongs in the other
// too.
bool CProvince::HasScenarioContent() const {
    return looted || winter || storm || whiteman || natives != maxNatives || maxNatives != baseMaxNatives ||
           income != baseIncome ||
           manpower != baseManpower || mine != baseMine || religion != baseReligion || culture != baseCulture ||
           nationalismDate.year > 0 || revoltRisk > 0 || owner != controller;
}

CListValue* CProvince::ToValue() const {
    auto* list = new CListValue;
    // Written first because ReadProvinceBlock refuses a block that opens with another field.
    AddInt(*list, K_id, id);
    if (nationalismDate.year > 0) AddPair(*list, K_nationalism, nationalismDate.ToValue());
    if (looted) {
        AddPair(*list, K_date, lootingDate.ToValue());
        AddBool(*list, K_looted, true);
    }
    if (winter) AddBool(*list, K_winter, true);
    if (storm) AddBool(*list, K_storm, true);
    if (whiteman) AddBool(*list, K_whiteman, true);
    // The natives count against the maximum: a changed maximum goes with them.
    if (natives != maxNatives || maxNatives != baseMaxNatives) AddInt(*list, K_natives, natives);
    if (maxNatives != baseMaxNatives) AddInt(*list, K_max, maxNatives);
    if (income != baseIncome) AddInt(*list, K_income, income);
    if (owner != controller) AddPair(*list, K_control, controlDate.ToValue());
    if (manpower != baseManpower) AddInt(*list, K_manpower, manpower);
    if (mine != baseMine) AddInt(*list, K_mine, mine);
    // The income goes out under both keywords, with the same condition and value, so reading them
    // back in either order gives the same result.
    if (income != baseIncome) AddInt(*list, K_tax, income);
    if (culture != baseCulture) AddText(*list, K_culture, CultureName(culture));
    if (revoltRisk > 0) AddInt(*list, K_province_revoltrisk, revoltRisk);
    // The range test keeps a code without a keyword away from ReligionKeyword; such a religion is
    // left out of the block.
    if (religion != baseReligion && religion >= 0 && religion < kReligionCodes) {
        AddKeyword(*list, K_religion, ReligionKeyword(religion));
    }
    return list;
}

// A set read from a file may name a province more than once; a country that
// loses the province loses every mention of it.
void CProvince::SetOwner(CCountry* country) {
    // Set even when country is null. Unlike SetController there is no early return for an
    // unchanged owner: the id is then taken out and appended again, which moves it to the end of
    // the set.
    whiteman = true;
    if (owner) owner->ownedProvinces.RemoveEvery(id);
    owner = country;
    // The new owner's set may already name the province, for instance when it was read from a
    // file, so the id is added only if absent.
    if (country && !country->ownedProvinces.Contains(id)) country->ownedProvinces.Append(id);
}

void CProvince::SetController(CCountry* country) {
    if (country == controller) return;
    if (controller) controller->controlledProvinces.RemoveEvery(id);
    controller = country;
    if (country && !country->controlledProvinces.Contains(id)) country->controlledProvinces.Append(id);
}

void CProvince::ClearLinks() {
    if (owner) owner->ownedProvinces.RemoveEvery(id);
    if (controller) controller->controlledProvinces.RemoveEvery(id);
    // The owner's lists own the city and the trading post, so they are deleted through those
    // lists. This has to happen while owner is still set; the pointers are cleared afterwards so
    // that none is left to a deleted object.
    if (owner) {
        if (city) owner->cities.RemoveAndDelete(city);
        if (tradingPost) owner->tradingPosts.RemoveAndDelete(tradingPost);
    }
    city = nullptr;
    tradingPost = nullptr;
    owner = nullptr;
    controller = nullptr;
}
