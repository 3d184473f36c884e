#include "panels/ProvincePanel.h"

#include "panels/Fillers.h"
#include "panels/PanelTemplates.h"

CProvincePanel::CProvincePanel(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kProvincePanelTemplate) {}

void CProvincePanel::SetUp() {
    FillProvinceList(Context(), Controls(), kProvinceList, ProvinceListMode::Land, 0);
    SetCaptions();
}

void CProvincePanel::ShowProvince(int) {
    // Filling the controls from the province comes with the panel's editing.
}
