#include "panels/PanelHost.h"

#include <QSignalBlocker>
#include <QTabBar>
#include <optional>

#include "gamedb/GameData.h"
#include "map/Map.h"
#include "map/MapGeometry.h"
#include "model/Province.h"
#include "panels/AlliancesPanel.h"
#include "panels/CountryPages.h"
#include "panels/CountryPanel.h"
#include "panels/EditorContext.h"
#include "panels/Fillers.h"
#include "panels/OverviewPage.h"
#include "panels/ProvincePanel.h"
#include "panels/TradeCentresPanel.h"
#include "scenario/Scenario.h"

namespace {
constexpr int kTabCount = 4;
}

CPanelHost::CPanelHost(CEditorContext& context, QWidget* panelStrip, QTabBar* tabs)
    : context_(context), strip_(panelStrip), tabs_(tabs) {
    CreateAlliancesPanel();
}

CPanelHost::~CPanelHost() { DropPanels(); }

CPanel* CPanelHost::PanelOf(PanelKind kind) const { return panels_[static_cast<int>(kind)].data(); }

CAlliancesPanel* CPanelHost::AlliancesPanel() const {
    return static_cast<CAlliancesPanel*>(PanelOf(PanelKind::Alliances));
}
CTradeCentresPanel* CPanelHost::TradeCentresPanel() const {
    return static_cast<CTradeCentresPanel*>(PanelOf(PanelKind::TradeCentres));
}
CCountryPanel* CPanelHost::CountryPanel() const { return static_cast<CCountryPanel*>(PanelOf(PanelKind::Countries)); }
CProvincePanel* CPanelHost::ProvincePanel() const { return static_cast<CProvincePanel*>(PanelOf(PanelKind::Provinces)); }

CPanel* CPanelHost::MakePanel(PanelKind kind) {
    CPanel* panel = nullptr;
    switch (kind) {
    case PanelKind::Alliances: panel = new CAlliancesPanel(strip_, *this); break;
    case PanelKind::TradeCentres: panel = new CTradeCentresPanel(strip_, *this); break;
    case PanelKind::Countries: panel = new CCountryPanel(strip_, *this); break;
    case PanelKind::Provinces: panel = new CProvincePanel(strip_, *this); break;
    }
    panel->hide();
    panels_[static_cast<int>(kind)] = panel;
    panel->SetUp();
    return panel;
}

void CPanelHost::CreateAlliancesPanel() {
    MakePanel(PanelKind::Alliances)->show();
    selection_.currentPanel = PanelKind::Alliances;
}

void CPanelHost::DropPanels() {
    for (QPointer<CPanel>& panel : panels_) {
        delete panel.data();
        panel = nullptr;
    }
}

void CPanelHost::Commit(const std::string& name, const std::function<void()>& change, EditKey key) {
    if (!selection_.documentOpen) return;
    if (journal_) journal_->BeginEdit(name, key);
    change();
    if (journal_) journal_->EndEdit();
    SetDocumentModified(true);
}

void CPanelHost::EndEditMerge() {
    if (journal_) journal_->EndMerge();
}

void CPanelHost::FinishPendingEdits() {
    CPanel* shown = CurrentPanel();
    if (!shown) return;
    shown->Controls().FinishEdits();
    if (CCountryPanel* countries = CountryPanel(); countries && shown == countries) {
        if (CPanel* page = countries->CurrentPage()) page->Controls().FinishEdits();
    }
}

void CPanelHost::SetDocumentModified(bool modified) {
    if (!modified && journal_) journal_->DocumentClean();
    if (modified == modified_) return;
    modified_ = modified;
    if (modifiedHandler_) modifiedHandler_(modified);
}

void CPanelHost::ReleaseDocument() {
    context_.game.Provinces().DiscardTableEdits();
    if (journal_) journal_->DocumentReleased();
    DropPanels();
    selection_.currentPage = CountryPageKind::None;
}

void CPanelHost::ReloadDocument(const std::function<void()>& reload) {
    const PanelSelection kept = selection_;
    // The country the Relations page edits the relation towards is chosen again.
    std::optional<ListValue> relationsOther;
    if (CPanel* relations = CountryPanel() ? CountryPanel()->Page(CountryPageKind::Relations) : nullptr)
        relationsOther = relations->Controls().SelectedValue(CRelationsPage::kCountryList);
    DropPanels();
    selection_.currentPage = CountryPageKind::None;
    reload();
    header_ = context_.scenario.Header();

    selection_.currentCountry = context_.scenario.Country(kept.currentCountry) ? kept.currentCountry : 0;
    // Units may have gone with the old document.
    selection_.selectedArmy = -1;
    selection_.selectedFleet = -1;
    CreateAlliancesPanel();
    if (kept.currentPanel == PanelKind::Alliances) {
        // ShowTab does nothing for the panel that shows: its work by hand.
        context_.map.SetMapMode(0, kTerrainMode);
        context_.map.RequestRedraw();
        EnablePanelControls();
        AlliancesPanel()->RefreshTreatyList();
        return;
    }
    ShowTab(static_cast<int>(kept.currentPanel));
    if (kept.currentPanel == PanelKind::Countries) {
        CCountryPanel& countries = *CountryPanel();
        countries.ShowCurrentCountry(selection_.currentCountry);
        if (kept.currentPage != CountryPageKind::None) countries.ShowCountryPage(kept.currentPage);
        if (COverviewPage* overview = countries.Overview()) overview->ShowMode(kept.controlMode);
        countries.RefreshCurrentPage();
        if (kept.currentPage == CountryPageKind::Relations && relationsOther) {
            auto* relations = static_cast<CRelationsPage*>(countries.CurrentPage());
            if (relations->Controls().SelectValue(CRelationsPage::kCountryList, *relationsOther))
                relations->RefreshRelations(0);
        }
    } else if (kept.currentPanel == PanelKind::Provinces && IsWorldProvince(selection_.selectedProvince)) {
        ProvincePanel()->ShowProvince(selection_.selectedProvince);
    }
    RecolourMap();
    context_.map.RequestRedraw();
}

std::vector<CPanel*> CPanelHost::AllPanels() const {
    std::vector<CPanel*> all;
    for (const QPointer<CPanel>& panel : panels_) {
        if (panel) all.push_back(panel.data());
    }
    if (CCountryPanel* countries = CountryPanel()) {
        for (CPanel* page : countries->Pages()) all.push_back(page);
    }
    return all;
}

void CPanelHost::CountriesChanged() {
    for (CPanel* panel : AllPanels()) panel->RefillCountryLists();
}

void CPanelHost::RecolourMap() {
    context_.map.SetMapMode(context_.map.MapCountry(), context_.map.CurrentMapMode());
}

void CPanelHost::ShowControlMode() {
    context_.map.SetMapMode(selection_.currentCountry, static_cast<int32_t>(selection_.controlMode));
}

void CPanelHost::FocusMap() {
    if (mapWidget_) mapWidget_->setFocus(Qt::MouseFocusReason);
}

bool CPanelHost::CountryPageShowing(CountryPageKind page) const {
    return selection_.currentPanel == PanelKind::Countries && CountryPanel() && selection_.currentPage == page;
}

bool CPanelHost::UnitsPageShowing() const { return CountryPageShowing(CountryPageKind::Units) && CountryPanel()->Units(); }

void CPanelHost::PlaceUnitMarkers() {
    if (UnitsPageShowing()) CountryPanel()->Units()->PlaceUnitMarkers();
}

void CPanelHost::ShowTab(int tab) {
    if (tab < 0 || tab >= kTabCount) return;
    const auto kind = static_cast<PanelKind>(tab);
    if (kind == selection_.currentPanel && CurrentPanel()) return;

    if (CPanel* shown = CurrentPanel()) shown->hide();
    if (CCountryPanel* countries = CountryPanel()) {
        if (CPanel* page = countries->CurrentPage()) page->hide();
    }

    CPanel* panel = PanelOf(kind);
    if (!panel) {
        panel = MakePanel(kind);
        if (kind == PanelKind::Countries) {
            static_cast<CCountryPanel*>(panel)->MakePage(CountryPageKind::Overview);
            selection_.currentPage = CountryPageKind::Overview;
        }
    } else if (kind == PanelKind::Provinces && selection_.selectedProvince > 0) {
        ProvincePanel()->ShowProvince(selection_.selectedProvince);
    }

    panel->show();
    if (kind == PanelKind::Countries) {
        if (CPanel* page = CountryPanel()->CurrentPage()) page->show();
    }
    selection_.currentPanel = kind;
    if (tabs_ && tabs_->currentIndex() != tab) {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(tab);
    }

    if (kind == PanelKind::Countries) {
        context_.map.SetMapMode(selection_.currentCountry, static_cast<int32_t>(selection_.controlMode));
    } else {
        context_.map.SetMapMode(0, kTerrainMode);
    }
    context_.map.RequestRedraw();

    if (selection_.documentOpen) {
        EnablePanelControls();
        if (kind == PanelKind::Alliances) AlliancesPanel()->RefreshTreatyList();
        if (kind == PanelKind::TradeCentres) TradeCentresPanel()->RefreshTradeCentres();
    }
}

void CPanelHost::EnablePanelControls() {
    if (CountryPageShowing(CountryPageKind::Ai)) {
        if (CPanel* page = CountryPanel()->Page(CountryPageKind::Ai)) page->EnableControls(false);
        return;
    }
    if (CPanel* panel = CurrentPanel()) panel->EnableControls(true);
}

void CPanelHost::ResetPanels() {
    selection_.selectedProvince = -1;
    selection_.selectedArmy = -1;
    selection_.selectedFleet = -1;
    selection_.currentCountry = 0;
    if (CAlliancesPanel* alliances = AlliancesPanel()) alliances->ClearSelection();
    selection_.controlMode = ProvinceControlMode::Owned;

    DropPanels();
    selection_.currentPage = CountryPageKind::None;
    if (tabs_) {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(0);
    }
    CreateAlliancesPanel();

    context_.map.SetMapMode(0, kTerrainMode);
    context_.map.RequestRedraw();
    EnablePanelControls();
    AlliancesPanel()->RefreshTreatyList();
}

int CPanelHost::ProvinceAt(int x, int y) const {
    const WorldPoint point = context_.map.ScreenToWorld(x, y);
    const int id = context_.map.ProvinceAtWorld(point.x, point.y);
    // Off the world (0) and the pseudo-provinces of borders are no province.
    return IsWorldProvince(id) ? id : kNoProvince;
}

void CPanelHost::MapLeftClick(int x, int y, bool ctrl) {
    context_.map.SelectAtScreen(x, y);
    const int id = ProvinceAt(x, y);
    if (UnitsPageShowing()) {
        CountryPanel()->Units()->UnitsMapLeftClick(id);
        return;
    }
    FocusMap();
    // Outside the world, on no province or a pseudo-province: nothing to select.
    if (!IsWorldProvince(id)) return;
    const CProvince* province = context_.scenario.Province(id);
    if (!province) return;
    const bool overview = CountryPageShowing(CountryPageKind::Overview) && CountryPanel()->Overview();
    if (province->IsLand()) {
        selection_.selectedProvince = id;
        if (overview) {
            if (ctrl) {
                CountryPanel()->Overview()->PaintProvince(id);
            } else {
                CountryPanel()->Overview()->FollowOwner(id);
            }
        }
        if (selection_.currentPanel == PanelKind::Provinces && ProvincePanel()) ProvincePanel()->ShowProvince(id);
        return;
    }
    if (overview && selection_.controlMode == ProvinceControlMode::Known && ctrl) {
        CountryPanel()->Overview()->PaintProvince(id);
    }
}

void CPanelHost::MapRightClick(int x, int y, bool ctrl) {
    if (selection_.currentPanel != PanelKind::Countries || !CountryPanel()) return;
    const int id = ProvinceAt(x, y);
    if (UnitsPageShowing()) {
        CountryPanel()->Units()->UnitsMapRightClick(id);
        return;
    }
    if (!CountryPageShowing(CountryPageKind::Overview) || !CountryPanel()->Overview()) return;
    FocusMap();
    context_.map.SelectAtScreen(x, y);
    if (!IsWorldProvince(id)) return;
    const CProvince* province = context_.scenario.Province(id);
    if (!province) return;
    if (ctrl) CountryPanel()->Overview()->EraseProvince(id);
    if (province->IsLand()) selection_.selectedProvince = id;
}
