#pragma once
// Cities, their fortresses, and trading posts. Each stands in one province,
// which links back to it; a country's city and trading post lists own them.
#include <cstdint>
#include <string>

#include "model/Date.h"

class CParser;
class CListValue;
class CProvince;
class CCountry;
class CScenario;

enum ManufactoryType : int32_t { kNoManufactory = 0, kLuxury, kWeapons, kNavalEquipment, kRefinery, kGoods };
enum ImprovementType : int32_t { kShipyard = 0, kBarrack, kBailiff, kCityRights, kCourthouse };

inline constexpr float kMaxPopulation = 999999;
inline constexpr float kColonyPopulation = 700;
inline constexpr float kCityPopulation = 5000;

// The population that a city level stands for.
float PopulationOfLevel(double level);

class CFortress {
public:
    void SetLevel(float level);
    int Read(CParser& parser);
    CListValue* ToValue() const;

    float level = 0;
    bool increase = false;
    Date date;
};

// What cities and trading posts share: the province they stand in.
class CLocated {
public:
    explicit CLocated(CScenario* scenario) : scenario_(scenario) {}
    CLocated(const CLocated&) = delete;
    CLocated& operator=(const CLocated&) = delete;
    virtual ~CLocated() = default;

    int32_t province = 0;
    CScenario* Scenario() const { return scenario_; }
    // The record of the province it stands in; null for an id that names none.
    CProvince* Province() const;

private:
    CScenario* scenario_;  // not owned
};

class CCity : public CLocated {
public:
    explicit CCity(CScenario* scenario, float population = 0) : CLocated(scenario) { SetPopulation(population); }
    ~CCity() override;

    int Read(CParser& parser);
    CListValue* ToValue() const;

    void SetPopulation(float population);
    // Moves the city: the new province links to it, the old one no longer does.
    void SetLocation(int32_t provinceId);
    // A file's "manufactory" is read as the construction too: a city keeps
    // both, so that it is written as it is read back.
    void SetManufactory(int32_t type) { manufactory = construction = type; }
    void ClearManufactory() { manufactory = construction = kNoManufactory; }
    // Marks the city as the capital; its province's owner takes it as capital.
    void SetCapital();
    void ClearCapital() { capital = false; }

    bool IsCity() const { return population >= kCityPopulation; }
    bool IsColony() const { return population < kColonyPopulation; }
    bool IsTown() const { return !IsColony() && !IsCity(); }
    CCountry* Controller() const;

    std::string name;  // at most 255 characters
    int32_t manufactory = kNoManufactory;
    int32_t construction = kNoManufactory;
    Date date;
    bool capital = false;
    CFortress fortress;
    int32_t running = kShipyard;
    Date completionDate;
    bool shipyard = false;
    bool barrack = false;
    bool bailiff = false;
    bool cityRights = false;
    bool courthouse = false;
    float population = 0;
};

class CTradingPost : public CLocated {
public:
    explicit CTradingPost(CScenario* scenario) : CLocated(scenario) {}
    ~CTradingPost() override;

    int Read(CParser& parser);
    CListValue* ToValue() const;

    // Above 6 becomes 6; there is no lower limit.
    void SetLevel(float value) { level = value > 6 ? 6 : value; }
    float TradeFactor() const { return level * 0.1f + 0.4f; }
    // Moves the post: the new province links to it, the old one no longer does.
    void SetLocation(int32_t provinceId);

    float level = 0;
    std::string name;  // at most 255 characters
};
