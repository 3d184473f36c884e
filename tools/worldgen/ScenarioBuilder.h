#pragma once
// CScenarioBuilder: one demo scenario made from the political map of the
// demo world, after a plan: which countries take part, how many wars,
// treaties and centres of trade there are, and which further kinds of record
// it shows. Everything it writes is in the form that the editor keeps and
// saves again unchanged: every object carries its typed id and the header the
// highest ids in use, the selectable countries stand in the order of their
// names, leaders rise in rank, shares are eighths, reals have few decimals.
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "DemoWorld.h"
#include "Names.h"
#include "Noise.h"
#include "ScenarioText.h"

struct DemoPlan {
    std::string name;
    DemoDate start, end;
    std::vector<int> countries;  // ascending
    int wars = 0, militaryAlliances = 0, dynasticAlliances = 0, vassalizations = 0, coalitions = 0;
    int tradeCentres = 0;
    int nationBlocks = 0;
    int colonisers = 0;
    int rebelProvinces = 0;
    bool tutorial = false;
    std::vector<int> flags;
    std::vector<double> progress = std::vector<double>(7, 0.0);
    bool dutch = false;
    bool editorIds = false;       // some treaties, wars and units as the editor makes them
    bool provinceEvents = false;  // looting, winter, storms, nationalism, natives, revolts
    std::vector<int> discoveries, establishments;
    std::vector<long long> history;
    std::vector<std::string> events;
    uint64_t salt = 0;
};

class CScenarioBuilder {
public:
    CScenarioBuilder(const CDemoWorld& world, const DemoPlan& plan, uint64_t seed);

    ScenarioDocument Build();
    // After Build: the owner of every province (country number, 0 for none).
    std::vector<int> Owners() const;

private:
    static constexpr int kProvinceCount = 1615;
    static constexpr int kCounterType = 4712;

    struct Relation {
        int value = 0;
        bool refuseTrade = false, trade = false, access = false;
        DemoDate warned, guaranteed;
        std::vector<std::pair<bool, DemoDate>> casusBelli;  // permanent, expiry
    };

    struct CountryState {
        const DemoCountry* base = nullptr;
        std::vector<int> owned, controlled, national;
        std::vector<int> colonies;      // overseas provinces
        std::set<int> tradingPosts;     // held by a trading post rather than a city
        std::map<int, Relation> relations;
        std::map<int, DemoDate> diplomaticDates, warDates;
        DemoDate war, lastPeace, lastBankruptcy, revoltRiskDate, changedReligion;
    };

    struct ProvinceState {
        int owner = 0, controller = 0;
        bool whiteman = false, looted = false, winter = false, storm = false;
        DemoDate lootDate, controlDate, nationalism;
        int natives = -1, income = -1, manpower = -1, mine = -1, religion = -1, revoltRisk = 0;
        std::string culture;
    };

    struct Treaty {
        int idType = kCounterType;
        long long id = 0;
        const char* type = "war";
        std::string name;
        DemoDate start, expiry;
        std::vector<int> participants;
    };

    struct War {
        int idType = kCounterType;
        long long id = 0;
        DemoDate date, end;
        Treaty attackers, defenders;
        std::map<int, std::map<int, int>> attackerScore, defenderScore;
    };


    bool Included(int number) const { return states_.count(number) > 0; }
    CountryState& State(int number) { return states_.at(number); }
    std::vector<int> Playing() const;
    std::vector<int> Landed() const;
    DemoDate BeforeStart(int minDays, int maxDays);
    DemoDate AfterStart(int minDays, int maxDays);
    int Between(int low, int high) { return low + random_.Below(high - low + 1); }
    bool Chance(double p) { return random_.Uniform() < p; }
    // A real with three decimals that reads back to itself.
    double Quarters(double low, double high);
    long long NewId(int type = kCounterType);
    std::string PersonName(int country);
    const ProvinceRow& Row(int id) const { return world_.Province(id); }
    std::string CityName(int province) const;
    bool AtWar(int a, int b) const;
    bool Allied(int a, int b) const;
    Relation& RelationOf(int a, int b) { return State(a).relations[b]; }

    void SetUpCountries();
    void Colonise();
    void MakeWars();
    void MakeTreaties();
    void MakeRelations();
    void MakeRebels();
    void MakeProvinceEvents();
    void ChooseTradeCentres();

    CTextBlock HeaderBlock();
    CTextBlock GlobalBlock();
    CTextBlock TreatyBlock(const Treaty& treaty) const;
    CTextBlock WarBlock(const War& war) const;
    CTextBlock ProvinceBlock(int id) const;
    CTextBlock CountryBlock(int number);
    CTextBlock LedgerBlock(const CountryState& state);
    CTextBlock ReligionBlock(const CountryState& state);
    CTextBlock RelationsBlock(const CountryState& state) const;
    CTextBlock LeaderBlock(int country, const char* category, int location, int rank, DemoDate start, DemoDate death,
                           bool dormant, bool historicalIdless = false);
    CTextBlock MonarchBlock(int country, bool historical, DemoDate start, DemoDate death, bool dormant);
    CTextBlock CityBlock(const CountryState& state, int province);
    CTextBlock TechnologyBlock(const CountryState& state);
    CTextBlock ArmyBlock(int country, int location, const std::string& name, bool development, int leaders);
    CTextBlock FleetBlock(int country, int location, const std::string& name, bool development, int carried);
    void AddUnits(CTextBlock& block, const CountryState& state);

    const CDemoWorld& world_;
    const DemoPlan& plan_;
    CRandom random_;
    CNameGenerator names_;
    std::map<int, CountryState> states_;
    std::vector<ProvinceState> provinces_;
    std::vector<Treaty> treaties_;
    std::vector<War> wars_;
    std::vector<int> tradeCentres_;
    long long counter_ = 0;
    std::map<int, long long> maxIds_;  // the highest id of each collected type
};

// The keywords of the global discoveries and establishments, in their order.
extern const char* const kDiscoveryKeywords[17];
extern const char* const kEstablishmentKeywords[7];
