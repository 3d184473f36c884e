#pragma once
// CPanelHost: owns the editing panels in the strip left of the map, creates
// each the first time its tab is chosen, shows one at a time, keeps the
// selection all panels share, enables the controls once a document is open,
// routes map presses to the panel that shows, and throws every panel away when
// a new document starts.
#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <string>
#include <vector>

#include "panels/FirstPanel.h"
#include "scenario/EditScope.h"

class QTabBar;
class CScenarioHeader;
struct CEditorContext;
class CPanel;
class CAlliancesPanel;
class CTradeCentresPanel;
class CCountryPanel;
class CProvincePanel;

// Numbers are the map modes of the same names.
enum class ProvinceControlMode : int32_t { Known = 2, Controlled = 3, Owned = 4, National = 5 };

enum class PanelKind { Alliances = 0, TradeCentres = 1, Countries = 2, Provinces = 3 };
enum class CountryPageKind { None, Overview, Units, Policy, Relations, Tech, Ai };

// The selection all panels share.
struct PanelSelection {
    int32_t selectedProvince = -1;  // -1: none
    int32_t currentCountry = 0;     // 0: none
    int32_t selectedArmy = -1;
    int32_t selectedFleet = -1;
    ProvinceControlMode controlMode = ProvinceControlMode::Owned;
    bool documentOpen = false;
    PanelKind currentPanel = PanelKind::Alliances;
    CountryPageKind currentPage = CountryPageKind::None;
    // The records the panels with lists of their own show, kept across undo.
    int32_t treatyKind = 6;      // the Alliances tab's kind, as alliance type codes number them (6: wars)
    int32_t treatyPosition = 0;  // the entry of the treaty list that shows
    int32_t tradeCentre = 0;     // the location of the centre of trade that shows; 0: the last
    int32_t merchantSkip = 0;    // the merchant countries of that centre before the first row
    int32_t relationsOther = 0;  // the country the Relations page shows relations towards; 0: none
    // A selection of many: two or more land provinces, sorted, the selected
    // province (the last pressed) among them; empty when one province stands alone.
    std::vector<int32_t> provinces;
};

// What reached the panels through the host.
enum class PanelChange {
    Selection,  // the selected province (or a record of a panel)
    Country,    // the current country
    Document,   // New, Open, Undo, Redo
    Edit,       // an edit through the commit point
};

// Which edits make one step: consecutive edits with the same key (the typing
// in one field, the drag of one slider) merge; an empty key never merges.
struct EditKey {
    const void* source = nullptr;
    int control = 0;
    bool operator==(const EditKey&) const = default;
    bool Empty() const { return source == nullptr; }
};

// What hears of every edit at the commit point (the undo history).
class CEditJournal {
public:
    virtual ~CEditJournal() = default;
    // Before the change runs.
    // Before the change runs; the scope says what it may change.
    virtual void BeginEdit(const std::string& name, const EditKey& key, const EditScope& scope) = 0;
    // After it ran.
    virtual void EndEdit() = 0;
    // The merging of the current step ends (a field's typing finished).
    virtual void EndMerge() {}
    // The document now equals the file last saved (Save, New, Open).
    virtual void DocumentClean() {}
    // The document equals no saved file, and no step leads back to one (a
    // document brought back from its recovery copy).
    virtual void DocumentUnsaved() {}
    // The document goes (New or Open follows): the history of it goes too.
    virtual void DocumentReleased() {}
};

class CPanelHost {
public:
    // panelStrip is the 182-pixel strip that holds the tab bar; the panels
    // become its children. The tab bar already holds its four tabs; the owner
    // connects its selection change to ShowTab (the host changes the tab bar's
    // selection only with its signals blocked). The Alliances panel is created
    // and shown at once, or with FirstPanel::Later by ShowFirstPanel.
    CPanelHost(CEditorContext& context, QWidget* panelStrip, QTabBar* tabs, FirstPanel first = FirstPanel::AtOnce);
    // Creates and shows the Alliances panel when the host holds no panel.
    void ShowFirstPanel();
    ~CPanelHost();
    CPanelHost(const CPanelHost&) = delete;
    CPanelHost& operator=(const CPanelHost&) = delete;

    // 0 Alliances, 1 CoTs, 2 Countries, 3 Provinces. Nothing happens when the
    // panel already shows.
    void ShowTab(int tab);
    // After New on an open document and after every Open: clears the
    // selection, drops every panel and shows a fresh Alliances panel.
    void ResetPanels();
    void EnablePanelControls();
    // x and y are map-view pixels (window x minus the strip).
    // Shift adds the province to the selection of many or takes it out;
    // Ctrl paints (left) or erases (right) on the Overview page: the whole
    // selection when the province is in it, with Shift too the province's
    // whole area, else the province, which starts a stroke.
    void MapLeftClick(int x, int y, bool ctrl, bool shift = false);
    void MapRightClick(int x, int y, bool ctrl, bool shift = false);
    // The mouse moved to x, y with the button of the last press held: Shift
    // adds the province under it to the selection, a stroke paints or erases it.
    void MapDrag(int x, int y);
    // The button was let go: a stroke ends, and with it its step.
    void MapRelease();

    // The selection of many provinces (fewer than two leave one province
    // selected on its own); last becomes the selected province when among them.
    void SelectProvinces(std::vector<int32_t> ids, int last);
    // The province joins the selection or leaves it; the one selected
    // province starts the selection.
    void ToggleProvinceSelected(int id);
    // Only the selected province stays selected (Escape, Select None).
    void ClearManySelection();
    bool ManySelected() const { return selection_.provinces.size() >= 2; }
    // What an edit of the Provinces tab applies to: the selection of many,
    // else the selected province alone (none without one).
    std::vector<int32_t> EditedProvinces() const;

    // The one door through which an edit reaches the document: runs the
    // change, marks the document modified and tells the journal. Nothing
    // happens without an open document.
    void Commit(const std::string& name, const std::function<void()>& change, EditKey key = {},
                const EditScope& scope = EditScope::Everything());
    // The typing in a field ended: the next edit starts a step of its own.
    void EndEditMerge();
    // Finishes the typing in the fields of the panel and page that show, as
    // Enter would, so that a value still waiting for its finish is committed.
    void FinishPendingEdits();
    bool DocumentModified() const { return modified_; }
    // Sets or clears the modified mark (Save, New and Open clear it).
    void SetDocumentModified(bool modified);
    // Modified, and no undo makes it unmodified again.
    void MarkDocumentUnsaved();
    void SetModifiedHandler(std::function<void(bool modified)> handler) { modifiedHandler_ = std::move(handler); }
    void SetJournal(CEditJournal* journal) { journal_ = journal; }

    // Before the document is cleared for New or Open: every panel goes, so
    // that none keeps a record of the old document, and the province table's
    // unsaved edits go with it. ResetPanels follows.
    void ReleaseDocument();
    // Reads the document anew without losing the place: the panels go, reload
    // replaces the document's contents, and the panels come back on the same
    // tab, page, current country and selected province where they still exist.
    void ReloadDocument(const std::function<void()>& reload);
    // A country was added or dropped: every panel refills its country lists.
    void CountriesChanged();
    // The one way news reaches the panels: every panel is marked stale, and
    // the panel and page on show rebuild from the document at once; the
    // others rebuild when they are next shown.
    void Changed(PanelChange change);
    // The province becomes the selected one (a map press, Go To, a list).
    void SelectProvince(int province);
    // The country becomes the current one; the rebels paint control only, and
    // an inflation below 0 read from a file is set to 0 (its own step).
    void ChooseCountry(int country);
    // Rebuilds the panel now if it is stale, and enables its controls as the
    // document and the panel's rules allow.
    void RefreshPanel(CPanel& panel);
    // Paints the map again in its mode, after an edit that changes what the
    // mode colours (terrain, owner, controller, known provinces).
    void RecolourMap();
    // The province-control mode for the current country, on the map.
    void ShowControlMode();
    // The map mode of the tab on show: the painting mode on the Countries
    // tab, the terrain elsewhere.
    void ShowTabMapMode();
    // Gives the keyboard focus back to the map window.
    void FocusMap();

    PanelSelection& Selection() { return selection_; }
    const PanelSelection& Selection() const { return selection_; }
    // True while the Countries tab shows its Units page.
    bool UnitsPageShowing() const;
    // Called every frame while the Units page shows.
    void PlaceUnitMarkers();
    // The header of the document just created or opened (not owned).
    void SetHeader(CScenarioHeader* header) { header_ = header; }
    CScenarioHeader* Header() const { return header_; }

    // The map widget, which gets the keyboard focus back after a map press
    // (not owned; optional).
    void SetMapWidget(QWidget* map) { mapWidget_ = map; }

    CEditorContext& Context() { return context_; }
    QTabBar* Tabs() const { return tabs_; }

    // The panels, when they exist.
    CAlliancesPanel* AlliancesPanel() const;
    CTradeCentresPanel* TradeCentresPanel() const;
    CCountryPanel* CountryPanel() const;
    CProvincePanel* ProvincePanel() const;
    CPanel* CurrentPanel() const { return PanelOf(selection_.currentPanel); }

private:
    CPanel* PanelOf(PanelKind kind) const;
    CPanel* MakePanel(PanelKind kind);
    void CreateAlliancesPanel();
    void DropPanels();
    // Every panel and page that exists.
    std::vector<CPanel*> AllPanels() const;
    // The Countries tab shows this page.
    bool CountryPageShowing(CountryPageKind page) const;
    // The panel and the page on show.
    std::vector<CPanel*> ShownPanels() const;
    void RefreshShown();
    // Every panel and page that exists becomes stale.
    void MarkAllStale();
    // The panel on show (its place in ShownPanels) and the control that has
    // the keyboard focus.
    std::optional<std::pair<size_t, int>> FocusedControl() const;
    // The province under a map-view point; kNoProvince where none lies.
    int ProvinceAt(int x, int y) const;
    // The map's marks follow the selection of many.
    void ShowManySelection();
    // The provinces a Ctrl-press paints or erases: see MapLeftClick.
    std::vector<int32_t> PaintTargets(int id, bool shift) const;

    // What a drag with the button held does: nothing, add to the selection,
    // paint or erase; the province it was last over.
    enum class DragKind { None, Select, Paint, Erase };
    DragKind drag_ = DragKind::None;
    int dragLast_ = -1;
    int strokes_ = 0;  // each stroke's edits merge under a key of their own

    CEditorContext& context_;
    QWidget* strip_;
    QTabBar* tabs_;
    CScenarioHeader* header_ = nullptr;
    PanelSelection selection_;
    QPointer<QWidget> mapWidget_;
    // The panels are widgets of the strip; whichever goes first takes them along.
    QPointer<CPanel> panels_[4];
    bool modified_ = false;
    std::function<void(bool)> modifiedHandler_;
    CEditJournal* journal_ = nullptr;  // not owned
    bool reloading_ = false;           // the document is being read back
};
