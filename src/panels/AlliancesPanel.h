#pragma once
#include "panels/Panel.h"

class CAlliancesPanel : public CPanel {
public:
    using CPanel::CPanel;
};
