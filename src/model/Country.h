#pragma once
// CCountry: the scenario's record of one country, numbered 0 to 237 by the
// country table. It holds the country's identity, its state (money, envoys,
// shares of its budget, victory points), its dated events, its four province
// sets and the sub-records of the other model files. A scenario keeps at most
// one record per number, in its country array and in its list of countries.
#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "model/City.h"
#include "model/CountryRecords.h"
#include "model/Date.h"
#include "model/Discoveries.h"
#include "model/IndexedOwningList.h"
#include "model/Ledger.h"
#include "model/Leader.h"
#include "model/List.h"
#include "model/MonarchTable.h"
#include "model/ProvinceSet.h"
#include "model/Technology.h"
#include "scenario/Diplomacy.h"
#include "scenario/LeaderTable.h"
#include "scenario/TypedIds.h"

class CParser;
class CListValue;
class CPairSink;
class CScenario;
class CUnit;

inline constexpr int kRebelsCountry = 237;
inline constexpr int kDefaultCapital = 399;
inline constexpr float kMaxEnvoys = 6;

class CCountry : public CFixedId {
public:
    // A record with the defaults of a new country; the scenario's creation
    // operation fills in what comes from the tables.
    CCountry(CScenario* scenario, int32_t number);
    ~CCountry() override;
    CCountry(const CCountry&) = delete;
    CCountry& operator=(const CCountry&) = delete;

    int32_t Number() const { return static_cast<int32_t>(Id().id); }
    CScenario* Scenario() const { return scenario_; }

    // Reads the fields of a country block after its "tag" statement, up to and
    // including the "}", then settles the capital and the budget shares.
    int Read(CParser& parser);
    // The country's block, in the fixed order of every saved file.
    CListValue* ToValue() const;
    void WritePairs(CPairSink& sink) const;

    // Envoys added by the editor stay within 0 to 6.
    void AddMissionaries(float amount);
    void AddMerchants(float amount);
    void AddColonists(float amount);
    void AddDiplomats(float amount);
    void AddTreasury(float amount) { treasury += amount; }

    // Removes the unit with that id from both unit lists and deletes it (a
    // fleet with the armies it carries).
    bool DeleteUnit(TypedId id);
    void DestroyUnit(CUnit* unit);
    CUnit* FindUnit(TypedId id) const;

    // A new city (population 100) or trading post (level 1) in the province,
    // which the country then owns and controls.
    CCity* AddCity(int32_t province);
    CTradingPost* AddTradingPost(int32_t province);
    bool OwnsProvince(int32_t province) const;

    // The capital: the city marked as capital, else the most populous city
    // (then marked); 399 without cities.
    void ChooseCapital();
    // Brings the six shares to one whole, the naval share first.
    void NormaliseShares();

    // Identity
    std::string tag;
    std::string name;  // the localised country name

    // Scalars
    std::string ai = "default.ai";
    bool major = false;
    bool colonialNation = false;
    bool bank = false;
    bool stock = false;
    int32_t badboy = 0;
    int32_t colonialAttempts = 0;
    int32_t whiteman = 0;
    int32_t cancelledLoans = 0;
    int32_t extendedLoans = 0;
    int32_t revoltRisk = 0;
    int32_t dynamism = 0;
    int32_t loanSize = 200;
    float treasury = 0;
    float income = 0;
    float inflation = 0;
    float beuraucracy = 1.0f;
    float revolt = 0;
    float manpower = 10.0f;
    float landMaintenance = 1.0f;
    float navalMaintenance = 1.0f;
    float colonists = 0;
    float merchants = 0;
    float diplomats = 0;
    float missionaries = 0;
    float navalPercentage = 0.2f;
    float landPercentage = 0.2f;
    float tePercentage = 0.2f;
    float pePercentage = 0.2f;
    float stabilityPercentage = 0;
    float treasuryPercentage = 0.2f;
    float firstVictoryPoints = 0;
    float victoryPoints = 0;

    // Dates
    Date changedReligion;
    Date lastPeace;
    Date lastBankruptcy;
    Date revoltRiskDate;
    Date war;
    std::array<Date, kCountrySlots> diplomaticDates{};
    std::array<Date, kCountrySlots> warDates{};

    // Province sets, in insertion order, duplicates kept
    CProvinceSet knownProvinces;
    CProvinceSet ownedProvinces;
    CProvinceSet controlledProvinces;
    CProvinceSet nationalProvinces;

    // Sub-records
    CReligionRecord religion;
    CPolicyRecord policy;
    CCultureRecord culture;
    CLedger ledger;
    COwningList<CLoan> loans;
    CTechnology technology;
    CDiplomacy diplomacy;
    CIndexedOwningList<CCity> cities;
    CIndexedOwningList<CTradingPost> tradingPosts;
    CMonarchTable monarchTable;
    CLeaderTable leaderTable;
    // Every unit of the country is owned by exactly one of these lists; an army
    // carried by a fleet is in the list of units in service as well as in the
    // fleet's (not owning) list of carried armies.
    COwningList<CUnit> unitsInService;
    COwningList<CUnit> unitsInDevelopment;
    std::unique_ptr<CMonarch> monarch;
    CBaseVp baseVp;

    // Derived
    int32_t capital = 0;

private:
    int ReadField(CParser& parser, bool& victoryPointsSeen);
    int ReadProvinceSet(CParser& parser, CProvinceSet& set, const char* failure);
    // Applies the ids of the set from firstRead on (those just read).
    void ApplyProvinceSet(int keyword, CProvinceSet& set, CProvinceSet::Node* firstRead);
    // ChooseCapital at the end of a block, in time in what the block added.
    void ChooseCapitalAfterBlock();
    // Tells the capital scan that a city leaves the list while a file is read.
    void ForgetCity(const CCity* city);
    void ReadUnit(CParser& parser, bool naval);
    void ReadDateTable(CParser& parser, std::array<Date, kCountrySlots>& table);

    CScenario* scenario_;  // not owned

    // What ChooseCapitalAfterBlock saw up to the city of `scanned`: the cities
    // marked as capital and those that may be chosen, by their place in the
    // list, so that a city that leaves the list costs no new scan.
    struct CapitalScan {
        struct Seen {
            uint64_t place;
            int population;
        };
        const CListNode<CCity*>* scanned = nullptr;
        uint64_t places = 0;
        std::unordered_map<const CCity*, Seen> seen;
        std::map<uint64_t, CCity*> marked;
        // The most populous first, then by place; populations below -1000 are
        // never chosen and not kept.
        std::map<std::pair<int, uint64_t>, CCity*> candidates;
    };
    CapitalScan capitalScan_;
};

// The provinces whose control the next city or trading post founded gives
// back to their owners (owned provinces held by a playing country the owner is
// not at war with), as pairs of the owner's number and the province's id: an
// edit that founds one may change them.
std::vector<std::pair<int32_t, int32_t>> ControlPassReturns(const CScenario& scenario);
