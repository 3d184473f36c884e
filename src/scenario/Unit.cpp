/*
 * Reads, links and writes units: the fields armies and fleets share, the leaders attached to a
 * unit and the armies a fleet carries. Read passes each statement to ReadField, where an army or
 * fleet takes its own keywords first and leaves the rest to CUnit. Links are kept at both ends
 * (leaders_ with the leader's unit, carried_ with the army's carrier), so a change must update
 * both. The owner has to be set before reading, because leaders and carried armies take it from
 * the unit.
 */
#include "scenario/Unit.h"

#include "model/Country.h"
#include "model/PairSink.h"
#include "platform/Trace.h"
#include "scenario/Scenario.h"
#include "text/BlockReader.h"
#include "text/KeywordIds.h"

int CUnit::alive_ = 0;

namespace {
constexpr int kSlot236 = 236;
}  // namespace

// No statement in a block sets creationDate; a carried army starts from its fleet's.
CUnit::CUnit(const Date& startDate) : date(startDate), creationDate(startDate) { ++alive_; }

CUnit::~CUnit() {
    DropLeaders();
    --alive_;
    Trace("Unit #%d is deleted\n", static_cast<int>(Id().id));
}

void CUnit::SetOwner(CCountry* owner) {
    owner_ = owner;
    commander_.SetCountry(owner);
    const CScenario* scenario = owner ? owner->Scenario() : nullptr;
    if (scenario && scenario->Country(kSlot236) == owner) ownerIsSlot236 = true;
    for (CLeader* leader : leaders_) leader->SetCountry(owner);
}

// An id that finds no object, or one that is not a leader, gives null and leaves the unit as it
// was.
CLeader* CUnit::AttachLeader(CTypedIds& ids, TypedId id) {
    CObjectId* part = ids.FindObject(id);
    return AttachLeader(part ? part->AsLeader() : nullptr);
}

CLeader* CUnit::AttachLeader(CLeader* leader) {
    if (!leader || leader->Unit() == this) return leader;
    // A leader leads one unit at a time.
    if (leader->Unit()) leader->Unit()->DetachLeader(leader);
    leader->SetCountry(owner_);
    leader->SetUnit(this);
    leaders_.Prepend(leader);
    // Commander keeps the first of equal ranks, so the newcomer at the head wins a tie. With ranks
    // 2, 3 in the list, a new 4 makes 4, 2, 3, and Commander turns that into 2, 4, 3.
    Commander();
    return leader;
}

// Keeps the file's order except for a new commander, and an earlier leader wins a tie: ranks 3, 1,
// 1, 2 end as 1, 3, 1, 2.
void CUnit::AttachReadLeader(CLeader* leader) {
    leader->SetCountry(owner_);
    leader->SetUnit(this);
    // The leaders read before stand with their commander first (the first of
    // the lowest rank), so only the new one can take the head; a unit may be
    // read with any number of leaders.
    CListNode<CLeader*>* head = leaders_.Head();
    leaders_.Append(leader);
    if (head && leader->rank < head->element->rank) {
        leaders_.RemoveNode(leaders_.Tail());
        leaders_.Prepend(leader);
    }
}

// A leader of another unit is left alone. Nothing is deleted here, and ownedByUnit stays set, so
// the unit that such a leader joins next will delete it.
void CUnit::DetachLeader(CLeader* leader) {
    if (leaders_.Remove(leader)) leader->SetUnit(nullptr);
}

// The lowest rank number commands; without leaders the built-in commander_ answers, so the result
// is never null. The call may reorder leaders_, so it must not run inside a loop over that list.
CLeader* CUnit::Commander() {
    CListNode<CLeader*>* best = nullptr;
    for (auto* node = leaders_.Head(); node; node = node->next) {
        if (!best || node->element->rank < best->element->rank) best = node;
    }
    if (!best) return &commander_;
    CLeader* chosen = best->element;
    if (best != leaders_.Head()) {
        leaders_.RemoveNode(best);
        leaders_.Prepend(chosen);
    }
    return chosen;
}

// Deletes only the leaders read with a unit; the others live on without one.
void CUnit::DropLeaders() {
    while (auto* node = leaders_.Head()) {
        CLeader* leader = node->element;
        leaders_.RemoveNode(node);
        leader->SetUnit(nullptr);
        if (leader->ownedByUnit) delete leader;
    }
}

int CUnit::Read(CParser& parser) {
    development = false;
    // The location is collected here and applied once after the block. The last number given
    // counts, and a block without one moves the unit to 0.
    int32_t readLocation = 0;
    const int result = ReadBlock(parser, [&] {
        if (parser.Left().id == K_location) {
            if (RightIsNumber(parser)) readLocation = CParser::AsInt(parser.Right());
            return kReadOn;
        }
        return ReadField(parser);
    });
    // Also a block abandoned by an error is finished: saved without an id,
    // the unit would get another one each time it is read.
    EnsureIdAfterReading(parser, *this);
    MoveTo(readLocation);
    return result;
}

int CUnit::ReadField(CParser& parser) {
    const Token& right = parser.Right();
    switch (parser.Left().id) {
    case K_name:
        if (right.id == TOKEN_NAME) name = Cut(right.text, kNameLimit);
        return kReadOn;
    case K_date:
        date.Read(parser);
        return kReadOn;
    case K_id: {
        TypedId readId;
        if (ReadIdStatement(parser, readId)) SetId(IdsOf(parser), readId);
        return kReadOn;
    }
    case K_development:
        if (right.id == K_yes) {
            development = true;
        } else if (right.id != K_no) {
            parser.ReportError("Illegal Argument");
        }
        return kReadOn;
    case K_morale:
        morale = CParser::AsFloat(right);
        return kReadOn;
    case K_leader:
    case K_historicalleader: {
        if (right.id != TOKEN_LBRACE) {
            parser.ReportError("No left curly");
            return kReadOn;
        }
        // Leaders read inside a unit block belong to the unit and stay attached
        // to it, so that they are written back with it.
        CLeader* leader = parser.Left().id == K_leader ? static_cast<CLeader*>(new CCommander)
                                                       : static_cast<CLeader*>(new CHistoricalLeader);
        leader->ownedByUnit = true;
        // The leader is read before it is attached, because AttachReadLeader compares ranks. An
        // error in its block does not keep it from being attached.
        leader->Read(parser);
        AttachReadLeader(leader);
        return kReadOn;
    }
    // The list is parsed only to get past it; its numbers are neither kept nor saved. A list that
    // fails ends the unit's block.
    case K_movement: {
        CIntList ignored;
        return parser.ReadIntList(ignored) == 0 ? kReadOn : -2;
    }
    default:
        return kReadOn;  // a unit block skips what it does not know
    }
}

void CUnit::WriteCommonPairs(CPairSink& sink) const {
    sink.Reference(K_id, Id());
    sink.Text(K_name, name);
    sink.Int(K_location, location);
    sink.Block(K_date, date);
    sink.Bool(K_development, development);
    sink.Number(K_morale, morale);
    // Leaders go out in list order; with the commander at the head, reading them back gives the
    // same order.
    sink.Run(leaders_.Count(), [this](CPairSink& leaders) {
        for (const CLeader* leader : leaders_) leaders.Block(leader->IsHistorical() ? K_historicalleader : K_leader, *leader);
    });
}

CListValue* CUnit::ToValue() const { return PairList(*this); }

void CUnit::WritePairs(CPairSink& sink) const { WriteCommonPairs(sink); }

// Without this the fleet would keep a pointer to a deleted army.
CArmy::~CArmy() {
    if (carrier) carrier->RemoveCarriedUnit(this);
}

// Long and short keywords fill the same field, but only the short ones are written. A value that
// is not a number leaves the field unchanged.
int CArmy::ReadField(CParser& parser) {
    const Token& right = parser.Right();
    switch (parser.Left().id) {
    case K_inf:
    case K_infantry:
        if (right.id == TOKEN_NUMBER) infantry = CParser::AsFloat(right);
        return kReadOn;
    case K_cav:
    case K_cavalry:
        if (right.id == TOKEN_NUMBER) cavalry = CParser::AsFloat(right);
        return kReadOn;
    case K_art:
    case K_artillery:
        if (right.id == TOKEN_NUMBER) artillery = CParser::AsFloat(right);
        return kReadOn;
    default:
        return CUnit::ReadField(parser);
    }
}

void CArmy::WritePairs(CPairSink& sink) const {
    WriteCommonPairs(sink);
    sink.Number(K_inf, infantry);
    sink.Number(K_cav, cavalry);
    sink.Number(K_art, artillery);
}

// Carried armies outlive their fleet; clearing carrier keeps their destructors from calling into
// it.
CFleet::~CFleet() {
    for (CArmy* army : carried_) army->carrier = nullptr;
}

void CFleet::AddCarriedUnit(CArmy* army) {
    // An army already aboard keeps its place in the order of saving.
    if (army->carrier == this) return;
    if (army->carrier) army->carrier->RemoveCarriedUnit(army);
    carried_.Append(army);
    army->carrier = this;
}

int CFleet::ReadField(CParser& parser) {
    const Token& right = parser.Right();
    switch (parser.Left().id) {
    case K_warships:
        if (right.id == TOKEN_NUMBER) warships = CParser::AsFloat(right);
        return kReadOn;
    case K_galleys:
        if (right.id == TOKEN_NUMBER) galleys = CParser::AsFloat(right);
        return kReadOn;
    case K_transports:
        if (right.id == TOKEN_NUMBER) transports = CParser::AsFloat(right);
        return kReadOn;
    case K_patrol:
        if (right.id == K_yes) patrol = true;
        return kReadOn;
    case K_port: {
        // Read into a local date only to consume the value; it is not saved.
        Date port;
        port.Read(parser);
        return kReadOn;
    }
    case K_landunit: {
        if (right.id != TOKEN_LBRACE) {
            parser.ReportError("No left curly");
            return kReadOn;
        }
        auto* army = new CArmy(creationDate);
        // Set before Read, so that leaders inside the landunit block get their country.
        army->SetOwner(Owner());
        army->development = false;
        army->Read(parser);
        // Tested only after Read, so that the parser has gone through the block even when the army
        // is dropped.
        if (!Owner()) {
            delete army;  // nobody could own it
            return kReadOn;
        }
        Owner()->unitsInService.Append(army);
        AddCarriedUnit(army);
        return kReadOn;
    }
    default:
        return CUnit::ReadField(parser);
    }
}

void CFleet::WritePairs(CPairSink& sink) const {
    WriteCommonPairs(sink);
    sink.Number(K_warships, warships);
    sink.Number(K_galleys, galleys);
    sink.Number(K_transports, transports);
    if (patrol) sink.Bool(K_patrol, true);
    for (const CArmy* army : carried_) sink.Block(K_landunit, *army);
}
