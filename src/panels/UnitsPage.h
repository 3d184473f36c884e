#pragma once
// CUnitsPage: the armies and fleets of the current country. Each list entry
// holds its unit object as item value; a value is used only while the current
// country still has that unit, so a stale entry never reaches freed memory.
#include <cstdint>

#include "panels/Panel.h"
#include "panels/UnitMarkers.h"

class CArmy;
class CCountry;
class CFleet;
class CUnit;

class CUnitsPage : public CPanel {
public:
    static constexpr int kArmyList = 1043;
    static constexpr int kDropArmy = 1051;
    static constexpr int kRenameArmy = 1049;
    static constexpr int kAddArmy = 1044;
    static constexpr int kArmyLocation = 1055;
    static constexpr int kInfantry = 1045;
    static constexpr int kCavalry = 1046;
    static constexpr int kArtillery = 1047;
    static constexpr int kFleetList = 1048;
    static constexpr int kDropFleet = 1052;
    static constexpr int kRenameFleet = 1057;
    static constexpr int kAddFleet = 1115;
    static constexpr int kFleetLocation = 1056;
    static constexpr int kWarships = 1050;
    static constexpr int kGalleys = 1053;
    static constexpr int kTransports = 1054;
    static constexpr int kMaxUnitName = 127;
    static constexpr float kNewUnitMorale = 0.5f;

    CUnitsPage(QWidget* parent, CPanelHost& host);
    // The army location list, captions.
    void SetUp() override;
    // Fills the page from the country; for 0 the lists are emptied.
    void RefreshUnits(int country);
    // The current country's units, the army and fleet of the selection chosen.
    void Refresh() override;
    void ShowArmy(const CArmy* army);
    void ShowFleet(const CFleet* fleet);
    // Map presses while the page shows: left moves the chosen army, right
    // the chosen fleet, when the province is in the unit's location list.
    void UnitsMapLeftClick(int province);
    void UnitsMapRightClick(int province);
    // Every frame while the page shows: the current country's unit markers.
    void PlaceUnitMarkers();

    // The unit of the list's chosen entry, when the current country has it.
    CArmy* ChosenArmy();
    CFleet* ChosenFleet();
    const CUnitMarkers& Markers() const { return markers_; }

protected:
    // Its edits change the current country's record only.
    EditScope OwnEditScope() override;
    // Nothing to edit without a current country.
    void RestrictControls() override;
    void EnableUnitControls();
    void OnControl(int id, CControlTable::Event event) override;

private:
    CCountry* CurrentCountry();
    CUnit* ChosenUnit(int list);
    // A new unit of the country in service at the location, entered in its
    // list and chosen.
    CUnit* CreateUnit(CCountry& country, bool fleet, int32_t location);
    void AddArmy(CCountry& country);
    void AddFleet(CCountry& country);
    void RenameUnit(int list);
    void DropUnit(int list);
    // Moves the chosen unit of the list to the province chosen in its
    // location list and shows it on the map.
    void MoveToChosenLocation(int list, int locationList);
    void MoveByMapPress(int list, int locationList, int province);
    void OnStrengthTyped(int id);
    void FillUnitLists(const CCountry& country);

    CUnitMarkers markers_;
};
