#pragma once
#include "panels/Panel.h"

class CCountryPanel : public CPanel {
public:
    using CPanel::CPanel;
};
