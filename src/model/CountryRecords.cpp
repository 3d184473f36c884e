/*
 * Reads and writes a country's culture, religion and policy blocks. Each reader hands ReadBlock a
 * function that takes one statement at a time: it stores the value and returns kReadOn, or reports
 * an unknown left side and returns -2. The writers turn the same fields back into a new value
 * list, using the same keyword tables, so the order of a table ties a keyword to its place in the
 * values.
 */
#include "model/CountryRecords.h"

#include <algorithm>

#include "gamedb/Cultures.h"
#include "model/ValueBuilder.h"
#include "text/BlockReader.h"
#include "text/KeywordIds.h"

namespace {
// Religion keywords by code.
constexpr int kReligionKeywords[kReligionCodes] = {K_protestant,   K_reformed, K_counterreform, K_catholic,
                                                   K_orthodox,     K_sunni,    K_shiite,        K_pagan,
                                                   K_confucianism, K_buddhism, K_hinduism};
// The order in which a country's religion values are written.
constexpr int kWrittenReligions[kReligionCodes] = {kReligionCatholic, kReligionOrthodox, kReligionProtestant,  kReligionSunni,    kReligionShiite,     kReligionPagan,
                                                   kReligionReformed, kReligionCounterReformed, kReligionBuddhism, kReligionHinduism, kReligionConfucianism};
// The place of a keyword here is its index in the policy values, and also the order in which they
// are written.
constexpr int kPolicyKeywords[kPolicyValues] = {K_aristocracy, K_centralization, K_innovative, K_mercantilism,
                                                K_offensive,   K_land,           K_quality,    K_serfdom};

int32_t PolicyRange(int32_t value) { return std::clamp(value, 0, 10); }
}  // namespace

int ReligionKeyword(int code) { return code >= 0 && code < kReligionCodes ? kReligionKeywords[code] : -1; }

// Gives -1 for a token that is no religion keyword, which the callers test before they use the
// code as an index.
int ReligionOfKeyword(int tokenId) {
    for (int code = 0; code < kReligionCodes; ++code) {
        if (kReligionKeywords[code] == tokenId) return code;
    }
    return -1;
}

int CCultureRecord::Read(CParser& parser) {
    return ReadBlock(parser, [&] {
        if (parser.Left().id != K_type) {
            parser.ReportError("unknown lhs in culture");
            return -2;
        }
        cultures.Append(CultureIndex(parser.Right().text));
        return kReadOn;
    });
}

CListValue* CCultureRecord::ToValue() const {
    auto* list = new CListValue;
    for (int32_t culture : cultures) AddText(*list, K_type, CultureName(culture));
    return list;
}

int CReligionRecord::ReadReligion(CParser& parser) {
    return ReadBlock(parser, [&] {
        if (parser.Left().id == K_type) {
            const int code = ReligionOfKeyword(parser.Right().id);
            // An unknown type clears the values but keeps the state religion, and reading goes on.
            if (code < 0) {
                parser.ReportError("Unknown religion");
                values.fill(0);
            } else {
                // This also zeroes the values, so the type has to precede them in the block, as
                // ToValue writes it.
                SetStateReligion(code);
            }
            return kReadOn;
        }
        const int code = ReligionOfKeyword(parser.Left().id);
        if (code < 0) {
            parser.ReportError("Country : Unexpected field");
            return -2;
        }
        values[code] = CParser::AsFloat(parser.Right());
        // Counter-reformed always mirrors catholic: after catholic = 3, a statement counterreform
        // = 5 still leaves both at 3.
        values[kReligionCounterReformed] = values[kReligionCatholic];
        return kReadOn;
    });
}

void CReligionRecord::SetStateReligion(int32_t code) {
    stateReligion = code;
    values.fill(0);
}

CListValue* CReligionRecord::ToValue() const {
    auto* list = new CListValue;
    const int keyword = ReligionKeyword(stateReligion);
    // A state religion outside the table has no keyword, so its type statement is left out.
    if (keyword >= 0) AddKeyword(*list, K_type, keyword);
    for (int code : kWrittenReligions) AddNumber(*list, kReligionKeywords[code], values[code]);
    return list;
}

int CPolicyRecord::Read(CParser& parser) {
    return ReadBlock(parser, [&] {
        const int32_t value = PolicyRange(CParser::AsInt(parser.Right()));
        const int left = parser.Left().id;
        if (left == K_date) {
            date.Read(parser);
            return kReadOn;
        }
        for (int i = 0; i < kPolicyValues; ++i) {
            if (kPolicyKeywords[i] == left) {
                values[i] = value;
                return kReadOn;
            }
        }
        parser.ReportError("unknown lhs in policy");
        return -2;
    });
}

CListValue* CPolicyRecord::ToValue() const {
    auto* list = new CListValue;
    for (int i = 0; i < kPolicyValues; ++i) AddInt(*list, kPolicyKeywords[i], values[i]);
    return list;
}

// A value outside 0 to 10 is clamped, but an index out of range throws.
void CPolicyRecord::SetPolicyValue(int index, int32_t value) { values.at(index) = PolicyRange(value); }

// Each innovative step above 5 adds 0.05 and each serfdom step above 5 takes off 0.1. Both at 5
// give 1; innovative 10 with serfdom 0 gives 1 + 0.25 + 0.5 = 1.75.
double CPolicyRecord::TechnologyCostFactor() const {
    return 1 + (values[kInnovative] - 5) * 25 * 0.002 - (values[kSerfdom] - 5) * 0.1;
}
