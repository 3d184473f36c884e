#include "panels/RelationsPage.h"

#include "panels/Fillers.h"
#include "panels/PanelHost.h"
#include "panels/PanelTemplates.h"

CRelationsPage::CRelationsPage(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kRelationsPageTemplate) {}

void CRelationsPage::SetUp() {
    FillCountryList(Context(), Controls(), kCountryList, true, host_.Selection().currentCountry, false);
    for (const auto& row : kDateRows) FillDateLists(Controls(), row[0], row[1], row[2], true);
    SetCaptions();
}
