#pragma once
// The global data block: the scenario-wide facts that belong to no country or
// province (dates, emperor, religion heads, scenario flags and their progress,
// the "dutch" switch, discoveries and establishments) and every alliance and
// war. It also holds the scenario header.
#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "model/Date.h"
#include "model/Discoveries.h"
#include "model/List.h"
#include "model/ScenarioHeader.h"
#include "scenario/Diplomacy.h"
#include "scenario/TypedIds.h"

class CParser;
class CListValue;
class CPairSink;
class CScenario;

inline constexpr int kScenarioFlagCount = 7;
inline constexpr float kMaxProgress = 101.0f;
inline constexpr int32_t kDefaultEmperor = 3;

// The countries whose state religion decides whether flag 0 is written: the
// one in slot 8, or without it the one in slot 5 (see IsFlagSet).
inline constexpr int kFlagHeadSlots[] = {8, 5};

// The seven scenario flags and their progress values; one per open document.
class CScenarioFlags : public CObjectId {
public:
    CScenarioFlags() { SetId(nullptr, TypedId{kTypedIdFlags, 1}); }

    // The flag as it is written. Flag 0 is only honoured while the country in
    // slot 8 (or else slot 5) is catholic or counter-reformed, or flag 4 is clear.
    bool IsFlagSet(int index, const CScenario& scenario) const;

    std::array<uint8_t, kScenarioFlagCount> flags{};
    std::array<float, kScenarioFlagCount> progress{};
};

class CGlobalData {
public:
    CGlobalData() = default;
    CGlobalData(const CGlobalData&) = delete;
    CGlobalData& operator=(const CGlobalData&) = delete;

    // Start-up: emperor 3, dutch off, empty discoveries and establishments, a
    // header with its defaults.
    void Init();
    // Puts the fields a file may set back to their start-up values, so that
    // one document never inherits them from the one opened before.
    void ResetForOpen();
    void Cleanup();

    int Read(CParser& parser);
    CListValue* ToValue(const CScenario& scenario) const;
    void WritePairs(CPairSink& sink, const CScenario& scenario) const;

    Date startDate;
    Date endDate;
    int32_t emperor = kDefaultEmperor;
    bool dutch = false;
    COwningList<CAlliance> alliances;
    COwningList<CWar> wars;
    std::unique_ptr<CEstablishments> establishments;
    std::unique_ptr<CDiscoveries> discoveries;
    std::unique_ptr<CScenarioHeader> header;
    std::unique_ptr<CScenarioFlags> flags;
    // Defenders of a war named by the file but taken out on loading because
    // the scenario has no such country: the war's id and the country number.
    struct DroppedParticipant {
        TypedId war;
        int32_t country;
    };
    std::vector<DroppedParticipant> droppedParticipants;
};
