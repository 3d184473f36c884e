// Start-up to the first frame, side by side in one run: the editor started on
// the demo game with "Demo World.kst" open, and a bare Qt window of the same
// size whose map area is drawn the same way (a picture drawn into a widget,
// the window then drawn whole). Each iteration starts from nothing but the
// application object; the tear-down is not timed. Runs on Qt's offscreen
// platform.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QHBoxLayout>
#include <QImage>
#include <QMainWindow>
#include <QMenuBar>
#include <QPainter>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/CriticalError.h"
#include "platform/Dialogs.h"
#include "shell/Editor.h"
#include "shell/MainWindow.h"
#include "shell/MapWidget.h"

namespace {

const QSize kWindow(800, 598);

struct Application {
    Application() {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        application = std::make_unique<QApplication>(argc, argv);
        SetErrorHandler(&errors);
        SetDialogs(&dialogs);
    }
    char name[16] = "startup_bench";
    int argc = 1;
    char* argv[2] = {name, nullptr};
    CHeadlessErrorHandler errors;
    CHeadlessDialogs dialogs;
    std::unique_ptr<QApplication> application;
};

void EnsureApplication() { static Application application; }

// The map area of the bare window: a picture of the map's size, drawn whole.
class PictureWidget : public QWidget {
public:
    explicit PictureWidget(QWidget* parent)
        : QWidget(parent), picture_(CMapWidget::kWidth, CMapWidget::kHeight, QImage::Format_RGB16) {
        picture_.fill(Qt::darkCyan);
    }
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, picture_); }
private:
    QImage picture_;
};

void BM_BareWindowToFirstFrame(benchmark::State& state) {
    EnsureApplication();
    for (auto _ : state) {
        auto window = std::make_unique<QMainWindow>();
        window->menuBar()->addMenu("File");
        auto* client = new QWidget(window.get());
        auto* columns = new QHBoxLayout(client);
        columns->addWidget(new QWidget(client));
        columns->addWidget(new PictureWidget(client), 1);
        window->setCentralWidget(client);
        window->resize(kWindow);
        window->show();
        benchmark::DoNotOptimize(window->grab());
        state.PauseTiming();
        window.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BareWindowToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(7);

void BM_EditorToFirstFrame(benchmark::State& state) {
    EnsureApplication();
    for (auto _ : state) {
        auto editor = std::make_unique<CEditor>();
        if (!editor->Start(TESSARION_DEMO_GAME)) {
            state.SkipWithError("the editor did not start");
            return;
        }
        CMainWindow& window = editor->Window();
        window.OpenFile(std::string(TESSARION_DEMO_GAME) + "/Scenarios/Demo World.kst");
        window.resize(kWindow);
        window.show();
        window.RunFrame();
        benchmark::DoNotOptimize(window.grab());
        state.PauseTiming();
        editor.reset();
        QApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_EditorToFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(7);

}  // namespace
