#include "shell/Editor.h"

#include <future>
#include <optional>

#include "gfx/DirectDraw.h"
#include "map/Map.h"
#include "panels/EditorContext.h"
#include "platform/CriticalError.h"
#include "platform/Dialogs.h"
#include "platform/TextFile.h"
#include "platform/HugePages.h"
#include "scenario/Scenario.h"
#include "shell/MainWindow.h"
#include "shell/MapWidget.h"
#include "shell/ScenarioMapSource.h"
#include "text/EditorTexts.h"
#include "text/Keywords.h"

CEditor::CEditor() = default;

CEditor::~CEditor() {
    // The window (and the panels with it) goes first; then the document, the
    // map and the display, in this order.
    if (window_) window_->Detach();
    window_.reset();
    context_.reset();
    scenario_.reset();
    if (map_) {
        map_->SetModeSource(nullptr);
        map_->ShutdownMap();
    }
    map_.reset();
    mapSource_.reset();
    if (display_) display_->Shutdown();
    display_.reset();
}

bool CEditor::Start(const std::string& gameRoot, FirstPanel first) { return StartOpening(gameRoot, first, {}); }

bool CEditor::StartWithFile(const std::string& gameRoot, const std::string& path) {
    return StartOpening(gameRoot, FirstPanel::Later, path);
}

bool CEditor::StartOpening(const std::string& gameRoot, FirstPanel first, const std::string& path) {
    // The file's text is read beside all of start-up: reading shows no message.
    std::future<std::optional<std::string>> fileText;
    if (!path.empty()) {
        fileText = std::async(std::launch::async, [&path]() -> std::optional<std::string> {
            AdviseHugePagesForThreadHeap();
            std::string text;
            if (!ReadTextFile(path, text)) return std::nullopt;
            return text;
        });
    }
    texts_.Load(gameRoot, 0);
    LoadEditorTexts(editorTexts_, gameRoot);
    // The terrain table (and the tax table, open for the run); the map reads
    // the province database below, New and Open the rest. The readers report
    // what is missing and loading goes on.
    game_.LoadStartupTables(gameRoot);
    RegisterKeywords();
    scenario_ = std::make_unique<CScenario>(game_);  // initialises the global data
    scenario_->SetTextLookup([this](const std::string& key) { return texts_.GetText(key); });

    display_ = std::make_unique<CDisplay>(gameRoot);
    display_->Setup(0);
    if (!display_->Init(CMapWidget::kWidth, CMapWidget::kHeight, 16, true)) {
        Dialogs().ShowMessage(editorTexts_.FindText("T_DIRECT_DRAW_FAILURE"),
                              editorTexts_.FindText("T_CRITICAL_ERROR"), MessageIcon::None);
        return false;
    }
    map_ = std::make_unique<CMap>(*display_, game_);
    // With a file, its thread reads the province table too.
    if (!map_->InitMap(path.empty() ? CMap::ProvinceTable::ReadHere : CMap::ProvinceTable::ReadByCaller)) {
        Dialogs().ShowMessage("Failed to Initialize the Map", "Critical error!", MessageIcon::None);
        return false;
    }

    // The province table and the file are read while the window is built;
    // their messages are kept until then and shown here, in the order a
    // start-up and an open right after it show them.
    CRecordingErrorHandler fileMessages;
    std::future<bool> opening;
    if (!path.empty()) {
        opening = std::async(std::launch::async, [this, &path, &fileMessages, &fileText] {
            const CScopedThreadErrorHandler kept(&fileMessages);
            AdviseHugePagesForThreadHeap();
            game_.ReadProvinceTableAtStart();
            return OpenScenarioFromText(*scenario_, path, fileText.get(), nullptr);
        });
    }
    window_ = std::make_unique<CMainWindow>(editorTexts_, gameRoot);
    fileOpened_ = opening.valid() && opening.get();
    for (const std::string& message : fileMessages.messages) CriticalErrorText(message);
    if (!path.empty()) map_->PaintStartMode();

    mapSource_ = std::make_unique<CScenarioMapSource>(*scenario_);
    map_->SetModeSource(mapSource_.get());

    // The panels need the map, so they join the window now.
    context_ = std::make_unique<CEditorContext>(
        CEditorContext{game_, *scenario_, *map_, editorTexts_, texts_});
    window_->Attach(*context_, *display_, first);
    return true;
}

void CEditor::Show() {
    window_->HoldIdleWritingUntilFirstFrame();
    window_->show();
    window_->StartFrameLoop();
}
