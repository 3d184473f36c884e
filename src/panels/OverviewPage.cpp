/*
 * Shows the current country's figures and the selected province, and changes them through the
 * controls or by painting provinces on the map. OnControl sorts the events: mode buttons and the
 * province list work without a current country, everything else needs one. The mode kept in the
 * host's selection decides what Paints, PaintOne, Erases and EraseOne do, so it must be set before
 * a stroke. Changes to the scenario run inside Commit or CommitTyped with a Scope naming the
 * records they touch, which makes them steps of the undo history.
 */
#include "panels/OverviewPage.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "map/Map.h"
#include "model/City.h"
#include "model/Country.h"
#include "model/EditCaps.h"
#include "model/Province.h"
#include "model/TradeCentre.h"
#include "model/Whole.h"
#include "panels/CountryPanel.h"
#include "panels/EditorContext.h"
#include "panels/Fillers.h"
#include "panels/PanelHost.h"
#include "panels/PanelTemplates.h"
#include "platform/Dialogs.h"
#include "scenario/ProvinceOwner.h"
#include "scenario/Scenario.h"

namespace {

// Switched off while the rebels are current. kControlled is absent because control is the one
// thing they can paint.
constexpr int kRebelControls[] = {COverviewPage::kCapital, COverviewPage::kOwned, COverviewPage::kKnown,
                                  COverviewPage::kNational, COverviewPage::kCopyKnownFrom,
                                  COverviewPage::kCopyKnownLabel};

// Keeps the lists free of new duplicates; one that is already there stays.
void AddOnce(CIntList& set, int32_t province) {
    if (!set.Contains(province)) set.Append(province);
}

// A set read from a file may name a province more than once.
void RemoveEvery(CIntList& set, int32_t province) {
    // Remove reports whether it took an entry out, so the loop ends once none is left. Stopping
    // after the first would leave a province that the list names twice still in the set.
    while (set.Remove(province)) {
    }
}

// Cuts the fraction off for display: 12.75 shows as 12. The record keeps its fraction until the
// user types in the field.
int32_t Whole(float value) { return TruncToInt(value); }

// What an edit of the country may change: its own record; with provinces,
// theirs too and those of their owners and controllers.
EditScope Scope(const CCountry& country, const std::vector<CProvince*>& provinces = {}) {
    // Only ids are handed on, gathered while the arguments of the commit are built and so before
    // the edit runs.
    std::vector<int> ids;
    for (const CProvince* province : provinces) ids.push_back(province->id);
    return EditScope::Provinces(std::move(ids), {country.Number()});
}

// Both texts follow the province names in the message, so they start with the verb, singular here
// and plural below.
constexpr const char* kCentreNeedsOwner =
    "holds a centre of trade, which needs an owner: drop the centre of trade first.";
constexpr const char* kCentresNeedOwner =
    "hold centres of trade, which need an owner: drop the centres of trade first.";

}  // namespace

COverviewPage::COverviewPage(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kOverviewPageTemplate) {}

void COverviewPage::SetUp() {
    Controls().SetChecked(kOwned, true);
    // Only countries the scenario has can be a source to copy from.
    FillCountryList(Context(), Controls(), kCopyKnownFrom, true, -1, false);
    FillProvinceList(Context(), Controls(), kProvinceList, ProvinceListMode::Land, 0);
    SetCaptions();
}

// The province list is left as it is: it shows land provinces by name, which does not depend on
// the countries that exist.
void COverviewPage::RefillCountryLists() { FillCountryList(Context(), Controls(), kCopyKnownFrom, true, -1, false); }

// Looked up afresh on each call and not kept, since an undo or redo reads the document in again
// and a stored pointer could outlive its record. Null when the current number has no country.
CCountry* COverviewPage::Current() { return Context().scenario.Country(host_.Selection().currentCountry); }

// Only switches controls off. Nothing here switches them on again, so they must be enabled before
// this is called for another country.
void COverviewPage::RestrictControls() {
    // The rebels keep only the control of provinces.
    if (host_.Selection().currentCountry == kRebelsCountry) {
        for (int control : kRebelControls) Controls().Enable(control, false);
    }
    if (Current()) return;
    // Without a current country only the painting mode can be chosen.
    for (int control : {kCapital, kCopyKnownFrom, kCopyKnownLabel, kBadboy, kVictoryPoints, kGold, kMerchants,
                        kColonists, kDiplomats, kMissionaries, kInflation})
        Controls().Enable(control, false);
}

// Fills every control from the selection and the scenario, and changes no record. ShowMode comes
// first and may also correct the stored mode.
void COverviewPage::Refresh() {
    const PanelSelection& selection = host_.Selection();
    CControlTable& controls = Controls();
    ShowMode(selection.controlMode);

    // The selected province, in the list and as capital or not.
    const int selected = selection.selectedProvince;
    // Null for no selection, a pseudo-province or an id without a record; the list then shows no
    // choice and the capital box is unchecked.
    const CProvince* province = IsWorldProvince(selected) ? Context().scenario.Province(selected) : nullptr;
    // A list position is needed here, not an id. A sea zone has a record but no entry, as the list
    // was filled with land only.
    controls.Select(kProvinceList, province ? controls.FindValue(kProvinceList, selected) : -1);
    controls.SetChecked(kCapital, province && province->city && province->city->capital);
    // This list triggers a copy and holds no state, so it goes back to no choice.
    controls.Select(kCopyKnownFrom, -1);

    const CCountry* country = Current();
    // Without a country the fields are emptied instead of showing 0, which would look like a real
    // figure. The 0 passed in the calls below is then never shown.
    const auto show = [&](int id, float value) {
        if (country) {
            controls.SetNumber(id, Whole(value));
        } else {
            controls.SetText(id, "");
        }
    };
    if (country) {
        // Badboy is shown as stored, without the cut to a whole number that the figures below go
        // through.
        controls.SetNumber(kBadboy, country->badboy);
    } else {
        controls.SetText(kBadboy, "");
    }
    show(kVictoryPoints, country ? country->victoryPoints : 0);
    show(kGold, country ? country->treasury : 0);
    show(kMerchants, country ? country->merchants : 0);
    show(kColonists, country ? country->colonists : 0);
    show(kDiplomats, country ? country->diplomats : 0);
    show(kMissionaries, country ? country->missionaries : 0);
    show(kInflation, country ? country->inflation : 0);
}

// The order of the tests matters: mode buttons and the province list return before the test for a
// current country, so both still work when there is none.
void COverviewPage::OnControl(int id, CControlTable::Event event) {
    if (!host_.Selection().documentOpen) return;
    if (id == kOwned || id == kControlled || id == kNational || id == kKnown) {
        ChooseMode(id);
        return;
    }
    if (id == kProvinceList) {
        // The province chosen is the selected one, as a press on the map makes it.
        const std::optional<ListValue> chosen = Controls().SelectedValue(kProvinceList);
        // Returns for other events of the list and for an emptied choice, so neither can reach the
        // edits below.
        if (event != CControlTable::Event::SelectionChanged || !chosen) return;
        const auto province = static_cast<int>(*chosen);
        if (const CProvince* record = Context().scenario.Province(province)) {
            Context().map.SetViewCentre(record->centrePosition.x, record->centrePosition.y);
            // The map is moved and marked first, then the host is told. An id without a record
            // skips the map but is still passed on.
            Context().map.SelectProvince(province);
        }
        host_.SelectProvince(province);
        return;
    }
    CCountry* country = Current();
    if (!country) return;  // edits need a current country (their controls are off without one)
    switch (id) {
    case kCapital: OnCapitalClicked(*country); break;
    case kCopyKnownFrom:
        if (event == CControlTable::Event::SelectionChanged) CopyKnownFrom(*country);
        break;
    default:
        // The figure fields act on typing alone; other events of theirs change nothing.
        if (event == CControlTable::Event::TextTyped) OnFieldTyped(*country, id);
        break;
    }
}

// Checks the button of the mode and unchecks the other three, then stores the mode.
void COverviewPage::ShowMode(ProvinceControlMode mode) {
    // The rebels paint control only.
    if (host_.Selection().currentCountry == kRebelsCountry) mode = ProvinceControlMode::Controlled;
    constexpr std::pair<ProvinceControlMode, int> kButtons[] = {{ProvinceControlMode::Owned, kOwned},
                                                                {ProvinceControlMode::Controlled, kControlled},
                                                                {ProvinceControlMode::National, kNational},
                                                                {ProvinceControlMode::Known, kKnown}};
    for (const auto& [buttonMode, button] : kButtons) Controls().SetChecked(button, buttonMode == mode);
    // Written back because the rebels may have replaced the mode above. Painting and erasing read
    // it from the selection, so without this they could go by a mode whose button is not the
    // checked one.
    host_.Selection().controlMode = mode;
}

// Stores the mode before the host is asked to show it, as the host shares the same selection. Any
// other id leaves everything unchanged.
void COverviewPage::ChooseMode(int button) {
    PanelSelection& selection = host_.Selection();
    switch (button) {
    case kOwned: selection.controlMode = ProvinceControlMode::Owned; break;
    case kControlled: selection.controlMode = ProvinceControlMode::Controlled; break;
    case kNational: selection.controlMode = ProvinceControlMode::National; break;
    case kKnown: selection.controlMode = ProvinceControlMode::Known; break;
    default: return;
    }
    host_.ShowControlMode();
    host_.FocusMap();
}

// Reads the field first and commits afterwards, so the edit itself only stores a finished value.
// The control's id goes with each commit to tell typing in one field from typing in another.
void COverviewPage::OnFieldTyped(CCountry& country, int id) {
    CControlTable& controls = Controls();
    const auto agents = [&](const char* name, float CCountry::*field) {
        // The two limits act differently: a number above kMaxAgents is also corrected in the
        // field, while one below 0 is only stored as 0. Typing "-3" stores 0 and leaves "-3"
        // standing.
        const int32_t value = std::clamp(ReadTypedNumber(controls, id, kMaxAgents), 0, kMaxAgents);
        CommitTyped(id, name, [&] { country.*field = static_cast<float>(value); }, Scope(country));
    };
    switch (id) {
    case kBadboy: {
        // As for the agents: the upper limit shows in the field, the lower one only in the record.
        const int32_t value = std::max(ReadTypedNumber(controls, id, kMaxBadboy), 0);
        CommitTyped(id, "Badboy", [&] { country.badboy = value; }, Scope(country));
        break;
    }
    case kVictoryPoints: {
        // No limits here or for gold and inflation, so negative numbers are accepted. The figure
        // typed replaces the old one with its fraction: typing 12 over a stored 12.75 stores 12.
        const int32_t value = ReadTypedNumber(controls, id);
        CommitTyped(id, "Victory Points", [&] { country.victoryPoints = static_cast<float>(value); }, Scope(country));
        break;
    }
    case kGold: {
        const int32_t value = ReadTypedNumber(controls, id);
        CommitTyped(id, "Gold", [&] { country.treasury = static_cast<float>(value); }, Scope(country));
        break;
    }
    case kInflation: {
        const int32_t value = ReadTypedNumber(controls, id);
        CommitTyped(id, "Inflation", [&] { country.inflation = static_cast<float>(value); }, Scope(country));
        break;
    }
    case kMerchants: agents("Merchants", &CCountry::merchants); break;
    case kColonists: agents("Colonists", &CCountry::colonists); break;
    case kDiplomats: agents("Diplomats", &CCountry::diplomats); break;
    case kMissionaries: agents("Missionaries", &CCountry::missionaries); break;
    default: break;
    }
}

// The box has already changed when this runs, so its state is what the user wants: checked to make
// the selected province the capital, unchecked to take that away.
void COverviewPage::OnCapitalClicked(CCountry& country) {
    CControlTable& controls = Controls();
    const bool on = controls.IsChecked(kCapital);
    const int id = host_.Selection().selectedProvince;
    CProvince* province = IsWorldProvince(id) ? Context().scenario.Province(id) : nullptr;
    // The capital flag lives on the city: a province the country does not own,
    // or one without city, cannot be made or unmade the capital.
    const bool owned = province && province->owner == &country && province->city;
    if (!owned) {
        // Puts the box back as it was before the click; no step is made.
        controls.SetChecked(kCapital, !on);
    } else if (on) {
        Commit("Capital", [&] {
            // The old flag is cleared before the new one is set. If the country's capital is
            // already this province, the other order would clear the flag just set. A capital of 0
            // or one without a city has no flag to clear.
            if (CProvince* old = Context().scenario.Province(country.capital); old && old->city) old->city->ClearCapital();
            province->city->SetCapital();
            country.capital = id;
        }, Scope(country));
    } else {
        Commit("Capital", [&] {
            province->city->ClearCapital();
            country.capital = 0;
        }, Scope(country));
        // The most populous city is the capital of a country without one: it
        // may be this one again.
        controls.SetChecked(kCapital, province->city->capital);
    }
    host_.FocusMap();
    host_.ShowControlMode();
}

// Replaces what the country knows by what the source knows. Knowledge is held twice, in the
// country's list and in each province's knownBy flags, and both are changed in one step.
void COverviewPage::CopyKnownFrom(CCountry& country) {
    CScenario& scenario = Context().scenario;
    const std::optional<ListValue> chosen = Controls().SelectedValue(kCopyKnownFrom);
    CCountry* source = chosen ? scenario.Country(static_cast<int>(*chosen)) : nullptr;
    // The choice was read above, so the list can be reset here, also when nothing is copied.
    Controls().Select(kCopyKnownFrom, -1);
    // Copying from the country itself would only forget what it knows.
    if (source && source != &country) {
        Commit("Copy Known From", [&] {
            const int number = country.Number();
            // The flags must go while the list still names their provinces. With {5, 9} known and
            // a source of {9, 9, 12}, the flags of 5 and 9 are cleared, then 9 and 12 are marked
            // and the list ends as {9, 12}.
            for (int32_t id : country.knownProvinces) {
                if (CProvince* province = scenario.Province(id)) province->knownBy[number] = false;
            }
            country.knownProvinces.Clear();
            for (int32_t id : source->knownProvinces) {
                scenario.MarkKnown(id, number);
                AddOnce(country.knownProvinces, id);
            }
        }, Scope(country));
    }
    host_.FocusMap();
    host_.ShowControlMode();
}

// Ends every stroke, even one that changed nothing. The held map mode is released before the host
// shows the control mode, so that the page's colours can appear.
void COverviewPage::ShowPainted() {
    host_.FocusMap();
    // Painting needs the page's own colours: a mode chosen in the View menu gives way.
    Context().map.ReleaseHeldMapMode();
    host_.ShowControlMode();
}

// One province takes the same way as many, with the same tests; its step is named without a count.
void COverviewPage::PaintProvince(int id) { PaintProvinces({id}); }

void COverviewPage::EraseProvince(int id) { EraseProvinces({id}); }

namespace {

const char* ModeName(ProvinceControlMode mode) {
    switch (mode) {
    case ProvinceControlMode::Known: return "Known";
    case ProvinceControlMode::Controlled: return "Controlled";
    case ProvinceControlMode::Owned: return "Owned";
    case ProvinceControlMode::National: return "National";
    }
    return "";
}

// "Paint Owned", or "Paint Owned on 37 provinces" for more than one.
std::string StepName(const char* verb, ProvinceControlMode mode, size_t count) {
    std::string name = std::string(verb) + " " + ModeName(mode);
    if (count > 1) name += " on " + std::to_string(count) + " provinces";
    return name;
}

}  // namespace

// Whether painting would change anything in the present mode. PaintProvinces drops the provinces
// that fail, so a stroke over finished ones makes no undo step.
bool COverviewPage::Paints(const CCountry& country, const CProvince& province) const {
    const bool land = province.IsLand();
    const bool rebels = country.Number() == kRebelsCountry;
    const int number = country.Number();
    switch (host_.Selection().controlMode) {
    case ProvinceControlMode::Known:
        // One missing half is enough: painting repairs a province that is in the list without its
        // flag, or the reverse.
        return !country.knownProvinces.Contains(province.id) || !province.knownBy[number];
    case ProvinceControlMode::Controlled:
        // Control needs a province with an owner. One the country controls already still counts if
        // unknown to it, because PaintOne adds the knowledge as well.
        return land && province.owner && (province.controller != &country || !country.knownProvinces.Contains(province.id));
    case ProvinceControlMode::Owned:
        // Painting a province the country owns again only gives it a city it lacks.
        return land && !rebels && (province.owner != &country || (!province.city && !province.tradingPost));
    case ProvinceControlMode::National:
        return land && !rebels && !country.nationalProvinces.Contains(province.id);
    }
    return false;
}

// Makes the change without testing it; the caller asks Paints first.
void COverviewPage::PaintOne(CCountry& country, CProvince& province) {
    CScenario& scenario = Context().scenario;
    const int id = province.id;
    // Writes both halves of the knowledge, list and flag, which Paints compares.
    const auto addKnown = [&] {
        AddOnce(country.knownProvinces, id);
        scenario.MarkKnown(id, country.Number());
    };
    switch (host_.Selection().controlMode) {
    case ProvinceControlMode::Known: addKnown(); break;
    case ProvinceControlMode::Controlled:
        province.SetController(&country);
        addKnown();
        break;
    case ProvinceControlMode::Owned: ChangeOwner(scenario, province, &country); break;
    case ProvinceControlMode::National: AddOnce(country.nationalProvinces, id); break;
    }
}

void COverviewPage::PaintProvinces(const std::vector<int32_t>& ids, EditKey key) {
    CScenario& scenario = Context().scenario;
    CCountry* country = Current();
    if (!country || !host_.Selection().documentOpen) return;
    // Chosen before the commit because the step's name needs their number and its scope needs the
    // provinces.
    std::vector<CProvince*> painted;
    for (int32_t id : ids) {
        CProvince* province = scenario.Province(id);
        if (province && Paints(*country, *province)) painted.push_back(province);
    }
    if (!painted.empty()) {
        host_.Commit(StepName("Paint", host_.Selection().controlMode, painted.size()), [&] {
            // A province painted Owned may found a city that moves a later one's
            // holding: each is judged again as it comes.
            for (CProvince* province : painted) {
                if (Paints(*country, *province)) PaintOne(*country, *province);
            }
        }, key, Scope(*country, painted));
    }
    ShowPainted();
}

// The counterpart of Paints: whether there is anything to take away in the present mode.
bool COverviewPage::Erases(const CCountry& country, const CProvince& province) const {
    const bool land = province.IsLand();
    const int number = country.Number();
    switch (host_.Selection().controlMode) {
    case ProvinceControlMode::Known:
        // Either half of the knowledge is enough, so a flag or a list entry left alone can be
        // erased too.
        return (land || province.terrain == kSeaTerrain) &&
               (country.knownProvinces.Contains(province.id) || province.knownBy[number]);
    case ProvinceControlMode::Controlled:
        // Erasing control hands the province to its owner, so there must be one, and it must not
        // be the country itself: nothing would change then.
        return land && province.controller == &country && province.owner && province.owner != &country;
    case ProvinceControlMode::Owned: return land && province.owner == &country;
    case ProvinceControlMode::National: return land && country.nationalProvinces.Contains(province.id);
    }
    return false;
}

void COverviewPage::EraseOne(CCountry& country, CProvince& province) {
    switch (host_.Selection().controlMode) {
    case ProvinceControlMode::Known:
        RemoveEvery(country.knownProvinces, province.id);
        province.knownBy[country.Number()] = false;
        break;
    // Control falls back to the owner; Erases has made sure that there is one.
    case ProvinceControlMode::Controlled: province.SetController(province.owner); break;
    // A null owner leaves the province to nobody.
    case ProvinceControlMode::Owned: ChangeOwner(Context().scenario, province, nullptr); break;
    case ProvinceControlMode::National: RemoveEvery(country.nationalProvinces, province.id); break;
    }
}

// Splits the provinces in two: those that can be erased go into one step, and those that hold a
// centre of trade stay and are named to the user. The rest of a stroke is thus erased even when
// some provinces are held back.
void COverviewPage::EraseProvinces(const std::vector<int32_t>& ids, EditKey key) {
    CScenario& scenario = Context().scenario;
    CCountry* country = Current();
    if (!country || !host_.Selection().documentOpen) return;
    const CTradeCentreTable* centres = scenario.TradeCentres();
    std::vector<CProvince*> erased;
    std::vector<const CProvince*> kept;  // centres of trade keep their owner
    for (int32_t id : ids) {
        CProvince* province = scenario.Province(id);
        if (!province || !Erases(*country, *province)) continue;
        // The game refuses a centre of trade in a province without owner.
        if (host_.Selection().controlMode == ProvinceControlMode::Owned && centres &&
            centres->IsTradeCentreLocation(id)) {
            // Only erasing ownership comes here. The other modes leave the owner in place and so
            // may touch a province with a centre of trade.
            kept.push_back(province);
        } else {
            erased.push_back(province);
        }
    }
    if (!erased.empty()) {
        // The count in the name covers only the provinces erased, not those held back.
        host_.Commit(StepName("Erase", host_.Selection().controlMode, erased.size()), [&] {
            for (CProvince* province : erased) EraseOne(*country, *province);
        }, key, Scope(*country, erased));
    }
    if (!kept.empty()) {
        std::string names;
        // A comma goes before each name but the first: two provinces A and B give "A, B hold
        // centres of trade, ...", one gives "A holds a centre of trade, ...".
        for (const CProvince* province : kept) names += (names.empty() ? "" : ", ") + province->name;
        Dialogs().ShowMessage(names + " " + (kept.size() > 1 ? kCentresNeedOwner : kCentreNeedsOwner),
                              "Information", MessageIcon::Information);
    }
    ShowPainted();
}
