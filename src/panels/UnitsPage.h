#pragma once
// CUnitsPage: the armies and fleets of the current country.
#include "panels/Panel.h"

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
