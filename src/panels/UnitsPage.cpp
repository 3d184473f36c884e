/*
 * Lists the current country's armies and fleets, shows the place and strength of the chosen ones,
 * and lets the user add, rename, move, resize and drop them. A list entry carries its unit's
 * address, which ChosenUnit matches against the country's units in service before other methods
 * use the unit. Edits to units run in lambdas given to Commit or CommitTyped. The chosen list
 * positions are also kept in the host's selection, from which Refresh restores them after filling
 * the lists again.
 */
#include "panels/UnitsPage.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "map/Map.h"
#include "model/Country.h"
#include "model/Province.h"
#include "model/Whole.h"
#include "panels/EditorContext.h"
#include "panels/Fillers.h"
#include "panels/PanelHost.h"
#include "panels/PanelTemplates.h"
#include "platform/Dialogs.h"
#include "scenario/Scenario.h"
#include "scenario/Unit.h"

namespace {
constexpr const char* kNewArmyName = "New Army";
constexpr const char* kNewFleetName = "New Fleet";
constexpr const char* kNoPorts = "The country has no ports!";

// The address serves only as an identity to compare. It is not turned back into a pointer, so an
// old entry cannot lead to a unit that is gone.
ListValue HandleOf(const CUnit* unit) { return static_cast<ListValue>(reinterpret_cast<intptr_t>(unit)); }

// Strengths are whole numbers on the page; the file may hold fractions.
int32_t Shown(float strength) {
    // The negated test gives 0 for NaN as well as for zero and negative strengths, because a
    // comparison with NaN is false. A stored 1500.75 shows as 1500.
    if (!(strength > 0)) return 0;
    return TruncToInt(strength);
}

// The place a new army stands: the capital, else the first land province the
// country owns; 0 when it owns no land.
int32_t NewArmyLocation(const CScenario& scenario, const CCountry& country) {
    const CProvince* capital = IsWorldProvince(country.capital) ? scenario.Province(country.capital) : nullptr;
    if (capital && capital->IsLand()) return country.capital;
    // Reached when the capital is missing or not land. The order of ownedProvinces decides: with a
    // sea province first and land provinces 300 and 301 after it, the army stands in 300.
    for (int32_t id : country.ownedProvinces) {
        const CProvince* province = IsWorldProvince(id) ? scenario.Province(id) : nullptr;
        if (province && province->IsLand()) return id;
    }
    return 0;
}
}  // namespace

CUnitsPage::CUnitsPage(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kUnitsPageTemplate) {}

void CUnitsPage::SetUp() {
    // Land provinces do not depend on the country, so this list is filled once. The fleet's list
    // includes the country's ports and is filled in RefreshUnits instead.
    FillProvinceList(Context(), Controls(), kArmyLocation, ProvinceListMode::Land, 0);
    Controls().SetTextLimit(kArmyList, kMaxUnitName);
    Controls().SetTextLimit(kFleetList, kMaxUnitName);
    // A new name is typed into the unit list itself. RenameUnit reads that text, while ChosenUnit
    // still needs the chosen entry to know which unit is meant.
    Controls().KeepTypedText(kArmyList);
    Controls().KeepTypedText(kFleetList);
    SetCaptions();
}

CCountry* CUnitsPage::CurrentCountry() {
    const int number = host_.Selection().currentCountry;
    return number > 0 ? Context().scenario.Country(number) : nullptr;
}

// Gives null without a country, without a choice, or when the entry's unit is not among the
// country's units in service. Callers have to check for null.
CUnit* CUnitsPage::ChosenUnit(int list) {
    CCountry* country = CurrentCountry();
    const std::optional<ListValue> chosen = Controls().SelectedValue(list);
    if (!country || !chosen) return nullptr;
    for (CUnit* unit : country->unitsInService) {
        if (HandleOf(unit) == *chosen && unit->IsFleet() == (list == kFleetList)) return unit;
    }
    return nullptr;
}

CArmy* CUnitsPage::ChosenArmy() {
    CUnit* unit = ChosenUnit(kArmyList);
    return unit ? unit->AsArmy() : nullptr;
}

CFleet* CUnitsPage::ChosenFleet() {
    CUnit* unit = ChosenUnit(kFleetList);
    return unit ? unit->AsFleet() : nullptr;
}

// Fills both lists in the order of unitsInService but chooses nothing, so the caller has to select
// entries afterwards.
void CUnitsPage::FillUnitLists(const CCountry& country) {
    CControlTable& controls = Controls();
    controls.ClearList(kArmyList);
    controls.ClearList(kFleetList);
    for (const CUnit* unit : country.unitsInService) {
        controls.AddItem(unit->IsFleet() ? kFleetList : kArmyList, unit->name, HandleOf(unit));
    }
}

void CUnitsPage::RefreshUnits(int number) {
    CControlTable& controls = Controls();
    // The fields are zeroed first because ShowArmy and ShowFleet leave them alone when there is no
    // unit. Without this, a country with no fleet would keep the previous country's ship numbers.
    for (int field : {kInfantry, kCavalry, kArtillery, kWarships, kGalleys, kTransports}) controls.SetNumber(field, 0);
    controls.Select(kArmyLocation, -1);
    const CCountry* country = number > 0 ? Context().scenario.Country(number) : nullptr;
    if (!country) {
        // Entries of another country's units must not stay choosable.
        controls.ClearList(kArmyList);
        controls.ClearList(kFleetList);
        controls.ClearList(kFleetLocation);
        host_.Selection().selectedArmy = host_.Selection().selectedFleet = -1;
        return;
    }
    // Has to come before ShowFleet, which looks the fleet's location up in this list.
    FillProvinceList(Context(), controls, kFleetLocation, ProvinceListMode::SeaAndPorts, number);
    FillUnitLists(*country);
    // An empty list gets -1, no choice, so ChosenArmy and ChosenFleet then give null.
    controls.Select(kArmyList, controls.ItemCount(kArmyList) > 0 ? 0 : -1);
    controls.Select(kFleetList, controls.ItemCount(kFleetList) > 0 ? 0 : -1);
    ShowArmy(ChosenArmy());
    ShowFleet(ChosenFleet());
}

void CUnitsPage::ShowArmy(const CArmy* army) {
    CControlTable& controls = Controls();
    // The position is recorded and the controls are enabled or disabled before the null test, so
    // that having no army also updates both. The entry must already be chosen in the list when
    // this is called.
    host_.Selection().selectedArmy = controls.Selection(kArmyList);
    EnableUnitControls();
    if (!army) return;
    // A place the list does not hold (an army aboard at sea) shows no entry.
    controls.Select(kArmyLocation, controls.FindValue(kArmyLocation, army->location));
    controls.SetNumber(kInfantry, Shown(army->infantry));
    controls.SetNumber(kCavalry, Shown(army->cavalry));
    controls.SetNumber(kArtillery, Shown(army->artillery));
}

// Works in the same order as ShowArmy. The location list must already be filled for the current
// country, or the fleet's place is not found and no entry shows.
void CUnitsPage::ShowFleet(const CFleet* fleet) {
    CControlTable& controls = Controls();
    host_.Selection().selectedFleet = controls.Selection(kFleetList);
    EnableUnitControls();
    if (!fleet) return;
    controls.Select(kFleetLocation, controls.FindValue(kFleetLocation, fleet->location));
    controls.SetNumber(kWarships, Shown(fleet->warships));
    controls.SetNumber(kGalleys, Shown(fleet->galleys));
    controls.SetNumber(kTransports, Shown(fleet->transports));
}

CUnit* CUnitsPage::CreateUnit(CCountry& country, bool fleet, int32_t location) {
    CScenario& scenario = Context().scenario;
    // Declared outside the lambda to carry the new unit out of it. The code after Commit uses the
    // pointer at once, so the lambda has to have run by then.
    CUnit* unit = nullptr;
    Commit(fleet ? "New Fleet" : "New Army", [&] {
        unit = fleet ? static_cast<CUnit*>(new CFleet(scenario.StartDate())) : new CArmy(scenario.StartDate());
        CTypedIds& ids = scenario.Ids();
        // The id type depends on the owner: country 7 draws its ids from type kTypedIdEditorUnit +
        // 7. The sum has to fit in 16 bits.
        unit->SetId(&ids, ids.NewIdOfType(static_cast<uint16_t>(kTypedIdEditorUnit + country.Number())));
        unit->SetOwner(&country);
        unit->morale = kNewUnitMorale;
        unit->name = fleet ? kNewFleetName : kNewArmyName;
        unit->development = false;
        country.unitsInService.Append(unit);
        // The move comes last, when the unit already has its id, its owner and its place among the
        // units in service.
        unit->MoveTo(location);
    });
    const int list = fleet ? kFleetList : kArmyList;
    // The position is taken from AddItem and not assumed to be the last. ChosenUnit can find the
    // unit because it was appended to unitsInService above.
    Controls().Select(list, Controls().AddItem(list, unit->name, HandleOf(unit)));
    return unit;
}

void CUnitsPage::AddArmy(CCountry& country) {
    const int32_t location = NewArmyLocation(Context().scenario, country);
    if (location == 0) {
        Dialogs().ShowMessage("The country has no provinces!", "Information", MessageIcon::Information);
        return;
    }
    // CreateUnit has already chosen the new entry, so ShowArmy records the right position and
    // fills the fields from the new army.
    ShowArmy(CreateUnit(country, false, location)->AsArmy());
}

void CUnitsPage::AddFleet(CCountry& country) {
    CScenario& scenario = Context().scenario;
    // The last port of the owned provinces that the country also controls.
    int32_t port = 0;
    for (int32_t id : country.ownedProvinces) {
        const CProvince* province = IsWorldProvince(id) ? scenario.Province(id) : nullptr;
        // The loop runs on after a match, so a later port replaces an earlier one. With owned
        // ports 10, 25 and 40, and 40 controlled by another country, the fleet starts in 25.
        if (province && province->portSeaZone != 0 && province->controller == &country) port = id;
    }
    if (port == 0) {
        Dialogs().ShowMessage(kNoPorts, "Information", MessageIcon::Information);
        return;
    }
    ShowFleet(CreateUnit(country, true, port)->AsFleet());
}

void CUnitsPage::RenameUnit(int list) {
    CCountry* country = CurrentCountry();
    CUnit* unit = ChosenUnit(list);
    if (!country || !unit) return;
    CControlTable& controls = Controls();
    std::string name = controls.Text(list);
    if (name.size() > kMaxUnitName) name.resize(kMaxUnitName);
    if (name == unit->name) return;  // no change, no step
    // Both chosen units are remembered before FillUnitLists clears the lists, which hold the only
    // record of the choice by unit. The list that was not renamed is filled again too and needs
    // its choice back.
    const CUnit* army = ChosenUnit(kArmyList);
    const CUnit* fleet = ChosenUnit(kFleetList);
    Commit(list == kFleetList ? "Rename Fleet" : "Rename Army", [&] { unit->name = name; });
    // The lists are filled again as a page built afresh fills them, so that
    // units of one name stand in the same order; the chosen units stay chosen.
    FillUnitLists(*country);
    controls.Select(kArmyList, army ? controls.FindValue(kArmyList, HandleOf(army)) : -1);
    controls.Select(kFleetList, fleet ? controls.FindValue(kFleetList, HandleOf(fleet)) : -1);
    // A unit may stand at another position after the refill, so the positions kept by the host are
    // read again from the lists.
    host_.Selection().selectedArmy = controls.Selection(kArmyList);
    host_.Selection().selectedFleet = controls.Selection(kFleetList);
}

void CUnitsPage::DropUnit(int list) {
    CCountry* country = CurrentCountry();
    CUnit* unit = ChosenUnit(list);
    if (!country || !unit) return;
    // Has to be asked before the commit, since the unit must not be used once DestroyUnit has run.
    const bool carries = unit->AsFleet() && unit->AsFleet()->HasCarriedUnits();
    Commit(list == kFleetList ? "Drop Fleet" : "Drop Army", [&] { country->DestroyUnit(unit); });
    // The first unit of the list shows, with its place and strength (the
    // armies aboard a dropped fleet went with it).
    (list == kFleetList ? host_.Selection().selectedFleet : host_.Selection().selectedArmy) = 0;
    // Armies carried by the fleet are gone as well, so the old army position may now mean a
    // different unit. Position 0 is harmless for an empty list, because Refresh checks it against
    // the item count.
    if (carries) host_.Selection().selectedArmy = 0;
    MarkStale();
    host_.RefreshPanel(*this);
    Context().map.RequestRedraw();
}

void CUnitsPage::MoveToChosenLocation(int list, int locationList) {
    CUnit* unit = ChosenUnit(list);
    const std::optional<ListValue> chosen = Controls().SelectedValue(locationList);
    if (!unit || !chosen) return;
    const auto province = static_cast<int32_t>(*chosen);
    // Choosing the province where the unit already stands commits nothing, but the map still
    // centres on it below.
    if (unit->location != province) Commit(list == kFleetList ? "Move Fleet" : "Move Army", [&] { unit->MoveTo(province); });
    host_.FocusMap();
    CMap& map = Context().map;
    if (const CProvince* record = Context().scenario.Province(province)) {
        map.SetViewCentre(record->centrePosition.x, record->centrePosition.y);
    }
    map.RequestRedraw();
}

// Moves the chosen unit to the province pressed on the map. Unlike a choice in the location list,
// this leaves the map view where it is and only asks for a redraw.
void CUnitsPage::MoveByMapPress(int list, int locationList, int province) {
    CUnit* unit = ChosenUnit(list);
    // Only a province of the unit's location list: land for an army, a sea
    // zone or one of the country's ports for a fleet.
    if (!unit || !IsWorldProvince(province) || Controls().FindValue(locationList, province) < 0) return;
    if (unit->location != province) Commit(list == kFleetList ? "Move Fleet" : "Move Army", [&] { unit->MoveTo(province); });
    if (list == kFleetList) {
        // The press did not touch the location list, so the unit is shown again to make the list
        // follow its new place.
        ShowFleet(unit->AsFleet());
    } else {
        ShowArmy(unit->AsArmy());
    }
    host_.FocusMap();
    Context().map.RequestRedraw();
}

void CUnitsPage::UnitsMapLeftClick(int province) { MoveByMapPress(kArmyList, kArmyLocation, province); }
void CUnitsPage::UnitsMapRightClick(int province) { MoveByMapPress(kFleetList, kFleetLocation, province); }

void CUnitsPage::OnStrengthTyped(int id) {
    // Negative input is raised to 0: typing -50 stores 0. Only typing replaces a fractional
    // strength with a whole number; showing the unit leaves the stored value as it was.
    const int32_t value = std::max(ReadTypedNumber(Controls(), id), 0);
    const auto strength = static_cast<float>(value);
    switch (id) {
    case kInfantry:
    case kCavalry:
    case kArtillery: {
        CArmy* army = ChosenArmy();
        if (!army) return;
        // The reference is bound to the chosen army's own member, so the lambda writes straight
        // into the unit.
        float& field = id == kInfantry ? army->infantry : id == kCavalry ? army->cavalry : army->artillery;
        CommitTyped(id, "Army Strength", [&] { field = strength; });
        return;
    }
    // Takes the three ship fields. OnControl passes only the six strength fields here, so what is
    // neither warships nor galleys is transports.
    default: {
        CFleet* fleet = ChosenFleet();
        if (!fleet) return;
        float& field = id == kWarships ? fleet->warships : id == kGalleys ? fleet->galleys : fleet->transports;
        CommitTyped(id, "Fleet Strength", [&] { field = strength; });
        return;
    }
    }
}

// Works in two stages. The first switch handles the lists and fields, each reacting to one kind of
// event and then returning; the remaining ids are taken as buttons and react to clicks only.
// Without a current country nothing happens.
void CUnitsPage::OnControl(int id, CControlTable::Event event) {
    using Event = CControlTable::Event;
    CCountry* country = CurrentCountry();
    if (!country) return;
    switch (id) {
    case kArmyList:
        if (event == Event::SelectionChanged) ShowArmy(ChosenArmy());
        return;
    case kFleetList:
        if (event == Event::SelectionChanged) ShowFleet(ChosenFleet());
        return;
    case kArmyLocation:
        if (event == Event::SelectionChanged) MoveToChosenLocation(kArmyList, kArmyLocation);
        return;
    case kFleetLocation:
        if (event == Event::SelectionChanged) MoveToChosenLocation(kFleetList, kFleetLocation);
        return;
    case kInfantry:
    case kCavalry:
    case kArtillery:
    case kWarships:
    case kGalleys:
    case kTransports:
        if (event == Event::TextTyped) OnStrengthTyped(id);
        return;
    default: break;
    }
    if (event != Event::Clicked) return;
    switch (id) {
    case kAddArmy: AddArmy(*country); break;
    case kAddFleet: AddFleet(*country); break;
    case kRenameArmy: RenameUnit(kArmyList); break;
    case kRenameFleet: RenameUnit(kFleetList); break;
    case kDropArmy: DropUnit(kArmyList); break;
    case kDropFleet: DropUnit(kFleetList); break;
    default: break;
    }
}

void CUnitsPage::PlaceUnitMarkers() {
    if (const CCountry* country = CurrentCountry()) markers_.Place(Context().map, Context().scenario, *country);
}

void CUnitsPage::Refresh() {
    // Filling the lists chooses their first entries; the units chosen before stay chosen.
    const int army = host_.Selection().selectedArmy;
    const int fleet = host_.Selection().selectedFleet;
    RefreshUnits(host_.Selection().currentCountry);
    CControlTable& controls = Controls();
    // A remembered position counts only while the list is long enough: position 2 is chosen again
    // among three armies, but with two left the first stays chosen. The last test avoids showing
    // the same army twice.
    if (army >= 0 && army < controls.ItemCount(kArmyList) && army != controls.Selection(kArmyList)) {
        controls.Select(kArmyList, army);
        ShowArmy(ChosenArmy());
    }
    if (fleet >= 0 && fleet < controls.ItemCount(kFleetList) && fleet != controls.Selection(kFleetList)) {
        controls.Select(kFleetList, fleet);
        ShowFleet(ChosenFleet());
    }
}

// Without a country every control is disabled; with one, the unit controls depend on whether an
// army and a fleet are chosen.
void CUnitsPage::RestrictControls() {
    if (!Context().scenario.Country(host_.Selection().currentCountry)) {
        DisableAllBut({});
        return;
    }
    EnableUnitControls();
}

// Called whenever the shown unit changes as well as from RestrictControls. The unit lists and the
// two add buttons are in neither group below, so they stay usable for a country that has no units
// yet.
void CUnitsPage::EnableUnitControls() {
    if (!host_.Selection().documentOpen) return;
    // A unit's place, strength, name and drop wait for a unit chosen.
    const bool army = ChosenArmy() != nullptr;
    const bool fleet = ChosenFleet() != nullptr;
    for (int id : {kArmyLocation, kInfantry, kCavalry, kArtillery, kRenameArmy, kDropArmy}) Controls().Enable(id, army);
    for (int id : {kFleetLocation, kWarships, kGalleys, kTransports, kRenameFleet, kDropFleet}) Controls().Enable(id, fleet);
}

// The country is read from the selection at the time of the call, so the scope follows a change of
// country.
EditScope CUnitsPage::OwnEditScope() { return EditScope::Countries({host_.Selection().currentCountry}); }
