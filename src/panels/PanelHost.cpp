/*
 * Creates the tab panels on demand, passes document edits through one commit point and turns mouse
 * input on the map into selecting, painting and erasing. The state shared by it all is selection_:
 * the panel, page, country, provinces and painting mode in use. A change marks panels stale; those
 * on show refresh at once, the others when they are next shown. Mouse input runs as press, drag
 * and release, with drag_, dragLast_ and strokes_ carrying one gesture across the calls. Undo and
 * redo rebuild the panels from selection_, so what must survive a reload belongs there.
 */
#include "panels/PanelHost.h"

#include <QApplication>
#include <QSignalBlocker>
#include <QTabBar>
#include <algorithm>
#include <cmath>
#include <optional>

#include "gamedb/GameData.h"
#include "map/Map.h"
#include "map/MapGeometry.h"
#include "model/Country.h"
#include "model/Province.h"
#include "panels/AlliancesPanel.h"
#include "panels/CountryPages.h"
#include "panels/CountryPanel.h"
#include "panels/EditorContext.h"
#include "panels/Fillers.h"
#include "panels/OverviewPage.h"
#include "panels/PanelTemplates.h"
#include "panels/ProvincePanel.h"
#include "panels/TradeCentresPanel.h"
#include "scenario/Scenario.h"

namespace {
// ShowTab casts a tab index straight to PanelKind, so this count, the order of the tabs and the
// order of the enum have to agree.
constexpr int kTabCount = 4;
}

CPanelHost::CPanelHost(CEditorContext& context, QWidget* panelStrip, QTabBar* tabs, FirstPanel first)
    : context_(context), strip_(panelStrip), tabs_(tabs) {
    if (first == FirstPanel::AtOnce) CreateAlliancesPanel();
}

// Does nothing once a panel exists, so it may follow a document load that has already built one.
void CPanelHost::ShowFirstPanel() {
    for (const QPointer<CPanel>& panel : panels_) {
        if (panel) return;
    }
    CreateAlliancesPanel();
}

// The panels hold a reference to this host, so they are deleted here and not left to the strip,
// their parent widget.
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
    // Entered in the table before SetUp and MakePage run, so that code reached from them finds the
    // panel through PanelOf. The panel stays hidden until the caller shows it.
    panels_[static_cast<int>(kind)] = panel;
    panel->SetUp();
    if (kind == PanelKind::Countries) {
        // The Countries tab opens on the page it showed last, the Overview at first.
        if (selection_.currentPage == CountryPageKind::None) selection_.currentPage = CountryPageKind::Overview;
        static_cast<CCountryPanel*>(panel)->MakePage(selection_.currentPage);
    }
    return panel;
}

void CPanelHost::CreateAlliancesPanel() {
    MakePanel(PanelKind::Alliances)->show();
    selection_.currentPanel = PanelKind::Alliances;
}

// The entries are QPointers: a panel that Qt has already deleted along with its parent reads as
// null here, and deleting null does nothing.
void CPanelHost::DropPanels() {
    for (QPointer<CPanel>& panel : panels_) {
        delete panel.data();
        panel = nullptr;
    }
}

// The one way into the document for panel edits. The change runs at once, between BeginEdit and
// EndEdit, so what the settling calls alter belongs to the same undo step. Without an open
// document, or during a reload, the change is dropped without a message. A caller that has to show
// the result on the current panel calls Changed afterwards.
void CPanelHost::Commit(const std::string& name, const std::function<void()>& change, EditKey key,
                        const EditScope& scope) {
    // A document being read back (undo, redo) is no place for an edit.
    if (!selection_.documentOpen || reloading_) return;
    if (journal_) journal_->BeginEdit(name, key, scope);
    change();
    // What the step leaves is what its undo, redo and the saved file give back.
    context_.scenario.SettleCapitals();
    // A population still being typed may pass through a full city on its way:
    // its natives go with the finished number (the province panel), not before.
    if (key.Empty()) context_.scenario.SettleNatives();
    if (journal_) journal_->EndEdit();
    SetDocumentModified(true);
    // The panel on show keeps its fields (the user may be typing in one);
    // what the others show may have changed with the edit.
    const std::vector<CPanel*> shown = ShownPanels();
    for (CPanel* panel : AllPanels()) {
        if (std::find(shown.begin(), shown.end(), panel) == shown.end()) panel->MarkStale();
    }
}

void CPanelHost::EndEditMerge() {
    if (journal_) journal_->EndMerge();
}

// Finishes the fields of the panel on show, then those of the country page inside it, which has a
// control table of its own.
void CPanelHost::FinishPendingEdits() {
    CPanel* shown = CurrentPanel();
    if (!shown) return;
    shown->Controls().FinishEdits();
    if (CCountryPanel* countries = CountryPanel(); countries && shown == countries) {
        if (CPanel* page = countries->CurrentPage()) page->Controls().FinishEdits();
    }
}

void CPanelHost::SetDocumentModified(bool modified) {
    // The journal hears of a clean document even when the flag does not change, so this comes
    // before the early return. The handler is called for real changes of the flag alone.
    if (!modified && journal_) journal_->DocumentClean();
    if (modified == modified_) return;
    modified_ = modified;
    if (modifiedHandler_) modifiedHandler_(modified);
}

void CPanelHost::MarkDocumentUnsaved() {
    if (journal_) journal_->DocumentUnsaved();
    SetDocumentModified(true);
}

// Leaves the host without panels; ShowFirstPanel or ResetPanels builds the next one.
void CPanelHost::ReleaseDocument() {
    context_.game.Provinces().DiscardTableEdits();
    if (journal_) journal_->DocumentReleased();
    DropPanels();
}

void CPanelHost::ReloadDocument(const std::function<void()>& reload) {
    // The panels go with the records they point into, and come back built
    // afresh for the same selection: tab, page, country, province and the
    // records the panels show. The field with the keyboard focus keeps it.
    const std::optional<std::pair<size_t, int>> focused = FocusedControl();
    DropPanels();
    reloading_ = true;
    reload();
    reloading_ = false;
    header_ = context_.scenario.Header();
    // An undo or redo can take away the record the selection names. The country then falls back to
    // 0 and the province to -1, before the new panels read them.
    if (!context_.scenario.Country(selection_.currentCountry)) selection_.currentCountry = 0;
    if (!IsWorldProvince(selection_.selectedProvince) || !context_.scenario.Province(selection_.selectedProvince))
        selection_.selectedProvince = -1;
    MakePanel(selection_.currentPanel)->show();
    if (CCountryPanel* countries = CountryPanel()) {
        if (CPanel* page = countries->CurrentPage()) page->show();
    }
    ShowTabMapMode();
    RefreshShown();
    context_.map.RequestRedraw();
    if (focused) {
        const std::vector<CPanel*> shown = ShownPanels();
        if (focused->first < shown.size()) {
            if (QWidget* widget = shown[focused->first]->Controls().Widget(focused->second)) widget->setFocus();
        }
    }
}

// Gives the focused control as its panel's index in ShownPanels and its id: gold on the Overview
// page is {1, 1101}, as the Countries panel itself has index 0. A control made of several widgets
// may have the focus on an inner one, hence the ancestor test.
std::optional<std::pair<size_t, int>> CPanelHost::FocusedControl() const {
    const QWidget* focus = QApplication::focusWidget();
    if (!focus) return std::nullopt;
    const std::vector<CPanel*> shown = ShownPanels();
    for (size_t index = 0; index < shown.size(); ++index) {
        for (const ControlSpec& control : shown[index]->Layout().controls) {
            const QWidget* widget = control.id == kNoControlId ? nullptr : shown[index]->Controls().Widget(control.id);
            if (widget && (widget == focus || widget->isAncestorOf(focus))) return std::pair{index, control.id};
        }
    }
    return std::nullopt;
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

// The panel comes before its page, and callers rely on it. Enabling the Countries panel reaches
// its pages too, so the AI page has to take its turn afterwards to end up disabled.
std::vector<CPanel*> CPanelHost::ShownPanels() const {
    std::vector<CPanel*> shown;
    if (CPanel* panel = CurrentPanel()) shown.push_back(panel);
    if (selection_.currentPanel == PanelKind::Countries && CountryPanel()) {
        if (CPanel* page = CountryPanel()->CurrentPage()) shown.push_back(page);
    }
    return shown;
}

void CPanelHost::MarkAllStale() {
    for (CPanel* panel : AllPanels()) panel->MarkStale();
}

void CPanelHost::RefreshShown() {
    for (CPanel* panel : ShownPanels()) RefreshPanel(*panel);
}

void CPanelHost::RefreshPanel(CPanel& panel) {
    // Without an open document the panel stays stale, so it still refreshes once there is one.
    // Controls are enabled after the refresh, when the panel shows the record its restrictions go
    // by.
    if (panel.Stale() && selection_.documentOpen) {
        panel.ClearStale();
        panel.Refresh();
    }
    // The AI page is a form to read only.
    const bool ai = CountryPanel() && &panel == CountryPanel()->Page(CountryPageKind::Ai);
    panel.EnableControls(selection_.documentOpen && !ai);
}

// The kind of change is not looked at: every panel becomes stale, and the one or two on show
// refresh immediately.
void CPanelHost::Changed(PanelChange) {
    MarkAllStale();
    RefreshShown();
}

void CPanelHost::SelectProvince(int province) {
    selection_.selectedProvince = province;
    if (!selection_.provinces.empty()) {
        selection_.provinces.clear();
        ShowManySelection();
    }
    Changed(PanelChange::Selection);
}

void CPanelHost::ChooseCountry(int number) {
    // The chosen army and fleet belong to the country being left, so they are cleared when the
    // number really changes. Choosing the same country again keeps them.
    if (number != selection_.currentCountry) selection_.selectedArmy = selection_.selectedFleet = -1;
    selection_.currentCountry = number;
    // The rebels can only control provinces, so any other painting mode gives way before the map
    // is coloured.
    if (number == kRebelsCountry) selection_.controlMode = ProvinceControlMode::Controlled;
    if (CCountry* country = context_.scenario.Country(number)) {
        // A comparison with NaN is false, so it needs a test of its own. The correction goes
        // through Commit and becomes an undo step limited to this country.
        if (country->inflation < 0 || std::isnan(country->inflation))
            Commit("Inflation", [&] { country->inflation = 0; }, {}, EditScope::Countries({number}));
    }
    ShowTabMapMode();
    Changed(PanelChange::Country);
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

void CPanelHost::ShowTabMapMode() {
    if (selection_.currentPanel == PanelKind::Countries) {
        ShowControlMode();
    } else {
        context_.map.SetMapMode(0, kTerrainMode);
    }
    context_.map.RequestRedraw();
}

void CPanelHost::FocusMap() {
    if (mapWidget_) mapWidget_->setFocus(Qt::MouseFocusReason);
}

bool CPanelHost::CountryPageShowing(CountryPageKind page) const {
    return selection_.currentPanel == PanelKind::Countries && CountryPanel() && selection_.currentPage == page;
}

// Also checks that the page exists, so callers may use Units() without testing it again.
bool CPanelHost::UnitsPageShowing() const { return CountryPageShowing(CountryPageKind::Units) && CountryPanel()->Units(); }

void CPanelHost::PlaceUnitMarkers() {
    if (UnitsPageShowing()) CountryPanel()->Units()->PlaceUnitMarkers();
}

void CPanelHost::ShowTab(int tab) {
    if (tab < 0 || tab >= kTabCount) return;
    const auto kind = static_cast<PanelKind>(tab);
    // The current tab is passed over only if its panel exists; after DropPanels the same tab has
    // to be built again.
    if (kind == selection_.currentPanel && CurrentPanel()) return;

    // ShownPanels goes by currentPanel, so the old panel and page must be hidden before that is
    // reassigned.
    for (CPanel* shown : ShownPanels()) shown->hide();
    CPanel* panel = PanelOf(kind);
    if (!panel) panel = MakePanel(kind);
    selection_.currentPanel = kind;
    panel->show();
    if (kind == PanelKind::Countries) {
        if (CPanel* page = CountryPanel()->CurrentPage()) page->show();
    }
    if (tabs_ && tabs_->currentIndex() != tab) {
        // The tab bar would otherwise signal a change of tab that the host is making itself.
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(tab);
    }
    ShowTabMapMode();
    RefreshShown();
    // The centre of trade shown is where the map goes.
    if (kind == PanelKind::TradeCentres && selection_.documentOpen) TradeCentresPanel()->CentreMapOnShown();
}

void CPanelHost::EnablePanelControls() {
    for (CPanel* panel : ShownPanels()) {
        const bool ai = CountryPanel() && panel == CountryPanel()->Page(CountryPageKind::Ai);
        panel->EnableControls(selection_.documentOpen && !ai);
    }
}

// Puts the selection back to its defaults, keeping only whether a document is open. The marks on
// the map are cleared and the Alliances panel is built anew on tab 0.
void CPanelHost::ResetPanels() {
    const bool open = selection_.documentOpen;
    selection_ = PanelSelection{};
    selection_.documentOpen = open;
    ShowManySelection();

    DropPanels();
    if (tabs_) {
        const QSignalBlocker quiet(tabs_);
        tabs_->setCurrentIndex(0);
    }
    CreateAlliancesPanel();
    ShowTabMapMode();
    RefreshShown();
}

// Takes screen coordinates. Callers other than the unit page's handlers test the result with
// IsWorldProvince before they use it.
int CPanelHost::ProvinceAt(int x, int y) const {
    const WorldPoint point = context_.map.ScreenToWorld(x, y);
    const int id = context_.map.ProvinceAtWorld(point.x, point.y);
    // Off the world (0) and the pseudo-provinces of borders are no province.
    return IsWorldProvince(id) ? id : kNoProvince;
}

// The order of the tests decides what a press means. The Units page takes every press for itself;
// then Shift alone toggles a province, Ctrl on the Overview page paints, and what is left selects
// a single land province. Ctrl on other pages or tabs therefore acts as a plain press.
void CPanelHost::MapLeftClick(int x, int y, bool ctrl, bool shift) {
    // A press starts a new gesture, even if the release of the last one did not arrive.
    drag_ = DragKind::None;
    // Painting leaves a selection of many as it is.
    if (!(ctrl && ManySelected())) context_.map.SelectAtScreen(x, y);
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
    COverviewPage* overview = CountryPageShowing(CountryPageKind::Overview) ? CountryPanel()->Overview() : nullptr;
    if (shift && !ctrl) {
        if (province->IsLand()) ToggleProvinceSelected(id);
        // Dragging on selects further provinces, even when the press itself was on a sea zone and
        // toggled nothing.
        drag_ = DragKind::Select;
        dragLast_ = id;
        return;
    }
    if (overview && ctrl) {
        const std::vector<int32_t> targets = PaintTargets(id, shift);
        if (targets.size() == 1) {
            // A press that may become a stroke: its edits merge until the release.
            drag_ = DragKind::Paint;
            dragLast_ = id;
        }
        // The key ties the edits of one stroke together. If this press raises strokes_ to 3, the
        // drags that follow use 3 as well and merge into its undo step. Several targets are
        // painted as one finished edit with an empty key and start no stroke.
        overview->PaintProvinces(targets, drag_ == DragKind::Paint ? EditKey{this, ++strokes_} : EditKey{});
        if (province->IsLand() && !ManySelected()) selection_.selectedProvince = id;
        Changed(PanelChange::Edit);
        return;
    }
    if (!province->IsLand()) return;
    // Set before ChooseCountry or Changed, because both refresh the panels from the selection.
    selection_.selectedProvince = id;
    ClearManySelection();
    if (overview && province->owner && province->owner->Number() != selection_.currentCountry) {
        // A plain press on the Overview page follows the province's owner.
        ChooseCountry(province->owner->Number());
    } else {
        Changed(PanelChange::Selection);
    }
}

// Acts on the Countries tab alone, and there on the Units and Overview pages. Ctrl erases with the
// same targets and stroke keys as painting. A plain press selects a land province but, unlike the
// left button, does not switch to its owner.
void CPanelHost::MapRightClick(int x, int y, bool ctrl, bool shift) {
    drag_ = DragKind::None;
    if (selection_.currentPanel != PanelKind::Countries || !CountryPanel()) return;
    const int id = ProvinceAt(x, y);
    if (UnitsPageShowing()) {
        CountryPanel()->Units()->UnitsMapRightClick(id);
        return;
    }
    if (!CountryPageShowing(CountryPageKind::Overview) || !CountryPanel()->Overview()) return;
    FocusMap();
    if (!(ctrl && ManySelected())) context_.map.SelectAtScreen(x, y);
    if (!IsWorldProvince(id)) return;
    const CProvince* province = context_.scenario.Province(id);
    if (!province) return;
    if (ctrl) {
        const std::vector<int32_t> targets = PaintTargets(id, shift);
        if (targets.size() == 1) {
            drag_ = DragKind::Erase;
            dragLast_ = id;
        }
        CountryPanel()->Overview()->EraseProvinces(targets,
                                                   drag_ == DragKind::Erase ? EditKey{this, ++strokes_} : EditKey{});
        if (province->IsLand() && !ManySelected()) selection_.selectedProvince = id;
        Changed(PanelChange::Edit);
        return;
    }
    if (province->IsLand()) {
        selection_.selectedProvince = id;
        ClearManySelection();
    }
    Changed(PanelChange::Selection);
}

void CPanelHost::MapDrag(int x, int y) {
    if (drag_ == DragKind::None) return;
    const int id = ProvinceAt(x, y);
    // Mouse moves within one province do nothing, so a stroke edits it once per entry. Off the
    // world dragLast_ keeps its value, and coming back into the same province is no new entry.
    if (id == dragLast_ || !IsWorldProvince(id)) return;
    dragLast_ = id;
    const CProvince* province = context_.scenario.Province(id);
    if (!province) return;
    COverviewPage* overview = CountryPageShowing(CountryPageKind::Overview) ? CountryPanel()->Overview() : nullptr;
    switch (drag_) {
    case DragKind::Select:
        // A province already in the selection is passed over; toggling it would drop it again when
        // the stroke crosses it twice. The search needs provinces to be sorted, which
        // SelectProvinces sees to.
        if (province->IsLand() && !std::binary_search(selection_.provinces.begin(), selection_.provinces.end(), id))
            ToggleProvinceSelected(id);
        break;
    case DragKind::Paint:
    case DragKind::Erase:
        // The page may have changed in the middle of a stroke; there is then nothing to paint
        // with.
        if (!overview) return;
        if (drag_ == DragKind::Paint) {
            overview->PaintProvinces({id}, EditKey{this, strokes_});
        } else {
            overview->EraseProvinces({id}, EditKey{this, strokes_});
        }
        Changed(PanelChange::Edit);
        break;
    case DragKind::None: break;
    }
}

void CPanelHost::MapRelease() {
    // Closes the merge, so the next edit begins an undo step of its own.
    if (drag_ == DragKind::Paint || drag_ == DragKind::Erase) EndEditMerge();
    drag_ = DragKind::None;
}

// Shift on land widens the target to the land provinces of its area and takes precedence over the
// selection. Otherwise a press inside a selection of many acts on all of it: with {12, 40, 77}
// selected, a press on 40 gives the three and a press on 50 gives {50}.
std::vector<int32_t> CPanelHost::PaintTargets(int id, bool shift) const {
    const CProvince* province = context_.scenario.Province(id);
    if (shift && province && province->IsLand()) {
        std::vector<int32_t> area;
        for (const CProvince* member : context_.game.Provinces().AreaMembers(province->area)) {
            if (member->IsLand()) area.push_back(member->id);
        }
        if (!area.empty()) return area;
    }
    if (ManySelected() && std::binary_search(selection_.provinces.begin(), selection_.provinces.end(), id))
        return selection_.provinces;
    return {id};
}

// Keeps the rule the other methods build on: provinces is either empty or holds at least two land
// provinces, sorted and without duplicates. From {40, 12, 40, 77} with last 12 come {12, 40, 77}
// and selectedProvince 12. If last is not among them, as after toggling it off, the highest id is
// taken.
void CPanelHost::SelectProvinces(std::vector<int32_t> ids, int last) {
    std::erase_if(ids, [this](int32_t id) {
        const CProvince* province = IsWorldProvince(id) ? context_.scenario.Province(id) : nullptr;
        return !province || !province->IsLand();
    });
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    if (ids.size() >= 2) {
        selection_.selectedProvince = std::binary_search(ids.begin(), ids.end(), last) ? last : ids.back();
        selection_.provinces = std::move(ids);
    } else {
        // One province left becomes the plain selection; with none left, selectedProvince stays as
        // it was.
        if (ids.size() == 1) selection_.selectedProvince = ids[0];
        selection_.provinces.clear();
    }
    if (selection_.selectedProvince > 0) context_.map.SelectProvince(selection_.selectedProvince);
    ShowManySelection();
    Changed(PanelChange::Selection);
}

void CPanelHost::ToggleProvinceSelected(int id) {
    std::vector<int32_t> ids = selection_.provinces;
    // The single selected province counts as the first of the many: with 12 selected, toggling 40
    // gives {12, 40}.
    if (ids.empty() && selection_.selectedProvince > 0) ids.push_back(selection_.selectedProvince);
    const auto found = std::find(ids.begin(), ids.end(), id);
    if (found != ids.end()) {
        ids.erase(found);
    } else {
        ids.push_back(id);
    }
    SelectProvinces(std::move(ids), id);
}

void CPanelHost::ClearManySelection() {
    // Returns early so that an ordinary press does not refresh the panels an extra time.
    if (selection_.provinces.empty()) return;
    selection_.provinces.clear();
    ShowManySelection();
    Changed(PanelChange::Selection);
}

// The provinces an edit applies to: the many if there are any, else the selected one if the
// scenario has it, else none. Callers have to cope with an empty result.
std::vector<int32_t> CPanelHost::EditedProvinces() const {
    if (ManySelected()) return selection_.provinces;
    if (IsWorldProvince(selection_.selectedProvince) && context_.scenario.Province(selection_.selectedProvince))
        return {selection_.selectedProvince};
    return {};
}

void CPanelHost::ShowManySelection() { context_.map.SetMarkedProvinces(selection_.provinces); }
