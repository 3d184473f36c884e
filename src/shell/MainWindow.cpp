/*
 * Builds the editor's window (menus, the tabbed panel column, the map area and the status line)
 * and routes keys, mouse and menu commands to the panels, the map and the document. The window
 * comes up in two stages: the constructor makes the bare widgets, and Attach later brings the map
 * and the display and creates the panels, the view menu and the edit history; Detach undoes that,
 * so handlers test their pointers before use. A timer drives RunFrame, which draws, presents and
 * then applies the scroll request that the key handlers left in scroll_. Commands that replace the
 * document or end the program first ask MayLoseDocument, and a false answer stops them. The title,
 * the status line and the Edit menu are rebuilt from the present state after a change.
 */
#include "shell/MainWindow.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QContextMenuEvent>
#include <QLayout>
#include <QMenuBar>
#include <QStatusBar>
#include <QTabBar>
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gamedb/GameData.h"
#include "gfx/DirectDraw.h"
#include "map/Map.h"
#include "panels/EditHistory.h"
#include "panels/EditorContext.h"
#include "panels/PanelHost.h"
#include "panels/ScenarioPropertiesDialog.h"
#include "platform/Dialogs.h"
#include "platform/GamePath.h"
#include "platform/qt/TextCodec.h"
#include "scenario/Scenario.h"
#include "shell/AboutBox.h"
#include "shell/EditorVersion.h"
#include "shell/GoToDialog.h"
#include "shell/MapWidget.h"
#include "shell/RecentFiles.h"
#include "shell/RecoveryCopy.h"
#include "shell/RecoveryKeeper.h"
#include "shell/StatusLine.h"
#include "shell/SelectSame.h"
#include "shell/ViewMenu.h"
#include "shell/WindowSettings.h"
#include "shell/WorldOverview.h"
#include "text/StringTree.h"

namespace {

constexpr int kKeep = 2;  // the axis keeps its value

struct ScrollKey {
    int key;
    bool keypad;  // a digit of the keypad (with Num Lock on)
    int dx;
    int dy;
};

// Keys that name one axis leave the other as it was, so Up pressed while Left is held turns (-1,
// 0) into (-1, -1), a diagonal. The entries without the keypad flag match a key from either place,
// which covers the keypad with Num Lock off, where its digits arrive as arrows, Home, End and the
// page keys.
constexpr ScrollKey kScrollKeys[] = {
    {Qt::Key_Left, false, -1, kKeep},  {Qt::Key_4, true, -1, kKeep},
    {Qt::Key_Right, false, 1, kKeep},  {Qt::Key_6, true, 1, kKeep},
    {Qt::Key_Up, false, kKeep, -1},    {Qt::Key_8, true, kKeep, -1},
    {Qt::Key_Down, false, kKeep, 1},   {Qt::Key_2, true, kKeep, 1},
    {Qt::Key_PageUp, false, 1, -1},    {Qt::Key_9, true, 1, -1},
    {Qt::Key_PageDown, false, 1, 1},   {Qt::Key_3, true, 1, 1},
    {Qt::Key_End, false, -1, 1},       {Qt::Key_1, true, -1, 1},
    {Qt::Key_Home, false, -1, -1},     {Qt::Key_7, true, -1, -1},
};

// A label's position is the tab index handed to CPanelHost::ShowTab, so reordering the labels
// changes which panel a tab shows.
const char* const kTabLabels[] = {"Alliances", "CoTs", "Countries", "Provinces"};

// All the tabs in one row: where the system's font is too wide, the largest
// of the sizes half a point apart below it, down to the first at or below 6
// points, at which they fit (the last when none does).
void FitTabFont(QTabBar& tabs, int width) {
    // Worked example: a 9 point font gives last = 6, which is 6 points. If the tabs want 200
    // pixels and 182 are there, the width scales to 8.19 points, 1.62 half points below 9, so the
    // search starts at step 2, or 8 points.
    QFont font = tabs.font();
    const qreal system = font.pointSizeF();
    const int last = static_cast<int>(std::ceil((system - 6) * 2));  // in half points below the system's
    const int wide = tabs.sizeHint().width();
    // Nothing is done for a font already at 6 points or less, nor for one sized in pixels, whose
    // pointSizeF is -1 and makes last negative. The test also keeps the clamp below valid, as its
    // upper bound must be at least 1.
    if (last <= 0 || wide <= width) return;
    const auto fitsAt = [&](int step) {
        font.setPointSizeF(system - step * 0.5);
        tabs.setFont(font);
        return tabs.sizeHint().width() <= width;
    };
    // Each size tried loads the font at that size: the search starts where
    // the width scales to and steps from there.
    int step = std::clamp(static_cast<int>(std::ceil((system - system * width / wide) * 2)), 1, last);
    // The scaled start is only an estimate. If it fits, larger sizes are tried until one is too
    // wide; step 0 is left out because the system's size has already proved too wide.
    if (fitsAt(step)) {
        while (step > 1 && fitsAt(step - 1)) --step;
    } else {
        // The step is raised inside the condition, so the loop ends on the first size that fits,
        // or on last whether that fits or not.
        while (step < last && !fitsAt(++step)) {}
    }
    // The search for a larger size ends on a failed try, which leaves the tabs in a font one step
    // too big; the chosen size has to be set again.
    font.setPointSizeF(system - step * 0.5);
    tabs.setFont(font);
}

}  // namespace

// Qt replaces the "[*]" after the name with its unsaved mark while the window is flagged as
// modified, which is how setWindowModified in ShowModified becomes visible. A document "a[*]b" is
// passed on as "a[*][*]b[*] - " and the program's name, and its own "[*]" is then shown as text.
QString WindowTitle(const CStringTree& editorTexts, const QString& document) {
    const QString program =
        ToQString(editorTexts.FindText("T_TESSARION") + " " + editorTexts.FindText("T_SCENARIO_EDITOR"));
    if (document.isEmpty()) return program;
    // "[*]" in the name itself is doubled so that it stays text.
    QString name = document;
    name.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    return name + QStringLiteral("[*] - ") + program;
}

// Makes everything that needs neither map nor display. No panels exist yet, so the handlers
// connected here must cope with null panels_ and context_ until Attach has run. The frame timer is
// set up but not started; StartFrameLoop does that.
CMainWindow::CMainWindow(const CStringTree& editorTexts, const std::string& gameRoot)
    : QMainWindow(nullptr),
      editorTexts_(editorTexts),
      gameRoot_(gameRoot),
      recent_(std::make_unique<CRecentFiles>(gameRoot)),
      exit_([](int value) { std::exit(value); }) {
    // Needs recent_, which the initialiser list has already made, because building the menus also
    // fills the list of recent files.
    BuildMenus();

    // The panel column keeps its width; the map area takes all the rest.
    client_ = new QWidget(this);
    setCentralWidget(client_);
    auto* columns = new QHBoxLayout(client_);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);

    strip_ = new QWidget(client_);
    strip_->setFixedWidth(kStripWidth);
    strip_->setMinimumHeight(CMapWidget::kHeight);
    columns->addWidget(strip_);
    tabs_ = new QTabBar(strip_);
    tabs_->setDrawBase(false);
    tabs_->setExpanding(false);
    tabs_->setUsesScrollButtons(false);
    tabs_->setElideMode(Qt::ElideNone);
    // Four tabs share 182 pixels: keep their padding small.
    tabs_->setStyleSheet(
        "QTabBar::tab { padding: 3px 4px; border: 1px solid palette(mid); border-bottom: none;"
        " border-top-left-radius: 3px; border-top-right-radius: 3px; background: palette(button); }"
        "QTabBar::tab:selected { background: palette(window); }"
        "QTabBar::tab:!selected { margin-top: 2px; }");
    for (const char* label : kTabLabels) tabs_->addTab(label);
    FitTabFont(*tabs_, kStripWidth);
    // The strip has no layout: the tabs and the frame are placed by hand, and eventFilter
    // stretches the frame when the strip changes height.
    tabs_->setGeometry(0, 0, kStripWidth, tabs_->sizeHint().height());
    // The tab strip's frame around the panels.
    // A plain line of the palette's mid colour: what a style sheet would draw,
    // without the style sheet's style on the frame.
    auto* pane = new QFrame(strip_);
    pane->setFrameStyle(QFrame::Box | QFrame::Plain);
    QPalette line = pane->palette();
    // A palette holds separate colours for active, inactive and disabled windows, and a plain
    // frame draws its line in WindowText. Setting one group alone would let the line change colour
    // when the window loses the focus.
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        line.setColor(group, QPalette::WindowText, line.color(group, QPalette::Mid));
    pane->setPalette(line);
    pane_ = pane;
    // The frame starts on the last pixel row of the tabs and lies behind them, so the selected tab
    // covers the line beneath it. With tabs 22 pixels high it starts at 21 and is kHeight - 21
    // high, ending exactly at kHeight.
    pane_->setGeometry(0, tabs_->height() - 1, kStripWidth, CMapWidget::kHeight - tabs_->height() + 1);
    pane_->lower();
    // Connected after the tabs were added, so the change signalled for the first of them is not
    // taken for a user's choice. Qt reports -1 when no tab is current, hence the test.
    connect(tabs_, &QTabBar::currentChanged, this, [this](int tab) {
        if (panels_ && tab >= 0) panels_->ShowTab(tab);
    });

    mapArea_ = new CMapWidget(client_);
    columns->addWidget(mapArea_, 1);
    mapArea_->SetResizeHandler([this](QSize size) { FitDisplay(size); });
    mapArea_->SetPressHandler([this](QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
        MapPress(mapArea_->mapTo(client_, point), button, keys);
    });
    // A stroke takes the same way as a press: from the map area to the client area, then less the
    // strip's width. Both must use one origin, or a drag would be offset from the press that began
    // it.
    mapArea_->SetStrokeHandler([this](QPoint point) {
        const QPoint clientPoint = mapArea_->mapTo(client_, point);
        if (panels_) panels_->MapDrag(clientPoint.x() - kStripWidth, clientPoint.y());
    });
    mapArea_->SetReleaseHandler([this] {
        if (panels_) panels_->MapRelease();
    });
    // No point means that the mouse is not over the map. The last point is kept because ShowStatus
    // is also called when the map moves or changes under a mouse at rest.
    mapArea_->SetHoverHandler([this](std::optional<QPoint> point) {
        hover_ = point;
        ShowStatus();
    });
    mapArea_->SetWheelHandler([this](QPoint point, bool forward) {
        if (context_ && context_->map.ZoomAround(point.x(), point.y(), forward)) ShowStatus();
    });
    mapArea_->SetDragHandler([this](QPoint moved) {
        if (!context_) return;
        context_->map.DragView(moved.x(), moved.y());
        ShowStatus();
    });
    mapArea_->setFocus();
    status_ = new QLabel(this);
    statusBar()->addWidget(status_, 1);

    // Laid out at once at the smallest size, so that the map area stands right
    // of the strip before the window is first shown.
    adjustSize();
    layout()->activate();
    columns->activate();
    ShowTitle();

    qApp->installEventFilter(this);

    frameTimer_.setInterval(kFrameMilliseconds);
    frameTimer_.setTimerType(Qt::PreciseTimer);
    connect(&frameTimer_, &QTimer::timeout, this, &CMainWindow::RunFrame);
}

CMainWindow::~CMainWindow() { Detach(); }

// Creates the commands, each carrying its id as the action's data, by which CommandAction finds it
// again. Ids must be unique and not 0: actions without data, such as the recent files, read as 0,
// and RouteFieldUndo uses 0 for "no command".
void CMainWindow::BuildMenus() {
    auto add = [this](QMenu* menu, const char* text, int id, std::function<void(CMainWindow&)> command) {
        QAction* action = menu->addAction(text);
        action->setData(id);
        connect(action, &QAction::triggered, this, [this, command] { command(*this); });
    };
    QMenu* file = menuBar()->addMenu("File");
    add(file, "New", kNew, &CMainWindow::NewScenario);
    add(file, "Open", kOpen, &CMainWindow::OpenScenario);
    recentMenu_ = file->addMenu("Open Recent");
    FillRecentMenu();
    file->addSeparator();
    add(file, "Save", kSave, [](CMainWindow& window) { window.SaveScenario(); });
    add(file, "Save As", kSaveAs, [](CMainWindow& window) { window.SaveScenarioAs(); });
    add(file, "Save Province Table", kSaveProvinceTable, [](CMainWindow& window) { window.SaveProvinceTable(); });
    file->addSeparator();
    add(file, "Properties", kProperties, &CMainWindow::ShowProperties);
    add(file, "Exit", kExit, &CMainWindow::ExitProgram);
    QMenu* edit = menuBar()->addMenu("Edit");
    add(edit, "Undo", kUndo, [](CMainWindow& window) {
        if (window.history_) window.history_->Undo();
    });
    add(edit, "Redo", kRedo, [](CMainWindow& window) {
        if (window.history_) window.history_->Redo();
    });
    add(edit, "Go To...", kGoTo, &CMainWindow::GoTo);
    edit->addSeparator();
    // A selection of many provinces like the one last pressed.
    const std::pair<int, SameAs> sameAs[] = {{kSelectSameArea, SameAs::Area},
                                             {kSelectSameRegion, SameAs::Region},
                                             {kSelectSameContinent, SameAs::Continent},
                                             {kSelectSameOwner, SameAs::Owner},
                                             {kSelectSameCulture, SameAs::Culture},
                                             {kSelectSameReligion, SameAs::Religion}};
    const char* sameAsText[] = {"Select Same Area", "Select Same Region", "Select Same Continent",
                                "Select Same Owner", "Select Same Culture", "Select Same Religion"};
    for (size_t i = 0; i < std::size(sameAs); ++i) {
        const SameAs what = sameAs[i].second;
        add(edit, sameAsText[i], sameAs[i].first, [what](CMainWindow& window) { window.SelectSame(what); });
    }
    add(edit, "Select None", kSelectNone, [](CMainWindow& window) {
        if (window.panels_) window.panels_->ClearManySelection();
        window.ShowStatus();
    });
    // The usual keys of desktop programs; the menus show them.
    const std::pair<int, QKeySequence> shortcuts[] = {
        {kNew, QKeySequence(Qt::CTRL | Qt::Key_N)},           {kOpen, QKeySequence(Qt::CTRL | Qt::Key_O)},
        {kSave, QKeySequence(Qt::CTRL | Qt::Key_S)},          {kSaveAs, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {kExit, QKeySequence(Qt::CTRL | Qt::Key_Q)},          {kGoTo, QKeySequence(Qt::CTRL | Qt::Key_G)},
    };
    // The result of CommandAction is used without a test, so a command must have been added above
    // before it can get a shortcut here.
    for (const auto& [id, keys] : shortcuts) CommandAction(id)->setShortcut(keys);
    CommandAction(kUndo)->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Z)});
    CommandAction(kRedo)->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    // Must come after Undo, Redo and Save Province Table are in the menus, because it looks up all
    // three. With no history and no context yet, it leaves them disabled.
    UpdateEditMenu();
    QMenu* help = menuBar()->addMenu("Help");
    add(help, "About...", kAbout, &CMainWindow::ShowAbout);
}

void CMainWindow::FillRecentMenu() {
    recentMenu_->clear();
    const QStringList files = recent_->Files();
    for (qsizetype i = 0; i < files.size(); ++i) {
        // The first nine entries read "&1" to "&9" and the tenth "1&0", so that its key is 0. The
        // numbering is made for ten files at most, since any later entry would also read 10.
        const QString& path = files[i];
        // "&1" to "1&0": the number is the entry's key.
        const QString number = i < 9 ? QStringLiteral("&%1").arg(i + 1) : QStringLiteral("1&0");
        QAction* action = recentMenu_->addAction(number + "  " + QDir::toNativeSeparators(path));
        // The path is captured by value: the list it comes from is gone by the time the entry is
        // chosen.
        connect(action, &QAction::triggered, this, [this, path] { OpenRecent(path); });
    }
    recentMenu_->setEnabled(!files.isEmpty());
}

// Looks for the file before asking about unsaved changes, so an entry whose file has vanished
// costs the user no question and leaves the document alone.
void CMainWindow::OpenRecent(const QString& path) {
    if (!context_) return;
    if (!QFileInfo(path).isFile()) {
        recent_->Remove(path);
        FillRecentMenu();
        Dialogs().ShowMessage("The file\n" + FromQString(QDir::toNativeSeparators(path)) +
                                  "\nno longer exists. It has been taken off the list of recent files.",
                              "Open Recent", MessageIcon::Exclamation);
        return;
    }
    if (MayLoseDocument()) OpenFile(path.toStdString());
}

// Starts from the province last pressed and passes it on again as the last one, so that a second
// command of this kind starts from the same place. When nothing matches, the present selection
// stays.
void CMainWindow::SelectSame(SameAs what) {
    if (!panels_ || !DocumentOpen()) return;
    const int last = panels_->Selection().selectedProvince;
    const std::vector<int32_t> ids = ProvincesLike(*context_, last, what);
    if (!ids.empty()) panels_->SelectProvinces(ids, last);
    ShowStatus();
}

void CMainWindow::GoTo() {
    if (panels_) RunGoTo(*panels_, this);
}

// Second stage of construction. The order follows the dependencies: the overview takes the view
// menu's menu, and the history takes the panels. The context and the display are not owned and
// must outlive the window or the call of Detach.
void CMainWindow::Attach(CEditorContext& context, CDisplay& display, FirstPanel first) {
    context_ = &context;
    display_ = &display;
    mapArea_->Attach(display);
    // Laid out already: the display covers the map area as it is now.
    if (mapArea_->isVisible()) FitDisplay(mapArea_->size());
    // Frames are presented while the application is the active one.
    display.SetPresentEnabled(true);
    // This connection lasts as long as the window, not just until Detach, so the handler must test
    // display_ each time.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (display_) display_->SetPresentEnabled(state == Qt::ApplicationActive);
    });
    // The caption height is the distance from the top of the frame to the top of the window's
    // contents: a frame at 100 with contents at 130 gives 30. The function captures this window,
    // so Detach has to take it back from the display.
    display.SetMetricsSource([this] {
        WindowMetrics metrics;
        metrics.left = frameGeometry().x();
        metrics.top = frameGeometry().y();
        metrics.captionHeight = geometry().y() - frameGeometry().y();
        return metrics;
    });
    panels_ = std::make_unique<CPanelHost>(context, strip_, tabs_, first);
    panels_->SetMapWidget(mapArea_);
    panels_->SetModifiedHandler([this](bool modified) { ShowModified(modified); });
    viewMenu_ = std::make_unique<CViewMenu>(context.map, menuBar());
    overview_ = new CWorldOverview(context.map, mapArea_, viewMenu_->Menu());
    overview_->SetMovedHandler([this] { ShowStatus(); });
    // The changed handler is the one place that follows edits, undo and redo for the menu, the
    // status line and the recovery copy. recovery_ stays null unless KeepRecoveryCopies succeeded.
    history_ = std::make_unique<CEditHistory>(context, *panels_);
    history_->SetChangedHandler([this] {
        UpdateEditMenu();
        ShowStatus();  // an edit or its undo may change what the mouse is over
        if (recovery_) recovery_->DocumentChanged();
    });
    UpdateEditMenu();
}

void CMainWindow::ShowFirstPanel() {
    if (panels_) panels_->ShowFirstPanel();
}

// Sets the texts and states of the commands that depend on the edit state. It has to be called
// after anything that changes the history or the table's unsaved edits; saving the province table
// does so itself.
void CMainWindow::UpdateEditMenu() {
    QAction* undo = CommandAction(kUndo);
    QAction* redo = CommandAction(kRedo);
    const bool canUndo = history_ && history_->CanUndo();
    const bool canRedo = history_ && history_->CanRedo();
    undo->setEnabled(canUndo);
    redo->setEnabled(canRedo);
    undo->setText(canUndo ? ToQString("Undo " + history_->UndoName()) : QStringLiteral("Undo"));
    redo->setText(canRedo ? ToQString("Redo " + history_->RedoName()) : QStringLiteral("Redo"));
    CommandAction(kSaveProvinceTable)->setEnabled(context_ && context_->game.Provinces().HasUnsavedTableEdits());
}

// Takes down what Attach built, in reverse order of dependency: the recovery keeper refers to the
// history, and the history to the panels. The frame loop stops first so that no frame meets half
// of it. It runs a second time from the destructor when the owner has already called it, so each
// step must bear being repeated; that is why overview_ is set to null after the delete.
void CMainWindow::Detach() {
    StopFrameLoop();
    recovery_.reset();
    history_.reset();
    delete overview_;
    overview_ = nullptr;
    viewMenu_.reset();
    panels_.reset();
    if (mapArea_) mapArea_->Detach();
    if (display_) display_->SetMetricsSource(nullptr);
    display_ = nullptr;
    context_ = nullptr;
}

// Searches the menus and their submenus for the action with this id. Null when there is none.
QAction* CMainWindow::CommandAction(int id) const {
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        for (QAction* action : menu->actions()) {
            if (!action->isSeparator() && action->data().toInt() == id) return action;
        }
    }
    return nullptr;
}

bool CMainWindow::DocumentOpen() const { return panels_ && panels_->Selection().documentOpen; }

// Notes that frames are wanted even when a modal dialog holds the timer back; the event that
// unblocks the window then starts it. StopFrameLoop clears the wish, so closing a dialog later
// does not start the loop again.
void CMainWindow::StartFrameLoop() {
    frameLoopWanted_ = true;
    if (!QApplication::activeModalWidget()) frameTimer_.start();
}

void CMainWindow::StopFrameLoop() {
    frameLoopWanted_ = false;
    frameTimer_.stop();
}

bool CMainWindow::event(QEvent* event) {
    // A modal dialog runs its own event loop, in which the timer would go on
    // firing: a frame could then meet a document that is being read, written
    // or cleared (error boxes during Open and Save), and a key released on the
    // dialog never reaches this window, so its scroll request is dropped too.
    if (event->type() == QEvent::WindowBlocked) {
        frameTimer_.stop();
        scroll_ = QPoint();
    } else if (event->type() == QEvent::WindowUnblocked && frameLoopWanted_) {
        frameTimer_.start();
    }
    return QMainWindow::event(event);
}

// Makes Undo and Redo in a text field's context menu act on the document instead of the field's
// own typing. An entry is known by its object name or by its translated text before the tab:
// "&Undo" followed by a tab and the key still matches "&Undo".
void CMainWindow::RouteFieldUndo(QMenu& menu) const {
    // The field's menu names its entries, with the key after a tab.
    const auto is = [](const QAction& action, const char* name, const char* text) {
        return action.objectName() == QLatin1String(name) ||
               action.text().section(QLatin1Char('\t'), 0, 0) == QCoreApplication::translate("QLineEdit", text);
    };
    for (QAction* action : menu.actions()) {
        const int command = is(*action, "edit-undo", "&Undo")   ? kUndo
                            : is(*action, "edit-redo", "&Redo") ? kRedo
                                                                : 0;
        if (!command) continue;
        QAction* documents = CommandAction(command);
        // Cuts the entry off from the field's own undo, which would otherwise run beside the
        // document's.
        action->disconnect();
        action->setEnabled(documents->isEnabled());
        // Once the menu has closed: the undo builds the panels again, and the
        // field with its menu goes with them.
        connect(action, &QAction::triggered, documents, &QAction::trigger, Qt::QueuedConnection);
    }
}

// Installed on the application, so it sees the events of dialogs as well. The comparisons with
// this window keep the changes to fields in the main window; a dialog's fields keep their own menu
// and undo keys.
bool CMainWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::ContextMenu) {
        auto* field = qobject_cast<QLineEdit*>(watched);
        if (field && field->window() == this) {
            // The menu is a child of the field. If the field is destroyed while the menu is open,
            // the menu goes too and the QPointer becomes null, so the delete below does nothing
            // instead of freeing it twice.
            const QPointer<QMenu> menu = field->createStandardContextMenu();
            RouteFieldUndo(*menu);
            menu->exec(static_cast<QContextMenuEvent*>(event)->globalPos());
            delete menu.data();
            return true;
        }
    }
    // The tab strip's frame reaches down the whole column.
    if (watched == strip_ && event->type() == QEvent::Resize && pane_)
        pane_->resize(kStripWidth, std::max(strip_->height() - pane_->y(), 0));
    if (event->type() == QEvent::ShortcutOverride) {
        auto* widget = qobject_cast<QWidget*>(watched);
        const auto* key = static_cast<QKeyEvent*>(event);
        // Ctrl+Y is tested on its own because Qt's standard Redo key is not Ctrl+Y on every
        // platform, while the Redo command takes it everywhere. Returning true keeps the event
        // from the field, which would accept it and claim the key.
        const bool undoKey = key->matches(QKeySequence::Undo) || key->matches(QKeySequence::Redo) ||
                             key->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_Y);
        // Left unaccepted, the key goes to the window's Undo or Redo command.
        if (undoKey && widget && widget->window() == this) return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// One tick of the frame timer. The scroll step comes after the picture is presented, so it shows
// in the next frame, and a held key moves the map one step per tick.
void CMainWindow::RunFrame() {
    if (!context_ || !display_ || QApplication::activeModalWidget()) return;
    CMap& map = context_->map;
    DrawMap();
    display_->Present();
    // A hold of the idle writing ends with the first frame presented (no-op after).
    if (history_) history_->SetIdleWritingHeld(false);
    if (overview_) overview_->Sync();
    if (scroll_.x() != 0 || scroll_.y() != 0) {
        map.Scroll(scroll_.x(), scroll_.y());
        ShowStatus();
    }
}

void CMainWindow::HoldIdleWritingUntilFirstFrame() {
    if (history_) history_->SetIdleWritingHeld(true);
}

// The layers are drawn in this order, not by number. The unit markers are placed after them, and
// only while the page of units is showing.
void CMainWindow::DrawMap() {
    for (int32_t layer : {0, 2, 4, 3}) context_->map.Draw(layer);
    if (panels_ && panels_->UnitsPageShowing()) panels_->PlaceUnitMarkers();
}

// Fits the display to the map area after a change of size. CoveringSize may give the same result
// for different sizes, and then the existing image is kept. The map must learn of the new size
// before it is drawn again.
void CMainWindow::FitDisplay(QSize size) {
    if (!context_ || !display_ || size.isEmpty()) return;
    const int32_t width = CMap::CoveringSize(size.width());
    const int32_t height = CMap::CoveringSize(size.height());
    if (width == display_->Width() && height == display_->Height()) return;
    if (!display_->Resize(width, height)) return;
    context_->map.DisplayResized();
    // The old image's memory is gone: the map area takes the new one, and it
    // is drawn at once so that no paint shows an empty picture.
    mapArea_->Attach(*display_);
    DrawMap();
    mapArea_->update();
    ShowStatus();
}

// An untitled document still has a file name inside the scenario, that of the template it was made
// from; it is hidden here so that the title does not present the template as the document's file.
void CMainWindow::ShowTitle() {
    QString document;
    if (DocumentOpen()) {
        const QString path = untitled_ ? QString() : QFile::decodeName(context_->scenario.FileName().c_str());
        document = untitled_ ? QStringLiteral("Untitled") : QFileInfo(path).fileName();
        setWindowFilePath(path);
    } else {
        setWindowFilePath(QString());
    }
    setWindowTitle(WindowTitle(editorTexts_, document));
}

// Id 0 stands for no province: the mouse is off the map, over none, or there is no map yet. With
// three provinces selected the line begins "3 provinces selected", followed by the status of the
// province under the mouse if there is one.
void CMainWindow::ShowStatus() {
    const int id = context_ && hover_ ? context_->map.ProvinceAtScreen(hover_->x(), hover_->y()) : 0;
    std::string text = id ? ProvinceStatus(*context_, id) : std::string();
    if (panels_ && panels_->ManySelected()) {
        const std::string selected = std::to_string(panels_->Selection().provinces.size()) + " provinces selected";
        text = text.empty() ? selected : selected + " \xB7 " + text;
    }
    status_->setText(ToQString(text));
}

// Scroll keys only record a direction; RunFrame does the moving until the key is released. Escape
// is taken only while many provinces are selected and otherwise goes on to the base class.
void CMainWindow::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && panels_ && panels_->ManySelected()) {
        panels_->ClearManySelection();
        ShowStatus();
        return;
    }
    const bool keypad = (event->modifiers() & Qt::KeypadModifier) != 0;
    if (keypad && context_ && (event->key() == Qt::Key_Plus || event->key() == Qt::Key_Minus)) {
        if (event->key() == Qt::Key_Plus)
            context_->map.ZoomIn();
        else
            context_->map.ZoomOut();
        return;
    }
    for (const ScrollKey& entry : kScrollKeys) {
        // A digit of the main row has the same key code as one of the keypad, so the modifier
        // decides: 4 on the main row does not scroll.
        if (entry.key != event->key() || (entry.keypad && !keypad)) continue;
        if (entry.dx != kKeep) scroll_.setX(entry.dx);
        if (entry.dy != kKeep) scroll_.setY(entry.dy);
        return;
    }
    QMainWindow::keyPressEvent(event);
}

// The release of any key ends the request on both axes, so letting go of Up while Left is held
// stops the map altogether.
void CMainWindow::keyReleaseEvent(QKeyEvent* event) {
    // A held key repeats as release-press pairs; only the real release stops.
    if (!event->isAutoRepeat()) scroll_ = QPoint();
    QMainWindow::keyReleaseEvent(event);
}

// Turns a point of the client area into one of the map by taking off the strip: with a strip of
// 182 pixels, x = 200 becomes 18. The status is refreshed because a press may change the selection
// it counts.
void CMainWindow::MapPress(QPoint clientPoint, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
    if (!panels_) return;
    const int x = clientPoint.x() - kStripWidth;
    const bool ctrl = keys & Qt::ControlModifier;
    const bool shift = keys & Qt::ShiftModifier;
    if (button == Qt::LeftButton) panels_->MapLeftClick(x, clientPoint.y(), ctrl, shift);
    if (button == Qt::RightButton) panels_->MapRightClick(x, clientPoint.y(), ctrl, shift);
    ShowStatus();
}

std::string CMainWindow::ScenarioFolder() const { return ResolveGamePath(gameRoot_, kScenarioFolder); }

void CMainWindow::ShowModified(bool modified) {
    setWindowModified(modified);
    ShowStatus();
    if (recovery_) recovery_->DocumentChanged();
}

// True when the caller may replace the document or end the program. A save that fails or whose
// file dialog is cancelled counts as a refusal, so work is not dropped by a failed save. Discard
// clears nothing here; the caller's next step does away with the document. The province table is a
// file of its own and gets its own question.
bool CMainWindow::MayLoseDocument() {
    if (!context_) return true;
    // A replaced holding waits for its finished number: finished now, it is a
    // step of the document that the question sees.
    panels_->FinishPendingEdits();
    if (DocumentOpen() && panels_->DocumentModified()) {
        switch (Dialogs().AskSaveChanges(context_->scenario.FileName())) {
        case SaveChanges::Save:
            if (!SaveScenario()) return false;
            break;
        case SaveChanges::Discard: break;
        case SaveChanges::Cancel: return false;
        }
    }
    return MayLoseProvinceTableEdits();
}

bool CMainWindow::MayLoseProvinceTableEdits() {
    CProvinceDatabase& table = context_->game.Provinces();
    if (!table.HasUnsavedTableEdits()) return true;
    switch (Dialogs().AskSaveChanges(table.TablePath())) {
    case SaveChanges::Save: return SaveProvinceTable();
    case SaveChanges::Discard: return true;
    case SaveChanges::Cancel: break;
    }
    return false;
}

// True also when there was nothing to save, so that a caller can read the result as "no edits are
// left unsaved".
bool CMainWindow::SaveProvinceTable() {
    if (!context_) return false;
    CProvinceDatabase& table = context_->game.Provinces();
    if (!table.HasUnsavedTableEdits()) return true;
    const bool saved = table.SaveTableEdits();
    UpdateEditMenu();
    if (saved) return true;
    Dialogs().ShowMessage("The province table could not be saved to\n" + table.TablePath() +
                              "\n\nNo file was changed: the file could not be read or written, or it has no row for an "
                              "edited province.",
                          "Save failed", MessageIcon::Exclamation);
    return false;
}

// Restores the window, the map view and the overview from the stored settings. The last two are
// skipped unless Attach has run. Until this has been called settings_ is null and StoreSettings
// writes nothing.
void CMainWindow::RememberSettings() {
    settings_ = std::make_unique<CWindowSettings>(gameRoot_);
    const WindowState state = settings_->Load(minimumSize().expandedTo(minimumSizeHint()));
    state.ApplyTo(static_cast<QWidget&>(*this));
    if (context_) state.ApplyTo(context_->map);
    if (overview_) overview_->SetShown(state.overviewShown);
}

void CMainWindow::StoreSettings() {
    if (settings_ && context_) settings_->Save(WindowState::Of(*this, context_->map, overview_ && overview_->Shown()));
}

// The steps for a wanted end of the program. The recovery copy is removed because a copy that
// remains is what OfferRecovery takes as a sign of lost work, and the worker is waited for so that
// the program does not end in the middle of its task.
void CMainWindow::EndCleanly() {
    StoreSettings();
    if (recovery_) {
        recovery_->Remove();
        recovery_->WaitForWorker();
    }
}

// Needs the edit history, so it must follow Attach. When the copy cannot be claimed, the result is
// false and the editor runs without recovery.
bool CMainWindow::KeepRecoveryCopies(const QString& folder) {
    if (!history_) return false;
    auto copy = std::make_unique<CRecoveryCopy>(folder, gameRoot_);
    if (!copy->Claim()) return false;
    // The answer has three forms: none when there is nothing unsaved to keep, an empty name for an
    // untitled document, and otherwise the document's file name. OfferRecovery reads the empty
    // name back as a new scenario.
    recovery_ = std::make_unique<CRecoveryKeeper>(std::move(copy), *history_, [this]() -> std::optional<std::string> {
        if (!DocumentOpen() || !panels_->DocumentModified()) return std::nullopt;
        return untitled_ ? std::string() : context_->scenario.FileName();
    });
    return true;
}

// True only when lost work was brought back into the editor. A copy that cannot be read is put
// aside rather than deleted, and one the user declines is removed, so the question is not asked
// again.
bool CMainWindow::OfferRecovery() {
    if (!recovery_ || !context_) return false;
    const std::optional<CRecoveryCopy::Left> left = recovery_->Copy().Find();
    if (!left) return false;
    const QString document = left->document.empty() ? QStringLiteral("a new scenario")
                                                     : QFile::decodeName(left->document.c_str());
    if (!left->readable) {
        const QString aside = recovery_->Copy().KeepAside();
        Dialogs().ShowMessage(FromQString(QStringLiteral("The editor ended without saving the changes to %1, but "
                                                         "the copy it kept of them cannot be read.\n\nThe copy was "
                                                         "kept as\n%2")
                                              .arg(document, aside)),
                              "Unsaved work", MessageIcon::Exclamation);
        return false;
    }
    const QString question =
        QStringLiteral("The editor ended without saving the changes to %1.\n\nBring back the work as it was at %2?")
            .arg(document, left->written.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")));
    if (!Dialogs().AskYesNo(FromQString(question), "Unsaved work")) {
        recovery_->Remove();
        return false;
    }
    context_->game.ReloadCountryDatabase();
    // The panels must let go of the document's records before ClearScenario does away with them.
    panels_->ReleaseDocument();
    CScenario& scenario = context_->scenario;
    scenario.ClearScenario();
    scenario.SetFileName(left->document);
    scenario.ReopenFromBytes(left->bytes);
    // Set before the document is shown, because the title is written from it.
    untitled_ = left->document.empty();
    ShowOpenedDocument();
    // The work is the file's only once saved: until then the copy stays.
    recovery_->AdoptLeftCopy();
    panels_->MarkDocumentUnsaved();
    return true;
}

// The settings are stored while the window and the map are still attached; after Detach there
// would be no context to read the view from.
void CMainWindow::closeEvent(QCloseEvent* event) {
    if (MayLoseDocument()) {
        EndCleanly();
        event->accept();
    } else {
        event->ignore();
    }
}

// A cancelled dialog leaves the document, its name and the title as they were.
void CMainWindow::NewScenario() {
    if (!context_ || !MayLoseDocument()) return;
    if (!ShowNewScenarioDialog(*context_, *panels_, this)) return;
    // The template it was read from is not its file.
    untitled_ = true;
    ShowTitle();
}

void CMainWindow::OpenScenario() {
    if (!context_ || !MayLoseDocument()) return;
    const std::optional<std::string> path = Dialogs().AskOpenFileName(ScenarioFolder());
    if (path) OpenFile(*path);
}

// Asks nothing about unsaved changes: callers must have had a yes from MayLoseDocument first.
void CMainWindow::OpenFile(const std::string& path) {
    if (!context_) return;
    // A file that is no scenario is refused while the open document is still
    // whole: it stays as it was, and the file joins no list of recent files.
    // No panel may keep a record of the document that goes.
    if (OpenScenarioPath(context_->scenario, path, [this] { panels_->ReleaseDocument(); })) ShowFileOpened(path);
}

// Also serves a file that start-up has already read, so it expects the scenario to be loaded. The
// untitled flag is cleared first because ShowOpenedDocument writes the title from it.
void CMainWindow::ShowFileOpened(const std::string& path) {
    untitled_ = false;
    ShowOpenedDocument();
    panels_->SetDocumentModified(false);
    recent_->Add(path);
    FillRecentMenu();
}

void CMainWindow::ShowOpenedDocument() {
    CScenario& scenario = context_->scenario;
    context_->map.RequestRedraw();
    panels_->SetHeader(scenario.Header());
    // Must be set before ShowTitle, which shows the bare program name while no document counts as
    // open.
    panels_->Selection().documentOpen = true;
    panels_->ResetPanels();
    ShowTitle();
    ShowStatus();
}

// Asks for a file name each time, also when the document already has one. False when no document
// is open, the dialog is cancelled or the writing fails.
bool CMainWindow::SaveScenario() {
    if (!DocumentOpen()) return false;
    const std::optional<std::string> path = Dialogs().AskSaveFileName(ScenarioFolder());
    return path && SaveTo(*path);
}

bool CMainWindow::SaveTo(const std::string& path) {
    CScenario& scenario = context_->scenario;
    // Kept as a copy, not a reference, because it has to survive whatever the save does to the
    // scenario's name.
    const std::string previous = scenario.FileName();
    if (scenario.SaveScenarioAs(path)) {
        panels_->SetDocumentModified(false);
        untitled_ = false;
        ShowTitle();
        recent_->Add(path);
        FillRecentMenu();
        return true;
    }
    // Nothing was written over the old file; the document keeps its name too.
    scenario.SetFileName(previous);
    Dialogs().ShowMessage("The scenario could not be saved to\n" + path +
                              "\n\nNo file was changed. Choose another folder or free some disk space, "
                              "then save again.",
                          "Save failed", MessageIcon::Exclamation);
    return false;
}

void CMainWindow::ShowProperties() {
    if (!context_) return;
    ShowPropertiesDialog(*context_, *panels_, this);
}

// std::exit does not unwind the stack, so what must be finished, the settings and the recovery
// copy, is dealt with before exit_ is called.
void CMainWindow::ExitProgram() {
    if (!MayLoseDocument()) return;
    EndCleanly();
    exit_(0);
}

void CMainWindow::ShowAbout() { ShowAboutBox(editorTexts_, this); }
