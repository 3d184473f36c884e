/*
 * Reads leaders and monarchs from their blocks, writes them back as pairs and answers their fire,
 * shock and siege skills. CLeader handles its block in one function, while CMonarch splits the
 * work into ReadField for each statement and FinishRead for the end, so that a historical monarch
 * can replace either step. Skills are stored values for most leaders, but a commander derives them
 * from its country's policy whenever it is asked. Country and unit are plain references that a
 * leader does not own.
 */
#include "model/Leader.h"

#include <type_traits>

#include "model/Country.h"
#include "model/PairSink.h"
#include "scenario/Scenario.h"
#include "scenario/Unit.h"
#include "text/BlockReader.h"
#include "text/KeywordIds.h"

// One count shared by every leader kind, raised by the constructor and lowered by the destructor.
int CLeader::alive_ = 0;

namespace {
constexpr int kConquistadorBarredContinent = 2;
constexpr float kSkillStep = 0.2f;

int8_t ClampedSkill(int value) { return static_cast<int8_t>(value < 0 ? 0 : value); }
}  // namespace

int LeaderCategoryKeyword(int32_t category) {
    switch (category) {
    case kGeneral: return K_general;
    case kAdmiral: return K_admiral;
    case kConquistador: return K_conquistador;
    case kExplorer: return K_explorer;
    case kPrivateer: return K_privateer;
    default: return K_monarch;
    }
}

int LeaderCategoryOf(int tokenId) {
    switch (tokenId) {
    case K_general: return kGeneral;
    case K_admiral: return kAdmiral;
    case K_conquistador: return kConquistador;
    case K_explorer: return kExplorer;
    case K_monarch: return kMonarchCategory;
    case K_privateer: return kPrivateer;
    default: return -1;
    }
}

CLeader::CLeader() { ++alive_; }

CLeader::~CLeader() {
    // The unit is told while the leader still exists, so that it can drop its reference before the
    // memory goes.
    if (unit_) unit_->DetachLeader(this);
    --alive_;
}

void CLeader::SetCountry(CCountry* country) {
    country_ = country;
    // Clearing the country leaves the number of the last one in place.
    if (country) countryNumber = country->Number();
}

void CLeader::AttachToCurrentCountry(const CParser& parser) { SetCountry(parser.CurrentCountry()); }

// The two dates are compared only after the whole block, because their statements may come in
// either order. A start in 1520 with a death in 1510 becomes a start in 1509, with month and day
// kept.
int CLeader::Read(CParser& parser) {
    const int result = ReadBlock(parser, [&] {
        const Token& right = parser.Right();
        switch (parser.Left().id) {
        case K_name:
            // A value of the wrong kind is passed over without a report and the field keeps what
            // it had; the number fields below follow the same rule.
            if (right.id == TOKEN_NAME) name = Cut(right.text, kNameLimit);
            return kReadOn;
        case K_location:
            if (right.id == TOKEN_NUMBER) location = static_cast<uint16_t>(CParser::AsInt(right));
            return kReadOn;
        case K_rank:
            if (right.id == TOKEN_NUMBER) rank = CParser::AsInt(right);
            return kReadOn;
        case K_fire:
            if (right.id == TOKEN_NUMBER) fire = static_cast<int8_t>(CParser::AsInt(right));
            return kReadOn;
        case K_shock:
            if (right.id == TOKEN_NUMBER) shock = static_cast<int8_t>(CParser::AsInt(right));
            return kReadOn;
        case K_siege:
            if (right.id == TOKEN_NUMBER) siege = static_cast<int8_t>(CParser::AsInt(right));
            return kReadOn;
        // Both keywords fill the same field, and only "movement" is written back.
        case K_manuever:
        case K_movement:
            if (right.id == TOKEN_NUMBER) movement = static_cast<int8_t>(CParser::AsInt(right));
            return kReadOn;
        case K_category: {
            // An unknown category is reported but does not end the block; the leader keeps the
            // category it had.
            const int code = LeaderCategoryOf(right.id);
            if (code < 0) {
                parser.ReportError("unknown leader type");
            } else {
                category = code;
            }
            return kReadOn;
        }
        case K_startdate:
        case K_deathdate:
        case K_enddate:
            // Anything but "startdate" fills deathDate, so "enddate" is a second word for it. The
            // field is chosen from the left token before the nested read moves the parser on.
            if (right.id != TOKEN_LBRACE) {
                parser.ReportError("no left curly");
            } else {
                (parser.Left().id == K_startdate ? startDate : deathDate).Read(parser);
            }
            return kReadOn;
        case K_dormant:
            if (right.id == K_yes) dormant = true;
            return kReadOn;
        case K_id: {
            TypedId readId;
            if (ReadIdStatement(parser, readId)) SetId(IdsOf(parser), readId);
            return kReadOn;
        }
        // These statements are accepted so that they do not end the block, but their values are
        // not kept and so are not written back.
        case K_special:
        case K_remark:
            return kReadOn;
        default:
            parser.ReportError("Leader : unexpected field");
            return -2;
        }
    });
    // Also a block abandoned by an error is finished, so that the leader is
    // saved with an id that reads back the same.
    EnsureIdAfterReading(parser, *this);
    // An empty death date puts no bound on the start date.
    if (!deathDate.IsEmpty() && startDate.IsLaterThan(deathDate)) startDate.year = static_cast<int16_t>(deathDate.year - 1);
    AttachToCurrentCountry(parser);
    return result;
}

// Fields left out are those equal to a new leader's defaults, so they read back the same. Rank
// starts at 100 rather than 0 and is therefore written whatever its value; changing a default in
// the class means changing the matching test here.
void CLeader::WriteLeaderPairs(CPairSink& sink) const {
    sink.Reference(K_id, Id());
    sink.Text(K_name, name);
    sink.Keyword(K_category, LeaderCategoryKeyword(category));
    if (location != 0) sink.Int(K_location, location);
    sink.Int(K_rank, rank);
    if (fire != 0) sink.Int(K_fire, fire);
    if (shock != 0) sink.Int(K_shock, shock);
    if (siege != 0) sink.Int(K_siege, siege);
    if (movement != 0) sink.Int(K_movement, movement);
    if (dormant) sink.Keyword(K_dormant, K_yes);
    sink.Block(K_startdate, startDate);
    sink.Block(K_deathdate, deathDate);
}

CListValue* CLeader::ToValue() const { return PairList(*this); }

void CLeader::WritePairs(CPairSink& sink) const { WriteLeaderPairs(sink); }

namespace {
// A conquistador leading a unit on the barred continent fights without skill.
bool SkillBarred(const CLeader& leader) {
    // The place that counts is the unit's location, not the leader's own. Without a unit, an owner
    // or a scenario the continent can't be told, and the stored skills apply.
    const CUnit* unit = leader.Unit();
    if (!unit || leader.category != kConquistador) return false;
    const CCountry* owner = unit->Owner();
    const CScenario* scenario = owner ? owner->Scenario() : nullptr;
    return scenario && scenario->ProvinceContinent(unit->location) == kConquistadorBarredContinent;
}
}  // namespace

int CLeader::GetFire() const { return SkillBarred(*this) ? 0 : fire; }
int CLeader::GetShock() const { return SkillBarred(*this) ? 0 : shock; }
// The barred continent affects fire and shock only; siege stays as stored.
int CLeader::GetSiege() const { return siege; }

// Runs on each skill query, so a changed policy shows at the next call and the mutable fields
// never need invalidating.
void CCommander::Recompute() const {
    const CCountry* owner = Country();
    // Without a country there is no policy to follow, so the stored skills are used.
    if (!owner) {
        computedFire_ = fire;
        computedShock_ = shock;
        computedSiege_ = siege;
        return;
    }
    // With policies from 0 to 10, only the ends change a skill. At 0 the product is -1, giving
    // fire or shock 1 and siege 1; from 1 to 9 it is cut to 0, giving 2 and 0; at 10 fire or shock
    // is 3, and siege would be -1 but is held at 0.
    const CPolicyRecord& policy = owner->policy;
    // Each product is taken as a float and cut toward zero.
    computedFire_ = ClampedSkill(static_cast<int>(static_cast<float>(policy.PolicyValue(kQuality) - 5) * kSkillStep) + 2);
    computedShock_ = ClampedSkill(static_cast<int>(static_cast<float>(policy.PolicyValue(kOffensive) - 5) * kSkillStep) + 2);
    computedSiege_ = ClampedSkill(static_cast<int>(static_cast<float>(policy.PolicyValue(kOffensive) - 5) * -kSkillStep));
}

int CCommander::GetFire() const {
    Recompute();
    return computedFire_;
}

int CCommander::GetShock() const {
    Recompute();
    return computedShock_;
}

int CCommander::GetSiege() const {
    Recompute();
    return computedSiege_;
}

int CMonarch::Read(CParser& parser) {
    // Set before reading, so a block without a category is a monarch while a category statement
    // can still replace it.
    category = kMonarchCategory;
    eventStart = 0;
    const int result = ReadBlock(parser, [&] { return ReadField(parser); });
    FinishRead(parser);
    return result;
}

int CMonarch::ReadField(CParser& parser) {
    const Token& right = parser.Right();
    // Converts the number to the type of the field it is given, so one helper serves the 8, 16 and
    // 32 bit fields. It returns kReadOn even when the token is no number, leaving the field alone.
    auto number = [&](auto& field) {
        if (right.id == TOKEN_NUMBER) field = static_cast<std::remove_reference_t<decltype(field)>>(CParser::AsInt(right));
        return kReadOn;
    };
    switch (parser.Left().id) {
    case K_MIL: return number(military);
    case K_DIP: return number(diplomacy);
    case K_ADM: return number(administration);
    case K_event2start: return number(eventStart);
    case K_fire: return number(fire);
    case K_shock: return number(shock);
    case K_siege: return number(siege);
    case K_rank: return number(rank);
    case K_manuever:
    case K_movement: return number(movement);
    case K_location: return number(location);
    case K_name:
        if (right.id == TOKEN_NAME) name = Cut(right.text, kNameLimit);
        return kReadOn;
    case K_startdate:
    case K_deathdate:
    case K_enddate:
        if (right.id != TOKEN_LBRACE) {
            parser.ReportError("No left curly");
        } else {
            (parser.Left().id == K_startdate ? startDate : deathDate).Read(parser);
        }
        return kReadOn;
    case K_category: {
        const int code = LeaderCategoryOf(right.id);
        // A privateer is a known category but is refused here; the other leader categories are
        // accepted for a monarch.
        if (code < 0 || code == kPrivateer) {
            parser.ReportError("unknown leader type");
        } else {
            category = code;
        }
        return kReadOn;
    }
    case K_scheduled:
        // "no" is accepted quietly and leaves the flag as it is; any other word is reported.
        if (right.id == K_yes) {
            scheduled = true;
        } else if (right.id != K_no) {
            parser.ReportError("Illegal Arugemnt");
        }
        return kReadOn;
    case K_id: {
        TypedId readId;
        if (ReadIdStatement(parser, readId)) SetId(IdsOf(parser), readId);
        return kReadOn;
    }
    case K_special:
    case K_remark:
        return kReadOn;
    default:
        parser.ReportError("Monarch : Unexpected field");
        return -2;
    }
}

void CMonarch::FinishRead(CParser& parser) {
    AttachToCurrentCountry(parser);
    EnsureIdAfterReading(parser, *this);
}

void CMonarch::WritePairs(CPairSink& sink) const {
    WriteLeaderPairs(sink);
    sink.Int(K_ADM, administration);
    sink.Int(K_DIP, diplomacy);
    sink.Int(K_MIL, military);
}

// Its own keywords are tried first and the rest go to the base. "dormant" has to be caught here,
// because CMonarch::ReadField does not know it and would end the block with -2.
int CHistoricalMonarch::ReadField(CParser& parser) {
    const Token& right = parser.Right();
    switch (parser.Left().id) {
    case K_oMIL:
        if (right.id == TOKEN_NUMBER) startingMilitary = CParser::AsInt(right);
        return kReadOn;
    case K_oDIP:
        if (right.id == TOKEN_NUMBER) startingDiplomacy = CParser::AsInt(right);
        return kReadOn;
    case K_oADM:
        if (right.id == TOKEN_NUMBER) startingAdministration = CParser::AsInt(right);
        return kReadOn;
    case K_dateCompleted:
        completionDate.Read(parser);
        return kReadOn;
    case K_dormant:
        if (right.id == K_yes) monarchDormant = true;
        return kReadOn;
    default:
        return CMonarch::ReadField(parser);
    }
}

// Replaces the base step without calling it, since that would give the monarch a new id. An id
// statement in the block is still kept.
void CHistoricalMonarch::FinishRead(CParser& parser) {
    AttachToCurrentCountry(parser);
    // -1 marks a starting value that was not given. It is filled in after the block because the
    // current value may come later in the text: MIL = 6 without oMIL gives a starting value of 6.
    if (startingMilitary == -1) startingMilitary = military;
    if (startingDiplomacy == -1) startingDiplomacy = diplomacy;
    if (startingAdministration == -1) startingAdministration = administration;
}

void CHistoricalMonarch::WritePairs(CPairSink& sink) const {
    CMonarch::WritePairs(sink);
    // Written from monarchDormant, as reading a monarch block leaves the inherited dormant flag
    // untouched.
    if (monarchDormant) sink.Keyword(K_dormant, K_yes);
}
