#pragma once
// The six pages of the country panel, each built from its table at 0,59
// inside the panel: Overview, Units, DP (policy), Relations, Tech/Traits and AI.
#include "panels/OverviewPage.h"
#include "panels/UnitsPage.h"
#include "panels/PolicyPage.h"
#include "panels/RelationsPage.h"
#include "panels/TechPage.h"
#include "panels/AiPage.h"
