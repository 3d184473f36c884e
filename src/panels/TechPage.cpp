#include "panels/TechPage.h"

#include "panels/Fillers.h"
#include "panels/PanelHost.h"
#include "panels/PanelTemplates.h"

CTechPage::CTechPage(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kTechPageTemplate) {}

void CTechPage::SetUp() {
    static const char* const kGroups[] = {"Latin", "Orthodox", "Muslim", "China", "Exotic"};
    Controls().ClearList(kGroupList);
    for (int group = 0; group < 5; ++group) Controls().AddItem(kGroupList, kGroups[group], group);
    SetCaptions();
}

void CTechPage::RefreshTech(int) {}
