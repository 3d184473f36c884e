#pragma once
// COverviewPage: the first page of the Countries tab. Paints the current
// country's province sets on the map, and edits its capital, badboy, victory
// points, gold, agents and inflation.
#include "panels/Panel.h"
#include "panels/PanelHost.h"

class CCountry;
class CProvince;

class COverviewPage : public CPanel {
public:
    static constexpr int kOwned = 1074, kControlled = 1075, kNational = 1076, kKnown = 1077;
    static constexpr int kProvinceList = 1035;
    static constexpr int kCapital = 1003;
    static constexpr int kCopyKnownLabel = 1130;
    static constexpr int kCopyKnownFrom = 1112;
    static constexpr int kBadboy = 1099;
    static constexpr int kVictoryPoints = 1100;
    static constexpr int kGold = 1101;
    static constexpr int kMerchants = 1102;
    static constexpr int kColonists = 1040;
    static constexpr int kDiplomats = 1041;
    static constexpr int kMissionaries = 1103;
    static constexpr int kInflation = 1104;

    COverviewPage(QWidget* parent, CPanelHost& host);
    // Owned on, the Copy Known From and province lists, captions.
    void SetUp() override;
    void RefillCountryLists() override;
    // The current country's values, the painting mode and the selected province.
    void Refresh() override;
    // The mode's button is on and the mode is the painting mode.
    void ShowMode(ProvinceControlMode mode);
    // Map presses while the page shows (a plain left press follows the
    // province's owner, through the host): Ctrl paints it into the mode's
    // set, Ctrl and a right press erases it.
    void PaintProvince(int province);
    void EraseProvince(int province);
    // The same for many provinces in one step (a selection, an area); edits
    // with the same key merge into one step (a stroke of the mouse).
    void PaintProvinces(const std::vector<int32_t>& ids, EditKey key = {});
    void EraseProvinces(const std::vector<int32_t>& ids, EditKey key = {});

protected:
    void OnControl(int id, CControlTable::Event event) override;
    // The rebels keep only the control of provinces.
    void RestrictControls() override;

private:
    CCountry* Current();
    void ChooseMode(int button);
    void OnCapitalClicked(CCountry& country);
    void CopyKnownFrom(CCountry& country);
    void OnFieldTyped(CCountry& country, int id);
    // Focus to the map and the map in the mode, coloured afresh.
    void ShowPainted();
    // Whether painting or erasing the province in the mode changes anything,
    // and the change itself.
    bool Paints(const CCountry& country, const CProvince& province) const;
    void PaintOne(CCountry& country, CProvince& province);
    bool Erases(const CCountry& country, const CProvince& province) const;
    void EraseOne(CCountry& country, CProvince& province);
};
