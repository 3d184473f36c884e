#pragma once
// Leaders: the generals, admirals, explorers, conquistadors and privateers of
// the leader tables and units, and the monarchs that countries hold.
//
// CLeader is the record with its block reader and value tree. Two kinds build
// on it: the historical leader (entries of leader tables, stored skills) and
// the commander (the built-in leader of every unit, whose skills follow the
// owner's policy). Monarchs are leaders with ruling values.
#include <cstdint>
#include <string>

#include "model/Date.h"
#include "scenario/TypedIds.h"

class CCountry;
class CParser;
class CListValue;
class CPairSink;
class CUnit;

enum LeaderCategory : int32_t {
    kGeneral = 0,
    kAdmiral = 1,
    kConquistador = 2,
    kExplorer = 3,
    kMonarchCategory = 4,
    kPrivateer = 5,
};

// The keyword of a category; "monarch" for any code outside 0 to 5.
int LeaderCategoryKeyword(int32_t category);
// The category of a keyword id, -1 for any other token.
int LeaderCategoryOf(int tokenId);

class CLeader : public CObjectId {
public:
    CLeader();
    ~CLeader() override;

    CLeader* AsLeader() override { return this; }

    // Reads the leader's block (the "{" has been read). After the "}" a
    // leader without an id gets a new one, a start date later than the death
    // date is moved before it, and the leader joins the parser's current
    // country. 0, -1 or -2.
    virtual int Read(CParser& parser);
    CListValue* ToValue() const;
    // The pairs of the leader's block.
    virtual void WritePairs(CPairSink& sink) const;

    virtual int GetFire() const;
    virtual int GetShock() const;
    virtual int GetSiege() const;
    virtual bool IsHistorical() const { return false; }

    void SetCountry(CCountry* country);
    CCountry* Country() const { return country_; }
    void SetUnit(CUnit* unit) { unit_ = unit; }
    CUnit* Unit() const { return unit_; }
    // Set for leaders whose unit owns them (those read inside a unit block);
    // the unit deletes them with itself.
    bool ownedByUnit = false;

    static int Alive() { return alive_; }

    std::string name;  // at most 255 characters
    Date deathDate;
    Date startDate;
    int32_t countryNumber = 0;
    int32_t rank = 100;
    int8_t movement = 0;
    int8_t fire = 0;
    int8_t shock = 0;
    int8_t siege = 0;
    int32_t category = kGeneral;
    uint16_t location = 0;  // province id, 0 = none
    bool dormant = false;

protected:
    // The leader part's pairs, in the order every leader kind writes them.
    void WriteLeaderPairs(CPairSink& sink) const;
    // Joins the parser's current country; without one only the reference is cleared.
    void AttachToCurrentCountry(const CParser& parser);

private:
    CCountry* country_ = nullptr;  // not owned
    CUnit* unit_ = nullptr;        // not owned
    static int alive_;
};

// An entry of a leader table, or a leader attached to a unit.
class CHistoricalLeader : public CLeader {
public:
    bool IsHistorical() const override { return true; }
};

// The built-in leader of a unit. Its skills follow the owner's policy:
// fire from quality, shock and siege from offensive.
class CCommander : public CLeader {
public:
    int GetFire() const override;
    int GetShock() const override;
    int GetSiege() const override;
private:
    void Recompute() const;
    mutable int8_t computedFire_ = 0;
    mutable int8_t computedShock_ = 0;
    mutable int8_t computedSiege_ = 0;
};

// A ruling monarch: a leader with military, diplomacy and administration.
class CMonarch : public CLeader {
public:
    int Read(CParser& parser) override;
    void WritePairs(CPairSink& sink) const override;
    virtual bool IsHistoricalMonarch() const { return false; }

    int32_t eventStart = 0;
    int32_t military = 0;
    int32_t diplomacy = 0;
    int32_t administration = 0;
    bool scheduled = false;

protected:
    // Handles one statement of a monarch block; kReadOn, or -2 for a keyword
    // that is none of the monarch's.
    virtual int ReadField(CParser& parser);
    virtual void FinishRead(CParser& parser);
};

// A monarch of a monarch table, or the country's monarch read from a
// "historicalmonarch" block. It receives no id of its own.
class CHistoricalMonarch : public CMonarch {
public:
    void WritePairs(CPairSink& sink) const override;
    bool IsHistoricalMonarch() const override { return true; }

    Date completionDate;
    int32_t startingMilitary = -1;
    int32_t startingDiplomacy = -1;
    int32_t startingAdministration = -1;
    bool monarchDormant = false;

protected:
    int ReadField(CParser& parser) override;
    void FinishRead(CParser& parser) override;
};
