#pragma once
// CProvincePanel: the Provinces tab. Shows and edits one land province and
// its city or trading post.
#include "panels/Panel.h"

class CProvincePanel : public CPanel {
public:
    static constexpr int kProvinceList = 1027;

    CProvincePanel(QWidget* parent, CPanelHost& host);

    // The province list (land provinces), captions.
    void SetUp() override;
    void ShowProvince(int province);
};
