#pragma once
// CRelationsPage: the current country's relations with another country chosen
// from the page's list: the relation value, the casus belli with their dates,
// the dates of the last peace, of the guarantee and of the warning, and the
// refuse-trade, trade and access flags. The relation value and the trade
// agreement are written on both sides.
#include <cstdint>

#include "panels/Panel.h"

class CCasusBelli;
class CCountry;
class CRelation;
struct Date;

class CRelationsPage : public CPanel {
public:
    static constexpr int kCountryList = 1083;
    static constexpr int kRelation = 1084;
    static constexpr int kCasusBelliList = 1085;
    static constexpr int kNewCasusBelli = 1096;
    static constexpr int kDropCasusBelli = 1079;
    static constexpr int kRefuseTrade = 1062;
    static constexpr int kTradeAgreement = 1011;
    static constexpr int kMilitaryAccess = 1092;

    // The four date rows (year, month, day lists), in this order.
    enum DateRow { kCasusBelliDate, kPeaceDate, kGuaranteeDate, kWarningDate };
    static constexpr int kDateRows[4][3] = {
        {1053, 1054, 1055}, {1056, 1057, 1058}, {1059, 1060, 1061}, {1068, 1069, 1070}};

    CRelationsPage(QWidget* parent, CPanelHost& host);
    // The country list without the current country, the four date rows, captions.
    void SetUp() override;
    // Fills the page for the current country towards the country of the
    // selection (relationsOther); the fields show nothing without both.
    void Refresh() override;
    void RefillCountryLists() override;

protected:
    // Its edits change the records of the current country and the one chosen.
    EditScope OwnEditScope() override;
    // Nothing to edit without a current country, only a country to choose
    // without the other one.
    void RestrictControls() override;
    void OnControl(int id, CControlTable::Event event) override;

private:
    // Refills the country list without the excluded country; the chosen
    // country stays chosen when it is still listed.
    void FillCountries(int excluded);
    // The country chosen in the list, when it and the current country exist.
    CCountry* ChosenCountry();
    CCountry* CurrentCountry();
    // The current country's casus belli of the chosen list entry, if it still exists.
    CCasusBelli* ChosenCasusBelli(CRelation& relation);
    // The date a row of the page edits, on the current country towards other.
    Date& RowDate(CCountry& country, int other, DateRow row);
    void ShowRow(DateRow row, const Date& date);
    void ClearRow(DateRow row);

    void RelationTyped(CCountry& country, CCountry& other, bool finished);
    void NewCasusBelli(CCountry& country, int other);
    void DropCasusBelli(CCountry& country, int other);
    void CasusBelliDateChosen(CCountry& country, int other, int part);
    void RowDateChosen(CCountry& country, int other, DateRow row, int part);
    void RefuseTradeClicked(CCountry& country, CCountry& other);
    void TradeAgreementClicked(CCountry& country, CCountry& other);
};
