// The editor's window at 1920 x 1080 with "Demo World.kst" open, at zoom 0
// and 2: a full redraw of the map, a scroll by one tile, one step of a resize
// (the display made again, the map drawn anew and the window repainted), and
// the idle frame with the map area's repaint. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QSize>
#include <string>

#include "OffscreenDesktop.h"
#include "gfx/DirectDraw.h"
#include "map/Map.h"
#include "shell/Editor.h"
#include "shell/MainWindow.h"
#include "shell/MapWidget.h"

namespace {

const QSize kWindow(1920, 1080);

struct Desktop : OffscreenDesktop {
    Desktop() : OffscreenDesktop("window_bench") {
        editor.Window().OpenFile(std::string(TESSARION_DEMO_GAME) + "/Scenarios/Demo World.kst");
        editor.Window().resize(kWindow);
        QApplication::processEvents();
        DrawFirstFrames();
    }
};

Desktop& TheDesktop() {
    static Desktop desktop;
    return desktop;
}

// The window at 1920 x 1080, the map at the zoom, drawn; false with the reason
// given to the state when it is not so.
bool Prepare(benchmark::State& state) {
    Desktop& desktop = TheDesktop();
    CMainWindow& window = desktop.editor.Window();
    window.resize(kWindow);
    QApplication::processEvents();
    CMap& map = desktop.editor.Map();
    const int zoom = static_cast<int>(state.range(0));
    while (map.Zoom() < zoom && map.ZoomOut()) {}
    while (map.Zoom() > zoom && map.ZoomIn()) {}
    map.SetViewCentre(9000, 3600);
    desktop.DrawFirstFrames();
    if (map.Zoom() != zoom || window.MapArea()->width() < 1700 || desktop.editor.Display().Width() < 1700) {
        state.SkipWithError("the window or the map is not as asked");
        return false;
    }
    return true;
}

void BM_FullRedraw(benchmark::State& state) {
    if (!Prepare(state)) return;
    CMainWindow& window = TheDesktop().editor.Window();
    CMap& map = TheDesktop().editor.Map();
    for (auto _ : state) {
        map.RequestRedraw();
        window.RunFrame();
    }
}
BENCHMARK(BM_FullRedraw)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// East and west in turn, so that the view stays where it is.
void BM_OneTileScroll(benchmark::State& state) {
    if (!Prepare(state)) return;
    CMainWindow& window = TheDesktop().editor.Window();
    CMap& map = TheDesktop().editor.Map();
    int way = 1;
    for (auto _ : state) {
        map.Scroll(way, 0);
        way = -way;
        window.RunFrame();
    }
    if (map.RedrawRequested()) state.SkipWithError("a scroll asked for a redraw");
}
BENCHMARK(BM_OneTileScroll)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// A step of a drag of the window's corner: 40 pixels larger or smaller each
// way, the window laid out, the display and the map made again and drawn, and
// the window painted.
void BM_ResizeStep(benchmark::State& state) {
    if (!Prepare(state)) return;
    CMainWindow& window = TheDesktop().editor.Window();
    CDisplay& display = TheDesktop().editor.Display();
    bool smaller = true;
    int resized = 0;
    for (auto _ : state) {
        const int before = display.Width();
        window.resize(smaller ? kWindow - QSize(40, 40) : kWindow);
        smaller = !smaller;
        QApplication::processEvents();
        window.repaint();
        resized += display.Width() != before;
    }
    if (resized != static_cast<int>(state.iterations())) state.SkipWithError("the display did not follow the window");
}
BENCHMARK(BM_ResizeStep)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

// Nothing changes: the frame's layers, the present and the map area's repaint.
void BM_IdleFrame(benchmark::State& state) {
    if (!Prepare(state)) return;
    CMainWindow& window = TheDesktop().editor.Window();
    CMapWidget& area = *window.MapArea();
    const int before = area.Presents();
    for (auto _ : state) {
        window.RunFrame();
        area.repaint();
    }
    if (area.Presents() - before != static_cast<int>(state.iterations()))
        state.SkipWithError("frames were not presented");
}
BENCHMARK(BM_IdleFrame)->Arg(0)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
