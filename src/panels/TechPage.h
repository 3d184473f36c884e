#pragma once
// CTechPage: stability, technology levels and group, state religion and the
// cultures of the current country.
#include "panels/Panel.h"

class CCountry;

class CTechPage : public CPanel {
public:
    static constexpr int kStability = 1064;
    static constexpr int kLand = 1040;
    static constexpr int kNaval = 1041;
    static constexpr int kTrade = 1043;
    static constexpr int kInfra = 1044;
    static constexpr int kGroupList = 1007;
    static constexpr int kReligion = 1006;
    static constexpr int kCultureChoice = 1114;
    static constexpr int kAddCulture = 1080;
    static constexpr int kCultures = 1045;
    static constexpr int kDropCulture = 1079;

    CTechPage(QWidget* parent, CPanelHost& host);
    // The culture choice, religion and technology group lists, captions.
    void SetUp() override;
    // For a country above 0 the page shows it; for 0 it stays.
    void RefreshTech(int country);
    // The current country's values; empty fields without one.
    void Refresh() override;

protected:
    // Its edits change the current country's record only.
    EditScope OwnEditScope() override;
    // Nothing to edit without a current country.
    void RestrictControls() override;
    void OnControl(int id, CControlTable::Event event) override;

private:
    void OnFieldTyped(CCountry& country, int id, bool finished);
    void FillCultures(const CCountry& country);
};
