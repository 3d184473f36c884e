#pragma once
// CMainWindow: the editor's one window, resizable and maximisable. Its client
// area holds the tab strip (182 pixels wide) with the panels at the left and
// the map area, at least 608 x 544, in all the rest; the display is made again
// to cover the map area whenever that changes size. The title names the
// document's file and shows its modified mark. The File, Edit and Help menus
// drive the document. The window keeps the
// scroll request that the arrow and keypad keys set and any key release
// clears, routes mouse presses on the map to the panels (shifted by the
// strip's width) and runs the frame loop on a 10 ms timer.
#include <QMainWindow>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QTimer>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "panels/FirstPanel.h"

class QAction;
class QLabel;
class QMenu;
class QTabBar;
class CDisplay;
class CMap;
class CMapWidget;
class CEditHistory;
class CRecentFiles;
class CRecoveryKeeper;
class CPanelHost;
class CStringTree;
class CViewMenu;
class CWindowSettings;
class CWorldOverview;
enum class SameAs;
struct CEditorContext;

// "DOCUMENT[*] - T_TESSARION T_SCENARIO_EDITOR", "[*]" standing for the
// modified mark; the program's name alone without a document.
QString WindowTitle(const CStringTree& editorTexts, const QString& document);

class CMainWindow : public QMainWindow {
    Q_OBJECT
public:
    static constexpr int kStripWidth = 182;
    static constexpr int kFrameMilliseconds = 10;
    static constexpr const char* kScenarioFolder = "Scenarios\\";

    // Menu command ids.
    enum Command {
        kNew = 40012,
        kOpen = 40019,
        kSave = 40021,
        kSaveAs = 40004,
        kSaveProvinceTable = 40070,
        kProperties = 40006,
        kExit = 40022,
        kAbout = 40008,
        kUndo = 40050,
        kRedo = 40051,
        kGoTo = 40060,
        kSelectSameArea = 40061,
        kSelectSameRegion = 40062,
        kSelectSameContinent = 40063,
        kSelectSameOwner = 40064,
        kSelectSameCulture = 40065,
        kSelectSameReligion = 40066,
        kSelectNone = 40067,
    };

    // Builds the menus, the tab strip with its four tabs and the map area.
    CMainWindow(const CStringTree& editorTexts, const std::string& gameRoot);
    ~CMainWindow() override;

    // Once the display and the map exist: the map area shows the display, the
    // panels are created (the Alliances panel shows, with FirstPanel::Later
    // once ShowFirstPanel asks), and the frame loop can run.
    void Attach(CEditorContext& context, CDisplay& display, FirstPanel first = FirstPanel::AtOnce);
    // The Alliances panel, when no panel shows yet (none was asked for or the
    // file to open was refused).
    void ShowFirstPanel();
    // Stops the frame loop and lets go of the panels and the display.
    void Detach();

    // The frame loop runs from StartFrameLoop to StopFrameLoop, except while a
    // modal dialog (message box, file dialog, Properties, About) blocks the
    // window: no frame runs under one, and its opening clears the scroll request.
    void StartFrameLoop();
    void StopFrameLoop();
    bool FrameLoopRunning() const { return frameTimer_.isActive(); }
    // One frame: the map layers, the unit markers while the Units page shows,
    // the present, then one scroll step if a scroll is requested.
    void RunFrame();
    // The undo history writes nothing in idle time until the first frame is
    // presented: a start shows its first frame without waiting for it.
    void HoldIdleWritingUntilFirstFrame();

    // The menu commands.
    void NewScenario();
    void OpenScenario();
    // Open's work once a file is chosen. A file that is no scenario is refused
    // with a message and the open document stays.
    void OpenFile(const std::string& path);
    // What Open shows once the document holds the file at path: the panels,
    // the title and the map for it, unmodified, the file first among the
    // recent ones. For a file read before the panels were there.
    void ShowFileOpened(const std::string& path);
    // Both ask for a file name; true when the document was written.
    bool SaveScenario();
    bool SaveScenarioAs() { return SaveScenario(); }
    // Writes the edits of the game's province table (terrain, goods, native
    // aggressiveness) into its file; says so when that fails. True when
    // nothing is left unsaved.
    bool SaveProvinceTable();
    void ShowProperties();
    void ExitProgram();
    void ShowAbout();
    // Edit > Go To.
    void GoTo();
    // File > Open Recent: opens the file, or takes it off the list with a
    // message when it no longer exists.
    void OpenRecent(const QString& path);

    // What Exit does; ends the process with the value by default.
    void SetExitHandler(std::function<void(int)> handler) { exit_ = std::move(handler); }

    QPoint ScrollRequest() const { return scroll_; }
    bool DocumentOpen() const;
    QAction* CommandAction(int id) const;
    QWidget* Client() const { return client_; }
    QTabBar* Tabs() const { return tabs_; }
    QWidget* PanelStrip() const { return strip_; }
    CMapWidget* MapArea() const { return mapArea_; }
    // Below the map: the province under the mouse.
    QLabel* StatusLine() const { return status_; }
    CPanelHost* Panels() const { return panels_.get(); }
    CViewMenu* ViewMenu() const { return viewMenu_.get(); }
    // Over a corner of the map area; hidden until shown from the View menu.
    CWorldOverview* Overview() const { return overview_; }
    CEditHistory* History() const { return history_.get(); }
    CRecentFiles& RecentFiles() { return *recent_; }
    QMenu* RecentMenu() const { return recentMenu_; }

    // Before the document would be lost (Exit, close, New, Open): a value still
    // being typed is finished first; then, when the document has unsaved
    // changes, and again when the province table has, asks whether to save
    // them. True when the command may go on (saved, discarded, or nothing to
    // save).
    bool MayLoseDocument();

    // A field's own context menu with its Undo and Redo made the document's,
    // enabled as the Edit menu's are.
    void RouteFieldUndo(QMenu& menu) const;

    // Restores the window's place, size and state and the map's view as they
    // were when the window last closed on this game folder, and from now on
    // remembers them whenever it closes. A run that must leave the settings
    // alone (screenshots) does not call it.
    void RememberSettings();

    // From now on keeps a recovery copy of the document while it has unsaved
    // changes, in folder (see CRecoveryKeeper). False, and nothing kept, while
    // another editor on this game folder keeps its copies there. A run that
    // must leave the settings alone (screenshots) does not call it.
    bool KeepRecoveryCopies(const QString& folder);
    // When a run before ended without removing its copy: offers to bring the
    // work back and, if taken, opens it as a modified document of its file's
    // name (nothing is written to the file before a Save); declined, the copy
    // goes. A copy that cannot be read is reported and kept aside. True when
    // the work came back.
    bool OfferRecovery();
    CRecoveryKeeper* Recovery() const { return recovery_.get(); }

    // Edit > Select Same ...: the provinces like the one last pressed.
    void SelectSame(SameAs what);

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    // Ctrl+Z and Ctrl+Y in a field, and Undo and Redo in its context menu, are
    // the document's, never the field's own: its undo would become an edit of
    // its own.
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    void BuildMenus();
    void ShowModified(bool modified);
    // The title for the open document: its file's name, or Untitled for a new
    // one before it is first saved.
    void ShowTitle();
    // The display and the map follow the map area's size.
    void FitDisplay(QSize size);
    // The map layers and the unit markers of one frame.
    void DrawMap();
    // Undo and Redo name their steps, and are off without one; Save Province
    // Table is on while the table has unsaved edits.
    void UpdateEditMenu();
    bool MayLoseProvinceTableEdits();
    void FillRecentMenu();
    void MapPress(QPoint clientPoint, Qt::MouseButton button, Qt::KeyboardModifiers keys);
    // The status line for the province under the mouse, if it is over the map.
    void ShowStatus();
    std::string ScenarioFolder() const;
    bool SaveTo(const std::string& path);
    // What Open does once the document's text is read: the panels, the map,
    // the title and the status line show it.
    void ShowOpenedDocument();
    // Before the program ends cleanly: the settings are kept, the recovery copy goes.
    void EndCleanly();
    void StoreSettings();

    const CStringTree& editorTexts_;
    std::string gameRoot_;
    CEditorContext* context_ = nullptr;
    CDisplay* display_ = nullptr;
    std::unique_ptr<CPanelHost> panels_;
    std::unique_ptr<CViewMenu> viewMenu_;  // once the map exists
    std::unique_ptr<CEditHistory> history_;
    std::unique_ptr<CRecoveryKeeper> recovery_;  // once keeping copies
    QWidget* client_ = nullptr;
    QWidget* strip_ = nullptr;
    QWidget* pane_ = nullptr;  // the tab strip's frame
    QTabBar* tabs_ = nullptr;
    CMapWidget* mapArea_ = nullptr;
    QLabel* status_ = nullptr;
    QMenu* recentMenu_ = nullptr;
    std::unique_ptr<CRecentFiles> recent_;
    std::unique_ptr<CWindowSettings> settings_;  // once remembering
    CWorldOverview* overview_ = nullptr;  // a child of the map area, once the map exists
    std::optional<QPoint> hover_;  // the mouse over the map
    QTimer frameTimer_;
    bool frameLoopWanted_ = false;  // started and not stopped; a modal dialog only pauses it
    bool untitled_ = false;         // a new document not yet saved
    QPoint scroll_;
    std::function<void(int)> exit_;
};
