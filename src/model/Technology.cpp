/*
 * Reads, writes and advances a country's technology. A block is read field by field, and each area
 * field hands the parser on to its own area, so a level that is read passes through SetLevel and
 * its stability limit. Only stability has a computed cost, drawn from the country's cities,
 * trading posts, inflation and policy, which needs SetCountry to have linked the areas first.
 * AddProgress ties value, cost and level together.
 */
#include "model/Technology.h"

#include <algorithm>

#include "model/City.h"
#include "model/Country.h"
#include "model/ValueBuilder.h"
#include "scenario/Scenario.h"
#include "text/BlockReader.h"
#include "text/KeywordIds.h"

namespace {
// A keyword's position is its group number, so the order must match TechGroup: K_muslim at index 2
// is kTechMuslim.
constexpr int kGroupKeywords[] = {K_latin, K_orthodox, K_muslim, K_china, K_exotic};

// What a city adds to the cost of stability, by the religion of its province.
int StabilityCostOfCity(const CCity& city, int stateReligion, int provinceReligion) {
    // The order of the tests matters: a colony counts 5 whatever its religion, and a shared
    // religion counts 20 before any ranges are compared.
    if (city.IsColony()) return 5;
    if (provinceReligion == stateReligion) return 20;
    if (stateReligion >= kReligionProtestant && stateReligion <= kReligionOrthodox) return provinceReligion <= kReligionOrthodox ? 50 : 100;
    return 60;
}
}  // namespace

int CTechArea::Read(CParser& parser) {
    return ReadBlock(parser, [&] {
        switch (parser.Left().id) {
        case K_level:
            if (RightIsNumber(parser)) SetLevel(CParser::AsInt(parser.Right()));
            return kReadOn;
        case K_date:
            if (!RightIsBrace(parser)) {
                parser.ReportError("No Left curly");
            } else {
                date.Read(parser);
            }
            return kReadOn;
        case K_value:
            if (RightIsNumber(parser)) value_ = CParser::AsInt(parser.Right());
            return kReadOn;
        default:
            parser.ReportError("Technology : Unexpected field");
            return -2;
        }
    });
}

CListValue* CTechArea::ToValue() const {
    auto* list = new CListValue;
    AddPair(*list, K_date, date.ToValue());
    AddInt(*list, K_level, level_);
    AddInt(*list, K_value, value_);
    return list;
}

// Only stability is limited: a level of 5 becomes 3 there but stays 5 in land.
void CTechArea::SetLevel(int32_t level) { level_ = stability_ ? std::clamp(level, -3, 3) : level; }

// With one city of the state religion (20), one colony (5) and three trading posts (6) the sum is
// 31; inflation 0.5 and a policy factor of 1 make 46.5, so the cost is 46.
int32_t CTechArea::AdvanceCost() const {
    if (!stability_) return 1;
    if (!country) return 0;
    const CScenario* scenario = country->Scenario();
    int sum = 0;
    for (const CCity* city : country->cities) {
        const int provinceReligion = scenario ? scenario->ProvinceReligion(city->province) : -1;
        sum += StabilityCostOfCity(*city, country->religion.stateReligion, provinceReligion);
    }
    sum += 2 * country->tradingPosts.Count();
    // Negative inflation is reset in the country itself, not just for this sum.
    if (country->inflation < 0) country->inflation = 0;
    const double cost = country->policy.TechnologyCostFactor() * ((country->inflation + 1.0) * sum);
    return TruncToInt(cost);
}

// At most one level is gained per call, and the surplus is kept: value 40 plus 10 points against a
// cost of 46 leaves 4. Negative points can't take the value below 0, and stability at level 3
// takes no points.
bool CTechArea::AddProgress(int32_t points) {
    if (!CanAdvance()) return false;
    value_ += points;
    if (value_ < 0) value_ = 0;
    const int32_t cost = AdvanceCost();
    if (value_ < cost) return false;
    value_ -= cost;
    Advance();
    return true;
}

int CTechnology::Read(CParser& parser) {
    return ReadBlock(parser, [&] {
        CTechArea* area = nullptr;
        switch (parser.Left().id) {
        case K_stability: area = &stability; break;
        case K_land: area = &land; break;
        case K_naval: area = &naval; break;
        case K_trade: area = &trade; break;
        case K_infra: area = &infra; break;
        case K_group: {
            const int id = parser.Right().id;
            const auto* found = std::find(std::begin(kGroupKeywords), std::end(kGroupKeywords), id);
            if (found == std::end(kGroupKeywords)) {
                parser.ReportError("Illegal tech group");
            } else {
                group = static_cast<int32_t>(found - std::begin(kGroupKeywords));
            }
            return kReadOn;
        }
        default:
            parser.ReportError("TechBase : Unexpected field");
            return -2;
        }
        if (!RightIsBrace(parser)) {
            parser.ReportError("No left curly");
        } else {
            area->Read(parser);
        }
        return kReadOn;
    });
}

CListValue* CTechnology::ToValue() const {
    auto* list = new CListValue;
    AddPair(*list, K_land, land.ToValue());
    AddPair(*list, K_naval, naval.ToValue());
    AddPair(*list, K_stability, stability.ToValue());
    AddPair(*list, K_trade, trade.ToValue());
    AddPair(*list, K_infra, infra.ToValue());
    // A group outside 0 to 4 is written as latin, which also keeps the index inside the table.
    AddKeyword(*list, K_group, (group >= 0 && group <= kTechExotic) ? kGroupKeywords[group] : K_latin);
    return list;
}

void CTechnology::SetCountry(CCountry* owner) {
    country = owner;
    for (CTechArea* area : {&land, &naval, &infra, &trade, &stability}) area->country = owner;
}
