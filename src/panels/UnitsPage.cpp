#include "panels/UnitsPage.h"

#include "panels/Fillers.h"
#include "panels/PanelHost.h"
#include "panels/PanelTemplates.h"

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
