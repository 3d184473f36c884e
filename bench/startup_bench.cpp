// Start-up to the first frame, side by side in one run: the editor started on
// the demo game with "Demo World.kst" open, and a bare Qt window of the same
// size whose map area is drawn the same way (a picture drawn into a widget,
// the window then drawn whole). Runs on Qt's offscreen platform.
//
// The process pair starts both as programs of their own, alternately, and
// times each from its start until it has drawn its first frame and ended: what
// a user waits for, with the process start and Qt's platform and font set-up.
// The in-process cases make the application object once and time what each
// start does after it; the tear-down is not timed.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "BareWindow.h"
#include "platform/CriticalError.h"
#include "platform/Dialogs.h"
#include "shell/Editor.h"
#include "shell/MainWindow.h"

extern char** environ;

namespace {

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

// Runs the program to its end with its output thrown away; the wall-clock
// milliseconds from before the start to after the end, or a negative value
// when it could not start or did not end with status 0.
double TimeProcess(const std::vector<std::string>& arguments) {
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    const int failed = posix_spawn(&child, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (failed) return -1;
    int status = 0;
    if (waitpid(child, &status, 0) != child) return -1;
    const auto end = std::chrono::steady_clock::now();
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return std::chrono::duration<double, std::milli>(end - start).count();
}

// While it lives, the programs started run on the first `cores` processors
// this one may use (all of them for 0): the users' machines have two.
class CCoreLimit {
public:
    explicit CCoreLimit(int cores) {
        sched_getaffinity(0, sizeof saved_, &saved_);
        if (cores <= 0) return;
        cpu_set_t limited;
        CPU_ZERO(&limited);
        for (int cpu = 0, taken = 0; cpu < CPU_SETSIZE && taken < cores; ++cpu) {
            if (!CPU_ISSET(cpu, &saved_)) continue;
            CPU_SET(cpu, &limited);
            ++taken;
        }
        sched_setaffinity(0, sizeof limited, &limited);
    }
    ~CCoreLimit() { sched_setaffinity(0, sizeof saved_, &saved_); }
    CCoreLimit(const CCoreLimit&) = delete;
    CCoreLimit& operator=(const CCoreLimit&) = delete;

private:
    cpu_set_t saved_;
};

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Each iteration starts the bare program and then the editor; the iteration's
// time is the editor's. The counters give the fastest and the median of each
// and the ratios editor / bare of both. The argument is the number of
// processors the programs may use (0: all).
void BM_ProcessPairToFirstFrame(benchmark::State& state) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    const CCoreLimit cores(static_cast<int>(state.range(0)));
    const std::string game = TESSARION_DEMO_GAME;
    const std::vector<std::string> bare = {TESSARION_BARE_WINDOW_PROGRAM};
    const std::vector<std::string> editor = {TESSARION_EDITOR_PROGRAM,
                                             "--game",
                                             game,
                                             "--quit-after-first-frame",
                                             "--size",
                                             "800x598",
                                             game + "/Scenarios/Demo World.kst"};
    // One start of each beforehand, so that both find the files in the cache.
    if (TimeProcess(bare) < 0 || TimeProcess(editor) < 0) {
        state.SkipWithError("a program did not start or did not end with status 0");
        return;
    }
    std::vector<double> bareTimes;
    std::vector<double> editorTimes;
    for (auto _ : state) {
        const double bareTime = TimeProcess(bare);
        const double editorTime = TimeProcess(editor);
        if (bareTime < 0 || editorTime < 0) {
            state.SkipWithError("a program did not start or did not end with status 0");
            return;
        }
        bareTimes.push_back(bareTime);
        editorTimes.push_back(editorTime);
        state.SetIterationTime(editorTime / 1000);
    }
    const double fastestBare = *std::min_element(bareTimes.begin(), bareTimes.end());
    const double fastestEditor = *std::min_element(editorTimes.begin(), editorTimes.end());
    state.counters["bare_ms"] = fastestBare;
    state.counters["editor_ms"] = fastestEditor;
    state.counters["ratio"] = fastestEditor / fastestBare;
    state.counters["bare_median_ms"] = Median(bareTimes);
    state.counters["editor_median_ms"] = Median(editorTimes);
    state.counters["median_ratio"] = Median(editorTimes) / Median(bareTimes);
}
BENCHMARK(BM_ProcessPairToFirstFrame)
    ->ArgName("cores")
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15);

void BM_BareWindowToFirstFrame(benchmark::State& state) {
    EnsureApplication();
    for (auto _ : state) {
        std::unique_ptr<QMainWindow> window = MakeBareWindow();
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
        if (!editor->Start(TESSARION_DEMO_GAME, FirstPanel::Later)) {
            state.SkipWithError("the editor did not start");
            return;
        }
        CMainWindow& window = editor->Window();
        window.OpenFile(std::string(TESSARION_DEMO_GAME) + "/Scenarios/Demo World.kst");
        window.ShowFirstPanel();
        window.resize(kBareWindowSize);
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
