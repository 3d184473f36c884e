// Opening and saving a large scenario: every country of the country table with
// provinces, cities, trading posts, armies, fleets, leader and monarch tables,
// loans and relations; all 57 centres of trade; alliances and wars. The small
// test game (1615 provinces) is written to a temporary folder first.
//
// With TESSARION_BENCH_KEEP set, the game and the scenario stay in that folder
// (its path is printed), for measuring the command-line tool on them.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "../tests/support/ScenarioGame.h"
#include "gamedb/GameData.h"
#include "platform/CriticalError.h"
#include "scenario/Scenario.h"
#include "text/Keywords.h"

namespace {

// Builds one big scenario text, opens and saves it through CScenario, and then times opening and
// saving that saved form. CountryBlock turns one country into text; LargeScenario writes the small
// game, joins header, global data, provinces, centres of trade and country blocks, and holds the
// loaded game and scenario. Large shares this single object between both benchmarks, so the set-up
// stays out of the timing. The error handler is installed before the game is loaded and taken out
// before it is destroyed.
std::string Date(int year) { return "{ year = " + std::to_string(year) + " month = may day = 3 }"; }

// One country block: provinces from first to first + count - 1.
std::string CountryBlock(const std::string& tag, const std::vector<std::string>& others, int first, int count,
                         int number) {
    // The list of others needs at least three entries, as the loan and the dates below take the
    // first three by index. The ids are joined once and serve four province lists; a count of zero
    // leaves those empty and writes no city.
    std::string provinces;
    for (int id = first; id < first + count; ++id) provinces += std::to_string(id) + " ";
    std::string text = "country = {\n    tag = " + tag + "\n    ai = \"" + tag + ".ai\"\n";
    text += "    treasury = " + std::to_string(100 + number) + ".5 income = 12.25 inflation = 0.05 manpower = 8\n";
    // The key vp stands here twice, so the reader also meets a repeated key.
    text += "    colonists = 1 merchants = 2 diplomats = 3 missionaries = 1 vp = 10 vp = 12 badboy = 2\n";
    text += "    navalpercentage = 0.3 landpercentage = 0.3 tepercentage = 0.1 pepercentage = 0.1\n";
    text += "    lastpeace = " + Date(1480) + " changedreligion = " + Date(1470) + "\n";
    text += "    policy = { aristocracy = 6 centralization = 4 innovative = 7 mercantilism = 5 offensive = 8 land = 6 "
            "quality = 9 serfdom = 3 }\n";
    text += "    culture = { type = french type = swiss }\n";
    text += "    religion = { type = catholic catholic = 80 protestant = 10 }\n";
    text += "    ledger = { income = { 1 2 3 4 5 6 7 8 9 10 11 12 } expense = { 1 2 3 4 5 6 7 8 9 10 11 12 13 14 15 16 } "
            "lastmonthincome = 2.5 lastmonthexpense = 1 }\n";
    text += "    loan = { tag = bank interest = 5 amount = 100 expirydate = " + Date(1500) + " }\n";
    text += "    loan = { tag = " + others[0] + " interest = 8 amount = 50 expirydate = " + Date(1510) + " }\n";
    text += "    technology = { land = { level = 5 value = 2 } naval = { level = 3 } trade = { level = 2 } "
            "infra = { level = 1 } stability = { level = 1 } group = latin }\n";
    text += "    diplomacy = {\n";
    for (size_t i = 0; i < others.size(); ++i) {
        // The cast keeps the sum signed: index 0 gives -50 and index 24 gives 118. Of 25
        // relations, 9 carry trade and access and 5 a casus belli; indexes 0 and 15 have both.
        text += "        relation = { tag = " + others[i] + " value = " + std::to_string(static_cast<int>(i) * 7 - 50) +
                (i % 3 == 0 ? " trade = yes access = yes" : "") +
                (i % 5 == 0 ? " casusbelli = { type = temporary expirydate = " + Date(1500) + " }" : "") + " }\n";
    }
    text += "    }\n";
    text += "    basevp = { 1 2 3 4 5 6 7 }\n";
    text += "    knownprovinces = { " + provinces + "}\n";
    text += "    ownedprovinces = { " + provinces + "}\n";
    text += "    controlledprovinces = { " + provinces + "}\n";
    text += "    nationalprovinces = { " + provinces + "}\n";
    text += "    diplomaticdates = { " + others[1] + " = " + Date(1485) + " }\n";
    text += "    wardates = { " + others[2] + " = " + Date(1491) + " }\n";
    text += "    monarch = { name = \"King of " + tag + "\" MIL = 5 DIP = 6 ADM = 7 startdate = " + Date(1470) + " }\n";
    text += "    monarchtable = {\n";
    // The reigns join without a gap: 1500 to 1520, then 1520 to 1540, and so on to 1580.
    for (int i = 0; i < 4; ++i) {
        text += "        historicalmonarch = { name = \"Heir " + std::to_string(i) + "\" MIL = 4 DIP = 4 ADM = 5 "
                "startdate = " + Date(1500 + 20 * i) + " deathdate = " + Date(1520 + 20 * i) + " }\n";
    }
    text += "    }\n    leadertable = {\n";
    // These dates overlap, unlike the reigns: the last general starts in 1515 and the first dies
    // in 1530, so for 15 years all six are present.
    for (int i = 0; i < 6; ++i) {
        text += "        historicalleader = { name = \"General " + std::to_string(i) + "\" category = general rank = " +
                std::to_string(10 + i) + " fire = 3 shock = 2 siege = 1 startdate = " + Date(1490 + 5 * i) +
                " deathdate = " + Date(1530 + 5 * i) + " }\n";
    }
    text += "    }\n";
    for (int id = first; id < first + count; ++id) {
        // The first province alone is the capital. Population follows from the id: province 51
        // gets 800 + 97 * 51 = 5747.
        text += "    city = { location = " + std::to_string(id) + " population = " + std::to_string(800 + 97 * id) +
                (id == first ? " capital = yes" : "") +
                " shipyard = yes fortress = { level = 2 } manufactory = goods date = " + Date(1400) + " }\n";
    }
    // Province 41 lies below 51, where the first country's land begins, so the posts and fleets
    // stand outside the provinces handed out.
    text += "    tradingpost = { name = \"Post\" location = 41 level = 2 }\n";
    for (int i = 0; i < 3; ++i) {
        text += "    landunit = { name = \"Army " + std::to_string(i) + "\" location = " + std::to_string(first) +
                " inf = 10 cav = 4 art = 2 morale = 3.5 date = " + Date(1491) +
                " leader = { name = \"Captain\" rank = 40 fire = 2 } }\n";
    }
    // The marines are nested in the fleet and carry no location of their own.
    text += "    navalunit = { name = \"Fleet\" location = 41 warships = 12 galleys = 3 transports = 4 patrol = yes\n"
            "        landunit = { name = \"Marines\" inf = 2 } }\n";
    // Writes infantry where the armies above write inf, so both keys occur in a country.
    text += "    landunit = { name = \"Levy\" development = yes location = " + std::to_string(first) + " infantry = 5 }\n";
    text += "}\n";
    return text;
}

struct LargeScenario {
    LargeScenario() {
        // The process id keeps two runs at the same time out of each other's folder.
        folder = (std::filesystem::temp_directory_path() / ("tessarion-scenario-bench-" + std::to_string(::getpid())))
                     .string();
        scenario_game::WriteScenarioGame(folder + "/game");
        // Installed before the load so that messages from it are collected in quiet.
        SetErrorHandler(&quiet);
        RegisterKeywords();
        game.Load(folder + "/game");

        std::vector<std::string> tags;
        // An id is kept only if its tag leads back to it. That drops ids whose tag belongs to
        // another id, so the collected tags are all different.
        for (int id = 1; id <= 237; ++id) {
            const std::string tag = game.IdToTag(id);
            if (game.TagToId(tag) == id) tags.push_back(tag);
        }
        std::string text = "header = { name = \"Every country\" startyear = 1492 endyear = 1820 selectable = { ";
        for (size_t i = 0; i < 20; ++i) text += tags[i] + " ";
        // Closes the selectable list only; the header stays open for the descriptions and is
        // closed just before globaldata.
        text += "}\n";
        for (size_t i = 0; i < 8; ++i) text += "    " + tags[i] + " = { desc = \"" + tags[i] + "_DESC\" missiontype = 2 }\n";
        text += "}\nglobaldata = {\n    startdate = " + Date(1492) + " enddate = " + Date(1820) + "\n";
        text += "    emperor = HAB flags = { 1 2 } progress = { 10 20 30 } dutch = yes\n";
        text += "    discoveries = { america = yes india = yes } establishments = { colonyamerica = yes }\n";
        // Neighbours are paired, for at most 50 alliances. Adding to i, not subtracting from the
        // unsigned size, keeps the test right for an empty list.
        for (size_t i = 0; i + 1 < tags.size() && i < 100; i += 2) {
            text += "    alliance = { type = militaryalliance participant = { " + tags[i] + " " + tags[i + 1] +
                    " } startdate = " + Date(1480) + " }\n";
        }
        // Four tags make a war, at most 20 in all, with the first two attacking the next two. Both
        // sides are pairs allied above: tags 0 and 1 fight tags 2 and 3.
        for (size_t i = 0; i + 3 < tags.size() && i < 80; i += 4) {
            text += "    war = { date = " + Date(1491) + " attackers = { type = war participant = { " + tags[i] + " " +
                    tags[i + 1] + " } } defenders = { type = war participant = { " + tags[i + 2] + " " + tags[i + 3] +
                    " } } attackerscore = { " + tags[i] + " = { " + tags[i + 2] + " = 12 } } }\n";
        }
        text += "}\n";
        // Every seventh id from 1 to 1611 gives 231 province blocks.
        for (int id = 1; id <= 1614; id += 7) {
            text += "province = { id = " + std::to_string(id) + " income = 5 culture = swiss province_revoltrisk = 2 }\n";
        }
        // Locations run in steps of 24 from 60 to 1404, so no two centres share a province.
        for (int i = 0; i < 57; ++i) {
            text += "cot = { location = " + std::to_string(60 + i * 24) + "\n";
            for (int m = 0; m < 8; ++m) {
                text += "    merchant = { tag = " + tags[(i * 3 + m) % tags.size()] + " level = 2.5 value = 1 }\n";
            }
            text += "}\n";
        }
        const int perCountry = 1614 / static_cast<int>(tags.size());
        for (size_t i = 0; i < tags.size(); ++i) {
            std::vector<std::string> others;
            // Takes every third tag after the country's own, wrapping at the end. With more than
            // 75 tags the 25 are all different and the country itself is not among them.
            for (size_t k = 1; k <= 25; ++k) others.push_back(tags[(i + k * 3) % tags.size()]);
            // Countries get ranges that follow one another without overlap. The minimum cuts a
            // range off at province 1614: six provinces from 1610 on would become five.
            const int first = 51 + static_cast<int>(i) * perCountry;
            const int count = std::min(perCountry, 1614 - first + 1);
            text += CountryBlock(tags[i], others, first, count, static_cast<int>(i));
        }
        text += "history = { 1 2 3 }\nevent = \"events\\north.txt\"\n";
        path = folder + "/large.kst";
        // The temporary stream is closed at the end of this statement, so the text is complete on
        // disk before Open reads it.
        std::ofstream(path, std::ios::binary) << text;

        scenario = std::make_unique<CScenario>(game);
        Open();
        savedPath = folder + "/saved.kst";
        scenario->SaveScenarioAs(savedPath);
        savedBytes = std::filesystem::file_size(savedPath);
        Open(savedPath);  // the benchmark opens what the editor writes
        // Setting the variable is enough, whatever its value; the destructor makes the same test
        // before it deletes the folder.
        if (std::getenv("TESSARION_BENCH_KEEP")) {
            std::printf("large scenario kept in %s (game in %s/game, %zu saved bytes, %zu errors)\n", savedPath.c_str(),
                        folder.c_str(), static_cast<size_t>(savedBytes), quiet.messages.size());
        }
    }
    ~LargeScenario() {
        // The scenario was built on the game and goes first, while quiet can still take messages.
        // The handler is then removed, as quiet is about to be destroyed with the other members.
        scenario.reset();
        SetErrorHandler(nullptr);
        if (!std::getenv("TESSARION_BENCH_KEEP")) {
            // With an error code the removal does not throw on a file system error, which would
            // end the program from a destructor.
            std::error_code ignored;
            std::filesystem::remove_all(folder, ignored);
        }
    }
    // Reloads the country database and clears the scenario before reading, so repeated opens start
    // alike and do not add to the previous contents. An empty name stands for the generated text.
    void Open(const std::string& file = std::string()) {
        game.ReloadCountryDatabase();
        scenario->ClearScenario();
        scenario->SetFileName(file.empty() ? path : file);
        scenario->OpenScenario();
    }

    std::string folder;
    std::string path;
    std::string savedPath;
    uintmax_t savedBytes = 0;
    CRecordingErrorHandler quiet;
    GameData game;
    std::unique_ptr<CScenario> scenario;
};

LargeScenario& Large() {
    // Built on the first call and kept until the program ends, so repeated calls of a benchmark do
    // not write the game again.
    static LargeScenario large;
    return large;
}

void BM_OpenLargeScenario(benchmark::State& state) {
    LargeScenario& large = Large();
    for (auto _ : state) {
        // The reload of the country database and the clearing are part of the measured time.
        large.Open(large.savedPath);
        benchmark::DoNotOptimize(large.scenario->CountryList().Count());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(large.savedBytes));
    state.counters["countries"] = large.scenario->CountryList().Count();
}
BENCHMARK(BM_OpenLargeScenario)->Unit(benchmark::kMillisecond);

void BM_SaveLargeScenario(benchmark::State& state) {
    LargeScenario& large = Large();
    // The object is shared, so the scenario is loaded afresh here and does not depend on which
    // benchmark ran before.
    large.Open(large.savedPath);
    // A separate file, so that savedPath stays untouched as the input of the opening benchmark.
    const std::string out = large.folder + "/out.kst";
    for (auto _ : state) {
        if (!large.scenario->SaveScenarioAs(out)) state.SkipWithError("save failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(large.savedBytes));
}
BENCHMARK(BM_SaveLargeScenario)->Unit(benchmark::kMillisecond);

}  // namespace
