/*
 * Lists the centres of trade and edits the merchants of the chosen one in pages of seven rows. The
 * chosen list entry decides which centre is edited: ChosenCentre looks it up in the table each
 * time, and the handlers work on the result. FillRows is the one place that fills the rows, and it
 * also records the page in skip_, hasNextPage_, rowCountries_ and the host's selection, on which
 * paging, row edits and the next Refresh rely. Adding or dropping a centre rebuilds the lists
 * through RefreshTradeCentres, while row edits refill the rows alone or leave them standing.
 */
#include "panels/TradeCentresPanel.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "map/Map.h"
#include "model/Country.h"
#include "model/Province.h"
#include "model/TradeCentre.h"
#include "model/Whole.h"
#include "panels/EditorContext.h"
#include "panels/Fillers.h"
#include "panels/PanelHost.h"
#include "panels/PanelTemplates.h"
#include "platform/Dialogs.h"
#include "scenario/Scenario.h"
#include "text/StringTree.h"

namespace {

// The number is part of the text, while AddCentre tests kMaxTradeCentres: a change to that limit
// needs a change here too.
constexpr const char* kTableFullMessage = "The scenario already holds 57 centres of trade; no more can be added.";

// The address serves only as an identity to compare. It is not turned back into a pointer, which
// ChosenCentre depends on.
ListValue HandleOf(const CTradeCentre* centre) { return static_cast<ListValue>(reinterpret_cast<intptr_t>(centre)); }

// Entries hold merchants as a float, but the rows show and compare whole numbers.
int Whole(float merchants) { return TruncToInt(merchants); }

}  // namespace

CTradeCentresPanel::CTradeCentresPanel(QWidget* parent, CPanelHost& host)
    : CPanel(parent, host, kTradeCentresPanelTemplate) {}

void CTradeCentresPanel::SetUp() {
    for (int row = 0; row < kRows; ++row) FillCountryList(Context(), Controls(), kFirstRowCountry + row, true, -1, false);
    SetCaptions();
}

// Null when nothing is chosen, when there is no table, or when the chosen centre is no longer in
// it, so callers must test the result.
CTradeCentre* CTradeCentresPanel::ChosenCentre() {
    const std::optional<ListValue> chosen = Controls().SelectedValue(kCentreList);
    const CTradeCentreTable* table = Context().scenario.TradeCentres();
    if (!chosen || !table) return nullptr;
    // Found again in the table, so that an entry never reaches a centre that has gone.
    for (int index = 0; index < table->Count(); ++index) {
        if (HandleOf(table->At(index)) == *chosen) return table->At(index);
    }
    return nullptr;
}

// Slots are indexed by country number and may be empty, so the count needs a pass over all of
// them.
int CTradeCentresPanel::MerchantCountries(const CTradeCentre& centre) {
    int count = 0;
    for (int country = 0; country < kMerchantSlots; ++country) count += centre.Merchant(country) ? 1 : 0;
    return count;
}

void CTradeCentresPanel::EnablePaging() {
    if (!host_.Selection().documentOpen) return;
    Controls().Enable(kPrev, skip_ > 0);
    Controls().Enable(kNext, hasNextPage_);
}

void CTradeCentresPanel::RestrictControls() { EnablePaging(); }

// Clearing the selection first makes Refresh find no kept centre and fall back to the last one in
// the table, on its first page.
void CTradeCentresPanel::RefreshTradeCentres() {
    host_.Selection().tradeCentre = 0;
    host_.Selection().merchantSkip = 0;
    Refresh();
    CentreMapOnShown();
}

void CTradeCentresPanel::Refresh() {
    CControlTable& controls = Controls();
    CEditorContext& context = Context();
    // Taken by value: FillRows, called at the end, overwrites tradeCentre and merchantSkip in the
    // host's selection.
    const PanelSelection kept = host_.Selection();
    skip_ = 0;
    hasNextPage_ = false;
    FillProvinceList(context, controls, kProvinceList, ProvinceListMode::Holdings, 0);
    controls.ClearList(kCentreList);
    int last = -1;
    if (const CTradeCentreTable* table = context.scenario.TradeCentres()) {
        for (int index = 0; index < table->Count(); ++index) {
            const CTradeCentre* centre = table->At(index);
            const CProvince* province = context.scenario.Province(centre->location);
            // A location without a province record is listed under its number.
            last = controls.AddItem(kCentreList, province ? province->name : std::to_string(centre->location),
                                    HandleOf(centre));
        }
        // An entry added later may sort before it: find it by its value.
        if (last >= 0) last = controls.FindValue(kCentreList, HandleOf(table->At(table->Count() - 1)));
    }
    // The centre of the selection, the last one when it has gone.
    const CProvince* keptLocation = kept.tradeCentre ? context.scenario.Province(kept.tradeCentre) : nullptr;
    // The selection stores a province number, not a centre, so the way back leads from the
    // province to its centre and on to the list position.
    const int keptPosition =
        keptLocation && keptLocation->tradeCentre ? controls.FindValue(kCentreList, HandleOf(keptLocation->tradeCentre)) : -1;
    // With an empty table last is still -1, which leaves nothing chosen.
    controls.Select(kCentreList, keptPosition >= 0 ? keptPosition : last);
    CTradeCentre* centre = ChosenCentre();
    // The page is kept only for the same centre and while it still has rows. A kept skip of 7
    // holds with eight merchant countries but falls to 0 with seven.
    const int skip = centre && keptPosition >= 0 && kept.merchantSkip < MerchantCountries(*centre) ? kept.merchantSkip : 0;
    FillRows(centre, std::max(skip, 0));
}

// The rows come from the argument but the map from ChosenCentre, so the centre must already be
// chosen in the list.
void CTradeCentresPanel::ShowTradeCentre(CTradeCentre* centre, int skip) {
    FillRows(centre, skip);
    CentreMapOnShown();
}

void CTradeCentresPanel::CentreMapOnShown() {
    const CTradeCentre* centre = ChosenCentre();
    if (!centre) return;
    CEditorContext& context = Context();
    if (const CProvince* province = context.scenario.Province(centre->location)) {
        context.map.SetViewCentre(province->centrePosition.x, province->centrePosition.y);
        context.map.SelectProvince(province->id);
    }
    context.map.RequestRedraw();
}

// Walks the slots in order of country number, passes over the first skip occupied ones and fills
// up to seven rows. With nine countries, skip 0 fills seven rows and the eighth sets hasNextPage_;
// skip 7 fills two rows and leaves it false. A null centre empties all rows.
void CTradeCentresPanel::FillRows(CTradeCentre* centre, int skip) {
    CControlTable& controls = Controls();
    CEditorContext& context = Context();
    // Stored before the loop, which counts skip down to 0.
    skip_ = skip;
    hasNextPage_ = false;
    host_.Selection().tradeCentre = centre ? centre->location : 0;
    host_.Selection().merchantSkip = skip;
    int row = 0;
    for (int country = 0; centre && country < kMerchantSlots && !hasNextPage_; ++country) {
        const CMerchantEntry* entry = centre->Merchant(country);
        if (!entry) continue;
        if (skip > 0) {
            --skip;
            continue;
        }
        if (row == kRows) {
            hasNextPage_ = true;  // an eighth country waits on the next page
            break;
        }
        const int list = kFirstRowCountry + row;
        controls.Select(list, controls.FindValue(list, country));
        // A country that has left the scenario is not in the list; its
        // merchants still show, under its name, until they are set to 0.
        if (controls.Selection(list) < 0) controls.SetText(list, CountryDisplayName(context, country));
        controls.SetNumber(kFirstRowMerchants + row, Whole(entry->level));
        // Remembers whom the row shows, since after the user picks another country the list no
        // longer tells.
        rowCountries_[row++] = country;
    }
    for (; row < kRows; ++row) {
        controls.Select(kFirstRowCountry + row, -1);
        controls.SetText(kFirstRowCountry + row, "");
        controls.SetNumber(kFirstRowMerchants + row, 0);
        rowCountries_[row] = 0;
    }
    EnablePaging();
}

void CTradeCentresPanel::RefillCountryLists() {
    for (int row = 0; row < kRows; ++row) FillCountryList(Context(), Controls(), kFirstRowCountry + row, true, -1, false);
    // The map stays where the tab that shows has put it.
    if (host_.Selection().documentOpen) FillRows(ChosenCentre(), skip_);
}

// A negative skip counts as the first page. If a removal leaves seven countries while skip is 7,
// that page is empty and the first one shows.
void CTradeCentresPanel::ShowPage(int skip) {
    CTradeCentre* centre = ChosenCentre();
    if (!centre) return;
    // A page left empty by a removal goes back to the first.
    if (skip >= MerchantCountries(*centre)) skip = 0;
    ShowTradeCentre(centre, skip < 0 ? 0 : skip);
}

void CTradeCentresPanel::OnControl(int id, CControlTable::Event event) {
    if (!host_.Selection().documentOpen) return;
    using E = CControlTable::Event;
    if (event == E::Clicked) {
        switch (id) {
        case kAdd: AddCentre(); break;
        case kDrop: DropCentre(); break;
        case kNext: ShowPage(skip_ + kRows); break;
        case kPrev: ShowPage(skip_ - kRows); break;
        default: break;
        }
        return;
    }
    if (id == kCentreList && event == E::SelectionChanged) {
        ShowTradeCentre(ChosenCentre(), 0);
        return;
    }
    // Row controls have consecutive ids, so the difference is the row: 1100 - 1098 is row 2. Ids
    // outside 0 to 6 belong to other controls.
    const int countryRow = id - kFirstRowCountry;
    if (countryRow >= 0 && countryRow < kRows && event == E::SelectionChanged) {
        RowCountryChosen(countryRow);
        return;
    }
    const int merchantRow = id - kFirstRowMerchants;
    if (merchantRow >= 0 && merchantRow < kRows && (event == E::TextTyped || event == E::EditFinished)) {
        MerchantsTyped(merchantRow, event == E::EditFinished);
    }
}

void CTradeCentresPanel::AddCentre() {
    CControlTable& controls = Controls();
    CScenario& scenario = Context().scenario;
    CTradeCentreTable* table = scenario.TradeCentres();
    const std::optional<ListValue> chosen = controls.SelectedValue(kProvinceList);
    if (!chosen || !table) return;
    const auto province = static_cast<int32_t>(*chosen);
    // Checked before anything else uses the number; the lookup after the refresh relies on it.
    if (!scenario.Province(province)) return;
    // A province is the centre of one centre of trade at most: the one there shows.
    if (!table->IsTradeCentreLocation(province)) {
        if (table->Count() >= kMaxTradeCentres) {
            Dialogs().ShowMessage(kTableFullMessage, Context().editorTexts.FindText("T_ILLEGAL_INSTRUCTION"),
                                  MessageIcon::Exclamation);
            return;
        }
        Commit("Add Centre of Trade", [&] {
            auto centre = std::make_unique<CTradeCentre>(&scenario);
            centre->SetLocation(province);
            // The table takes ownership, so the centre is reached through its province afterwards.
            table->Add(std::move(centre));
        });
    }
    RefreshTradeCentres();
    const CTradeCentre* centre = scenario.Province(province)->tradeCentre;
    // RefreshTradeCentres shows the table's last centre, which is not the wanted one if the
    // province already had a centre. The choice is therefore made again here.
    controls.Select(kCentreList, controls.FindValue(kCentreList, HandleOf(centre)));
    ShowTradeCentre(ChosenCentre(), 0);
}

void CTradeCentresPanel::DropCentre() {
    CTradeCentre* centre = ChosenCentre();
    CTradeCentreTable* table = Context().scenario.TradeCentres();
    if (!centre || !table) return;
    // The pointer is not used after this. The refresh that follows rebuilds the list without the
    // dropped centre's entry.
    Commit("Drop Centre of Trade", [&] { table->Remove(centre); });
    RefreshTradeCentres();
}

// The list already shows the new choice when this runs, so each refusal has to put the old country
// back. The checks come before Commit, and a refused choice leaves the merchant entries as they
// were.
void CTradeCentresPanel::RowCountryChosen(int row) {
    CControlTable& controls = Controls();
    CEditorContext& context = Context();
    const int list = kFirstRowCountry + row;
    const int old = rowCountries_[row];
    const auto restore = [&] {
        // An old country missing from the list gives no position, so its name is set as text, as
        // FillRows does. A row that had none becomes empty again.
        controls.Select(list, old ? controls.FindValue(list, old) : -1);
        if (old && controls.Selection(list) < 0) controls.SetText(list, CountryDisplayName(context, old));
        if (!old) controls.SetText(list, "");
    };
    CTradeCentre* centre = ChosenCentre();
    const std::optional<ListValue> chosen = controls.SelectedValue(list);
    const CCountry* country = chosen ? context.scenario.Country(static_cast<int>(*chosen)) : nullptr;
    if (!centre || !country) {
        restore();
        return;
    }
    const int number = country->Number();
    // A country can be given merchants only in a centre whose province it knows.
    if (!country->knownProvinces.Contains(centre->location)) {
        Dialogs().ShowMessage(CountryDisplayName(context, number) + " " + context.editorTexts.FindText("T_COT_NOT_KNOWN"),
                              context.editorTexts.FindText("T_ILLEGAL_INSTRUCTION"), MessageIcon::None);
        restore();
        return;
    }
    if (number == old) return;
    // A country keeps merchants in a centre once, whichever page of rows shows them.
    if (centre->Merchant(number)) {
        restore();
        return;
    }
    // The row's merchants move to the new country; a new row starts with one.
    const CMerchantEntry* previous = old ? centre->Merchant(old) : nullptr;
    // Copied out now because previous points into the entry that the commit removes. A country
    // that takes over a row with 3 merchants starts with 3.
    const float merchants = previous ? previous->level : 1;
    centre->RecountMerchants();
    // Replacing a country leaves the total as it is, so only a new row is tested: at 19 merchants
    // one more fits, at 20 the choice is undone.
    if (!previous && centre->totalMerchants + 1 > kMaxMerchantsInCentre) {
        restore();  // the centre is full
        return;
    }
    Commit("Merchant Country", [&] {
        if (old) centre->RemoveMerchant(old);
        auto entry = std::make_unique<CMerchantEntry>();
        entry->SetCountry(number);
        entry->SetLevel(merchants);
        centre->SetMerchant(number, std::move(entry));
        centre->RecountMerchants();
    });
    // Rows show merchants in the order of the countries' numbers: the new
    // country may move rows (and a country more may make a page more).
    FillRows(centre, skip_);
}

// Handles each keystroke and the end of editing. A number that breaks a limit is replaced by the
// old one, and the entry stays unchanged.
void CTradeCentresPanel::MerchantsTyped(int row, bool finished) {
    CControlTable& controls = Controls();
    const int field = kFirstRowMerchants + row;
    CTradeCentre* centre = ChosenCentre();
    const int country = rowCountries_[row];
    CMerchantEntry* entry = centre && country ? centre->Merchant(country) : nullptr;
    if (!entry) {
        // A row without a country has no entry to hold merchants, so its field goes back to 0.
        controls.SetNumber(field, 0);
        return;
    }
    const int typed = ReadTypedNumber(controls, field, kMaxMerchantsOfCountry, 0);
    const int old = Whole(entry->level);
    // The limit test below needs a current total.
    centre->RecountMerchants();
    if (typed == 0) {
        // Only the 0 the user finishes with drops the entry: an emptied field
        // is on its way to a new number.
        if (!finished) return;
        Commit("Merchants", [&] {
            centre->RemoveMerchant(country);
            centre->RecountMerchants();
        });
        // The entry is gone, so the following countries move up a row. ShowPage also returns to
        // the first page if this one is now empty.
        ShowPage(skip_);
        return;
    }
    // A rise may not take the centre above its limit. A file may have left it
    // there already: a fall is taken even when it stays above.
    if (typed > old && centre->totalMerchants - old + typed > kMaxMerchantsInCentre) {
        // With a total of 18 and 3 merchants in this row, typing 5 gives 18 - 3 + 5 = 20 and
        // passes; 6 gives 21 and ends here.
        controls.SetNumber(field, old);
        return;
    }
    // Only one country in a centre may be raised to the maximum of 6, so the other slots are
    // searched for one that already holds it.
    if (typed == kMaxMerchantsOfCountry) {
        for (int other = 0; other < kMerchantSlots; ++other) {
            const CMerchantEntry* held = other == country ? nullptr : centre->Merchant(other);
            if (held && Whole(held->level) >= kMaxMerchantsOfCountry) {
                controls.SetNumber(field, old);
                return;
            }
        }
    }
    // Typing the shown number again commits nothing, unless the level has a fraction: 2.5 shows as
    // 2, and typing 2 stores exactly 2.
    if (typed == old && Whole(entry->level) == entry->level) return;
    CommitTyped(field, "Merchants", [&] {
        // The level changes in place, so the rows keep their order and need no refill while the
        // user is still typing.
        entry->SetLevel(static_cast<float>(typed));
        centre->RecountMerchants();
    });
}

// No country records are named, only the centres, which hold the merchant entries this panel
// edits.
EditScope CTradeCentresPanel::OwnEditScope() {
    EditScope scope = EditScope::Countries({});
    scope.centres = true;
    return scope;
}
