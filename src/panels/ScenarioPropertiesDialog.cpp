#include "panels/ScenarioPropertiesDialog.h"

bool ShowNewScenarioDialog(CEditorContext&, CPanelHost&, QWidget*) { return false; }
void ShowPropertiesDialog(CEditorContext&, CPanelHost&, QWidget*) {}
