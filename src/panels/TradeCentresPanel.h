#pragma once
// CTradeCentresPanel: the CoTs tab. Lists the centres of trade, adds one in a
// province with a city or trading post, drops one, and edits the merchants the
// countries keep in the chosen one, seven rows at a time.
#include <array>
#include <cstdint>

#include "panels/Panel.h"

class CTradeCentre;

class CTradeCentresPanel : public CPanel {
public:
    static constexpr int kProvinceList = 1027;
    static constexpr int kAdd = 1080;
    static constexpr int kCentreList = 1120;
    static constexpr int kDrop = 1079;
    static constexpr int kFirstRowCountry = 1098;
    static constexpr int kFirstRowMerchants = 1121;
    static constexpr int kNext = 1044;
    static constexpr int kPrev = 1045;
    static constexpr int kRows = 7;
    static constexpr int kMaxMerchantsInCentre = 20;
    static constexpr int kMaxMerchantsOfCountry = 6;

    CTradeCentresPanel(QWidget* parent, CPanelHost& host);

    // The seven row country lists, captions.
    void SetUp() override;
    // The province and centre lists; the last centre of the table shows,
    // and the map goes there.
    void RefreshTradeCentres();
    // The centre and the row page of the selection (the last centre when it
    // has gone); the map stays where it is.
    void Refresh() override;
    // Fills the rows from the centre, leaving out its first skip merchant
    // countries, and moves the map there.
    void ShowTradeCentre(CTradeCentre* centre, int skip);
    // The map centres on the centre shown.
    void CentreMapOnShown();
    // A country was added or dropped: the row lists are filled again and the
    // centre shows again.
    void RefillCountryLists() override;

    CTradeCentre* ChosenCentre();
    int RowCountry(int row) const { return rowCountries_[row]; }

protected:
    // Its edits change the centres of trade only.
    EditScope OwnEditScope() override;
    void OnControl(int id, CControlTable::Event event) override;
    // Next and Prev follow the page shown.
    void RestrictControls() override;

private:
    void AddCentre();
    void DropCentre();
    void RowCountryChosen(int row);
    void MerchantsTyped(int row, bool finished);
    // The rows alone, without moving the map.
    void FillRows(CTradeCentre* centre, int skip);
    void ShowPage(int skip);
    void EnablePaging();
    // The number of countries with merchants in the centre.
    static int MerchantCountries(const CTradeCentre& centre);

    std::array<int, kRows> rowCountries_{};  // 0: none
    int skip_ = 0;
    bool hasNextPage_ = false;
};
