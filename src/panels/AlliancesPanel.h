#pragma once
// CAlliancesPanel: the Alliances tab. Lists the treaties of one kind (wars,
// alliances, vassalizations, marriages) with their sides and dates.
#include <cstdint>

#include "panels/Panel.h"

class CAlliance;
class CWar;

class CAlliancesPanel : public CPanel {
public:
    static constexpr int kWars = 1086;
    static constexpr int kVassalizations = 1088;
    static constexpr int kAlliances = 1087;
    static constexpr int kMarriages = 1090;
    static constexpr int kTreatyList = 1082;
    static constexpr int kCountryList = 1083;
    static constexpr int kStartYear = 1106, kStartMonth = 1116, kStartDay = 1117;
    static constexpr int kEndYear = 1109, kEndMonth = 1118, kEndDay = 1119;

    CAlliancesPanel(QWidget* parent, CPanelHost& host);

    // Wars on, the country list, both date rows, captions.
    void SetUp() override;
    // The treaty list for the current kind.
    void RefreshTreatyList();
    // Forgets the kind, treaty and war shown.
    void ClearSelection();

    int32_t CurrentKind() const { return currentKind_; }

private:
    int32_t currentKind_ = 0;  // 0: taken from the buttons at the next refresh
    CAlliance* currentTreaty_ = nullptr;
    CWar* currentWar_ = nullptr;
};
