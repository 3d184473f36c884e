#pragma once
// The control tables of the panels, the country pages and the scenario
// properties dialog: where each control sits (dialog units), its kind, the
// text it shows before its caption is set, and the caption's keys.
#include <span>

#include "platform/qt/ControlTable.h"

struct PanelTemplate {
    int number;
    int x, y, width, height;  // dialog units, inside the parent
    std::span<const ControlSpec> controls;
};

extern const PanelTemplate kCountryPanelTemplate;      // 101
extern const PanelTemplate kProvincePanelTemplate;     // 102
extern const PanelTemplate kOverviewPageTemplate;      // 105
extern const PanelTemplate kUnitsPageTemplate;         // 106
extern const PanelTemplate kPolicyPageTemplate;        // 107
extern const PanelTemplate kRelationsPageTemplate;     // 108
extern const PanelTemplate kScenarioPropertiesTemplate;  // 109
extern const PanelTemplate kAiPageTemplate;            // 110
extern const PanelTemplate kTechPageTemplate;          // 111
extern const PanelTemplate kAlliancesPanelTemplate;    // 112
extern const PanelTemplate kTradeCentresPanelTemplate;  // 113
