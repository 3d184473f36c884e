// One frame of the desktop editor's frame loop on the demo game with nothing
// changing: the four map layers, the present and the map area's repaint
// request, as the 10 ms timer runs it; and the same with the mouse moving over
// the map before every frame, so that the status line looks up the province
// under it. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <memory>

#include "platform/CriticalError.h"
#include "platform/Dialogs.h"
#include "shell/Editor.h"
#include "shell/MainWindow.h"
#include "shell/MapWidget.h"

namespace {

struct Desktop {
    Desktop() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(argc, argv);
        SetErrorHandler(&errors);
        SetDialogs(&dialogs);
        editor.Start(TESSARION_DEMO_GAME);
        editor.Window().show();
        // The first frames draw the whole view; after them nothing changes.
        for (int frame = 0; frame < 3; ++frame) editor.Window().RunFrame();
        QApplication::processEvents();
    }
    int argc = 1;
    char name[16] = "frame_bench";
    char* argv[2] = {name, nullptr};
    CHeadlessErrorHandler errors;
    CHeadlessDialogs dialogs;
    std::unique_ptr<QApplication> application;
    CEditor editor;
};

Desktop& TheDesktop() {
    static Desktop desktop;
    return desktop;
}

void BM_IdleFrame(benchmark::State& state) {
    CMainWindow& window = TheDesktop().editor.Window();
    const int before = window.MapArea()->Presents();
    for (auto _ : state) window.RunFrame();
    // Every frame must have reached the map area, or nothing was measured.
    if (window.MapArea()->Presents() - before != static_cast<int>(state.iterations()))
        state.SkipWithError("frames were not presented");
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

void BM_IdleFrameWithMouseMoving(benchmark::State& state) {
    CMainWindow& window = TheDesktop().editor.Window();
    CMapWidget& area = *window.MapArea();
    // A diagonal walk over the whole map, a few pixels a frame: new tiles and
    // new provinces come under the mouse all the time.
    int step = 0;
    int named = 0;
    for (auto _ : state) {
        const QPointF point((step * 7) % CMapWidget::kWidth, (step * 5) % CMapWidget::kHeight);
        ++step;
        QMouseEvent move(QEvent::MouseMove, point, area.mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&area, &move);
        window.RunFrame();
        if (!window.StatusLine()->text().isEmpty()) ++named;
    }
    if (named == 0) state.SkipWithError("the status line named no province");
}
BENCHMARK(BM_IdleFrameWithMouseMoving)->Unit(benchmark::kMicrosecond);

}  // namespace
