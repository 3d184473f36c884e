/*
 * Looks for contradictions in a loaded scenario and returns them as findings, with a line of the
 * scenario's text where one is known. RecordLines reads a file with the lexer and maps record
 * names to line numbers; LintScenario hands such a map to CLinter, whose Run goes through the
 * consistency findings, countries, diplomacy, centres of trade and dates. The checks report
 * through Add, which looks up the line and appends to one list. HasErrors, FindingLine and
 * FindingJson work on the finished findings. Record names link the two halves, so both must spell
 * them alike.
 */
#include "scenario/ScenarioLint.h"

#include <set>
#include <utility>

#include "model/City.h"
#include "model/Country.h"
#include "model/Province.h"
#include "model/TradeCentre.h"
#include "scenario/Diplomacy.h"
#include "scenario/Scenario.h"
#include "scenario/ScenarioDiff.h"
#include "scenario/Unit.h"
#include "text/KeywordIds.h"
#include "text/Lexer.h"
#include "text/Utf8.h"

namespace {

using Severity = LintFinding::Severity;

// Keeps references to the scenario and the line map, so both must outlive it. Run moves the
// findings out at its end, so an object serves for one run.
class CLinter {
public:
    CLinter(const CScenario& scenario, const std::map<std::string, int>& lines) : scenario_(scenario), lines_(lines) {}

    std::vector<LintFinding> Run() {
        for (const CScenario::ConsistencyFinding& finding : scenario_.ConsistencyFindings()) {
            // rfind with position 0 tests only the start of the message, so "COT" further in does
            // not count. The prefix decides whether the province number stands for a centre of
            // trade or for the province itself.
            const bool centre = finding.message.rfind("COT", 0) == 0;
            const std::string record = centre ? "centre of trade in " + std::to_string(finding.province)
                                              : "province " + std::to_string(finding.province);
            Add(Severity::Error, ConsistencyCode(finding.message), record, record, finding.message);
        }
        for (int number = 0; number < kScenarioCountrySlots; ++number) {
            if (const CCountry* country = scenario_.Country(number)) CheckCountry(*country);
        }
        CheckDiplomacy();
        CheckCentres();
        CheckDates();
        return std::move(findings_);
    }

private:
    // The code is chosen by the wording of the message, so whoever rewords those messages must
    // change these phrases too; a message that matches none of them gets the last code.
    static std::string ConsistencyCode(const std::string& message) {
        if (message.find("without a settlement") != std::string::npos) return "owned-without-settlement";
        if (message.find("nobody is specified as controller") != std::string::npos) return "owned-without-controller";
        if (message.find("nobody is specified as owner") != std::string::npos) return "controlled-without-owner";
        return "centre-without-owner";
    }

    void Add(Severity severity, const std::string& code, const std::string& record, const std::string& lineRecord,
             const std::string& message) {
        const auto found = lines_.find(lineRecord);
        findings_.push_back({severity, code, record, message, found == lines_.end() ? 0 : found->second});
    }

    std::string Tag(int number) const { return scenario_.CountryTag(number); }

    static std::string UnitLabel(const CUnit& unit, const CCountry& owner) {
        std::string label = unit.IsFleet() ? "fleet " : "army ";
        label += unit.name.empty() ? std::to_string(unit.Id().type) + "/" + std::to_string(unit.Id().id)
                                   : "\"" + unit.name + "\"";
        return label + " of " + owner.tag;
    }

    // Allies of either kind: a military alliance, a side of one war, a vassal.
    static bool Allied(const CRelation& relation) {
        return relation.militaryPartner || relation.warAlly || relation.vassalPartner || relation.dynasticPartner;
    }

    void CheckCountry(const CCountry& country) {
        const std::string record = "country " + country.tag;
        // A country without cities is not held to having a capital of its own.
        if (country.cities.Count() > 0) {
            const CProvince* capital = scenario_.Province(country.capital);
            // Owners are compared by address, which works because province and country belong to
            // the same scenario. A missing province is caught first, so the city test below can
            // rely on capital being set.
            if (!capital || capital->owner != &country) {
                Add(Severity::Error, "capital-not-owned", record, record,
                    "the capital " + std::to_string(country.capital) + " is owned by " +
                        (capital && capital->owner ? capital->owner->tag : std::string("nobody")));
            } else if (!capital->city) {
                Add(Severity::Error, "capital-without-city", record, record,
                    "the capital " + std::to_string(country.capital) + " has no city");
            }
        }
        for (const COwningList<CUnit>* list : {&country.unitsInService, &country.unitsInDevelopment}) {
            for (const CUnit* unit : *list) CheckUnit(*unit, country, record);
        }
    }

    // Gives at most one finding for a unit, the gravest first: wrong terrain ends the check, and
    // war with the holder comes before missing access. The first two are errors, the last two
    // warnings.
    void CheckUnit(const CUnit& unit, const CCountry& owner, const std::string& ownerRecord) {
        const CProvince* province = scenario_.Province(unit.location);
        if (!province) return;
        const std::string record = UnitLabel(unit, owner);
        const std::string where = std::to_string(unit.location);
        if (unit.IsFleet() && province->IsLand()) {
            Add(Severity::Error, "fleet-on-land", record, ownerRecord, "the fleet is in the land province " + where);
            return;
        }
        const CArmy* army = const_cast<CUnit&>(unit).AsArmy();
        // An army with a carrier is aboard a fleet and may be at sea.
        if (army && !province->IsLand() && !army->carrier) {
            Add(Severity::Error, "army-at-sea", record, ownerRecord, "the army is at sea in " + where + " outside a fleet");
            return;
        }
        const CCountry* holder = province->owner;
        // Rebels go where they rise.
        if (!army || !holder || holder == &owner || owner.Number() == kRebelsCountry) return;
        // Each country keeps its own relation to the other, and the two may disagree. War on
        // either side is enough for the first warning, and access or an alliance on either side is
        // enough to prevent the second.
        const CRelation& relation = owner.diplomacy.Relation(holder->Number());
        const CRelation& back = holder->diplomacy.Relation(owner.Number());
        if (relation.atWar || back.atWar) {
            Add(Severity::Warning, "unit-in-enemy-land", record, ownerRecord,
                "the army is in " + where + " of " + holder->tag + ", with which " + owner.tag + " is at war");
        } else if (!relation.access && !back.access && !Allied(relation) && !Allied(back)) {
            Add(Severity::Warning, "unit-without-access", record, ownerRecord,
                "the army is in " + where + " of " + holder->tag + ", which gives it no access");
        }
    }

    // Alliance and war participants are country numbers; the scenario may lack them.
    void CheckParticipants(const CAlliance& side, const std::string& record) {
        for (const int32_t country : side.participants) {
            if (!scenario_.Country(country)) {
                Add(Severity::Error, "missing-country", record, "global data",
                    "the country " + Tag(country) + " takes part but is not in the scenario");
            }
        }
    }

    static std::string AllianceLabel(const CAlliance& alliance) {
        std::string label = "alliance " + std::to_string(alliance.Id().id);
        if (!alliance.name.empty()) label += " \"" + alliance.name + "\"";
        return label;
    }

    void CheckDiplomacy() {
        const CGlobalData& global = scenario_.Global();
        for (const CAlliance* alliance : global.alliances) CheckParticipants(*alliance, AllianceLabel(*alliance));
        for (const CWar* war : global.wars) {
            const std::string record = "war " + std::to_string(war->Id().id);
            if (war->attackers) CheckParticipants(*war->attackers, record);
            if (war->defenders) CheckParticipants(*war->defenders, record);
        }
        // These countries were left out on loading, so the participant lists checked above no
        // longer hold them and they have to be reported from this list.
        for (const CGlobalData::DroppedParticipant& dropped : global.droppedParticipants) {
            Add(Severity::Error, "missing-country", "war " + std::to_string(dropped.war.id), "global data",
                "the country " + Tag(dropped.country) + " defends but is not in the scenario (left out on loading)");
        }
        // Two countries on opposite sides of a war that share an alliance.
        std::set<std::pair<int, int>> told;
        for (const CWar* war : global.wars) {
            if (!war->attackers || !war->defenders) continue;
            for (const int32_t a : war->attackers->participants) {
                for (const int32_t d : war->defenders->participants) {
                    for (const CAlliance* alliance : global.alliances) {
                        // Alliances of type kWarAlliance do not count here, and both countries
                        // must be effective members of the same alliance.
                        if (alliance->type == kWarAlliance || !alliance->IsEffectiveMember(a) ||
                            !alliance->IsEffectiveMember(d)) {
                            continue;
                        }
                        // The smaller number goes first, so 12 against 5 and 5 against 12 are both
                        // the pair 5, 12. A pair is reported once, under the first war and
                        // alliance found, however many it shares.
                        if (!told.insert({std::min(a, d), std::max(a, d)}).second) continue;
                        Add(Severity::Error, "war-and-alliance", "war " + std::to_string(war->Id().id), "global data",
                            Tag(a) + " and " + Tag(d) + " are at war and allied in " + AllianceLabel(*alliance));
                    }
                }
            }
        }
    }

    void CheckCentres() {
        const CTradeCentreTable* centres = scenario_.TradeCentres();
        if (!centres) return;
        for (int i = 0; i < centres->Count(); ++i) {
            const CTradeCentre* centre = centres->At(i);
            const std::string record = "centre of trade in " + std::to_string(centre->location);
            // The slot index is the country's number, so the same number serves for the merchant
            // and for the country.
            for (int country = 0; country < kMerchantSlots; ++country) {
                if (centre->Merchant(country) && !scenario_.Country(country)) {
                    Add(Severity::Error, "merchant-of-missing-country", record, record,
                        "merchants of " + Tag(country) + ", which is not in the scenario");
                }
            }
        }
    }

    // Compares years only, with both ends included: in a scenario from 1492 to 1820, 1491 and 1821
    // are reported and 1820 is not. A year of 0 is taken as no date, and without a header there is
    // nothing to compare with.
    void CheckDate(const Date& date, const std::string& what, const std::string& record, const std::string& lineRecord,
                   Severity severity) {
        const CScenarioHeader* header = scenario_.Header();
        if (!header || date.year == 0) return;
        if (date.year < header->startYear || date.year > header->endYear) {
            Add(severity, "date-outside-years", record, lineRecord,
                what + " " + std::to_string(date.year) + " lies outside the years " + std::to_string(header->startYear) +
                    " to " + std::to_string(header->endYear));
        }
    }

    void CheckDates() {
        const CGlobalData& global = scenario_.Global();
        CheckDate(global.startDate, "the start date", "global data", "global data", Severity::Error);
        CheckDate(global.endDate, "the end date", "global data", "global data", Severity::Error);
        // A war may have begun before the scenario; one dated after its end never happens.
        const CScenarioHeader* header = scenario_.Header();
        // CheckDate tests the header itself, but the loops below read endYear directly and need it
        // to exist.
        if (!header) return;
        for (const CWar* war : global.wars) {
            // This test comes first because CheckDate alone would also report a war that began
            // before the start year.
            if (war->date.year > header->endYear) {
                CheckDate(war->date, "the war's date", "war " + std::to_string(war->Id().id), "global data",
                          Severity::Warning);
            }
        }
        for (const CAlliance* alliance : global.alliances) {
            if (alliance->startDate.year > header->endYear) {
                CheckDate(alliance->startDate, "the start date", AllianceLabel(*alliance), "global data",
                          Severity::Warning);
            }
        }
    }

    const CScenario& scenario_;
    const std::map<std::string, int>& lines_;
    std::vector<LintFinding> findings_;
};

}  // namespace

// The names built here, such as "country HAB" or "province 12", must match the lineRecord texts
// that CLinter passes to Add, or the findings lose their lines.
std::map<std::string, int> RecordLines(const std::string& path) {
    std::map<std::string, int> lines;
    CLexer lexer(path);
    int depth = 0;
    std::string pending;  // the kind of record whose block is open, until its key is read
    int pendingLine = 0;
    int keyword = 0;      // the key field waited for at depth 1
    bool afterEquals = false;
    while (lexer.ReadToken() == 1) {
        const Token& token = lexer.Current();
        if (token.id == TOKEN_LBRACE) {
            ++depth;
            continue;
        }
        if (token.id == TOKEN_RBRACE) {
            // A closing brace too many leaves the depth at 0 instead of taking it below, where
            // later records would no longer be recognised.
            if (depth > 0) --depth;
            // A block that ended without giving a name is dropped, so its kind does not carry over
            // to what follows.
            if (depth == 0) pending.clear();
            continue;
        }
        if (depth == 0) {
            switch (token.id) {
            case K_country: pending = "country "; break;
            case K_province: pending = "province "; break;
            case K_cot: pending = "centre of trade in "; break;
            case K_globaldata: lines.emplace("global data", lexer.LineCount() + 1); break;
            case K_header: lines.emplace("header", lexer.LineCount() + 1); break;
            default: break;
            }
            // The equals sign is left out so that the line stays that of the record's opening
            // word, even when the sign stands on a later line.
            if (!pending.empty() && token.id != TOKEN_EQUALS) pendingLine = lexer.LineCount() + 1;
            keyword = pending == "country " ? K_tag : pending == "province " ? K_id : K_location;
            afterEquals = false;
            continue;
        }
        // Nested blocks are passed over, and so is the rest of a block once pending has been
        // cleared, so a block gives at most one entry.
        if (depth != 1 || pending.empty()) continue;
        if (token.id == keyword) {
            afterEquals = false;
            continue;
        }
        if (token.id == TOKEN_EQUALS) {
            afterEquals = true;
            continue;
        }
        if (afterEquals) {
            // The line stored is the one where the block opens, not where its name was read.
            // emplace keeps the first of two records with the same name.
            lines.emplace(pending + token.text, pendingLine);
            pending.clear();
        }
    }
    return lines;
}

std::vector<LintFinding> LintScenario(const CScenario& scenario, const std::map<std::string, int>& lines) {
    return CLinter(scenario, lines).Run();
}

// Warnings alone give false, as does an empty list.
bool HasErrors(const std::vector<LintFinding>& findings) {
    for (const LintFinding& finding : findings) {
        if (finding.severity == LintFinding::Severity::Error) return true;
    }
    return false;
}

std::string FindingLine(const LintFinding& finding) {
    std::string line = finding.severity == LintFinding::Severity::Error ? "error " : "warning ";
    line += finding.code + " " + finding.record + ": " + finding.message;
    if (finding.line > 0) line += " (line " + std::to_string(finding.line) + ")";
    return Windows1252ToUtf8(line);
}

std::string FindingJson(const LintFinding& finding) {
    return std::string("{\"severity\":\"") +
           (finding.severity == LintFinding::Severity::Error ? "error" : "warning") + "\",\"code\":" +
           JsonString(finding.code) + ",\"record\":" + JsonString(finding.record) + ",\"message\":" +
           JsonString(finding.message) + ",\"line\":" + std::to_string(finding.line) + "}";
}
