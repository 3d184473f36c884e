/*
 * Builds the AI page by handing its template to CPanel.
 */
#include "panels/AiPage.h"

#include "panels/Fillers.h"
#include "panels/PanelHost.h"
#include "panels/PanelTemplates.h"

CAiPage::CAiPage(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kAiPageTemplate) {}
