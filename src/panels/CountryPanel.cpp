#include "panels/CountryPanel.h"

#include "panels/CountryPages.h"
#include "panels/Fillers.h"
#include "panels/PanelTemplates.h"

CCountryPanel::CCountryPanel(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kCountryPanelTemplate) {
    // The panel's table places the strip; the pages sit below it inside the panel.
}

void CCountryPanel::SetUp() {
    SetCaptions();
    FillCountryList(Context(), Controls(), kCountryList, false, -1, false);
}

void CCountryPanel::EnableControls(bool enabled) {
    CPanel::EnableControls(enabled);
    for (CPanel* page : pages_) {
        if (page) page->EnableControls(enabled);
    }
}

CPanel* CCountryPanel::Page(CountryPageKind page) const { return pages_[static_cast<size_t>(page)]; }

COverviewPage* CCountryPanel::Overview() const { return static_cast<COverviewPage*>(Page(CountryPageKind::Overview)); }

CUnitsPage* CCountryPanel::Units() const { return static_cast<CUnitsPage*>(Page(CountryPageKind::Units)); }

CPanel* CCountryPanel::MakePage(CountryPageKind page) {
    CPanel*& slot = pages_[static_cast<size_t>(page)];
    if (slot || page == CountryPageKind::None) return slot;
    switch (page) {
    case CountryPageKind::Overview: slot = new COverviewPage(this, host_); break;
    case CountryPageKind::Units: slot = new CUnitsPage(this, host_); break;
    case CountryPageKind::Policy: slot = new CPolicyPage(this, host_); break;
    case CountryPageKind::Relations: slot = new CRelationsPage(this, host_); break;
    case CountryPageKind::Tech: slot = new CTechPage(this, host_); break;
    case CountryPageKind::Ai: slot = new CAiPage(this, host_); break;
    case CountryPageKind::None: break;
    }
    slot->hide();
    slot->SetUp();
    return slot;
}

void CCountryPanel::ShowCountryPage(CountryPageKind page) {
    PanelSelection& selection = host_.Selection();
    if (page == selection.currentPage || page == CountryPageKind::None) return;
    if (CPanel* shown = CurrentPage()) shown->hide();
    CPanel* chosen = MakePage(page);
    chosen->show();
    selection.currentPage = page;

    const int country = selection.currentCountry;
    if (page == CountryPageKind::Overview) {
        if (selection.documentOpen) host_.EnablePanelControls();
        if (country != 0) Overview()->RefreshOverview();
        return;
    }
    switch (page) {
    case CountryPageKind::Units: Units()->RefreshUnits(country); break;
    case CountryPageKind::Policy: static_cast<CPolicyPage*>(chosen)->RefreshPolicy(country); break;
    case CountryPageKind::Tech: static_cast<CTechPage*>(chosen)->RefreshTech(country); break;
    default: break;  // Relations and AI are not refreshed by their buttons
    }
    if (selection.documentOpen) host_.EnablePanelControls();
}

void CCountryPanel::OnControl(int id, CControlTable::Event event) {
    if (event != CControlTable::Event::Clicked) return;
    switch (id) {
    case kOverviewButton: ShowCountryPage(CountryPageKind::Overview); break;
    case kUnitsButton: ShowCountryPage(CountryPageKind::Units); break;
    case kPolicyButton: ShowCountryPage(CountryPageKind::Policy); break;
    case kRelationsButton: ShowCountryPage(CountryPageKind::Relations); break;
    case kTechButton: ShowCountryPage(CountryPageKind::Tech); break;
    case kAiButton: ShowCountryPage(CountryPageKind::Ai); break;
    default: break;
    }
}
