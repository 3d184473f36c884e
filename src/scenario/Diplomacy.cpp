/*
 * Reads alliances, wars, casus belli and relations from brace blocks, writes them back, and works
 * out the relation flags that follow from them. Each reader gives ReadBlock a function that is
 * called per statement and picks the field by the left keyword: kReadOn carries on, while -2
 * abandons the block. Writing goes the other way, through WritePairs into a sink, and ToValue
 * wraps that same WritePairs in a list value. ResolveDiplomacy has to run once the countries,
 * alliances and wars are all in place, because a relation's flags depend on the other country's
 * data as well. It first renews each country's relations, then folds in the alliances, then the
 * wars, which it also prunes.
 */
#include "scenario/Diplomacy.h"

#include <algorithm>
#include <array>
#include <vector>

#include "model/Country.h"
#include "model/PairSink.h"
#include "platform/CriticalError.h"
#include "scenario/Scenario.h"
#include "text/BlockReader.h"
#include "text/KeywordIds.h"

namespace {
// This number is used both to ask whether the scenario has such a country and as a slot in other
// countries' relation tables.
constexpr int kPapalSlot = 46;
constexpr int kRomeProvince = 399;
constexpr int kEdictOfToleranceFlag = 4;
constexpr int kCountryWithHeathenFoes = 8;

// A range test only: 0 to 237 pass, 238 does not. Whether the scenario has the country is a
// separate question, so callers also test Country(number) for null.
bool ValidCountry(int32_t number) { return number >= 0 && number < kCountrySlots; }

// Reads { TAG TAG , TAG } into the participants. An unknown tag is reported
// and ends the list there; the alliance's own loop reads the rest.
void ReadParticipants(CParser& parser, CIntList& participants) {
    // The opening brace has already been taken as the right side of the caller's statement, so
    // reading starts at the first tag.
    CLexer& lexer = parser.Lexer();
    for (;;) {
        const Token& next = lexer.PeekToken();
        // The end of the file is only peeked at and not consumed, so the caller's loop meets it
        // too.
        if (next.id == TOKEN_EOF) return;
        lexer.ReadToken();
        if (next.id == TOKEN_RBRACE) return;
        // A comma carries no meaning here, so tags may be parted by blanks, by commas or by both.
        if (next.id == TOKEN_COMMA) continue;
        const int id = parser.TagToId(lexer.Current().text);
        if (id == 0) {
            parser.ReportError("Illegal Tag");
            return;
        }
        // Repeated tags are kept as read; ExistingMembers drops the repeats when pairs are formed.
        participants.Append(id);
    }
}
}  // namespace

// The answers are string literals, so the result is never null and must not be freed.
const char* CAlliance::ShortName(int32_t type) {
    switch (type) {
    case kAllianceNone: return "none";
    case kDynasticAlliance: return "DYNASTIC";
    case kVassalization: return "VASSALI";
    case kAnnexation: return "ANNEX";
    case kMilitaryAlliance: return "MILALL";
    case kWarAlliance: return "WARALL";
    default: return "";
    }
}

// Serves the global alliances and both sides of a war. A bad value is reported and the block goes
// on, whereas an unknown keyword ends it with -2.
int CAlliance::Read(CParser& parser) {
    const int result = ReadBlock(parser, [&] {
        const Token& right = parser.Right();
        switch (parser.Left().id) {
        case K_name:
            // A right side that is not a name is passed over silently and leaves the name as it
            // was.
            if (right.id == TOKEN_NAME) name = Cut(right.text, kNameLimit);
            return kReadOn;
        case K_type:
            // Only these four keywords are known. Any other is reported and leaves the type
            // unchanged, which is kAllianceNone in a new record.
            switch (right.id) {
            case K_dynasticalliance: type = kDynasticAlliance; break;
            case K_militaryalliance: type = kMilitaryAlliance; break;
            case K_war: type = kWarAlliance; break;
            case K_vassalization: type = kVassalization; break;
            default: parser.ReportError("Illegal AllianceType"); break;
            }
            return kReadOn;
        case K_startdate:
        case K_expirydate:
            if (right.id != TOKEN_LBRACE) {
                parser.ReportError("No Left Curly");
            } else {
                (parser.Left().id == K_startdate ? startDate : expiryDate).Read(parser);
            }
            return kReadOn;
        case K_participant:
            if (right.id != TOKEN_LBRACE) {
                parser.ReportError("No Left Curly");
            } else {
                ReadParticipants(parser, participants);
            }
            return kReadOn;
        case K_id: {
            TypedId readId;
            if (ReadIdStatement(parser, readId)) SetId(IdsOf(parser), readId);
            return kReadOn;
        }
        default:
            parser.ReportError("Illegal thingie");
            return -2;
        }
    });
    // Also a block abandoned by an error gets its id.
    EnsureIdAfterReading(parser, *this);
    return result;
}

CListValue* CAlliance::ToValue() const { return PairList(*this); }

void CAlliance::WritePairs(CPairSink& sink) const {
    sink.Reference(K_id, Id());
    // War is the starting choice, so a type without a keyword of its own is written as war too:
    // kAnnexation (3) matches none of the three tests, and reading it back gives kWarAlliance (6).
    int keyword = K_war;
    if (type == kDynasticAlliance) keyword = K_dynasticalliance;
    if (type == kVassalization) keyword = K_vassalization;
    if (type == kMilitaryAlliance) keyword = K_militaryalliance;
    sink.Keyword(K_type, keyword);
    // An empty name is left out; a new record starts with an empty name, so reading gives the same
    // result.
    if (!name.empty()) sink.Text(K_name, name);
    sink.Block(K_startdate, startDate);
    sink.Block(K_expirydate, expiryDate);
    sink.OpenBlock(K_participant);
    sink.Countries(participants);
    sink.CloseBlock();
}

int CWarScore::Read(CParser& parser) {
    return ReadBlock(parser, [&] {
        // The left side is a country tag here and not a keyword, so its text is looked up instead
        // of its id.
        const int country = parser.TagToId(parser.Left().text);
        if (country == 0) {
            parser.ReportError("illegal tag");
            return -2;
        }
        // A tag followed by something other than a block is passed over without a report.
        if (parser.Right().id != TOKEN_LBRACE) return kReadOn;
        const int inner = ReadBlock(parser, [&] {
            const int opponent = parser.TagToId(parser.Left().text);
            if (opponent == 0) {
                parser.ReportError("illegal tag");
                return -2;
            }
            // The score is held in one byte, so only the low eight bits of the number stay: 300 is
            // stored as 44.
            SetScore(country, opponent, static_cast<uint8_t>(CParser::AsInt(parser.Right())));
            return kReadOn;
        });
        // A failed inner block ends the outer one with the same result; 0 means it closed properly
        // and the next tag can be read.
        return inner == 0 ? kReadOn : inner;
    });
}

CListValue* CWarScore::ToValue() const { return PairList(*this); }

void CWarScore::WritePairs(CPairSink& sink) const {
    // CWar::Read sets the side together with the alliance it points to, so a war read without that
    // side has no score rows to write.
    if (!side) return;
    // TAG = { opponent scores } for each participant; a side may list millions.
    sink.Run(CountCountryReferences(side->participants), [this](CPairSink& sides) {
        // The participants choose the rows, so a score held for a country that is not on the side
        // is not written.
        for (int32_t country : side->participants) {
            if (!IsCountryReference(country)) continue;
            sides.OpenCountryBlock(country);
            // The score table has rows for 0 to 237 only. A number outside that range still gets
            // its block, but an empty one.
            if (ValidCountry(country)) {
                for (int opponent = 0; opponent < kCountrySlots; ++opponent) {
                    const uint8_t score = Score(country, opponent);
                    // A score of 0 reads the same as one never set, so leaving it out loses
                    // nothing.
                    if (score != 0 && IsCountryReference(opponent)) sides.CountryInt(opponent, score);
                }
            }
            sides.CloseBlock();
        }
    });
}

int CWar::Read(CParser& parser) {
    const int result = ReadBlock(parser, [&] {
        const Token& right = parser.Right();
        switch (parser.Left().id) {
        case K_attackers:
        case K_defenders: {
            if (right.id != TOKEN_LBRACE) {
                parser.ReportError("no left curly");
                return kReadOn;
            }
            const bool attacking = parser.Left().id == K_attackers;
            // The score keeps a plain pointer to this object. Moving the unique_ptr does not move
            // the object, so the pointer stays good. If the file repeats a side, the score already
            // points to the new one when the old one is destroyed.
            auto side = std::make_unique<CAlliance>();
            side->Read(parser);
            (attacking ? attackerScore : defenderScore).side = side.get();
            (attacking ? attackers : defenders) = std::move(side);
            return kReadOn;
        }
        // Scores are filed by country number and do not need the side while reading, so the score
        // blocks may come before or after the attackers and defenders.
        case K_attackerscore:
        case K_defenderscore:
            if (right.id != TOKEN_LBRACE) {
                parser.ReportError("no left curly");
            } else {
                (parser.Left().id == K_attackerscore ? attackerScore : defenderScore).Read(parser);
            }
            return kReadOn;
        case K_date:
            date.Read(parser);
            return kReadOn;
        case K_enddate:
            endDate.Read(parser);
            return kReadOn;
        case K_id: {
            TypedId readId;
            if (ReadIdStatement(parser, readId)) SetId(IdsOf(parser), readId);
            return kReadOn;
        }
        default:
            parser.ReportError("WAR : Unexpected field");
            return -2;
        }
    });
    // Also a block abandoned by an error gets its id.
    EnsureIdAfterReading(parser, *this);
    // Checked only after a block that was read to its end, as an abandoned one has already been
    // reported. The war may keep a null side, which WritePairs and ResolveDiplomacy both test for.
    if (result == 0 && (!attackers || !defenders)) CriticalError("War specified without both attacker and defender ");
    return result;
}

CListValue* CWar::ToValue() const { return PairList(*this); }

void CWar::WritePairs(CPairSink& sink) const {
    sink.Reference(K_id, Id());
    sink.Block(K_date, date);
    sink.Block(K_enddate, endDate);
    sink.Block(K_defenderscore, defenderScore);
    sink.Block(K_attackerscore, attackerScore);
    // A missing side is left out and not written as an empty block, so the difference between the
    // two survives a save.
    if (attackers) sink.Block(K_attackers, *attackers);
    if (defenders) sink.Block(K_defenders, *defenders);
}

int CCasusBelli::Read(CParser& parser) {
    return ReadBlock(parser, [&] {
        switch (parser.Left().id) {
        case K_type:
            if (parser.Right().id == K_permanent) {
                permanent = true;
            } else if (parser.Right().id == K_temporary) {
                permanent = false;
            } else {
                // The flag stays as it was, which is permanent for a new record.
                parser.ReportError("illegal argument");
            }
            return kReadOn;
        case K_expirydate:
            if (parser.Right().id != TOKEN_LBRACE) {
                parser.ReportError("no left curly");
            } else {
                expiryDate.Read(parser);
            }
            return kReadOn;
        // Unknown fields are passed over without a report, unlike in an alliance, a war or a
        // relation.
        default:
            return kReadOn;
        }
    });
}

CListValue* CCasusBelli::ToValue() const { return PairList(*this); }

void CCasusBelli::WritePairs(CPairSink& sink) const {
    sink.Keyword(K_type, permanent ? K_permanent : K_temporary);
    sink.Block(K_expirydate, expiryDate);
}

int CRelation::Read(CParser& parser) {
    return ReadBlock(parser, [&] {
        const Token& right = parser.Right();
        switch (parser.Left().id) {
        case K_tag:
            other = parser.TagToId(right.text);
            return kReadOn;
        case K_value:
            // The number is stored as read, without limiting it to the range of SetOpinion.
            if (right.id == TOKEN_NUMBER) value = CParser::AsFloat(right);
            return kReadOn;
        case K_refusetrade:
            // Only yes changes the flag; no leaves it as it stands, and anything else is reported.
            // For trade and access below, every word but yes simply counts as no.
            if (right.id == K_yes) {
                refuseTrade = true;
            } else if (right.id != K_no) {
                parser.ReportError("Illegal argument");
            }
            return kReadOn;
        case K_trade:
            trade = right.id == K_yes;
            return kReadOn;
        case K_access:
            access = right.id == K_yes;
            return kReadOn;
        case K_warned:
            warned.Read(parser);
            return kReadOn;
        case K_guaranteed:
            guaranteed.Read(parser);
            return kReadOn;
        case K_casusbelli:
            if (right.id != TOKEN_LBRACE) {
                parser.ReportError("No left curly");
            } else {
                auto* casus = new CCasusBelli;
                // Appended before it is read, so the list holds the record even when its block
                // ends early.
                casusBelli.Append(casus);
                casus->Read(parser);
            }
            return kReadOn;
        default:
            // An unknown field is reported but does not end the relation, so the fields after it
            // are still read.
            parser.ReportError("Relation : Unexpected field");
            return kReadOn;
        }
    });
}

// Decides in CDiplomacy::WritePairs whether the relation is saved at all, so a new saved field
// must be added here as well as in WritePairs. A year of 0 stands for no date in both. Derived
// flags do not count, because ResolveDiplomacy works them out anew.
bool CRelation::HasContent() const {
    // Trade, access and the two dates are saved too: a relation holding only
    // them would otherwise lose them.
    return value != 0 || refuseTrade || !casusBelli.IsEmpty() || trade || access || warned.year > 0 ||
           guaranteed.year > 0;
}

CListValue* CRelation::ToValue() const { return PairList(*this); }

void CRelation::WritePairs(CPairSink& sink) const {
    sink.Country(K_tag, other);
    sink.Number(K_value, value);
    if (refuseTrade) sink.Bool(K_refusetrade, true);
    if (trade) sink.Bool(K_trade, true);
    if (access) sink.Bool(K_access, true);
    if (warned.year > 0) sink.Block(K_warned, warned);
    if (guaranteed.year > 0) sink.Block(K_guaranteed, guaranteed);
    for (const CCasusBelli* casus : casusBelli) sink.Block(K_casusbelli, *casus);
}

void CRelation::SetOpinion(float opinion) {
    value = opinion;
    if (value > 200) value = 200;
    if (value < -200) value = -200;
}

// Limits the answer again because Read stores the file's number untouched: a value of 250 is
// reported as 200 here, yet WritePairs still writes 250.
float CRelation::GetOpinion() const {
    if (value > 200) return 200;
    if (value < -200) return -200;
    return value;
}

// Sets these three fields only; in the constructor the rest still have their defaults.
void CDiplomacy::Reset(CCountry* owner) {
    owner_ = owner;
    for (int i = 0; i < kCountrySlots; ++i) {
        relations_[i].owner = owner;
        relations_[i].other = i;
        relations_[i].value = 0;
    }
}

int CDiplomacy::Read(CParser& parser) {
    return ReadBlock(parser, [&] {
        if (parser.Left().id != K_relation) return kReadOn;
        if (parser.Right().id != TOKEN_LBRACE) {
            parser.ReportError("No left curly");
            return kReadOn;
        }
        // Read into a temporary first, because the tag that selects the slot may stand anywhere in
        // the block.
        CRelation read;
        read.owner = owner_;
        read.Read(parser);
        if (!ValidCountry(read.other)) return kReadOn;
        CRelation& slot = relations_[read.other];
        // Copied field by field, as a relation cannot be assigned and the slot's derived flags are
        // to stay. With two blocks for one tag, the later one replaces these fields.
        slot.refuseTrade = read.refuseTrade;
        slot.value = read.value;
        slot.trade = read.trade;
        slot.access = read.access;
        slot.warned = read.warned;
        slot.guaranteed = read.guaranteed;
        slot.other = read.other;
        // Casus belli add up over several blocks for the same tag. The slot gets copies of its
        // own, so nothing in it points into the temporary's list.
        for (const CCasusBelli* casus : read.casusBelli) slot.casusBelli.Append(new CCasusBelli(*casus));
        return kReadOn;
    });
}

CListValue* CDiplomacy::ToValue() const { return PairList(*this); }

void CDiplomacy::WritePairs(CPairSink& sink) const {
    const CScenario* scenario = owner_ ? owner_->Scenario() : nullptr;
    for (int i = 0; i < kCountrySlots; ++i) {
        // Relations toward a country that is not in the scenario stay in memory but are not
        // written. Without an owner or a scenario nothing is written at all.
        if (!scenario || !scenario->Country(i)) continue;
        if (relations_[i].HasContent()) sink.Block(K_relation, relations_[i]);
    }
}

bool CDiplomacy::RefusesTrade(int other) const { return ValidCountry(other) && relations_[other].refuseTrade; }

// Refusing trade works in one direction, so the answer is in the other country's table, under this
// country's number.
bool CDiplomacy::IsRefusedTradeBy(int other) const {
    if (!ValidCountry(other) || !owner_ || !owner_->Scenario()) return false;
    const CCountry* country = owner_->Scenario()->Country(other);
    return country && country->diplomacy.RefusesTrade(owner_->Number());
}

namespace {

// The owners of the country's national provinces (each province once, however
// often the set names it), looked up once for all its relations.
std::vector<const CCountry*> HoldersOfNationalProvinces(const CScenario& scenario, const CCountry* country) {
    std::vector<const CCountry*> holders;
    if (!country) return holders;
    country->nationalProvinces.AnyProvince([&](int32_t province) {
        // A null owner in the list does no harm, since AutomaticCasusBelli searches it only for a
        // country that exists.
        const CCountry* holder = scenario.ProvinceOwner(province);
        if (std::find(holders.begin(), holders.end(), holder) == holders.end()) holders.push_back(holder);
        return false;
    });
    return holders;
}

// The automatic casus belli of the owner's relation toward the other country
// (which also sets or clears "holds our province").
bool AutomaticCasusBelli(const CScenario& scenario, CRelation& relation,
                         const std::vector<const CCountry*>& holdersOfOurProvinces) {
    // Cleared before the early returns, so that no path leaves an old answer behind.
    relation.holdsOurProvince = false;
    const CCountry* owner = relation.owner;
    const CCountry* other = ValidCountry(relation.other) ? scenario.Country(relation.other) : nullptr;
    if (!owner || !other || other == owner) return false;
    // This test must stay ahead of the other reasons: it also sets holdsOurProvince, which would
    // be missed if one of them returned true first.
    if (std::find(holdersOfOurProvinces.begin(), holdersOfOurProvinces.end(), other) != holdersOfOurProvinces.end()) {
        relation.holdsOurProvince = true;
        return true;
    }
    // The refusal that counts is the other country's toward the owner, not the owner's own.
    if (other->diplomacy.RefusesTrade(owner->Number())) return true;
    const int ownReligion = owner->religion.stateReligion;
    const int otherReligion = other->religion.stateReligion;
    // This reason works one way: the Protestant or Reformed country gets no casus belli in return
    // from this rule.
    if (ownReligion == kReligionCounterReformed && !scenario.IsFlagSet(kEdictOfToleranceFlag) &&
        (otherReligion == kReligionProtestant || otherReligion == kReligionReformed)) {
        return true;
    }
    if (ownReligion == kReligionCatholic || ownReligion == kReligionCounterReformed) {
        // Holding the province gives a reason only while no country exists in the papal slot.
        if (!scenario.Country(kPapalSlot) && scenario.ProvinceOwner(kRomeProvince) == other) return true;
        if (other->diplomacy.Relation(kPapalSlot).atWar) return true;
    }
    if (owner->Number() == kCountryWithHeathenFoes &&
        (otherReligion == kReligionSunni || otherReligion == kReligionShiite || otherReligion == kReligionPagan)) {
        return true;
    }
    // Tested in both directions, so each of the two countries gets a casus belli against the
    // other.
    if ((ownReligion == kReligionSunni && otherReligion == kReligionShiite) || (ownReligion == kReligionShiite && otherReligion == kReligionSunni)) {
        return true;
    }
    return false;
}

// The countries of a participant list that exist, each once, in the order of
// their first mention: a list may name a country any number of times, and the
// pairs of the same two countries set the same marks.
std::vector<CCountry*> ExistingMembers(CScenario& scenario, const CIntList& participants) {
    std::vector<CCountry*> members;
    std::array<bool, kCountrySlots> seen{};
    for (int32_t number : participants) {
        CCountry* country = ValidCountry(number) ? scenario.Country(number) : nullptr;
        // An invalid number gives a null country and stops at the first half of the test, so seen
        // is never indexed out of range. With country 9 missing, the list 5, 9, 5, 300 gives just
        // country 5.
        if (!country || seen[number]) continue;
        seen[number] = true;
        members.push_back(country);
    }
    return members;
}

// Calls pair(a, b) for every ordered pair of different members that both exist.
template <class Pair>
void ForExistingPairs(CScenario& scenario, const CIntList& first, const CIntList& second, Pair pair) {
    const std::vector<CCountry*> firstMembers = ExistingMembers(scenario, first);
    // Compared by address: when both arguments are the same list, the members are looked up only
    // once.
    const std::vector<CCountry*> secondMembers = &first == &second ? firstMembers : ExistingMembers(scenario, second);
    for (CCountry* countryA : firstMembers) {
        for (CCountry* countryB : secondMembers) {
            // Three members of one list give six calls, since (a, b) and (b, a) both occur. A
            // country named on both sides of a war is not paired with itself.
            if (countryA != countryB) pair(*countryA, *countryB);
        }
    }
}

void RemoveMissingCountries(CScenario& scenario, CIntList& participants) {
    for (auto* node = participants.Head(); node;) {
        // The next node is fetched first, because the current one may be removed.
        auto* next = node->next;
        if (!ValidCountry(node->element) || !scenario.Country(node->element)) participants.RemoveNode(node);
        node = next;
    }
}
}  // namespace

void ResolveDiplomacy(CScenario& scenario) {
    for (CCountry* country : scenario.CountryList()) {
        // Looked up once per country and not once per relation, as the loop below goes through all
        // 238 slots.
        const std::vector<const CCountry*> holders = HoldersOfNationalProvinces(scenario, country);
        for (int i = 0; i < kCountrySlots; ++i) {
            CRelation& relation = country->diplomacy.Relation(i);
            // The loops further down only ever set these flags to true, so without clearing them a
            // partner from a dissolved alliance would remain.
            relation.dynasticPartner = false;
            relation.militaryPartner = false;
            relation.warAlly = false;
            relation.vassalPartner = false;
            relation.automaticCasusBelli = AutomaticCasusBelli(scenario, relation, holders);
        }
    }
    for (CAlliance* alliance : scenario.Global().alliances) {
        ForExistingPairs(scenario, alliance->participants, alliance->participants, [&](CCountry& a, CCountry& b) {
            // Marking one direction is enough, because the reversed pair gets a call of its own.
            // Alliances of other types leave no mark.
            if (alliance->type == kDynasticAlliance) a.diplomacy.Relation(b.Number()).dynasticPartner = true;
            if (alliance->type == kMilitaryAlliance) a.diplomacy.Relation(b.Number()).militaryPartner = true;
        });
    }
    auto& wars = scenario.Global().wars;
    for (auto* node = wars.Head(); node;) {
        auto* next = node->next;
        CWar* war = node->element;
        // An empty list to stand in for a missing side, so that the pair loops below simply find
        // nobody.
        static const CIntList kNoParticipants;
        const CIntList& attacking = war->attackers ? war->attackers->participants : kNoParticipants;
        const CIntList& defending = war->defenders ? war->defenders->participants : kNoParticipants;
        ForExistingPairs(scenario, attacking, attacking,
                         [](CCountry& a, CCountry& b) { a.diplomacy.Relation(b.Number()).warAlly = true; });
        // Each attacker meets each defender once, always in this order, so both directions have to
        // be set here. The ally marks get both from the pair loop.
        ForExistingPairs(scenario, attacking, defending, [](CCountry& a, CCountry& b) {
            a.diplomacy.Relation(b.Number()).atWar = true;
            b.diplomacy.Relation(a.Number()).atWar = true;
        });
        ForExistingPairs(scenario, defending, defending,
                         [](CCountry& a, CCountry& b) { a.diplomacy.Relation(b.Number()).warAlly = true; });
        // A side the editor made and left without participants is kept as it
        // was read; a war whose defenders all left the scenario goes.
        const bool hadDefenders = war->defenders && !war->defenders->participants.IsEmpty();
        if (war->defenders) {
            // The dropped countries must be noted before the removal below takes them out of the
            // list. A number out of range, such as 300, is removed as well but not noted.
            for (const int32_t country : war->defenders->participants) {
                if (ValidCountry(country) && !scenario.Country(country)) {
                    scenario.Global().droppedParticipants.push_back({war->Id(), country});
                }
            }
            RemoveMissingCountries(scenario, war->defenders->participants);
        }
        // A war that lacks a side record altogether is kept as it was read.
        const bool emptied = hadDefenders && war->defenders->participants.IsEmpty();
        if (emptied) {
            // Taken out of the list before the war is deleted, so that the list never holds a
            // pointer to a deleted record.
            wars.RemoveNode(node);
            delete war;
        }
        node = next;
    }
}
