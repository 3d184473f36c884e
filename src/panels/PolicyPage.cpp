#include "panels/PolicyPage.h"

#include "panels/Fillers.h"
#include "panels/PanelHost.h"
#include "panels/PanelTemplates.h"

CPolicyPage::CPolicyPage(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kPolicyPageTemplate) {}

void CPolicyPage::SetUp() {
    for (int slider : kSliders) Controls().SetRange(slider, 0, 10);
    SetCaptions();
}

void CPolicyPage::RefreshPolicy(int) {}
