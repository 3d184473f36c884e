#pragma once
// Armies and fleets. A unit belongs to a country, stands in a province, has a
// built-in commander and may have historical leaders attached, the one of the
// smallest rank leading it. A fleet carries armies; a carried army is also in
// its owner's list of units in service, which owns it.
#include <cstdint>
#include <string>

#include "model/Date.h"
#include "model/Leader.h"
#include "model/List.h"
#include "scenario/TypedIds.h"

class CCountry;
class CParser;
class CListValue;
class CPairSink;
class CFleet;
class CArmy;

class CUnit : public CRecordId {
public:
    explicit CUnit(const Date& startDate);
    ~CUnit() override;
    CUnit(const CUnit&) = delete;
    CUnit& operator=(const CUnit&) = delete;

    virtual bool IsFleet() const = 0;
    virtual CArmy* AsArmy() { return nullptr; }
    virtual CFleet* AsFleet() { return nullptr; }

    // Reads the unit's block up to and including its "}"; the caller has set
    // the owner. 0, -1 or -2.
    virtual int Read(CParser& parser);
    CListValue* ToValue() const;
    // The pairs of the unit's block.
    virtual void WritePairs(CPairSink& sink) const;

    void SetOwner(CCountry* owner);
    CCountry* Owner() const { return owner_; }
    // Attaches the leader found under the id (when it is a leader not yet
    // attached here) and chooses the commander. The leader or null.
    CLeader* AttachLeader(CTypedIds& ids, TypedId id);
    // Attaches a leader directly; the same rules as by id.
    CLeader* AttachLeader(CLeader* leader);
    // Takes a leader off the unit (called when the leader goes away).
    void DetachLeader(CLeader* leader);
    // The attached leader of the smallest rank, moved to the head of the list,
    // or the built-in commander when none is attached.
    CLeader* Commander();
    const CList<CLeader*>& AttachedLeaders() const { return leaders_; }
    // Deletes the leaders the unit owns and lets the others go.
    void DropLeaders();
    void MoveTo(int32_t province) { location = province; }

    static int Alive() { return alive_; }

    std::string name;  // at most 255 characters
    int32_t location = 0;
    Date date;
    bool development = true;
    float morale = 0;
    bool ownerIsSlot236 = false;
    Date creationDate;

protected:
    // The pairs both kinds begin with.
    void WriteCommonPairs(CPairSink& sink) const;
    // Handles a statement of either kind; kReadOn, or -2 to stop the unit.
    virtual int ReadField(CParser& parser);
    // Attaches a leader read from the unit's block behind those read before
    // it, then chooses the commander: saved and read again, the leaders keep
    // their order.
    void AttachReadLeader(CLeader* leader);

private:
    CList<CLeader*> leaders_;  // not owning: see DropLeaders
    CCommander commander_;
    CCountry* owner_ = nullptr;  // not owned
    static int alive_;
};

class CArmy : public CUnit {
public:
    using CUnit::CUnit;
    ~CArmy() override;
    bool IsFleet() const override { return false; }
    CArmy* AsArmy() override { return this; }
    void WritePairs(CPairSink& sink) const override;

    float infantry = 0;
    float cavalry = 0;
    float artillery = 0;
    CFleet* carrier = nullptr;  // not owned

protected:
    int ReadField(CParser& parser) override;
};

class CFleet : public CUnit {
public:
    using CUnit::CUnit;
    ~CFleet() override;
    bool IsFleet() const override { return true; }
    CFleet* AsFleet() override { return this; }
    void WritePairs(CPairSink& sink) const override;

    // The army rides in this fleet from now on.
    void AddCarriedUnit(CArmy* army);
    void RemoveCarriedUnit(CArmy* army) { carried_.Remove(army); }
    bool HasCarriedUnits() const { return carried_.Count() > 0; }
    const CList<CArmy*>& CarriedUnits() const { return carried_; }

    float warships = 0;
    float galleys = 0;
    float transports = 0;
    bool patrol = false;

protected:
    int ReadField(CParser& parser) override;

private:
    CList<CArmy*> carried_;  // not owning: the owner's list of units in service owns them
};
