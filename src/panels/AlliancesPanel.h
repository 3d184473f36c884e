#pragma once
// CAlliancesPanel: the Alliances tab. Lists the treaties of one kind (wars,
// alliances, vassalizations, marriages) with their sides and dates, creates
// and removes them, and edits their sides, leader and dates.
#include <cstdint>

#include "panels/Panel.h"

class CAlliance;
class CWar;
struct Date;

class CAlliancesPanel : public CPanel {
public:
    static constexpr int kWars = 1086;
    static constexpr int kVassalizations = 1088;
    static constexpr int kAlliances = 1087;
    static constexpr int kMarriages = 1090;
    static constexpr int kTreatyList = 1082;
    static constexpr int kAddNew = 1096;
    static constexpr int kRemove = 1097;
    static constexpr int kCountryList = 1083;
    static constexpr int kFirstSide = 1085;
    static constexpr int kAddFirst = 1124;
    static constexpr int kDropFirst = 1123;
    static constexpr int kSecondSide = 1089;
    static constexpr int kAddSecond = 1084;
    static constexpr int kDropSecond = 1081;
    static constexpr int kMakeLeader = 1044;
    static constexpr int kStartYear = 1106, kStartMonth = 1116, kStartDay = 1117;
    static constexpr int kEndYear = 1109, kEndMonth = 1118, kEndDay = 1119;

    // The kinds, as the alliance type codes number them.
    static constexpr int32_t kKindWar = 6;
    static constexpr int32_t kKindAlliance = 4;
    static constexpr int32_t kKindVassalization = 2;
    static constexpr int32_t kKindMarriage = 1;

    CAlliancesPanel(QWidget* parent, CPanelHost& host);

    // Wars on, the country list, both date rows, captions.
    void SetUp() override;
    // The kind and the treaty of the selection.
    void Refresh() override;
    // The treaty list for the current kind; the treaty at the selection's
    // position shows (the last one when the list is shorter).
    void RefreshTreatyList();
    // Fills the side lists and dates from the record, which becomes current.
    void ShowTreaty(CAlliance* treaty);
    void ShowWar(CWar* war);
    // A country was added or dropped: the country list is filled again, and
    // the treaty list too (a drop can end a war).
    void RefillCountryLists() override;

    int32_t CurrentKind() const { return currentKind_; }
    CAlliance* CurrentTreaty() const { return currentTreaty_; }
    CWar* CurrentWar() const { return currentWar_; }

protected:
    // Its edits change the treaties and wars of the global data only.
    EditScope OwnEditScope() override;
    void OnControl(int id, CControlTable::Event event) override;
    // Make Leader and the date rows follow the kind.
    void RestrictControls() override;

private:
    bool ShowsWars() const { return currentKind_ == kKindWar; }
    // A kind button: its first treaty shows.
    void ChooseKind(int32_t kind);
    void EnableKindControls();
    // Selects the record's entry in the treaty list and shows it; false when
    // the list does not hold it.
    bool ShowRecord(const void* record);
    // The country chosen in a list, or 0.
    int32_t Chosen(int list);

    void AddNew();
    void Remove();
    void AddToFirstSide();
    void AddToSecondSide();
    void DropFromSide(int list);
    void MakeLeader();
    void DateChosen(int list);

    int32_t currentKind_ = kKindWar;
    CAlliance* currentTreaty_ = nullptr;
    CWar* currentWar_ = nullptr;
};
