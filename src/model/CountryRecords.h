#pragma once
// The small records every country owns: its cultures, its state religion with
// one value per religion, and its eight domestic policy values.
#include <array>
#include <cstdint>

#include "model/Date.h"
#include "model/List.h"

class CParser;
class CListValue;

enum ReligionCode : int32_t {
    kReligionProtestant = 0,
    kReligionReformed = 1,
    kReligionCounterReformed = 2,
    kReligionCatholic = 3,
    kReligionOrthodox = 4,
    kReligionSunni = 5,
    kReligionShiite = 6,
    kReligionPagan = 7,
    kReligionConfucianism = 8,
    kReligionBuddhism = 9,
    kReligionHinduism = 10,
};
inline constexpr int kReligionCodes = 11;

// The keyword of a religion code (0 to 10), -1 for any other code.
int ReligionKeyword(int code);
// The religion code of a keyword id, -1 for any other token.
int ReligionOfKeyword(int tokenId);

class CCultureRecord {
public:
    // type = word statements; each appends the word's culture index (0 when unknown).
    int Read(CParser& parser);
    CListValue* ToValue() const;
    void AddCulture(int32_t culture) { cultures.Append(culture); }
    bool RemoveCulture(int32_t culture) { return cultures.Remove(culture); }

    CIntList cultures;
};

class CReligionRecord {
public:
    // A "type" statement sets the state religion and clears every value; a
    // religion keyword sets that religion's value. Counter-reformed always
    // follows catholic.
    int ReadReligion(CParser& parser);
    CListValue* ToValue() const;
    void SetStateReligion(int32_t code);

    std::array<float, kReligionCodes> values{};
    int32_t stateReligion = kReligionPagan;
};

enum PolicyIndex : int {
    kAristocracy = 0,
    kCentralization,
    kInnovative,
    kMercantilism,
    kOffensive,
    kLand,
    kQuality,
    kSerfdom,
    kPolicyValues,
};

class CPolicyRecord {
public:
    // Every value is brought within 0 to 10.
    int Read(CParser& parser);
    CListValue* ToValue() const;
    int32_t PolicyValue(int index) const { return values.at(index); }
    void SetPolicyValue(int index, int32_t value);

    double TechnologyCostFactor() const;
    double OffensiveFactor() const { return (values[kOffensive] - 5) * 0.2; }
    double QualityFactor() const { return (values[kQuality] - 5) * 0.2; }
    double DefensiveFactor() const { return (values[kOffensive] - 5) * -0.2; }

    Date date;
    std::array<int32_t, kPolicyValues> values{};
};
