/*
 * Turns city, fortress and trading post blocks into objects, and builds from them the value lists
 * that are saved. The Read methods give ReadBlock a handler that sorts each field by its keyword:
 * a bad value in a known field is mostly reported or skipped and reading goes on, while an unknown
 * field returns -2. Settlements and provinces are tied by a pair of links, the province id here
 * and a pointer in the province record, which SetLocation and the destructors keep in step.
 */
#include "model/City.h"

#include <algorithm>
#include <cmath>

#include "model/Country.h"
#include "model/Province.h"
#include "model/ValueBuilder.h"
#include "platform/Trace.h"
#include "scenario/Scenario.h"
#include "text/BlockReader.h"
#include "text/KeywordIds.h"

namespace {
// The order must follow ManufactoryType: position plus 1 is the code, so refinery at position 3 is
// 4, and ToValue subtracts 1 to find the keyword again.
constexpr int kManufactoryKeywords[] = {K_luxury, K_weapons, K_navalequipment, K_refinery, K_goods};
// The order must follow ImprovementType, which counts from 0.
constexpr int kImprovementKeywords[] = {K_shipyard, K_barrack, K_bailiff, K_cityrights, K_courthouse};

// Levels 1 to 10, and the hundreds from level 100 on.
constexpr float kSmallLevels[] = {200, 300, 400, 500, 600, 700, 700, 1400, 2800, 5000};
// Entry n is the population at level n * 100. Entry 0 is the lower end for the sliver just below
// level 100 that the small table does not take.
constexpr float kLargeLevels[] = {5000, 10000, 20000, 40000, 80000, 200000, 499995008.0f};

// The code (from 1) of a manufactory keyword, 0 for any other token.
int ManufactoryOf(int tokenId) {
    for (int i = 0; i < 5; ++i) {
        if (kManufactoryKeywords[i] == tokenId) return i + 1;
    }
    return 0;
}

// Returns -1 for any other token, because 0 is already the shipyard.
int ImprovementOf(int tokenId) {
    for (int i = 0; i < 5; ++i) {
        if (kImprovementKeywords[i] == tokenId) return i;
    }
    return -1;
}
}  // namespace

float PopulationOfLevel(double level) {
    if (level < 99.99999) {
        // A level between 0 and 1 counts as 1; levels outside 1 to 10 take the
        // nearest end of the table.
        const double position = std::trunc(level - 1);
        // The limits are applied while the value is still a double, since converting one that does
        // not fit an int is undefined. Level 3.9 gives position 2 and 300 people; level 50 gives
        // position 9 and 5000.
        const int index = position < 0 ? 0 : position > 9 ? 9 : static_cast<int>(position);
        return kSmallLevels[index];
    }
    const double hundreds = level * 0.01;
    const double whole = std::floor(hundreds);
    const double fraction = hundreds - whole;
    // Keeps n + 1 below inside the table: from level 600 on there is no next entry to interpolate
    // towards.
    if (whole >= 6) return kLargeLevels[6];
    const int n = TruncToInt(whole);  // NaN gives 0
    // Level 250 gives n = 2 and fraction 0.5, halfway between 20000 and 40000, so 30000.
    return static_cast<float>(kLargeLevels[n] + (kLargeLevels[n + 1] - kLargeLevels[n]) * fraction);
}

void CFortress::SetLevel(float value) { level = std::clamp(value, 0.0f, 6.0f); }

int CFortress::Read(CParser& parser) {
    return ReadBlock(parser, [&] {
        switch (parser.Left().id) {
        case K_level:
            if (RightIsNumber(parser)) SetLevel(static_cast<float>(CParser::AsInt(parser.Right())));
            return kReadOn;
        case K_date:
            if (!RightIsBrace(parser)) {
                parser.ReportError("No left curly");
            } else {
                date.Read(parser);
            }
            return kReadOn;
        case K_increase:
            if (RightIs(parser, K_yes)) increase = true;
            return kReadOn;
        default:
            parser.ReportError("Fortress : Unexpected field");
            return -2;
        }
    });
}

CListValue* CFortress::ToValue() const {
    auto* list = new CListValue;
    AddNumber(*list, K_level, level);
    // The date is saved only together with the increase flag; without the flag it is left out.
    if (increase) {
        AddPair(*list, K_date, date.ToValue());
        AddBool(*list, K_increase, true);
    }
    return list;
}

// The scenario is null for settlements of a country block with an unknown tag, so those never link
// to a province.
CProvince* CLocated::Province() const { return scenario_ ? scenario_->Province(province) : nullptr; }

CCity::~CCity() {
    CProvince* record = Province();
    // The link is cleared only if it is still this city's, as another city may have taken over the
    // province since. The scenario must still be alive here, because Province() asks it for the
    // record.
    if (record && record->city == this) record->city = nullptr;
}

// Only the upper end is limited; a negative population is kept.
void CCity::SetPopulation(float value) { population = value > kMaxPopulation ? kMaxPopulation : value; }

void CCity::SetLocation(int32_t provinceId) {
    CProvince* previous = Province();
    // The old link has to go before the id changes, because Province() finds the record through
    // the id.
    if (previous && previous->city == this) previous->city = nullptr;
    province = provinceId;
    // An id that names no province is kept, but nothing links back. A city already linked there
    // loses the link, though its own id stays.
    if (CProvince* record = Province()) record->city = this;
}

// Without an owner only the mark is set and a trace is written. Marks on the owner's other cities
// are left alone.
void CCity::SetCapital() {
    capital = true;
    CProvince* record = Province();
    if (record && record->owner) {
        record->owner->capital = province;
    } else {
        Trace("hmm... no owner of the province we want as capital\n");
    }
}

CCountry* CCity::Controller() const {
    const CProvince* record = Province();
    return record ? record->controller : nullptr;
}

int CCity::Read(CParser& parser) {
    const int result = ReadBlock(parser, [&] {
        const Token& right = parser.Right();
        const int left = parser.Left().id;
        switch (left) {
        case K_name:
            if (right.id == TOKEN_NAME) name = Cut(right.text, kNameLimit);
            return kReadOn;
        case K_population:
            SetPopulation(CParser::AsFloat(right));
            return kReadOn;
        case K_level:
            // Level and population set the same field, so the later of the two in the block wins.
            // ToValue writes the result as a population.
            SetPopulation(PopulationOfLevel(CParser::AsDouble(right)));
            return kReadOn;
        case K_location:
            if (right.id == TOKEN_NUMBER) SetLocation(CParser::AsInt(right));
            return kReadOn;
        case K_date:
            date.Read(parser);
            return kReadOn;
        case K_dateCompleted:
            completionDate.Read(parser);
            return kReadOn;
        case K_manufactory:
        case K_construction: {
            const int code = ManufactoryOf(right.id);
            if (code == 0) {
                parser.ReportError("City : Unknow manufactury type");
            } else {
                // A manufactory overwrites a construction read before it, while a construction
                // leaves the manufactory as it is.
                if (left == K_manufactory) manufactory = code;
                construction = code;
            }
            return kReadOn;
        }
        case K_running: {
            const int code = ImprovementOf(right.id);
            if (code < 0) {
                parser.ReportError("City : Unknow constructing improvement type");
            } else {
                running = code;
            }
            return kReadOn;
        }
        case K_capital:
            // Only the mark is set, not the owner's capital: the country settles that once its
            // whole block is read.
            if (right.id == K_yes) capital = true;
            return kReadOn;
        case K_shipyard:
            if (right.id == K_yes) shipyard = true;
            return kReadOn;
        case K_barrack:
            if (right.id == K_yes) barrack = true;
            return kReadOn;
        case K_bailiff:
            if (right.id == K_yes) bailiff = true;
            return kReadOn;
        case K_cityrights:
            if (right.id == K_yes) cityRights = true;
            return kReadOn;
        case K_courthouse:
            if (right.id == K_yes) courthouse = true;
            return kReadOn;
        case K_fortress:
            if (right.id != TOKEN_LBRACE) {
                parser.ReportError("no left curly");
            } else {
                fortress.Read(parser);
            }
            return kReadOn;
        default:
            parser.ReportError("City : Unexpected Field");
            return -2;
        }
    });
    // Done after the block because the location may follow the name or its absence; a city without
    // a province record stays unnamed.
    if (name.empty()) {
        if (const CProvince* record = Province()) name = record->cityName;
    }
    return result;
}

CListValue* CCity::ToValue() const {
    auto* list = new CListValue;
    AddText(*list, K_name, name);
    AddNumber(*list, K_population, population);
    AddInt(*list, K_location, province);
    if (shipyard) AddBool(*list, K_shipyard, true);
    if (barrack) AddBool(*list, K_barrack, true);
    if (bailiff) AddBool(*list, K_bailiff, true);
    if (cityRights) AddBool(*list, K_cityrights, true);
    if (courthouse) AddBool(*list, K_courthouse, true);
    if (fortress.level > 0 || fortress.increase) AddPair(*list, K_fortress, fortress.ToValue());
    if (capital) AddBool(*list, K_capital, true);
    // Manufactory has to be written before construction, since reading it sets both. With 4 and 5,
    // the reader gets 4 and 4, then 4 and 5; the other way round it would end with 4 and 4. The
    // range checks keep the table index valid.
    if (manufactory >= kLuxury && manufactory <= kGoods) {
        AddKeyword(*list, K_manufactory, kManufactoryKeywords[manufactory - 1]);
    }
    if (construction >= kLuxury && construction <= kGoods) {
        AddKeyword(*list, K_construction, kManufactoryKeywords[construction - 1]);
    }
    if (date.year > 0) AddPair(*list, K_date, date.ToValue());
    return list;
}

CTradingPost::~CTradingPost() {
    CProvince* record = Province();
    // As with cities, a link that another post has taken over is left alone.
    if (record && record->tradingPost == this) record->tradingPost = nullptr;
}

void CTradingPost::SetLocation(int32_t provinceId) {
    CProvince* previous = Province();
    if (previous && previous->tradingPost == this) previous->tradingPost = nullptr;
    province = provinceId;
    if (CProvince* record = Province()) record->tradingPost = this;
}

int CTradingPost::Read(CParser& parser) {
    return ReadBlock(parser, [&] {
        const Token& right = parser.Right();
        switch (parser.Left().id) {
        case K_name:
            if (right.id == TOKEN_NAME) name = Cut(right.text, kNameLimit);
            return kReadOn;
        case K_level:
            if (right.id == TOKEN_NUMBER) SetLevel(CParser::AsFloat(right));
            return kReadOn;
        case K_location:
            if (right.id == TOKEN_NUMBER) SetLocation(CParser::AsInt(right));
            return kReadOn;
        default:
            parser.ReportError("TradingPost : Unexpected field");
            return -2;
        }
    });
}

CListValue* CTradingPost::ToValue() const {
    auto* list = new CListValue;
    AddText(*list, K_name, name);
    // The level is saved as a whole number, so 2.5 is written as 2.
    AddInt(*list, K_level, TruncToInt(level));
    AddInt(*list, K_location, province);
    return list;
}
