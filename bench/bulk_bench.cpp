// Edits of many provinces on the large demo scenario through the real window:
// painting a selection of 500 provinces Owned with the recolouring and the
// frame that shows it; a stroke across 100 provinces, each province painted
// and drawn as the mouse reaches it (counter worst_ms: the longest of them);
// the undo of a 500-province step with its frame. Each edit starts after the
// idle time of the step before, as a user's edit does. Runs on Qt's offscreen
// platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTabBar>
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include "OffscreenDesktop.h"
#include "map/Map.h"
#include "model/Country.h"
#include "model/Province.h"
#include "panels/CountryPanel.h"
#include "panels/EditHistory.h"
#include "panels/OverviewPage.h"
#include "panels/PanelHost.h"
#include "scenario/Scenario.h"
#include "shell/Editor.h"
#include "shell/MainWindow.h"

namespace {

struct Desktop : OffscreenDesktop {
    Desktop() : OffscreenDesktop("bulk_bench") {
        editor.Window().OpenFile(std::string(TESSARION_DEMO_GAME) + "/Scenarios/Demo World.kst");
        editor.Window().Tabs()->setCurrentIndex(2);
        DrawFirstFrames();
    }
};

Desktop& TheDesktop() {
    static Desktop desktop;
    return desktop;
}

// The first land provinces, up to count; two countries that paint them in turn.
struct Painting {
    std::vector<int32_t> ids;
    int painters[2] = {0, 0};
};

Painting Prepare(size_t count) {
    CEditor& editor = TheDesktop().editor;
    CScenario& scenario = editor.Scenario();
    Painting painting;
    for (int id = 1; id <= kLastWorldProvince && painting.ids.size() < count; ++id) {
        if (scenario.Province(id)->IsLand()) painting.ids.push_back(id);
    }
    int found = 0;
    for (CCountry* country : scenario.CountryList()) {
        if (country->Number() != kRebelsCountry && found < 2) painting.painters[found++] = country->Number();
    }
    CPanelHost& host = *editor.Window().Panels();
    host.ChooseCountry(painting.painters[0]);
    host.Selection().controlMode = ProvinceControlMode::Owned;
    host.SelectProvinces(painting.ids, painting.ids.front());
    editor.Window().History()->KeepCurrentState();
    editor.Window().RunFrame();
    return painting;
}

// Out of the timing: the painter becomes current and the idle time keeps the
// state, as before a user's edit.
void ChoosePainterAfterIdle(benchmark::State& state, int painter) {
    state.PauseTiming();
    CMainWindow& window = TheDesktop().editor.Window();
    window.Panels()->ChooseCountry(painter);
    window.History()->KeepCurrentState();
    state.ResumeTiming();
}

COverviewPage& Overview() { return *TheDesktop().editor.Window().Panels()->CountryPanel()->Overview(); }

// The selection painted by one country and the other in turn.
void BM_PaintSelectionOf500(benchmark::State& state) {
    CEditor& editor = TheDesktop().editor;
    CPanelHost& host = *editor.Window().Panels();
    const Painting painting = Prepare(500);
    if (painting.ids.size() < 500 || !painting.painters[1]) {
        state.SkipWithError("fewer than 500 land provinces or 2 countries");
        return;
    }
    int turn = 0;
    for (auto _ : state) {
        ChoosePainterAfterIdle(state, painting.painters[turn]);
        Overview().PaintProvinces(painting.ids);
        host.Changed(PanelChange::Edit);
        editor.Window().RunFrame();
        turn = 1 - turn;
    }
    const CProvince& last = *editor.Scenario().Province(painting.ids.back());
    if (!last.owner || last.owner->Number() != painting.painters[1 - turn]) state.SkipWithError("nothing painted");
}
BENCHMARK(BM_PaintSelectionOf500)->Unit(benchmark::kMillisecond);

// One stroke over 100 provinces: the press paints the first, each move the next.
void BM_StrokeAcross100(benchmark::State& state) {
    CEditor& editor = TheDesktop().editor;
    CPanelHost& host = *editor.Window().Panels();
    const Painting painting = Prepare(100);
    host.ClearManySelection();
    double worst = 0;
    int turn = 0;
    for (auto _ : state) {
        ChoosePainterAfterIdle(state, painting.painters[turn]);
        const EditKey stroke{&painting, turn + 1};
        for (int32_t id : painting.ids) {
            const auto start = std::chrono::steady_clock::now();
            Overview().PaintProvinces({id}, stroke);
            host.Changed(PanelChange::Edit);
            editor.Window().RunFrame();
            worst = std::max(worst, std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
        }
        host.EndEditMerge();
        turn = 1 - turn;
    }
    state.counters["worst_ms"] = worst;
}
BENCHMARK(BM_StrokeAcross100)->Unit(benchmark::kMillisecond);

// The undo of a 500-province step and the frame after it.
void BM_UndoOf500(benchmark::State& state) {
    CEditor& editor = TheDesktop().editor;
    CPanelHost& host = *editor.Window().Panels();
    CEditHistory& history = *editor.Window().History();
    const Painting painting = Prepare(500);
    host.ChooseCountry(painting.painters[1]);
    Overview().PaintProvinces(painting.ids);
    history.KeepCurrentState();
    for (auto _ : state) {
        history.Undo();
        editor.Window().RunFrame();
        state.PauseTiming();
        history.Redo();
        history.KeepCurrentState();
        state.ResumeTiming();
    }
    if (history.UndoName().rfind("Paint Owned on ", 0) != 0) state.SkipWithError("the step is not the paint");
}
BENCHMARK(BM_UndoOf500)->Unit(benchmark::kMillisecond);

}  // namespace
