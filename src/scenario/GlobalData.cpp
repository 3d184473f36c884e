/*
 * Reads the globaldata block into CGlobalData and writes it back in a fixed order. Read goes by
 * the left keyword of each statement and either fills a field or hands the parser to the object
 * the block describes; WritePairs sends the fields to a sink, and ToValue runs it against a value
 * tree, so both forms share one order. The religion heads pass through the scenario in both
 * directions and aren't held here. Flags are stored as read and judged by IsFlagSet when written,
 * which is why writing needs the scenario's countries.
 */
#include "scenario/GlobalData.h"

#include "model/Country.h"
#include "model/PairSink.h"
#include "scenario/Scenario.h"
#include "text/BlockReader.h"
#include "text/KeywordIds.h"

namespace {
constexpr int kTreatyOfTordesillas = 0;
constexpr int kEdictOfTolerance = 4;
// The order of the array matters: the second slot counts only when the first has no country.
constexpr int kFirstHeadSlot = kFlagHeadSlots[0];
constexpr int kSecondHeadSlot = kFlagHeadSlots[1];

// The religion heads read and written here, in the order they are written.
struct HeadKeyword {
    int keyword;
    int religion;
};
// One table serves both directions, so a head added here is accepted by Read and written by
// WritePairs.
constexpr HeadKeyword kHeads[] = {{K_protestant, kReligionProtestant},
                                  {K_catholic, kReligionCatholic},
                                  {K_orthodox, kReligionOrthodox},
                                  {K_sunni, kReligionSunni},
                                  {K_shiite, kReligionShiite}};
}  // namespace

// An index out of range reads as clear, and flags other than 0 come back as stored. For flag 0
// stored as 1: a catholic country in slot 8 gives true whatever flag 4 holds; a country of another
// religion there, or none in either slot, gives true only while flag 4 is clear.
bool CScenarioFlags::IsFlagSet(int index, const CScenario& scenario) const {
    if (index < 0 || index >= kScenarioFlagCount) return false;
    if (index != kTreatyOfTordesillas) return flags[index] != 0;
    const CCountry* country = scenario.Country(kFirstHeadSlot);
    // Slot 5 is asked only when slot 8 is empty; a country in slot 8 of another religion isn't
    // passed over for it.
    if (!country) country = scenario.Country(kSecondHeadSlot);
    if (country) {
        const int religion = country->religion.stateReligion;
        if (religion == kReligionCatholic || religion == kReligionCounterReformed) return flags[index] != 0;
    }
    if (flags[kEdictOfTolerance]) return false;
    return flags[index] != 0;
}

// flags stays null here; opening a scenario makes it, or Read at the first flags or progress
// block.
void CGlobalData::Init() {
    emperor = kDefaultEmperor;
    dutch = false;
    establishments = std::make_unique<CEstablishments>();
    discoveries = std::make_unique<CDiscoveries>();
    header = std::make_unique<CScenarioHeader>();
}

// Leaves header, flags, alliances and wars alone; CScenario::ClearScenario empties those.
void CGlobalData::ResetForOpen() {
    startDate = Date{};
    endDate = Date{};
    emperor = kDefaultEmperor;
    dutch = false;
    establishments = std::make_unique<CEstablishments>();
    discoveries = std::make_unique<CDiscoveries>();
    droppedParticipants.clear();
}

void CGlobalData::Cleanup() {
    header.reset();
    discoveries.reset();
    establishments.reset();
}

// A known keyword with a wrong right side is reported and reading goes on. An unknown keyword
// gives -2, which CScenario::ReadStatements takes as the end of the file being read.
int CGlobalData::Read(CParser& parser) {
    CScenario* scenario = parser.Scenario();
    return ReadBlock(parser, [&] {
        const Token& right = parser.Right();
        const int left = parser.Left().id;
        switch (left) {
        // Accepted so that they are no error, but not kept, so WritePairs can't write them back.
        case K_name:
        case K_desc:
            return kReadOn;
        case K_startdate:
        case K_enddate:
            if (right.id != TOKEN_LBRACE) {
                parser.ReportError("No Left Curly");
            } else {
                (left == K_startdate ? startDate : endDate).Read(parser);
            }
            return kReadOn;
        case K_emperor: {
            // A tag of no country leaves the emperor as a file without the
            // statement has it: no country is never saved, and the document
            // must read back as it was opened.
            const int country = parser.TagToId(right.text);
            if (IsCountryReference(country)) emperor = country;
            return kReadOn;
        }
        case K_flags: {
            if (right.id != TOKEN_LBRACE) {
                parser.ReportError("Global flags - No left curly brace");
                return kReadOn;
            }
            // The list holds the numbers of the set flags: 0 and 4 set those two and leave the
            // others as they were. Numbers outside 0 to 6 are dropped, and a repeated one changes
            // nothing.
            CIntList numbers;
            parser.ReadIntList(numbers);
            if (!flags) flags = std::make_unique<CScenarioFlags>();
            for (int32_t number : numbers) {
                if (number >= 0 && number < kScenarioFlagCount) flags->flags[number] = 1;
            }
            return kReadOn;
        }
        case K_progress: {
            if (right.id != TOKEN_LBRACE) {
                parser.ReportError("Global progress - No left curly brace");
                return kReadOn;
            }
            CFloatList values;
            parser.ReadFloatList(values);
            if (!flags) flags = std::make_unique<CScenarioFlags>();
            // Progress goes by position, so the first value belongs to flag 0. Values after the
            // seventh are dropped, a short list leaves the later entries alone, and 150 is stored
            // as 101.
            int index = 0;
            for (float value : values) {
                if (index >= kScenarioFlagCount) break;
                flags->progress[index++] = value > kMaxProgress ? kMaxProgress : value;
            }
            return kReadOn;
        }
        case K_dutch:
            // A "no" leaves the field alone, since ResetForOpen has already made it false.
            if (right.id == K_yes) {
                dutch = true;
            } else if (right.id != K_no) {
                parser.ReportError("Illegal Argument");
            }
            return kReadOn;
        case K_discoveries:
        case K_establishments:
            if (right.id != TOKEN_LBRACE) {
                parser.ReportError("No Left Curly");
            } else if (left == K_discoveries) {
                if (!discoveries) discoveries = std::make_unique<CDiscoveries>();
                discoveries->Read(parser);
            } else {
                if (!establishments) establishments = std::make_unique<CEstablishments>();
                establishments->Read(parser);
            }
            return kReadOn;
        case K_alliance:
            if (right.id != TOKEN_LBRACE) {
                parser.ReportError("No Left Curly");
            } else {
                auto* alliance = new CAlliance;
                alliance->Read(parser);
                // From here the list owns the alliance, and ClearScenario deletes it through
                // DeleteAll; wars work the same way.
                alliances.Append(alliance);
            }
            return kReadOn;
        case K_war:
            if (right.id != TOKEN_LBRACE) {
                parser.ReportError("No Left Curly");
            } else {
                auto* war = new CWar;
                war->Read(parser);
                wars.Append(war);
            }
            return kReadOn;
        default:
            break;
        }
        for (const HeadKeyword& head : kHeads) {
            if (head.keyword == left) {
                // The head is stored through the scenario, so a parser without one accepts the
                // statement and drops its value.
                if (scenario) scenario->SetReligionHead(head.religion, parser.TagToId(right.text));
                return kReadOn;
            }
        }
        parser.ReportError("Globals : Unexpected field");
        return -2;
    });
}

CListValue* CGlobalData::ToValue(const CScenario& scenario) const {
    auto* list = new CListValue;
    CValueTreeSink sink(*list);
    WritePairs(sink, scenario);
    return list;
}

void CGlobalData::WritePairs(CPairSink& sink, const CScenario& scenario) const {
    sink.Block(K_startdate, startDate);
    sink.Block(K_enddate, endDate);
    sink.Country(K_emperor, emperor);
    if (discoveries) sink.Pair(K_discoveries, discoveries->ToValue());
    if (establishments) sink.Pair(K_establishments, establishments->ToValue());
    for (const CAlliance* alliance : alliances) sink.Block(K_alliance, *alliance);
    for (const CWar* war : wars) sink.Block(K_war, *war);
    // Written as the numbers of the set flags, the form Read expects. With none set there is no
    // statement at all, and the unused list is deleted because no pair has taken it over.
    auto* setFlags = new CListValue;
    for (int i = 0; i < kScenarioFlagCount; ++i) {
        if (flags && flags->IsFlagSet(i, scenario)) setFlags->Append(new CIntegerValue(i));
    }
    if (setFlags->Count() > 0) {
        sink.Pair(K_flags, setFlags);
    } else {
        delete setFlags;
    }
    // All seven values are written, zeros included, because Read assigns them by position and a
    // gap would shift the later ones.
    auto* progress = new CListValue;
    for (int i = 0; i < kScenarioFlagCount; ++i) progress->Append(new CNumberValue(flags ? flags->progress[i] : 0));
    sink.Pair(K_progress, progress);
    sink.Bool(K_dutch, dutch);
    for (const HeadKeyword& head : kHeads) {
        sink.Country(head.keyword, scenario.ReligionHead(head.religion));
    }
}
