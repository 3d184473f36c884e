#pragma once
#include "panels/Panel.h"

class CProvincePanel : public CPanel {
public:
    using CPanel::CPanel;
};
