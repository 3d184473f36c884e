#pragma once
// CCountryPanel: the Countries tab. A strip with the country list, Drop and
// six page buttons, and below it the page that shows.
#include <array>
#include <vector>

#include "panels/Panel.h"
#include "panels/PanelHost.h"

class CCountry;
class COverviewPage;
class CUnitsPage;

class CCountryPanel : public CPanel {
public:
    static constexpr int kCountryList = 1034;
    static constexpr int kDrop = 1079;
    static constexpr int kOverviewButton = 1113;
    static constexpr int kRelationsButton = 1030;
    static constexpr int kAiButton = 1058;
    static constexpr int kTechButton = 1031;
    static constexpr int kPolicyButton = 1029;
    static constexpr int kUnitsButton = 1028;

    CCountryPanel(QWidget* parent, CPanelHost& host);

    // Captions and the full country list.
    void SetUp() override;
    void RefillCountryLists() override;
    // The list shows the country (without acting on it).
    void ShowCurrentCountry(int country);
    // The list shows the current country.
    void Refresh() override;

    // The page buttons: nothing when the page already shows; otherwise the
    // page is created when needed, shown and, when stale, refreshed.
    void ShowCountryPage(CountryPageKind page);
    // Creates the page (with its set-up) the first time.
    CPanel* MakePage(CountryPageKind page);
    CPanel* Page(CountryPageKind page) const;
    CPanel* CurrentPage() const { return Page(host_.Selection().currentPage); }
    // The pages made so far.
    std::vector<CPanel*> Pages() const;
    COverviewPage* Overview() const;
    CUnitsPage* Units() const;
    // The page that shows is built again for the current country.
    void RefreshCurrentPage();

protected:
    void OnControl(int id, CControlTable::Event event) override;
    // Drop only with a country chosen that can go (not the rebels).
    void RestrictControls() override;

private:
    // The country chosen in the list at that position.
    void ChooseCountry(int position, int country);
    void DropChosenCountry();
    // Centres the map on the country's capital, which becomes the selected province.
    void CentreOnCountry(const CCountry& country);

private:
    // Pages are children of the panel and go with it.
    std::array<CPanel*, 7> pages_{};
};
