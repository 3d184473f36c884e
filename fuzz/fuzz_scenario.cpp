// Opens arbitrary bytes as a scenario file, saves it, opens the saved file and
// saves that again: nothing may crash, and the second saved file must equal
// the first. Bytes that are no scenario are refused before the open, as the
// editor refuses them; a saved file never is. The game is the small
// installation of the scenario tests, written once for the run; every open
// starts from a copy of its tables taken after loading them, which is what
// reloading the files gives.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <unistd.h>

#include "../tests/support/ScenarioGame.h"
#include "gamedb/GameData.h"
#include "model/Province.h"
#include "platform/CriticalError.h"
#include "scenario/Scenario.h"
#include "text/Keywords.h"

namespace {

std::string g_folder;
CRecordingErrorHandler g_recorder;
std::unique_ptr<GameData> g_game;
std::unique_ptr<CScenario> g_scenario;
std::vector<CProvince> g_provinces;
std::unique_ptr<CReligionTable> g_religions;

std::string ReadAll(const std::string& path) {
    std::string bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return bytes;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    std::fclose(file);
    return bytes;
}

// What a reload of the tables gives back: the fields that scenario files
// change taken from the table again. The clear before every open has reset
// the scenario state and the open has cleared the knowledge already.
void RestoreTables() {
    for (int id = 0; id < kProvinceSlotCount; ++id) {
        CProvince& province = g_game->Provinces().ProvinceById(id);
        const CProvince& table = g_provinces[id];
        province.income = table.income;
        province.religion = table.religion;
        province.manpower = table.manpower;
        province.culture = table.culture;
        province.mine = table.mine;
        province.maxNatives = table.maxNatives;
        province.natives = table.natives;
        province.wilderness = table.wilderness;
        province.negotiation = table.negotiation;
        province.ferocity = table.ferocity;
        province.efficiency = table.efficiency;
        province.tolerance = table.tolerance;
        province.shade = table.shade;
        province.isCoastal = table.isCoastal;
        province.seaTouchesLand = table.seaTouchesLand;
        province.hasCrossing = table.hasCrossing;
    }
    g_game->Religions() = *g_religions;
}

void Open(const std::string& path) {
    g_scenario->ClearScenario();
    g_scenario->SetFileName(path);
    g_scenario->OpenScenario();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    g_folder = (base / ("fuzz_scenario_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(g_folder + "/game");
    scenario_game::WriteScenarioGame(g_folder + "/game");
    // A file for the include statements of the inputs to reach.
    scenario_game::WriteFile(g_folder + "/game", "Scenarios/part.kst",
                             "globaldata = { dutch = yes }\ncountry = { tag = ENG treasury = 3 }\n");
    SetErrorHandler(&g_recorder);
    RegisterKeywords();
    g_game = std::make_unique<GameData>();
    g_game->Load(g_folder + "/game");
    if (!g_recorder.messages.empty()) {
        std::fprintf(stderr, "the fuzz game does not load silently: %s\n", g_recorder.messages.front().c_str());
        std::abort();
    }
    for (int id = 0; id < kProvinceSlotCount; ++id) g_provinces.push_back(g_game->Provinces().ProvinceById(id));
    g_religions = std::make_unique<CReligionTable>(g_game->Religions());
    g_scenario = std::make_unique<CScenario>(*g_game);
    g_scenario->SetTableReload(RestoreTables);
    std::atexit([] {
        g_scenario.reset();
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input = g_folder + "/input.kst";
    const std::string first = g_folder + "/first.kst";
    const std::string second = g_folder + "/second.kst";
    FILE* file = std::fopen(input.c_str(), "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);

    if (!MayOpenScenarioFile(input)) {
        g_recorder.messages.clear();
        g_recorder.boxTexts.clear();
        return 0;
    }
    Open(input);
    if (!g_scenario->SaveScenarioAs(first)) std::abort();
    if (!MayOpenScenarioFile(first)) {
        std::fprintf(stderr, "a saved file is refused: %s\n", g_recorder.messages.back().c_str());
        std::abort();
    }
    Open(first);
    if (!g_scenario->SaveScenarioAs(second)) std::abort();
    const std::string firstBytes = ReadAll(first);
    const std::string secondBytes = ReadAll(second);
    if (firstBytes != secondBytes) {
        size_t at = 0;
        while (at < firstBytes.size() && at < secondBytes.size() && firstBytes[at] == secondBytes[at]) ++at;
        const size_t from = at > 200 ? at - 200 : 0;
        std::fprintf(stderr, "saved files differ at byte %zu\n--- first:\n%s\n--- second:\n%s\n", at,
                     firstBytes.substr(from, 400).c_str(), secondBytes.substr(from, 400).c_str());
        std::abort();
    }
    // Everything the input made is freed again, so that the run's allocations
    // balance and leak checks only run where something was really kept.
    g_scenario->ClearScenario();
    g_recorder.messages.clear();
    g_recorder.boxTexts.clear();
    return 0;
}
