#pragma once
// CTradeCentresPanel: the CoTs tab. Lists the centres of trade and the
// merchants the countries keep in the chosen one, seven rows at a time.
#include "panels/Panel.h"

class CTradeCentresPanel : public CPanel {
public:
    static constexpr int kProvinceList = 1027;
    static constexpr int kCentreList = 1120;
    static constexpr int kFirstRowCountry = 1098;
    static constexpr int kFirstRowMerchants = 1121;
    static constexpr int kRows = 7;

    CTradeCentresPanel(QWidget* parent, CPanelHost& host);

    // The seven row country lists, captions.
    void SetUp() override;
    void RefreshTradeCentres();
};
