#pragma once
// CEditor: the desktop program's long-lived objects, created in start-up order
// and torn down in reverse: the game's text table, the editor's own texts, the
// game tables, the keywords, the document (with its global data), the main
// window, the display and the map. The panels join the window once the map
// exists.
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
    // Shows the window and starts the frame loop.
    void Show();

    CMainWindow& Window() { return *window_; }
    CScenario& Scenario() { return *scenario_; }
    GameData& Game() { return game_; }
    CMap& Map() { return *map_; }
    CDisplay& Display() { return *display_; }
    CStringTree& EditorTexts() { return editorTexts_; }

private:
    CTextDatabase texts_;
    CStringTree editorTexts_;
    GameData game_;
    std::unique_ptr<CScenario> scenario_;
    std::unique_ptr<CMainWindow> window_;
    std::unique_ptr<CDisplay> display_;
    std::unique_ptr<CMap> map_;
    std::unique_ptr<CScenarioMapSource> mapSource_;
    std::unique_ptr<CEditorContext> context_;
};
