#pragma once
// The six pages of the country panel, each built from its table at 0,59
// inside the panel: Overview, Units, DP (policy), Relations, Tech/Traits and AI.
#include "panels/Panel.h"

class COverviewPage : public CPanel {
public:
    static constexpr int kOwned = 1074, kControlled = 1075, kNational = 1076, kKnown = 1077;
    static constexpr int kProvinceList = 1035;
    static constexpr int kCopyKnownFrom = 1112;

    COverviewPage(QWidget* parent, CPanelHost& host);
    // Owned on, the Copy Known From and province lists, captions.
    void SetUp() override;
    void RefreshOverview();
    // Map presses while the page shows.
    void FollowOwner(int province);
    void PaintProvince(int province);
    void EraseProvince(int province);
};

class CUnitsPage : public CPanel {
public:
    static constexpr int kArmyLocation = 1055;

    CUnitsPage(QWidget* parent, CPanelHost& host);
    // The army location list, captions.
    void SetUp() override;
    void RefreshUnits(int country);
    void UnitsMapLeftClick(int province);
    void UnitsMapRightClick(int province);
    // Every frame while the page shows.
    void PlaceUnitMarkers();
};

class CPolicyPage : public CPanel {
public:
    static constexpr int kSliders[] = {1065, 1066, 1067, 1068, 1069, 1040, 1072, 1073};

    CPolicyPage(QWidget* parent, CPanelHost& host);
    // Sliders from 0 to 10, labels.
    void SetUp() override;
    void RefreshPolicy(int country);
};

class CRelationsPage : public CPanel {
public:
    static constexpr int kCountryList = 1083;
    static constexpr int kDateRows[4][3] = {
        {1053, 1054, 1055}, {1056, 1057, 1058}, {1059, 1060, 1061}, {1068, 1069, 1070}};

    CRelationsPage(QWidget* parent, CPanelHost& host);
    // The country list without the current country, the four date rows, captions.
    void SetUp() override;
};

class CTechPage : public CPanel {
public:
    static constexpr int kGroupList = 1007;

    CTechPage(QWidget* parent, CPanelHost& host);
    // The technology groups, captions.
    void SetUp() override;
    void RefreshTech(int country);
};

// A fixed form: nothing fills it and its captions stay as built.
class CAiPage : public CPanel {
public:
    CAiPage(QWidget* parent, CPanelHost& host);
    void SetUp() override {}
};
