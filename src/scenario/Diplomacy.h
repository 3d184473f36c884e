#pragma once
// Diplomacy: the scenario-wide alliances and wars of the global data block, and
// each country's table of relations toward every other country. After a load,
// ResolveDiplomacy folds the alliances and wars into the relations as derived
// flags (partners, war allies, at war, automatic casus belli).
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/Date.h"
#include "model/List.h"
#include "scenario/TypedIds.h"

class CCountry;
class CParser;
class CListValue;
class CPairSink;
class CScenario;

inline constexpr int kCountrySlots = 238;

enum AllianceType : int32_t {
    kAllianceNone = 0,
    kDynasticAlliance = 1,
    kVassalization = 2,
    kAnnexation = 3,
    kMilitaryAlliance = 4,
    kWarAlliance = 6,
};

// An alliance of the global data, or one side of a war.
class CAlliance : public CRecordId {
public:
    int Read(CParser& parser);
    CListValue* ToValue() const;
    void WritePairs(CPairSink& sink) const;

    // A war side, an alliance marked effective, or one of two or more members.
    bool IsEffective() const { return type == kWarAlliance || effective || participants.Count() >= 2; }
    bool IsEffectiveMember(int32_t country) const { return IsEffective() && participants.Contains(country); }
    // The program's short name of the type ("DYNASTIC", "MILALL" ...); empty for 5.
    static const char* ShortName(int32_t type);

    std::string name;  // at most 255 characters
    int32_t type = kAllianceNone;
    bool effective = false;
    CIntList participants;  // country numbers, in the order read
    Date expiryDate;
    Date startDate;
};

// Per attacking (or defending) country, a score against every country.
class CWarScore {
public:
    uint8_t Score(int country, int opponent) const { return scores_.empty() ? 0 : scores_[Index(country, opponent)]; }
    void SetScore(int country, int opponent, uint8_t score) {
        // Most wars carry no scores: the table is made on the first one.
        if (scores_.empty()) scores_.assign(kCountrySlots * kCountrySlots, 0);
        scores_[Index(country, opponent)] = score;
    }
    // Reads TAG = { TAG = number ... } statements; an unknown tag ends with -2.
    int Read(CParser& parser);
    // One pair per participant of the side: TAG = { opponent TAG = score ... }
    // for the scores that are not 0, in country order.
    CListValue* ToValue() const;
    void WritePairs(CPairSink& sink) const;

    const CAlliance* side = nullptr;  // not owned: the side whose participants are written

private:
    static size_t Index(int country, int opponent) {
        return static_cast<size_t>(country) * kCountrySlots + static_cast<size_t>(opponent);
    }
    std::vector<uint8_t> scores_;
};

class CWar : public CRecordId {
public:
    int Read(CParser& parser);
    CListValue* ToValue() const;
    void WritePairs(CPairSink& sink) const;

    Date date;
    Date endDate;
    std::unique_ptr<CAlliance> attackers;
    std::unique_ptr<CAlliance> defenders;
    CWarScore attackerScore;
    CWarScore defenderScore;
};

class CCasusBelli {
public:
    int Read(CParser& parser);
    CListValue* ToValue() const;
    void WritePairs(CPairSink& sink) const;

    bool permanent = true;
    Date expiryDate;
};

// One country's relation toward another.
class CRelation {
public:
    CRelation() = default;
    CRelation(const CRelation&) = delete;
    CRelation& operator=(const CRelation&) = delete;

    int Read(CParser& parser);
    CListValue* ToValue() const;
    void WritePairs(CPairSink& sink) const;
    // Whether the relation says anything that must be saved.
    bool HasContent() const;

    // The opinion, kept within -200 to 200 by the editor's operations.
    void SetOpinion(float opinion);
    float GetOpinion() const;

    COwningList<CCasusBelli> casusBelli;
    int32_t other = 0;
    Date warned;
    Date guaranteed;
    CCountry* owner = nullptr;  // not owned
    float value = 0;
    bool atWar = false;            // derived
    bool holdsOurProvince = false;  // derived
    bool refuseTrade = false;
    bool dynasticPartner = false;  // derived
    bool militaryPartner = false;  // derived
    bool warAlly = false;          // derived
    bool vassalPartner = false;    // derived; no reading path sets it
    bool automaticCasusBelli = false;  // derived
    bool trade = false;
    bool access = false;
};

// A country's relations, one slot per country number.
class CDiplomacy {
public:
    explicit CDiplomacy(CCountry* owner = nullptr) { Reset(owner); }

    // Every slot: owner, other = its number, opinion 0.
    void Reset(CCountry* owner);
    // Reads relation = { ... } statements; each block is merged into the slot
    // of its "tag" country.
    int Read(CParser& parser);
    // One relation pair per slot whose country exists in the scenario and
    // whose relation says anything, in country order.
    CListValue* ToValue() const;
    void WritePairs(CPairSink& sink) const;

    CRelation& Relation(int country) { return relations_.at(country); }
    const CRelation& Relation(int country) const { return relations_.at(country); }
    bool RefusesTrade(int other) const;
    bool IsRefusedTradeBy(int other) const;

private:
    CCountry* owner_ = nullptr;
    std::array<CRelation, kCountrySlots> relations_;
};

// Computes the derived flags of every relation from the alliances and wars of
// the scenario; removes war participants that do not exist and wars left
// without participants.
void ResolveDiplomacy(CScenario& scenario);
