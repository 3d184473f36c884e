#pragma once
#include "panels/Panel.h"

class CTradeCentresPanel : public CPanel {
public:
    using CPanel::CPanel;
};
