#pragma once
// CEditor: the desktop program's long-lived objects: the game's text table,
// the editor's own texts, the game tables, the keywords, the document (with
// its global data), the display, the map and the main window, created in this
// order. The panels join the window once the map exists. The window goes
// first, then the document, the map and the display.
#include <memory>
#include <string>

#include "gamedb/GameData.h"
#include "panels/FirstPanel.h"
#include "text/StringTree.h"
#include "text/TextDatabase.h"

class CDisplay;
class CMainWindow;
class CMap;
class CScenario;
class CScenarioMapSource;
struct CEditorContext;

class CEditor {
public:
    CEditor();
    ~CEditor();
    CEditor(const CEditor&) = delete;
    CEditor& operator=(const CEditor&) = delete;

    // Loads everything from the game installation at gameRoot and builds the
    // window, the display and the map. Problems with the game's tables are
    // shown by their readers and start-up goes on; when the display or the map
    // cannot be made, a message box says so and the result is false (the
    // program then ends with exit value 0). The window is not shown yet. A
    // start that opens a file next passes FirstPanel::Later, so that the
    // panel shown is built once, for the file (see CMainWindow::ShowFirstPanel).
    bool Start(const std::string& gameRoot, FirstPanel first = FirstPanel::AtOnce);
    // Start with the file at path opened as Open opens it, read on a second
    // thread while the window is built (which touches no document or table).
    // Its messages are shown once it is read, after those of the start-up
    // before it, in their order. The panels are built for it when the window
    // shows it (CMainWindow::ShowFileOpened), unless FileOpenedAtStart is
    // false: the file was refused and no document is open.
    bool StartWithFile(const std::string& gameRoot, const std::string& path);
    bool FileOpenedAtStart() const { return fileOpened_; }
    // Shows the window and starts the frame loop.
    void Show();

    CMainWindow& Window() { return *window_; }
    CScenario& Scenario() { return *scenario_; }
    GameData& Game() { return game_; }
    CMap& Map() { return *map_; }
    CDisplay& Display() { return *display_; }
    CStringTree& EditorTexts() { return editorTexts_; }

private:
    bool StartOpening(const std::string& gameRoot, FirstPanel first, const std::string& path);

    CTextDatabase texts_;
    CStringTree editorTexts_;
    GameData game_;
    std::unique_ptr<CScenario> scenario_;
    std::unique_ptr<CMainWindow> window_;
    std::unique_ptr<CDisplay> display_;
    std::unique_ptr<CMap> map_;
    std::unique_ptr<CScenarioMapSource> mapSource_;
    std::unique_ptr<CEditorContext> context_;
    bool fileOpened_ = false;
};
