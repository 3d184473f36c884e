#pragma once
// CPolicyPage: the eight domestic-policy sliders of the current country.
#include "panels/Panel.h"

class CPolicyPage : public CPanel {
public:
    static constexpr int kSliders[] = {1065, 1066, 1067, 1068, 1069, 1040, 1072, 1073};

    CPolicyPage(QWidget* parent, CPanelHost& host);
    // Sliders from 0 to 10, labels.
    void SetUp() override;
    void RefreshPolicy(int country);
};
