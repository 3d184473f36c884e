#pragma once
// The modal "Scenario Properties" dialog: the seven scenario flags, the start
// and end year, the emperor and the eight pre-selected countries. Nothing
// changes before OK; Cancel changes nothing.
class QWidget;
class CPanelHost;
struct CEditorContext;

// The New command: on OK the template scenario becomes the document (cleared,
// opened, panels enabled or reset, country database reloaded) and the
// dialog's settings are applied to it. True when the user chose OK.
bool ShowNewScenarioDialog(CEditorContext& context, CPanelHost& host, QWidget* owner);
// The Properties command on the open document; without one only Cancel works.
void ShowPropertiesDialog(CEditorContext& context, CPanelHost& host, QWidget* owner);
