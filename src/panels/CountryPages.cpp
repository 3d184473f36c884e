/*
 * Builds the country panel's pages: each constructor passes its own control table to CPanel, and
 * the SetUp methods here fill lists and slider ranges, then set the captions.
 * CCountryPanel::MakePage calls SetUp once, straight after construction and while the page is
 * hidden, so what is filled here is filled before the page first shows. Values that depend on the
 * chosen country belong to a later refresh.
 */
#include "panels/CountryPages.h"

#include "panels/Fillers.h"
#include "panels/PanelHost.h"
#include "panels/PanelTemplates.h"

COverviewPage::COverviewPage(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kOverviewPageTemplate) {}

void COverviewPage::SetUp() {
    Controls().SetChecked(kOwned, true);
    FillCountryList(Context(), Controls(), kCopyKnownFrom, true, -1, false);
    FillProvinceList(Context(), Controls(), kProvinceList, ProvinceListMode::Land, 0);
    SetCaptions();
}

// The page's editing (fields, province sets painted from the map) comes with
// the country panel's own work; until then these leave everything as it is.
void COverviewPage::RefreshOverview() {}
void COverviewPage::FollowOwner(int) {}
void COverviewPage::PaintProvince(int) {}
void COverviewPage::EraseProvince(int) {}

CUnitsPage::CUnitsPage(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kUnitsPageTemplate) {}

void CUnitsPage::SetUp() {
    FillProvinceList(Context(), Controls(), kArmyLocation, ProvinceListMode::Land, 0);
    SetCaptions();
}

// Armies and fleets are edited and drawn once the page's own work lands.
void CUnitsPage::RefreshUnits(int) {}
void CUnitsPage::UnitsMapLeftClick(int) {}
void CUnitsPage::UnitsMapRightClick(int) {}
void CUnitsPage::PlaceUnitMarkers() {}

CPolicyPage::CPolicyPage(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kPolicyPageTemplate) {}

void CPolicyPage::SetUp() {
    for (int slider : kSliders) Controls().SetRange(slider, 0, 10);
    SetCaptions();
}

void CPolicyPage::RefreshPolicy(int) {}

CRelationsPage::CRelationsPage(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kRelationsPageTemplate) {}

void CRelationsPage::SetUp() {
    // The current country is read once, when the page is made; a country chosen later does not
    // reach this call.
    FillCountryList(Context(), Controls(), kCountryList, true, host_.Selection().currentCountry, false);
    // Each row of kDateRows names three lists that together make one date.
    for (const auto& row : kDateRows) FillDateLists(Controls(), row[0], row[1], row[2], true);
    SetCaptions();
}

CTechPage::CTechPage(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kTechPageTemplate) {}

void CTechPage::SetUp() {
    static const char* const kGroups[] = {"Latin", "Orthodox", "Muslim", "China", "Exotic"};
    // Emptied first, so that a second set-up would not list the groups twice.
    Controls().ClearList(kGroupList);
    // The item's value is its index in kGroups, so "Muslim" carries 2; reordering the names
    // changes the values.
    for (int group = 0; group < 5; ++group) Controls().AddItem(kGroupList, kGroups[group], group);
    SetCaptions();
}

void CTechPage::RefreshTech(int) {}

CAiPage::CAiPage(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kAiPageTemplate) {}
