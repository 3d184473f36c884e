/*
 * Lists the scenario's wars, or its treaties of one chosen kind, and edits the sides and dates of
 * the selected entry. The kind and list position live in the host's Selection; Refresh copies the
 * kind to currentKind_, then RefreshTreatyList fills the list and hands one record to ShowWar or
 * ShowTreaty, which set currentWar_ or currentTreaty_. Events arrive in OnControl, and the action
 * methods change the model inside a Commit and then show the result again. List entries carry
 * record addresses as plain numbers, which are looked up among the existing records before use.
 */
#include "panels/AlliancesPanel.h"

#include <algorithm>
#include <utility>

#include <cstdio>
#include <optional>

#include "model/Date.h"
#include "panels/EditorContext.h"
#include "panels/Fillers.h"
#include "panels/PanelHost.h"
#include "panels/PanelTemplates.h"
#include "scenario/Diplomacy.h"
#include "scenario/GlobalData.h"
#include "scenario/Scenario.h"

namespace {

constexpr const char* kNewTreatyName = "New Alliance";

// "War 01", "Treaty 12": the name an unnamed record is listed under.
std::string GeneratedName(bool war, int number) {
    char text[32];
    // Numbers below 10 get a leading zero, so 7 gives "War 07" and 12 gives "War 12".
    std::snprintf(text, sizeof text, number < 10 ? "%s 0%d" : "%s %d", war ? "War" : "Treaty", number);
    return text;
}

// The address serves as an identity to compare, and is not turned back into a pointer. A null
// record gives the handle 0.
ListValue HandleOf(const void* record) { return static_cast<ListValue>(reinterpret_cast<intptr_t>(record)); }

// The record of a list entry, found again among the records that exist, so
// that an entry can never reach a record that has gone.
template <class Record>
Record* RecordOf(COwningList<Record>& records, ListValue handle) {
    // The search compares addresses without reading through the handle, so a handle left over from
    // a deleted record may be passed in and gives null when nothing matches.
    for (Record* record : records) {
        if (HandleOf(record) == handle) return record;
    }
    return nullptr;
}

// Adds the countries of one side, with the country number as the item's value so that Chosen can
// read it back. A treaty keeps its leader as the first participant: for participants 5, 8, 9,
// firstOnly lists 5 and skipFirst lists 8 and 9. With both flags false, as for a war's side, the
// whole list is added.
void FillSide(const CEditorContext& context, CControlTable& controls, int list, const CIntList& countries,
              bool firstOnly, bool skipFirst) {
    bool first = true;
    for (int32_t country : countries) {
        const bool isFirst = first;
        first = false;
        if ((firstOnly && !isFirst) || (skipFirst && isFirst)) continue;
        controls.AddItem(list, CountryDisplayName(context, country), country);
    }
}

}  // namespace

CAlliancesPanel::CAlliancesPanel(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kAlliancesPanelTemplate) {}

void CAlliancesPanel::SetUp() {
    Controls().SetChecked(kWars, true);
    FillCountryList(Context(), Controls(), kCountryList, true, -1, false);
    FillDateLists(Controls(), kStartYear, kStartMonth, kStartDay, false);
    FillDateLists(Controls(), kEndYear, kEndMonth, kEndDay, false);
    SetCaptions();
}

// The kind must be copied before the list is filled, because RefreshTreatyList filters the
// treaties by currentKind_.
void CAlliancesPanel::Refresh() {
    currentKind_ = host_.Selection().treatyKind;
    constexpr std::pair<int32_t, int> kKindButtons[] = {
        {kKindWar, kWars}, {kKindAlliance, kAlliances}, {kKindVassalization, kVassalizations}, {kKindMarriage, kMarriages}};
    for (const auto& [kind, button] : kKindButtons) Controls().SetChecked(button, kind == currentKind_);
    RefreshTreatyList();
}

void CAlliancesPanel::ChooseKind(int32_t kind) {
    host_.Selection().treatyKind = kind;
    // A position in the old kind's list means nothing in the new one, so the new list starts at
    // its first entry.
    host_.Selection().treatyPosition = 0;
    Refresh();
}

// Opens the controls that have a meaning for the kind shown: a leader can be changed in an
// alliance, an end date belongs to every kind but war, and a start date to wars and
// vassalizations. DateChosen picks the field to write by the same division, so the two must change
// together.
void CAlliancesPanel::EnableKindControls() {
    // Before a document opens every control stays disabled.
    if (!host_.Selection().documentOpen) return;
    CControlTable& controls = Controls();
    controls.Enable(kMakeLeader, currentKind_ == kKindAlliance);
    for (int list : {kEndYear, kEndMonth, kEndDay}) controls.Enable(list, currentKind_ != kKindWar);
    for (int list : {kStartYear, kStartMonth, kStartDay}) {
        controls.Enable(list, currentKind_ == kKindWar || currentKind_ == kKindVassalization);
    }
}

void CAlliancesPanel::RestrictControls() { EnableKindControls(); }

// Rebuilds the list from the model and shows one entry, so it must run after records are added or
// removed. The dates are blanked here because ShowTreaty and ShowWar leave them untouched when
// given null.
void CAlliancesPanel::RefreshTreatyList() {
    CControlTable& controls = Controls();
    ClearDate(controls, kStartYear, kStartMonth, kStartDay);
    ClearDate(controls, kEndYear, kEndMonth, kEndDay);
    EnableKindControls();

    // Nothing shown is current until the first entry shows.
    currentTreaty_ = nullptr;
    currentWar_ = nullptr;
    controls.ClearList(kTreatyList);
    CGlobalData& global = Context().scenario.Global();
    int unnamed = 0;
    if (ShowsWars()) {
        // Wars carry no name of their own.
        for (CWar* war : global.wars) controls.AddItem(kTreatyList, GeneratedName(true, ++unnamed), HandleOf(war));
    } else {
        for (CAlliance* treaty : global.alliances) {
            if (treaty->type != currentKind_) continue;
            // The counter moves only for treaties of this kind without a name: an unnamed one,
            // "Axis" and another unnamed one are listed as "Treaty 01", "Axis", "Treaty 02".
            const std::string name = treaty->name.empty() ? GeneratedName(false, ++unnamed) : treaty->name;
            controls.AddItem(kTreatyList, name, HandleOf(treaty));
        }
    }

    // The entry of the selection shows; the last one when that is gone.
    const int count = controls.ItemCount(kTreatyList);
    // With 3 entries a stored position of 5 becomes 2. The empty list is handled apart, since
    // clamp requires an upper limit no lower than the lower one and count - 1 would be -1.
    const int position = count == 0 ? -1 : std::clamp(host_.Selection().treatyPosition, 0, count - 1);
    controls.Select(kTreatyList, position);
    // Selection keeps 0 rather than -1 for an empty list, so the next refill starts from a usable
    // position.
    host_.Selection().treatyPosition = std::max(position, 0);
    const std::optional<ListValue> first = controls.SelectedValue(kTreatyList);
    if (ShowsWars()) {
        ShowWar(first ? RecordOf(global.wars, *first) : nullptr);
    } else {
        ShowTreaty(first ? RecordOf(global.alliances, *first) : nullptr);
    }
}

// Makes the treaty current and splits its single participant list over the two sides, the leader
// on the first and the others on the second. Null empties both sides and leaves no treaty current.
void CAlliancesPanel::ShowTreaty(CAlliance* treaty) {
    CControlTable& controls = Controls();
    controls.ClearList(kFirstSide);
    controls.ClearList(kSecondSide);
    currentTreaty_ = treaty;
    if (!treaty) return;
    FillSide(Context(), controls, kFirstSide, treaty->participants, true, false);
    FillSide(Context(), controls, kSecondSide, treaty->participants, false, true);
    ShowDateAtPositions(controls, kEndYear, kEndMonth, kEndDay, treaty->expiryDate);
    // Other kinds leave the start lists as RefreshTreatyList blanked them.
    if (treaty->type == kKindVassalization) {
        ShowDateAtPositions(controls, kStartYear, kStartMonth, kStartDay, treaty->startDate);
    }
    controls.Select(kFirstSide, 0);
    controls.Select(kSecondSide, 0);
}

// Unlike a treaty, a war holds two separate participant lists, so each side is filled whole from
// its own list.
void CAlliancesPanel::ShowWar(CWar* war) {
    CControlTable& controls = Controls();
    controls.ClearList(kFirstSide);
    controls.ClearList(kSecondSide);
    currentWar_ = war;
    if (!war) return;
    // A war read without one of its sides shows that side empty.
    if (war->attackers) FillSide(Context(), controls, kFirstSide, war->attackers->participants, false, false);
    if (war->defenders) FillSide(Context(), controls, kSecondSide, war->defenders->participants, false, false);
    ShowDateAtPositions(controls, kStartYear, kStartMonth, kStartDay, war->date);
    controls.Select(kFirstSide, 0);
    controls.Select(kSecondSide, 0);
}

// Selects the entry of a record and shows it, keeping the stored position in step. It returns
// false and leaves the display as it was when the record is null or not in the list, for example
// because it is of another kind.
bool CAlliancesPanel::ShowRecord(const void* record) {
    CControlTable& controls = Controls();
    const int position = record ? controls.FindValue(kTreatyList, HandleOf(record)) : -1;
    if (position < 0) return false;
    controls.Select(kTreatyList, position);
    host_.Selection().treatyPosition = position;
    CGlobalData& global = Context().scenario.Global();
    if (ShowsWars()) {
        ShowWar(RecordOf(global.wars, HandleOf(record)));
    } else {
        ShowTreaty(RecordOf(global.alliances, HandleOf(record)));
    }
    return true;
}

void CAlliancesPanel::RefillCountryLists() {
    FillCountryList(Context(), Controls(), kCountryList, true, -1, false);
    if (!host_.Selection().documentOpen) return;
    // The record shown stays shown when it is still there (a drop can end a war).
    const void* shown = ShowsWars() ? static_cast<const void*>(currentWar_) : static_cast<const void*>(currentTreaty_);
    // The handle is taken before the refill, because RefreshTreatyList resets the current pointers
    // and then sets them to the entry at the stored position.
    const ListValue handle = HandleOf(shown);
    RefreshTreatyList();
    CGlobalData& global = Context().scenario.Global();
    const void* still = ShowsWars() ? static_cast<const void*>(RecordOf(global.wars, handle))
                                    : static_cast<const void*>(RecordOf(global.alliances, handle));
    // If the record is gone, still is null and ShowRecord does nothing, so the entry chosen by
    // RefreshTreatyList remains shown.
    ShowRecord(still);
}

// Returns the country number behind the selected item, or 0 when nothing is selected. Callers can
// test for 0 because country numbers start at 1.
int32_t CAlliancesPanel::Chosen(int list) {
    const std::optional<ListValue> chosen = Controls().SelectedValue(list);
    return chosen ? static_cast<int32_t>(*chosen) : 0;
}

void CAlliancesPanel::OnControl(int id, CControlTable::Event event) {
    if (!host_.Selection().documentOpen) return;
    if (event == CControlTable::Event::Clicked) {
        switch (id) {
        case kWars: ChooseKind(kKindWar); break;
        case kAlliances: ChooseKind(kKindAlliance); break;
        case kVassalizations: ChooseKind(kKindVassalization); break;
        case kMarriages: ChooseKind(kKindMarriage); break;
        case kAddNew: AddNew(); break;
        case kRemove: Remove(); break;
        case kAddFirst: AddToFirstSide(); break;
        case kAddSecond: AddToSecondSide(); break;
        case kDropFirst: DropFromSide(kFirstSide); break;
        case kDropSecond: DropFromSide(kSecondSide); break;
        case kMakeLeader: MakeLeader(); break;
        default: break;
        }
        return;
    }
    if (event != CControlTable::Event::SelectionChanged) return;
    if (id == kTreatyList) {
        const std::optional<ListValue> chosen = Controls().SelectedValue(kTreatyList);
        CGlobalData& global = Context().scenario.Global();
        if (!chosen) return;
        host_.Selection().treatyPosition = Controls().Selection(kTreatyList);
        if (ShowsWars()) {
            ShowWar(RecordOf(global.wars, *chosen));
        } else {
            ShowTreaty(RecordOf(global.alliances, *chosen));
        }
        return;
    }
    // Selections in the country list and in the two sides also come through here; DateChosen
    // ignores lists that are not date lists.
    DateChosen(id);
}

// Adds an empty record of the current kind to the end of its global list, then moves the display
// to it. Kind 0 adds nothing.
void CAlliancesPanel::AddNew() {
    if (currentKind_ == 0) return;
    CScenario& scenario = Context().scenario;
    CGlobalData& global = scenario.Global();
    CTypedIds& ids = scenario.Ids();
    if (ShowsWars()) {
        Commit("New War", [&] {
            auto* war = new CWar;
            war->attackers = std::make_unique<CAlliance>();
            war->defenders = std::make_unique<CAlliance>();
            // Both sides are alliances in their own right, so a new war takes three ids of the
            // same type: one for each side and one for itself.
            for (CAlliance* side : {war->attackers.get(), war->defenders.get()}) {
                side->type = kWarAlliance;
                side->SetId(&ids, ids.NewIdOfType(kTypedIdEditorWar));
            }
            // The scores point at the sides that the war itself owns, so these pointers must be
            // set again if a side is ever replaced.
            war->attackerScore.side = war->attackers.get();
            war->defenderScore.side = war->defenders.get();
            war->SetId(&ids, ids.NewIdOfType(kTypedIdEditorWar));
            // The year before the scenario starts: from the start month to the year's last day.
            const Date& start = global.startDate;
            const auto year = static_cast<int16_t>(start.year - 1);
            war->date = Date{0, start.month, year};
            // Days and months count from 0, hence the - 1 for the last of each. A scenario
            // starting in 1936 with month 5 gives a war from day 0 of month 5 in 1935 to the last
            // day of 1935.
            war->endDate = Date{kDaysPerMonth - 1, kMonthsPerYear - 1, year};
            global.wars.Append(war);
        });
    } else {
        Commit("New Treaty", [&] {
            auto* treaty = new CAlliance;
            treaty->type = currentKind_;
            treaty->name = kNewTreatyName;
            treaty->SetId(&ids, ids.NewIdOfType(kTypedIdEditorTreaty));
            global.alliances.Append(treaty);
        });
    }
    // The new record shows, ready for its sides.
    RefreshTreatyList();
    CGlobalData& after = Context().scenario.Global();
    if (ShowsWars()) {
        // The record was appended, so it is the tail; without this step the display would stay at
        // the previously stored position.
        if (after.wars.Tail()) ShowRecord(after.wars.Tail()->element);
    } else if (after.alliances.Tail()) {
        ShowRecord(after.alliances.Tail()->element);
    }
}

void CAlliancesPanel::Remove() {
    if (Controls().Selection(kTreatyList) < 0) return;
    CGlobalData& global = Context().scenario.Global();
    if (ShowsWars()) {
        CWar* war = currentWar_;
        if (!war) return;
        // The member is cleared before the deletion so that it does not point at a deleted record
        // while Commit runs; the local copy still names what to delete.
        currentWar_ = nullptr;
        Commit("Remove War", [&] { global.wars.RemoveAndDelete(war); });
    } else {
        CAlliance* treaty = currentTreaty_;
        if (!treaty) return;
        currentTreaty_ = nullptr;
        Commit("Remove Treaty", [&] { global.alliances.RemoveAndDelete(treaty); });
    }
    // The next record, or none, is current, with its sides and dates.
    RefreshTreatyList();
}

// Puts the chosen country at the front of the attackers, or makes it the leader of the treaty. In
// an alliance 5, 8 adding 3 gives 3, 5, 8, so the former leader 5 moves to the second side.
void CAlliancesPanel::AddToFirstSide() {
    const int32_t country = Chosen(kCountryList);
    if (!country) return;
    if (ShowsWars()) {
        CWar* war = currentWar_;
        if (!war || !war->attackers) return;
        Commit("Add Attacker", [&] { war->attackers->participants.Prepend(country); });
        ShowWar(war);
        return;
    }
    CAlliance* treaty = currentTreaty_;
    if (!treaty) return;
    // Only an alliance changes its leader; a vassalization or marriage keeps its one.
    if (currentKind_ != kKindAlliance && Controls().ItemCount(kFirstSide) > 0) return;
    Commit("Add Leader", [&] { treaty->participants.Prepend(country); });
    ShowTreaty(treaty);
}

void CAlliancesPanel::AddToSecondSide() {
    const int32_t country = Chosen(kCountryList);
    if (!country) return;
    if (ShowsWars()) {
        CWar* war = currentWar_;
        if (!war || !war->defenders) return;
        Commit("Add Defender", [&] { war->defenders->participants.Prepend(country); });
        ShowWar(war);
        return;
    }
    CAlliance* treaty = currentTreaty_;
    if (!treaty) return;
    // Outside alliances the second side also holds a single country.
    if (currentKind_ != kKindAlliance && Controls().ItemCount(kSecondSide) > 0) return;
    const bool hasLeader = Controls().ItemCount(kFirstSide) > 0;
    const int32_t leader = Chosen(kFirstSide);
    Commit("Add Member", [&] {
        // The new member follows the leader; without one it becomes the leader.
        if (hasLeader) treaty->participants.Remove(leader);
        treaty->participants.Prepend(country);
        if (hasLeader) treaty->participants.Prepend(leader);
    });
    ShowTreaty(treaty);
}

void CAlliancesPanel::DropFromSide(int list) {
    if (Controls().Selection(list) < 0) return;
    const int32_t country = Chosen(list);
    if (ShowsWars()) {
        CWar* war = currentWar_;
        CAlliance* side = war ? (list == kFirstSide ? war->attackers.get() : war->defenders.get()) : nullptr;
        if (!side) return;
        Commit(list == kFirstSide ? "Drop Attacker" : "Drop Defender", [&] { side->participants.Remove(country); });
        ShowWar(war);
        return;
    }
    CAlliance* treaty = currentTreaty_;
    if (!treaty) return;
    // Both sides of a treaty come from one list, so the side does not matter here. Dropping the
    // leader 5 from 5, 9, 8 leaves 9, 8, and 9 then shows as leader.
    Commit("Drop Member", [&] { treaty->participants.Remove(country); });
    ShowTreaty(treaty);
}

// Moves the member selected on the second side to the front: choosing 9 in 5, 8, 9 gives 9, 5, 8.
// This applies to alliances alone.
void CAlliancesPanel::MakeLeader() {
    CAlliance* treaty = currentTreaty_;
    if (!treaty || currentKind_ != kKindAlliance || Controls().Selection(kSecondSide) < 0) return;
    const int32_t member = Chosen(kSecondSide);
    Commit("Make Leader", [&] {
        // The member's place after the leader, not an earlier double of the leader.
        auto* node = treaty->participants.Head() ? treaty->participants.FindFrom(treaty->participants.Head()->next, member)
                                                 : nullptr;
        if (!node) return;
        // The node found is removed rather than the number, so with 5, 8, 5 it is the last entry
        // that moves, not the leader's own.
        treaty->participants.RemoveNode(node);
        treaty->participants.Prepend(member);
    });
    // The list is filled again; the treaty stays shown with its new leader.
    RefreshTreatyList();
    // The refill has already chosen an entry by position; this returns to the treaty by its
    // identity.
    ShowRecord(treaty);
}

void CAlliancesPanel::DateChosen(int list) {
    const bool start = list == kStartYear || list == kStartMonth || list == kStartDay;
    const bool end = list == kEndYear || list == kEndMonth || list == kEndDay;
    if (!start && !end) return;
    const int position = Controls().Selection(list);
    if (position < 0) return;
    // Stays null when the kind has no such date, such as the start of an alliance, or when no
    // record is current; nothing is committed then.
    Date* date = nullptr;
    if (start && ShowsWars() && currentWar_) date = &currentWar_->date;
    if (start && currentKind_ == kKindVassalization && currentTreaty_) date = &currentTreaty_->startDate;
    if (end && !ShowsWars() && currentTreaty_) date = &currentTreaty_->expiryDate;
    if (!date) return;
    Commit(start ? "Start Date" : "End Date", [&] {
        if (list == kStartYear || list == kEndYear) {
            // The year list begins at kFirstListedYear, so position 4 stores that year plus 4.
            // Months and days are stored as their positions, since both count from 0.
            date->year = static_cast<int16_t>(position + kFirstListedYear);
        } else if (list == kStartMonth || list == kEndMonth) {
            date->month = static_cast<int8_t>(position);
        } else {
            date->day = static_cast<int8_t>(position);
        }
    });
}

// The edits of this panel change the global lists of wars and alliances and no country's own
// record, so the scope names no countries and marks the global data instead.
EditScope CAlliancesPanel::OwnEditScope() {
    EditScope scope = EditScope::Countries({});
    scope.global = true;
    return scope;
}
