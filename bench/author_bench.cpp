// The author's commands on "Demo World.kst": comparing two copies, the
// author's checks, the province and country tables out and back in; and each
// whole command as tessarion-scenario runs it (start-up and open included).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "gamedb/GameData.h"
#include "platform/CriticalError.h"
#include "scenario/Scenario.h"
#include "scenario/ScenarioCommand.h"
#include "scenario/ScenarioCsv.h"
#include "scenario/ScenarioDiff.h"
#include "scenario/ScenarioLint.h"
#include "text/Keywords.h"

namespace {

// Times comparison, lint, export and import in two ways: directly on documents held in memory, and
// through RunScenarioCommand with the words of a command line. The in-memory benchmarks share one
// pair of documents, which the first call of Demo builds and later calls reuse. The command
// benchmarks pass through RunQuietly, which hides the printed output and checks the exit status. A
// result other than the expected one is reported through SkipWithError where a benchmark checks
// it.
const std::string kGame = TESSARION_DEMO_GAME;
const std::string kDemo = kGame + "/Scenarios/Demo World.kst";

// One open document on tables of its own.
struct Document {
    Document() {
        game.Load(kGame);
        scenario = std::make_unique<CScenario>(game);
        game.ReloadCountryDatabase();
        scenario->ClearScenario();
        // OpenScenario takes no path, so the file name has to be set before it.
        scenario->SetFileName(kDemo);
        scenario->OpenScenario();
    }
    // Declared before the scenario that is built on it, so it is constructed first and destroyed
    // last.
    GameData game;
    std::unique_ptr<CScenario> scenario;
};

struct Documents {
    Documents() {
        // The handler and the keywords are in place before either document loads.
        SetErrorHandler(&quiet);
        RegisterKeywords();
        first = std::make_unique<Document>();
        second = std::make_unique<Document>();
        // The process id in the name keeps two runs at the same time out of each other's folder.
        folder = (std::filesystem::temp_directory_path() / ("author_bench_" + std::to_string(::getpid()))).string();
        std::filesystem::create_directories(folder);
    }
    ~Documents() {
        // With an error code remove_all reports a failure there instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    CRecordingErrorHandler quiet;
    std::unique_ptr<Document> first;
    std::unique_ptr<Document> second;
    std::string folder;
};

Documents& Demo() {
    // Built on the first call, which the benchmarks make before their timed loop, so loading both
    // documents is not measured.
    static Documents documents;
    return documents;
}

void BM_DiffTwoCopies(benchmark::State& state) {
    Documents& demo = Demo();
    for (auto _ : state) {
        const std::vector<ScenarioDifference> differences = CompareScenarios(*demo.first->scenario, *demo.second->scenario);
        if (!differences.empty()) state.SkipWithError("two copies differ");
        benchmark::DoNotOptimize(differences.data());
    }
}
BENCHMARK(BM_DiffTwoCopies)->Unit(benchmark::kMillisecond);

void BM_Lint(benchmark::State& state) {
    Documents& demo = Demo();
    for (auto _ : state) {
        // RecordLines is called in the loop, so its cost counts as part of the lint time.
        const std::vector<LintFinding> findings = LintScenario(*demo.first->scenario, RecordLines(kDemo));
        benchmark::DoNotOptimize(findings.data());
    }
}
BENCHMARK(BM_Lint)->Unit(benchmark::kMillisecond);

void BM_ExportProvincesAndCountries(benchmark::State& state) {
    Documents& demo = Demo();
    for (auto _ : state) {
        const std::string provinces = ExportProvinces(*demo.first->scenario);
        const std::string countries = ExportCountries(*demo.first->scenario);
        benchmark::DoNotOptimize(provinces.data());
        benchmark::DoNotOptimize(countries.data());
    }
}
BENCHMARK(BM_ExportProvincesAndCountries)->Unit(benchmark::kMillisecond);

void BM_ImportProvincesAndCountries(benchmark::State& state) {
    Documents& demo = Demo();
    // Both texts are made once, outside the timing. The loop puts the document's own values back
    // in.
    const std::string provinces = ExportProvinces(*demo.first->scenario);
    const std::string countries = ExportCountries(*demo.first->scenario);
    for (auto _ : state) {
        // An empty result means that the import was accepted.
        if (!ImportProvinces(*demo.first->scenario, provinces).empty()) state.SkipWithError("provinces refused");
        if (!ImportCountries(*demo.first->scenario, countries).empty()) state.SkipWithError("countries refused");
    }
}
BENCHMARK(BM_ImportProvincesAndCountries)->Unit(benchmark::kMillisecond);

// The command as a user runs it; its standard output goes nowhere.
void RunQuietly(benchmark::State& state, const std::vector<std::string>& words, int expected) {
    // Text already buffered must leave before the descriptor changes, or it would be lost to
    // /dev/null.
    std::fflush(stdout);
    // Keeps the real standard output under a second descriptor, so that it can be put back after
    // the command.
    const int kept = ::dup(STDOUT_FILENO);
    const int nowhere = ::open("/dev/null", O_WRONLY);
    ::dup2(nowhere, STDOUT_FILENO);
    ::close(nowhere);
    const int status = RunScenarioCommand(words);
    // Flushed while the descriptor still points to /dev/null. Otherwise the command's buffered
    // text would appear in the benchmark's own output once it is restored.
    std::fflush(stdout);
    ::dup2(kept, STDOUT_FILENO);
    ::close(kept);
    if (status != expected) state.SkipWithError(("status " + std::to_string(status)).c_str());
}

void BM_CommandDiff(benchmark::State& state) {
    for (auto _ : state) RunQuietly(state, {"--game", kGame, "diff", kDemo, kDemo}, 0);
}
BENCHMARK(BM_CommandDiff)->Unit(benchmark::kMillisecond);

void BM_CommandLint(benchmark::State& state) {
    for (auto _ : state) RunQuietly(state, {"--game", kGame, "lint", kDemo}, 0);
}
BENCHMARK(BM_CommandLint)->Unit(benchmark::kMillisecond);

void BM_CommandExportAndImport(benchmark::State& state) {
    // Calling Demo here creates the folder before the first command writes to it.
    const std::string csv = Demo().folder + "/provinces.csv";
    const std::string out = Demo().folder + "/out.kst";
    for (auto _ : state) {
        RunQuietly(state, {"--game", kGame, "export", "provinces", kDemo, "-o", csv}, 0);
        // Reads the table that the export just wrote, so the order of the two commands matters.
        // The result goes to out.kst, not over the demo scenario.
        RunQuietly(state, {"--game", kGame, "import", "provinces", kDemo, csv, "-o", out}, 0);
    }
}
BENCHMARK(BM_CommandExportAndImport)->Unit(benchmark::kMillisecond);

}  // namespace
