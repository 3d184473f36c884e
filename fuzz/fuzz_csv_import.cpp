// Takes arbitrary bytes as a province table (first byte even) or a country
// table (odd) into a small scenario. Nothing may crash; a table that is taken
// leaves a scenario that saves, and exporting it and importing that export
// again changes nothing. The game is the small installation of the scenario
// tests; the scenario is opened again from its saved bytes after every table
// that was taken, with the tables restored from a copy, as reloading them gives.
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
#include "scenario/ScenarioCsv.h"
#include "text/Keywords.h"

namespace {

std::string g_folder;
CRecordingErrorHandler g_recorder;
std::unique_ptr<GameData> g_game;
std::unique_ptr<CScenario> g_scenario;
std::vector<CProvince> g_provinces;
std::string g_saved;

// Sweden, Denmark and England with cities, a trading post and a colony with a port.
const char kScenario[] =
    "header = { name = \"Tables\" startyear = 1492 endyear = 1700 }\n"
    "country = { tag = SWE ownedprovinces = { 1 5 } controlledprovinces = { 1 5 }\n"
    "  city = { name = \"Holm\" location = 1 population = 6000 } city = { location = 5 population = 800 } }\n"
    "country = { tag = DAN ownedprovinces = { 2 3 } controlledprovinces = { 2 3 }\n"
    "  city = { location = 2 population = 6000 } tradingpost = { location = 3 level = 2 } }\n"
    "country = { tag = ENG }\n";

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
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const std::filesystem::path base =
        std::filesystem::exists("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    g_folder = (base / ("fuzz_csv_import_" + std::to_string(::getpid()))).string();
    std::filesystem::create_directories(g_folder + "/game");
    scenario_game::WriteScenarioGame(g_folder + "/game");
    scenario_game::WriteFile(g_folder, "tables.kst", kScenario);
    SetErrorHandler(&g_recorder);
    RegisterKeywords();
    g_game = std::make_unique<GameData>();
    g_game->Load(g_folder + "/game");
    for (int id = 0; id < kProvinceSlotCount; ++id) g_provinces.push_back(g_game->Provinces().ProvinceById(id));
    g_scenario = std::make_unique<CScenario>(*g_game);
    g_scenario->SetTableReload(RestoreTables);
    g_scenario->ClearScenario();
    g_scenario->SetFileName(g_folder + "/tables.kst");
    g_scenario->OpenScenario();
    if (!g_recorder.messages.empty()) {
        std::fprintf(stderr, "the scenario does not open silently: %s\n", g_recorder.messages.front().c_str());
        std::abort();
    }
    g_saved = g_scenario->SaveToBytes();
    std::atexit([] {
        g_scenario.reset();
        std::error_code ignored;
        std::filesystem::remove_all(g_folder, ignored);
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const bool provinces = data[0] % 2 == 0;
    const std::string csv(reinterpret_cast<const char*>(data) + 1, size - 1);
    const std::vector<std::string> problems =
        provinces ? ImportProvinces(*g_scenario, csv) : ImportCountries(*g_scenario, csv);
    if (!problems.empty()) {
        // A refused table changes nothing.
        if (g_scenario->SaveToBytes() != g_saved) {
            std::fprintf(stderr, "a refused table changed the scenario: %s\n", problems.front().c_str());
            std::abort();
        }
        return 0;
    }
    const std::string again = provinces ? ExportProvinces(*g_scenario) : ExportCountries(*g_scenario);
    const std::string before = g_scenario->SaveToBytes();
    const std::vector<std::string> second =
        provinces ? ImportProvinces(*g_scenario, again) : ImportCountries(*g_scenario, again);
    if (!second.empty() || g_scenario->SaveToBytes() != before) {
        std::fprintf(stderr, "the export of an imported table is not taken unchanged: %s\n",
                     second.empty() ? "the scenario changed" : second.front().c_str());
        std::abort();
    }
    if (before != g_saved) {
        g_scenario->ReopenFromBytes(g_saved);
        g_recorder.messages.clear();
        g_recorder.boxTexts.clear();
    }
    return 0;
}
