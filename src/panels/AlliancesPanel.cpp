#include "panels/AlliancesPanel.h"

#include "panels/Fillers.h"
#include "panels/PanelTemplates.h"

CAlliancesPanel::CAlliancesPanel(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kAlliancesPanelTemplate) {}

void CAlliancesPanel::SetUp() {
    Controls().SetChecked(kWars, true);
    FillCountryList(Context(), Controls(), kCountryList, true, -1, false);
    FillDateLists(Controls(), kStartYear, kStartMonth, kStartDay, false);
    FillDateLists(Controls(), kEndYear, kEndMonth, kEndDay, false);
    SetCaptions();
}

void CAlliancesPanel::RefreshTreatyList() {
    // The treaty list itself comes with the panel's editing.
}

void CAlliancesPanel::ClearSelection() {
    currentKind_ = 0;
    currentTreaty_ = nullptr;
    currentWar_ = nullptr;
}
