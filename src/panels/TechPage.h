#pragma once
// CTechPage: stability, technology, state religion and cultures of the
// current country.
#include "panels/Panel.h"

class CTechPage : public CPanel {
public:
    static constexpr int kGroupList = 1007;

    CTechPage(QWidget* parent, CPanelHost& host);
    // The technology groups, captions.
    void SetUp() override;
    void RefreshTech(int country);
};
