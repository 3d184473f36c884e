#include "panels/TradeCentresPanel.h"

#include "panels/Fillers.h"
#include "panels/PanelTemplates.h"

CTradeCentresPanel::CTradeCentresPanel(QWidget* parent, CPanelHost& host)
    : CPanel(parent, host, kTradeCentresPanelTemplate) {}

void CTradeCentresPanel::SetUp() {
    for (int row = 0; row < kRows; ++row) FillCountryList(Context(), Controls(), kFirstRowCountry + row, true, -1, false);
    SetCaptions();
}

void CTradeCentresPanel::RefreshTradeCentres() {
    // The centre list itself comes with the panel's editing.
}
