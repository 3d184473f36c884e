#pragma once
// The scenario header: what the game shows before a scenario starts (name,
// years, options), the countries the player may choose, and one selectable
// nation record per pre-selected country with its texts, picture and goals.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "model/List.h"
#include "scenario/TypedIds.h"

class CParser;
class CListValue;
class CScenario;

inline constexpr int kNationSlots = 238;
inline constexpr int kDefaultNationSlots = 8;
inline constexpr int kMaxVictoryConditions = 7;
inline constexpr const char* kDefaultNationPicture = "scenarios\\data\\latin_data.bmp";

class CSelectableNation : public CFixedId {
public:
    // Takes the country's number and tag and resets the texts and picture.
    void SetCountry(int32_t number, const std::string& tag);
    int Read(CParser& parser);
    CListValue* ToValue() const;

    int32_t countryNumber = 0;
    std::string tag;
    std::string description;      // at most 1023 characters
    std::string countryTactics;   // at most 1023 characters
    std::string missionTactics;   // at most 1023 characters
    std::string missionCountry;   // at most 1023 characters
    std::string picture = kDefaultNationPicture;  // at most 255 characters
    std::string playerName;       // at most 255 characters
    std::vector<int32_t> victoryConditions;  // at most 7
    int32_t difficulty = 0;
    int32_t economy = 0;
    int32_t military = 0;
    int32_t diplomacy = 0;
    int32_t missionType = 0;  // one lower than written
};

class CScenarioHeader {
public:
    CScenarioHeader() = default;
    CScenarioHeader(const CScenarioHeader&) = delete;
    CScenarioHeader& operator=(const CScenarioHeader&) = delete;

    // Reads the header block after header = {. 0, -1 or -2.
    int Read(CParser& parser);
    // The header's block; the scenario decides which nations' countries exist
    // and which typed ids are in use.
    CListValue* ToValue(const CScenario* scenario) const;

    // Puts the country into a default slot (the first kDefaultNationSlots
    // entries of the nation order). A country that is in the order already
    // trades places with the slot's country; any other takes the slot, and the
    // country it displaces moves to the end of the order, so that its record
    // and texts stay in the header. The country gets a record with its
    // defaults when it has none. False, and nothing changes, when the slot
    // holds the country already, when an empty slot is given a country of the
    // order, or when the order has no room left for the displaced country.
    bool SetDefaultNation(int slot, int32_t country, const std::string& tag);
    // The same change made to the order alone; SetDefaultNation's answer.
    static bool PlaceDefaultNation(std::array<int32_t, kNationSlots>& order, int32_t& count, int slot,
                                   int32_t country);
    // Takes the country off the nation order and drops its record.
    void RemoveNation(int32_t country);

    // Appends a number to the nation order; ignored once the order is full.
    bool AppendNation(int32_t country);
    int NationCount() const { return nationCount; }
    int32_t NationOrder(int i) const { return nationOrder.at(i); }
    CSelectableNation* Nation(int32_t country) const;

    std::array<int32_t, kNationSlots> nationOrder{};
    int32_t nationCount = 0;
    CIntList selectable;
    std::string name;          // at most 1023 characters
    std::string optionFile;    // at most 255 characters
    std::string tutorialFile;  // at most 255 characters
    bool tutorial = false;
    std::array<std::unique_ptr<CSelectableNation>, kNationSlots> nations;
    int32_t startYear = 0;
    int32_t endYear = 0;
    bool saved = false;
    int32_t optionMode = 0;
    bool free = true;
    int32_t aiAggressiveness = -1;
    int32_t difficulty = -1;
    int32_t gameSpeed = -1;
    int32_t fogOfWar = -1;
    int32_t conquerCapital = -1;
    int32_t missions = -1;
    int32_t baseVictoryPoints = -1;
    int32_t gameType = 0;

private:
    void SortSelectable(const CScenario* scenario);
};
