/*
 * Fills the page from the host's selection, the current country towards `relationsOther`, and
 * writes edits back into the relation and war date records through `Commit` or `CommitTyped`.
 * `OnControl` first deals with the choice of the other country, which stores it in the selection
 * and refreshes the page, and then passes other events to a handler once both countries are found.
 * Casus belli entries carry their record's address as list value, so a handler finds the record by
 * searching the relation again. Date lists work by position, with year 0 standing for a date that
 * is not set.
 */
#include "panels/RelationsPage.h"

#include <cmath>
#include <optional>

#include "model/Country.h"
#include "model/Date.h"
#include "model/Whole.h"
#include "panels/EditorContext.h"
#include "panels/Fillers.h"
#include "panels/PanelHost.h"
#include "panels/PanelTemplates.h"
#include "scenario/Diplomacy.h"
#include "scenario/Scenario.h"

namespace {

// Bound in both directions for a typed relation: `RelationTyped` passes 200 and -200 to the number
// reader.
constexpr int kRelationLimit = 200;
// The year a new date starts in when nothing else sets it.
constexpr int16_t kFirstYear = 1419;

// The order must match the columns of `kDateRows` (year, month, day), because these values index
// them.
enum DatePart { kYearPart, kMonthPart, kDayPart };

// The address serves as an identity to compare with. It is not turned back into a pointer, so a
// stale list entry cannot lead to a deleted record.
ListValue HandleOf(const CCasusBelli* record) { return static_cast<ListValue>(reinterpret_cast<intptr_t>(record)); }

const char* KindText(const CCasusBelli& record) { return record.permanent ? "Permanent" : "Temporary"; }

// A date's year, month or day from its list's position: the lists begin with
// the first listed year, the first month and the first day.
void SetDatePart(Date& date, int part, int position) {
    // Months and days are stored from 0, so a position goes in unchanged: position 2 in the month
    // list gives month 2, the third month. The year alone needs an offset, and position 0 there is
    // `kFirstListedYear`.
    switch (part) {
    case kYearPart: date.year = static_cast<int16_t>(position + kFirstListedYear); break;
    case kMonthPart: date.month = static_cast<int8_t>(position); break;
    default: date.day = static_cast<int8_t>(position); break;
    }
}

}  // namespace

CRelationsPage::CRelationsPage(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kRelationsPageTemplate) {}

void CRelationsPage::SetUp() {
    FillCountryList(Context(), Controls(), kCountryList, true, host_.Selection().currentCountry, false);
    for (const auto& row : kDateRows) FillDateLists(Controls(), row[0], row[1], row[2], true);
    SetCaptions();
}

void CRelationsPage::FillCountries(int excluded) {
    CControlTable& controls = Controls();
    // By value: one display name may begin another.
    const std::optional<ListValue> chosen = controls.SelectedValue(kCountryList);
    // The choice is read before this call because filling rebuilds the list. A country that is no
    // longer listed, such as the excluded one, ends as no selection (-1).
    FillCountryList(Context(), controls, kCountryList, true, excluded, false);
    controls.Select(kCountryList, chosen ? controls.FindValue(kCountryList, *chosen) : -1);
}

void CRelationsPage::RefillCountryLists() {
    // With a document open the choice comes from `relationsOther`, so a full refresh restores it
    // along with the fields. Without one, what the list itself shows is carried over.
    if (host_.Selection().documentOpen) {
        Refresh();
    } else {
        FillCountries(host_.Selection().currentCountry);
    }
}

CCountry* CRelationsPage::CurrentCountry() {
    const int current = host_.Selection().currentCountry;
    return current > 0 ? Context().scenario.Country(current) : nullptr;
}

CCountry* CRelationsPage::ChosenCountry() {
    const std::optional<ListValue> chosen = Controls().SelectedValue(kCountryList);
    // Zero, negative values and the current country count as no choice, so callers can treat null
    // as nothing to edit.
    if (!chosen || *chosen <= 0 || *chosen == host_.Selection().currentCountry) return nullptr;
    return Context().scenario.Country(static_cast<int>(*chosen));
}

CCasusBelli* CRelationsPage::ChosenCasusBelli(CRelation& relation) {
    const std::optional<ListValue> chosen = Controls().SelectedValue(kCasusBelliList);
    if (!chosen) return nullptr;
    // Found again among the records that exist: an entry never reaches a record that has gone.
    for (CCasusBelli* record : relation.casusBelli) {
        if (HandleOf(record) == *chosen) return record;
    }
    return nullptr;
}

// Returns a reference into the country's own data, so assigning through it is the edit and belongs
// inside a commit. The casus belli row must not be passed: its dates live in the individual
// records, and here it would fall through to the warning date.
Date& CRelationsPage::RowDate(CCountry& country, int other, DateRow row) {
    switch (row) {
    case kPeaceDate: return country.warDates.at(other);
    case kGuaranteeDate: return country.diplomacy.Relation(other).guaranteed;
    default: return country.diplomacy.Relation(other).warned;
    }
}

void CRelationsPage::ShowRow(DateRow row, const Date& date) {
    ShowDateAtPositions(Controls(), kDateRows[row][0], kDateRows[row][1], kDateRows[row][2], date);
}

void CRelationsPage::ClearRow(DateRow row) {
    ClearDate(Controls(), kDateRows[row][0], kDateRows[row][1], kDateRows[row][2]);
}

void CRelationsPage::Refresh() {
    CControlTable& controls = Controls();
    const PanelSelection& selection = host_.Selection();
    CCountry* country = CurrentCountry();
    FillCountryList(Context(), controls, kCountryList, true, selection.currentCountry, false);
    const int other = selection.relationsOther;
    controls.Select(kCountryList, other > 0 ? controls.FindValue(kCountryList, other) : -1);
    // The casus belli list and all four date rows are emptied before anything is looked up. The
    // early return below and dates that are not set therefore leave no values of the previously
    // shown country behind.
    controls.ClearList(kCasusBelliList);
    for (int row = kCasusBelliDate; row <= kWarningDate; ++row) ClearRow(static_cast<DateRow>(row));
    if (!country || controls.Selection(kCountryList) < 0) {
        // Nothing to edit: the fields show nothing.
        controls.SetText(kRelation, "");
        for (int box : {kRefuseTrade, kTradeAgreement, kMilitaryAccess}) controls.SetChecked(box, false);
        return;
    }
    int relationValue = 0;
    bool refuseTrade = false;
    bool trade = false;
    bool access = false;
    // The number indexes per-country records, so it is checked against the slot count first.
    // Outside that range the page shows the defaults above: relation 0 and unchecked boxes.
    if (other > 0 && other < kCountrySlots) {
        CRelation& relation = country->diplomacy.Relation(other);
        // The last record added stays chosen, its date shown.
        for (const CCasusBelli* record : relation.casusBelli) {
            controls.Select(kCasusBelliList, controls.AddItem(kCasusBelliList, KindText(*record), HandleOf(record)));
            ShowRow(kCasusBelliDate, record->expiryDate);
        }
        for (DateRow row : {kPeaceDate, kGuaranteeDate, kWarningDate}) {
            const Date& date = RowDate(*country, other, row);
            // Year 0 marks a date that was never set, and its row stays blank.
            if (date.year != 0) ShowRow(row, date);
        }
        relationValue = TruncToInt(relation.GetOpinion());
        refuseTrade = relation.refuseTrade;
        trade = relation.trade;
        access = relation.access;
    }
    controls.SetNumber(kRelation, relationValue);
    controls.SetChecked(kRefuseTrade, refuseTrade);
    controls.SetChecked(kTradeAgreement, trade);
    controls.SetChecked(kMilitaryAccess, access);
}

void CRelationsPage::OnControl(int id, CControlTable::Event event) {
    using E = CControlTable::Event;
    if (!host_.Selection().documentOpen) return;
    CCountry* country = CurrentCountry();
    // Handled before the other country is required, since this list is where that country gets
    // chosen. It changes the selection and no record, so there is no commit.
    if (id == kCountryList) {
        const std::optional<ListValue> chosen = Controls().SelectedValue(kCountryList);
        if (event == E::SelectionChanged && chosen) {
            host_.Selection().relationsOther = static_cast<int>(*chosen);
            MarkStale();
            host_.RefreshPanel(*this);
        }
        return;
    }
    CCountry* other = country ? ChosenCountry() : nullptr;
    if (!other) {
        // Nothing to edit: a typed relation shows nothing, a clicked box goes back.
        if (id == kRelation && (event == E::TextTyped || event == E::EditFinished)) Controls().SetText(id, "");
        if (id == kRefuseTrade || id == kTradeAgreement || id == kMilitaryAccess) {
            // The click has already flipped the box when the event arrives, so flipping it once
            // more restores what it showed.
            Controls().SetChecked(id, !Controls().IsChecked(id));
        }
        return;
    }
    const int otherNumber = other->Number();
    if (id == kRelation) {
        const bool finished = event == E::EditFinished;
        if (event == E::TextTyped || finished) RelationTyped(*country, *other, finished);
        return;
    }
    if (event == E::Clicked) {
        switch (id) {
        case kNewCasusBelli: NewCasusBelli(*country, otherNumber); break;
        case kDropCasusBelli: DropCasusBelli(*country, otherNumber); break;
        case kRefuseTrade: RefuseTradeClicked(*country, *other); break;
        case kTradeAgreement: TradeAgreementClicked(*country, *other); break;
        case kMilitaryAccess: {
            // The box already holds the new state. Access is written on the current country's side
            // alone, unlike a trade agreement.
            const bool access = Controls().IsChecked(kMilitaryAccess);
            Commit("Military Access", [&] { country->diplomacy.Relation(otherNumber).access = access; });
            break;
        }
        default: break;
        }
        return;
    }
    if (event != E::SelectionChanged) return;
    if (id == kCasusBelliList) {
        // Choosing an entry just shows its date and commits nothing.
        if (const CCasusBelli* record = ChosenCasusBelli(country->diplomacy.Relation(otherNumber))) {
            ShowRow(kCasusBelliDate, record->expiryDate);
        }
        return;
    }
    // Finds the row and part by searching the table: id 1058 is row 1, column 2, so it edits the
    // day of the peace date. An id outside the table ends here without effect.
    for (int row = kCasusBelliDate; row <= kWarningDate; ++row) {
        for (int part = kYearPart; part <= kDayPart; ++part) {
            if (kDateRows[row][part] != id) continue;
            if (row == kCasusBelliDate) {
                CasusBelliDateChosen(*country, otherNumber, part);
            } else {
                RowDateChosen(*country, otherNumber, static_cast<DateRow>(row), part);
            }
            return;
        }
    }
}

void CRelationsPage::RelationTyped(CCountry& country, CCountry& other, bool finished) {
    CControlTable& controls = Controls();
    const int32_t value = ReadTypedNumber(controls, kRelation, kRelationLimit, -kRelationLimit);
    // A sign alone or text without digits stands for 0 once the typing ends.
    if (finished && !FieldHoldsNumber(controls, kRelation)) controls.SetNumber(kRelation, value);
    const int number = country.Number();
    const int otherNumber = other.Number();
    // Both directions are set inside one commit, so the two countries cannot end up with different
    // values from this edit.
    CommitTyped(kRelation, "Relation", [&] {
        country.diplomacy.Relation(otherNumber).SetOpinion(static_cast<float>(value));
        other.diplomacy.Relation(number).SetOpinion(static_cast<float>(value));
    });
}

void CRelationsPage::NewCasusBelli(CCountry& country, int other) {
    CCasusBelli* record = nullptr;
    Commit("New Casus Belli", [&] {
        record = new CCasusBelli;
        record->permanent = true;
        // Day 0 and month 0 are the first day of the first month, so the new record starts with a
        // complete date.
        record->expiryDate = Date{0, 0, kFirstYear};
        country.diplomacy.Relation(other).casusBelli.Prepend(record);
    });
    // The pointer is set inside the change, so null here means the change did not run and there is
    // nothing to list.
    if (!record) return;
    CControlTable& controls = Controls();
    // Listed by its kind at once, as the page lists it when built again.
    controls.Select(kCasusBelliList, controls.AddItem(kCasusBelliList, KindText(*record), HandleOf(record)));
    ShowRow(kCasusBelliDate, record->expiryDate);
}

void CRelationsPage::DropCasusBelli(CCountry& country, int other) {
    CControlTable& controls = Controls();
    // Position and record are both taken before the commit. Afterwards the record is deleted, and
    // its list entry can be reached by position only.
    const int position = controls.Selection(kCasusBelliList);
    CRelation& relation = country.diplomacy.Relation(other);
    CCasusBelli* record = ChosenCasusBelli(relation);
    if (position < 0 || !record) return;
    Commit("Drop Casus Belli", [&] { relation.casusBelli.RemoveAndDelete(record); });
    controls.DeleteItem(kCasusBelliList, position);
    // Dropping the second of three entries selects the first and shows its date. When the last one
    // goes, the lookup finds no record and the date row is cleared.
    controls.Select(kCasusBelliList, 0);
    if (const CCasusBelli* first = ChosenCasusBelli(relation)) {
        ShowRow(kCasusBelliDate, first->expiryDate);
    } else {
        ClearRow(kCasusBelliDate);
    }
}

void CRelationsPage::CasusBelliDateChosen(CCountry& country, int other, int part) {
    CCasusBelli* record = ChosenCasusBelli(country.diplomacy.Relation(other));
    const int position = Controls().Selection(kDateRows[kCasusBelliDate][part]);
    if (!record || position < 0) return;
    // One part changes and the other two stay, so the lists already show the result and the row is
    // not shown again.
    Commit("Casus Belli Date", [&] { SetDatePart(record->expiryDate, part, position); });
}

void CRelationsPage::RowDateChosen(CCountry& country, int other, DateRow row, int part) {
    const int position = Controls().Selection(kDateRows[row][part]);
    if (position < 0) return;
    // Indexed by row number. The empty first entry fills the place of the casus belli row, which
    // `OnControl` sends to `CasusBelliDateChosen`.
    static constexpr const char* kNames[] = {"", "Peace Treaty Date", "Guarantee Date", "Warning Date"};
    Date& date = RowDate(country, other, row);
    Commit(kNames[row], [&] {
        // A date that was not set starts in the first year, on the first day;
        // the first day is day 0, so a chosen year needs no day of its own.
        if (part != kYearPart && date.year == 0) {
            // Choosing month position 4 for an unset date gives year 1419, month 4, day 0.
            date.year = kFirstYear;
            if (part == kMonthPart) date.day = 0;
        }
        SetDatePart(date, part, position);
    });
    // The change may have filled in parts the user did not choose, so all three lists are set
    // again.
    ShowRow(row, date);
}

void CRelationsPage::RefuseTradeClicked(CCountry& country, CCountry& other) {
    CControlTable& controls = Controls();
    const bool refuse = controls.IsChecked(kRefuseTrade);
    // Refusing trade and having an agreement exclude each other. Turning refusal on ends the
    // agreement for both countries, while turning it off does not bring one back.
    const bool endTrade = refuse && controls.IsChecked(kTradeAgreement);
    if (endTrade) controls.SetChecked(kTradeAgreement, false);
    const int number = country.Number();
    const int otherNumber = other.Number();
    Commit("Refuse Trade", [&] {
        if (endTrade) {
            country.diplomacy.Relation(otherNumber).trade = false;
            other.diplomacy.Relation(number).trade = false;
        }
        country.diplomacy.Relation(otherNumber).refuseTrade = refuse;
    });
}

void CRelationsPage::TradeAgreementClicked(CCountry& country, CCountry& other) {
    CControlTable& controls = Controls();
    const bool trade = controls.IsChecked(kTradeAgreement);
    // The counterpart of `RefuseTradeClicked`: a new agreement lifts this country's refusal in the
    // same commit. Ending an agreement leaves the refusal flag as it was.
    const bool endRefusal = trade && controls.IsChecked(kRefuseTrade);
    if (endRefusal) controls.SetChecked(kRefuseTrade, false);
    const int number = country.Number();
    const int otherNumber = other.Number();
    Commit("Trade Agreement", [&] {
        if (endRefusal) country.diplomacy.Relation(otherNumber).refuseTrade = false;
        country.diplomacy.Relation(otherNumber).trade = trade;
        other.diplomacy.Relation(number).trade = trade;
    });
}

void CRelationsPage::RestrictControls() {
    if (!CurrentCountry()) {
        DisableAllBut({});
    } else if (!ChosenCountry()) {
        DisableAllBut({kCountryList});
    }
}

EditScope CRelationsPage::OwnEditScope() {
    const CCountry* other = ChosenCountry();
    // The other country is included because relation and trade edits write into its records too. 0
    // fills its place when none is chosen.
    return EditScope::Countries({host_.Selection().currentCountry, other ? other->Number() : 0});
}
