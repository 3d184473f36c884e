#pragma once
// CRelationsPage: the current country's relations with another country.
#include "panels/Panel.h"

class CRelationsPage : public CPanel {
public:
    static constexpr int kCountryList = 1083;
    static constexpr int kDateRows[4][3] = {
        {1053, 1054, 1055}, {1056, 1057, 1058}, {1059, 1060, 1061}, {1068, 1069, 1070}};

    CRelationsPage(QWidget* parent, CPanelHost& host);
    // The country list without the current country, the four date rows, captions.
    void SetUp() override;
};
