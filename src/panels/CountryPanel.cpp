/*
 * Runs the strip of the country tab: it picks, adds and drops countries and switches between pages
 * that are built on demand. What is current lives in the host's PanelSelection, so the list and
 * CurrentPage() follow that shared state rather than a copy here. Control events enter through
 * OnControl, edits of the scenario go through Commit, and the host is then told what changed. A
 * page is made by MakePage, kept in pages_, and hidden or shown from then on.
 */
#include "panels/CountryPanel.h"

#include "map/Map.h"
#include "model/Country.h"
#include "model/Province.h"
#include "model/ScenarioHeader.h"
#include "model/TradeCentre.h"
#include "panels/CountryPages.h"
#include "panels/EditorContext.h"
#include "panels/Fillers.h"
#include "panels/PanelTemplates.h"
#include "platform/Dialogs.h"
#include "scenario/Scenario.h"
#include "text/StringTree.h"

CCountryPanel::CCountryPanel(QWidget* parent, CPanelHost& host) : CPanel(parent, host, kCountryPanelTemplate) {
    // The panel's table places the strip; the pages sit below it inside the panel.
}

void CCountryPanel::SetUp() {
    SetCaptions();
    FillCountryList(Context(), Controls(), kCountryList, false, -1, false);
}

void CCountryPanel::Refresh() { ShowCurrentCountry(host_.Selection().currentCountry); }

// Pages come in the order of the CountryPageKind values, not the order they were made; slots still
// null are left out.
std::vector<CPanel*> CCountryPanel::Pages() const {
    std::vector<CPanel*> made;
    for (CPanel* page : pages_) {
        if (page) made.push_back(page);
    }
    return made;
}

CPanel* CCountryPanel::Page(CountryPageKind page) const { return pages_[static_cast<size_t>(page)]; }

// The cast holds because MakePage puts only a COverviewPage in this slot; the result is null until
// that page is made.
COverviewPage* CCountryPanel::Overview() const { return static_cast<COverviewPage*>(Page(CountryPageKind::Overview)); }

CUnitsPage* CCountryPanel::Units() const { return static_cast<CUnitsPage*>(Page(CountryPageKind::Units)); }

CPanel* CCountryPanel::MakePage(CountryPageKind page) {
    // A reference into pages_, so the assignments below store the page. The slot for None is never
    // filled, which is why CurrentPage() is null while no page shows.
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
    // Reached only with a page just made, so every kind except None needs a case above, or slot
    // would be null here.
    slot->hide();
    slot->SetUp();
    return slot;
}

void CCountryPanel::ShowCountryPage(CountryPageKind page) {
    PanelSelection& selection = host_.Selection();
    if (page == selection.currentPage || page == CountryPageKind::None) return;
    // Hidden before currentPage changes, since CurrentPage() looks the page up by that value.
    if (CPanel* shown = CurrentPage()) shown->hide();
    CPanel* chosen = MakePage(page);
    chosen->show();
    selection.currentPage = page;
    host_.RefreshPanel(*chosen);
}

void CCountryPanel::RefillCountryLists() {
    FillCountryList(Context(), Controls(), kCountryList, false, -1, false);
    ShowCurrentCountry(host_.Selection().currentCountry);
}

// Country 0 stands for no country and gives position -1, which OnControl ignores.
void CCountryPanel::ShowCurrentCountry(int country) {
    // By value: one display name may begin another.
    Controls().Select(kCountryList, country ? Controls().FindValue(kCountryList, country) : -1);
}

void CCountryPanel::CentreOnCountry(const CCountry& country) {
    CScenario& scenario = Context().scenario;
    const int id = CountryCentreProvince(country);
    const CProvince* province = IsWorldProvince(id) ? scenario.Province(id) : nullptr;
    // Without a usable centre province, both the view and the selected province stay as they were.
    if (!province) return;
    CMap& map = Context().map;
    map.SetViewCentre(province->centrePosition.x, province->centrePosition.y);
    // The host tells the panels once the country is chosen.
    host_.Selection().selectedProvince = id;
    map.SelectProvince(id);
}

// A number with no record in the scenario is an offer to create that country. Both paths end in
// the host's ChooseCountry; only a refusal returns early.
void CCountryPanel::ChooseCountry(int position, int number) {
    CEditorContext& context = Context();
    PanelSelection& selection = host_.Selection();
    if (const CCountry* country = context.scenario.Country(number)) {
        host_.FocusMap();
        CentreOnCountry(*country);
    } else {
        if (!Dialogs().AskYesNo(context.editorTexts.FindText("T_ADD_COUNTRY"), "Query")) {
            // The list already shows the refused entry, so it is put back to the country that is
            // still current.
            ShowCurrentCountry(selection.currentCountry);
            return;
        }
        // The record and its entry in the header are made in one commit, so they form a single
        // edit. The scope is an argument, so it is worked out before the country exists.
        Commit("Add Country", [&] {
            context.scenario.CreateCountry(number);
            if (CScenarioHeader* header = context.scenario.Header()) header->AppendNation(number);
        }, EditScope::AddCountry(context.scenario, number));
        host_.CountriesChanged();
        // RefillCountryLists selects currentCountry, which this method has not changed yet, so the
        // new entry is selected by its position.
        Controls().Select(kCountryList, position);
    }
    host_.ChooseCountry(number);
}

void CCountryPanel::RefreshCurrentPage() {
    if (CPanel* page = CurrentPage()) {
        // Marked stale first, because a page already up to date would otherwise have no reason to
        // be filled again.
        page->MarkStale();
        host_.RefreshPanel(*page);
    }
}

// Works on the entry selected in the list. The rebels and numbers without a record are refused
// here as well as by the disabled button.
void CCountryPanel::DropChosenCountry() {
    CScenario& scenario = Context().scenario;
    const std::optional<ListValue> chosen = Controls().SelectedValue(kCountryList);
    if (!chosen) return;
    const auto number = static_cast<int>(*chosen);
    CCountry* country = scenario.Country(number);
    if (number == kRebelsCountry || !country) return;
    // Its centres of trade go with it: the game refuses one in a province without owner.
    std::string centres;
    if (const CTradeCentreTable* table = scenario.TradeCentres()) {
        for (int i = 0; i < table->Count(); ++i) {
            const CProvince* province = scenario.Province(table->At(i)->location);
            // Ownership is compared by record pointer, so provinces of other countries and unowned
            // ones are passed over.
            if (!province || province->owner != country) continue;
            if (!centres.empty()) centres += ", ";
            centres += province->name;
        }
    }
    // The question comes only when a centre would be lost: two of them are listed as "A, B", and
    // with none the drop goes ahead unasked.
    if (!centres.empty() &&
        !Dialogs().AskYesNo("Dropping " + CountryDisplayName(Context(), number) +
                                " also drops the centres of trade in its provinces: " + centres +
                                ". Drop the country?",
                            "Query")) {
        return;
    }
    Commit("Drop Country", [&] { scenario.DropCountry(number); }, EditScope::DropCountry(scenario, number));
    host_.CountriesChanged();
    // Choosing 0 after the drop keeps the selection from naming a country that is gone.
    host_.ChooseCountry(0);
    host_.RecolourMap();
}

void CCountryPanel::RestrictControls() {
    const int current = host_.Selection().currentCountry;
    Controls().Enable(kDrop, current != kRebelsCountry && Context().scenario.Country(current) != nullptr);
}

void CCountryPanel::OnControl(int id, CControlTable::Event event) {
    if (id == kCountryList) {
        const int position = Controls().Selection(kCountryList);
        // A cleared selection gives a negative position and is ignored, as is any choice without
        // an open document.
        if (event == CControlTable::Event::SelectionChanged && position >= 0 && host_.Selection().documentOpen) {
            ChooseCountry(position, static_cast<int>(Controls().ItemValue(kCountryList, position)));
        }
        return;
    }
    // The page buttons below, unlike the list and Drop, need no open document.
    if (event != CControlTable::Event::Clicked) return;
    if (id == kDrop) {
        if (host_.Selection().documentOpen) DropChosenCountry();
        return;
    }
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
