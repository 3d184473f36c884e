// Opening and saving scenario files that a broken tool or a hostile hand could
// write: each about 10 MB, each piling up one kind of thing that a reader might
// handle in time that grows faster than the file (long repeated province lists
// in every list keyword, many blocks for one country, capitals taken again and
// again, many units, leaders and cities, long relation, casus belli and
// participant lists, many merchants and centres of trade, long header lists,
// includes, deep nesting in blocks that are skipped, very long tokens and
// strings). Every file opens and saves in well under two seconds.
//
// The files are made here, in a temporary folder beside the small test game.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../tests/support/ScenarioGame.h"
#include "gamedb/GameData.h"
#include "platform/CriticalError.h"
#include "scenario/Scenario.h"
#include "text/Keywords.h"

namespace {

// 10 * 1,048,576 = 10,485,760 bytes.
constexpr size_t kTargetBytes = 10 << 20;

// Appends piece(i) for i = 0, 1, ... until the text holds about 10 MB.
std::string Repeated(const std::function<std::string(int)>& piece, size_t target = kTargetBytes) {
    std::string text;
    // The size is tested between pieces, so the text ends on a whole piece and may run over the
    // target by less than one. A piece that came back empty every time would keep the loop going
    // forever.
    for (int i = 0; text.size() < target; ++i) text += piece(i);
    return text;
}

// Province ids over and over: the first 100 provinces, now and then an id that
// names no province.
std::string RepeatedIds(int i) { return i % 97 == 0 ? "99999 " : std::to_string(i % 100 + 1) + " "; }

// The closing brace follows the body directly, so a body that ends in a word or a number brings
// its own blank.
std::string Block(const std::string& keyword, const std::string& body) { return keyword + " = { " + body + "}\n"; }

// The tag comes first, so the reader knows the country before it meets anything in the body.
std::string Country(const std::string& tag, const std::string& body) { return Block("country", "tag = " + tag + " " + body); }

// The long list follows short owned and controlled lists and a city, so for those two keywords the
// same block holds the list twice, first short and then long.
std::string ProvinceList(const std::string& keyword) {
    return Country("SWE", "ownedprovinces = { 1 2 3 } controlledprovinces = { 1 2 3 } city = { location = 1 } " +
                              Block(keyword, Repeated(RepeatedIds)));
}

// The text is a function, so that its megabytes are built only when the case is first run. The
// name serves as both the file name and the benchmark name and has to be unique: two cases with
// one name would share a file.
struct Case {
    const char* name;
    std::function<std::string()> text;
};

// The list is static because the registered benchmarks keep pointers to its elements until they
// run.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases = {
        {"knownprovinces", [] { return ProvinceList("knownprovinces"); }},
        {"ownedprovinces", [] { return ProvinceList("ownedprovinces"); }},
        {"controlledprovinces", [] { return ProvinceList("controlledprovinces"); }},
        {"nationalprovinces", [] { return ProvinceList("nationalprovinces"); }},
        {"owned_by_two_in_turn",
         [] {
             // Two countries take the same provinces from each other block by block.
             return Repeated([](int i) {
                 // Neighbouring blocks share one id: block 0 (DAN) lists 1 and 2, block 1 (SWE)
                 // lists 2 and 3, block 2 (DAN) lists 3 and 4. After fifty blocks the ids start
                 // again at 1.
                 const std::string ids = std::to_string(i % 50 + 1) + " " + std::to_string(i % 50 + 2) + " 99999 ";
                 return Country(i % 2 ? "SWE" : "DAN",
                                "ownedprovinces = { " + ids + "} controlledprovinces = { " + ids +
                                    "} city = { location = " + std::to_string(i % 50 + 1) + " population = -5000 } ");
             });
         }},
        {"capital_taken_in_turn",
         [] {
             // Sweden holds many cities that are never chosen. Block by block it
             // founds a bigger city, which becomes its capital, and Denmark
             // takes that province: each time exactly the capital leaves.
             return Country("SWE", Repeated([](int) {
                                       // Province 1500 lies outside the range used by the second
                                       // half, so these cities stay with Sweden throughout.
                                       return std::string("city = { location = 1500 population = -5000 }\n");
                                   }, kTargetBytes / 2)) +
                    Repeated([](int i) {
                        // Ids run from 51 to 1450 and start again. The population 100 + i goes up
                        // with every block, which makes each new city bigger than all before it.
                        const std::string id = std::to_string(i % 1400 + 51);
                        return Country("SWE", "ownedprovinces = { " + id + " } city = { location = " + id +
                                                  " population = " + std::to_string(100 + i) + " } ") +
                               Country("DAN", "ownedprovinces = { " + id + " } ");
                    }, kTargetBytes / 2);
         }},
        {"blocks_for_one_tag",
         [] {
             return Repeated([](int i) {
                 // Each block names a single real id in its four lists, going round from 1 to
                 // 1614, so the work lies in entering the same country again and not in long
                 // lists.
                 const std::string id = std::to_string(i % 1614 + 1);
                 return Country("SWE", "treasury = 1 knownprovinces = { " + id + " 99999 } ownedprovinces = { " + id +
                                           " 99999 } controlledprovinces = { " + id + " 99999 } nationalprovinces = { " +
                                           id + " 99999 } ");
             });
         }},
        {"cities",
         [] {
             // No city is ever chosen as capital until the last ones.
             return Country("SWE", Repeated([](int i) {
                                       // The capital line appears in every thousandth city, first
                                       // at i = 999; the rest have only the negative population.
                                       return "city = { location = " + std::to_string(i % 1614 + 1) +
                                              " population = -5000 " + (i % 1000 == 999 ? "capital = yes " : "") + "}\n";
                                   }));
         }},
        {"city_blocks_for_one_tag",
         [] {
             // The same kind of cities as in the case before, but each in a country block of its
             // own, so the cost of coming back to the country is measured along with the city.
             return Repeated([](int i) {
                 return Country("SWE", "city = { location = " + std::to_string(i % 1614 + 1) + " population = -5000 } ");
             });
         }},
        {"units",
         [] {
             // Naval and land units take turns, starting with a naval one, and each brings a
             // leader whose rank goes round from 0 to 6.
             return Country("SWE", Repeated([](int i) {
                                       return std::string(i % 2 ? "landunit" : "navalunit") +
                                              " = { name = \"U\" location = " + std::to_string(i % 1614 + 1) +
                                              " leader = { name = \"L\" rank = " + std::to_string(i % 7) + " } }\n";
                                   }));
         }},
        {"units_one_id",
         [] {
             // Every unit carries the same typed id, so a reader that looks for ids already in use
             // finds a match each time after the first.
             return Country("SWE", Repeated([](int) {
                                       return std::string("landunit = { id = { type = 4713 id = 5 } location = 1 }\n");
                                   }));
         }},
        {"leaders_in_one_unit",
         [] {
             return Country("SWE", "landunit = { location = 1 " + Repeated([](int i) {
                                       // Ranks fall from 1000 to 1 and then start again at 1000,
                                       // so the leaders do not arrive in one sorted run and each
                                       // rank comes back many times.
                                       return "leader = { name = \"L\" rank = " + std::to_string(1000 - i % 1000) + " }\n";
                                   }) + "}\n");
         }},
        {"ids_in_one_bucket",
         [] {
             // Typed ids 8191 apart: a hash table of 8191 chains would put them all in one.
             return Country("SWE", "leadertable = { " + Repeated([](int i) {
                                       // The ids are 8191, 16382, 24573 and so on, all with
                                       // remainder 0 when divided by 8191. The product is taken in
                                       // unsigned numbers.
                                       return "historicalleader = { id = { type = 4712 id = " +
                                              std::to_string(8191u * static_cast<unsigned>(i + 1)) + " } }\n";
                                   }) + "}\n");
         }},
        {"monarchs_and_leaders",
         [] {
             // Two tables of half the size each, whose entries are all alike and have no id.
             return Country("SWE", "monarchtable = { " + Repeated([](int) {
                                       return std::string("historicalmonarch = { name = \"M\" MIL = 3 }\n");
                                   }, kTargetBytes / 2) + "}\nleadertable = { " + Repeated([](int) {
                                       return std::string("historicalleader = { name = \"L\" rank = 3 }\n");
                                   }, kTargetBytes / 2) + "}\n");
         }},
        {"relations",
         [] {
             // The relations go to ENG and DAN by turns, so the same two pairs come back
             // throughout the list, each time with a casus belli. Both countries' own blocks
             // follow only after Sweden's.
             return Country("SWE", "diplomacy = { " + Repeated([](int i) {
                                       return std::string("relation = { tag = ") + (i % 2 ? "DAN" : "ENG") +
                                              " value = 5 casusbelli = { type = permanent } }\n";
                                   }) + "}\n") +
                    Country("DAN", "") + Country("ENG", "");
         }},
        {"casus_belli_in_one_relation",
         [] {
             // Here a single relation stays open for the whole text and only its casus belli list
             // grows.
             return Country("SWE", "diplomacy = { relation = { tag = DAN " + Repeated([](int) {
                                       return std::string("casusbelli = { type = temporary }\n");
                                   }) + "} }\n") +
                    Country("DAN", "");
         }},
        {"alliance_participants",
         [] {
             // One alliance whose participant list names the same two countries over and over; the
             // alliances case below has many alliances with short lists instead.
             return Block("globaldata", "alliance = { type = militaryalliance participant = { " + Repeated([](int i) {
                                            return std::string(i % 2 ? "SWE " : "DAN ");
                                        }) + "} }\n") +
                    Country("SWE", "") + Country("DAN", "");
         }},
        {"war_participants",
         [] {
             // The list is built once at half size and used for both sides, which brings the file
             // to the full size and puts SWE and DAN among attackers and defenders alike.
             const std::string side = Repeated([](int i) { return std::string(i % 2 ? "SWE " : "DAN "); }, kTargetBytes / 2);
             return Block("globaldata", "war = { attackers = { participant = { " + side +
                                            "} } defenders = { participant = { ENG TUR " + side + "} } }\n") +
                    Country("SWE", "") + Country("DAN", "") + Country("ENG", "") + Country("TUR", "");
         }},
        {"alliances",
         [] {
             return Block("globaldata", Repeated([](int) {
                              return std::string("alliance = { type = dynasticalliance participant = { SWE DAN } }\n");
                          })) +
                    Country("SWE", "") + Country("DAN", "");
         }},
        {"merchants",
         [] {
             // Sweden owns province 60 and has a city there, the same province in which the centre
             // of trade stands.
             return Country("SWE", "ownedprovinces = { 60 } city = { location = 60 }") +
                    Block("cot", "location = 60 " + Repeated([](int i) {
                              // Every tenth merchant, starting with the first, holds a nested
                              // block with a country and a location of its own.
                              return "merchant = { tag = SWE level = 2 " +
                                     std::string(i % 10 ? "" : "extra = { country = DAN location = 60 } ") + "}\n";
                          }));
         }},
        {"centres_of_trade",
         [] {
             // Locations go round from 1 to 1614, so later centres name provinces that already had
             // one. No country block is written for SWE in this file.
             return Repeated([](int i) {
                 return "cot = { location = " + std::to_string(i % 1614 + 1) + " merchant = { tag = SWE level = 1 } }\n";
             });
         }},
        {"header_lists",
         [] {
             // Two growing parts in one header: a list naming the same two tags, and then a block
             // for SWE repeated as often as fits.
             return Block("header", "selectable = { " + Repeated([](int i) {
                                        return std::string(i % 3 ? "SWE " : "DAN ");
                                    }, kTargetBytes / 2) + "} " + Repeated([](int) {
                                        return std::string("SWE = { desc = \"x\" vpcondition = 1 }\n");
                                    }, kTargetBytes / 2)) +
                    Country("SWE", "") + Country("DAN", "");
         }},
        {"history_and_events",
         [] {
             // The history list is made of rising numbers with no repeats, while the event lines
             // that follow are all the same.
             return "history = { " + Repeated([](int i) { return std::to_string(i) + " "; }, kTargetBytes / 2) + "}\n" +
                    Repeated([](int) { return std::string("event = \"events\\x.txt\"\n"); }, kTargetBytes / 2);
         }},
        {"provinces",
         [] {
             // A piece has about 60 bytes, so the ids go round roughly a hundred times and each
             // province is described again and again.
             return Repeated([](int i) {
                 return "province = { id = " + std::to_string(i % 1614 + 1) + " income = 7 natives = 3 looted = yes }\n";
             });
         }},
        {"includes",
         [] { return Repeated([](int) { return std::string("include = \"Scenarios\\part.kst\"\n"); }); }},
        {"deep_nesting_in_skipped_blocks",
         [] {
             // Units skip what they do not know; relations and casus belli too.
             const std::string open = Repeated([](int) { return std::string("x = { "); }, kTargetBytes / 4);
             // The opening and closing runs are used three times: in the unit, in the casus belli
             // and at the top level. That makes 3 * (2.5 + 1.25) MB, or about 11 MB.
             const std::string close = Repeated([](int) { return std::string("} "); }, kTargetBytes / 8);
             return Country("SWE", "landunit = { " + open + close + "}\ndiplomacy = { relation = { tag = DAN "
                                       "casusbelli = { " + open + close + "} } }\n") + open + close;
         }},
        {"long_tokens_and_strings",
         [] {
             // Three runs of a third of the target are made, but the word is written three times,
             // so the file comes to five thirds of the target, about 17 MB.
             const std::string word(kTargetBytes / 3, 'w');
             const std::string digits(kTargetBytes / 3, '7');
             return "header = { name = \"" + std::string(kTargetBytes / 3, 's') + "\" }\n" +
                    Country("SWE", "ai = " + word + " treasury = " + digits + " ") + word + " = " + word + "\n";
         }},
    };
    return cases;
}

// The small test game and one file per case, made once.
struct AdversarialFiles {
    // The order matters: the game's files must exist before Load reads them, the quiet handler is
    // installed before anything can report, and the scenario is made on the loaded game. The
    // process id in the folder name keeps two runs at once apart.
    AdversarialFiles() {
        folder = (std::filesystem::temp_directory_path() / ("tessarion-adversarial-bench-" + std::to_string(::getpid())))
                     .string();
        scenario_game::WriteScenarioGame(folder + "/game");
        // The file that each line of the includes case names. It is small, so that case measures
        // the including and not the content.
        scenario_game::WriteFile(folder + "/game", "Scenarios/part.kst", "country = { tag = ENG treasury = 3 }\n");
        SetErrorHandler(&quiet);
        RegisterKeywords();
        game.Load(folder + "/game");
        scenario = std::make_unique<CScenario>(game);
    }
    ~AdversarialFiles() {
        // The scenario goes first, while the game it was made on and the handler still exist. The
        // handler is then taken out because it is a member and ends with this object.
        scenario.reset();
        SetErrorHandler(nullptr);
        // With an error code, a folder that cannot be removed does not throw out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    // Writes the file on the first request and gives back the stored path afterwards; an empty
    // path marks a case not yet written. The reference stays good because a std::map does not move
    // its entries when it grows.
    const std::string& PathOf(const Case& c) {
        std::string& path = paths[c.name];
        if (path.empty()) {
            path = folder + "/game/Scenarios/" + c.name + ".kst";
            const std::string text = c.text();
            // Binary mode keeps line ends and size as built. The stream is a temporary that closes
            // at the end of this statement, so the file is complete before it is opened for
            // reading.
            std::ofstream(path, std::ios::binary) << text;
        }
        return path;
    }
    // Starts each time from a cleared scenario and a reloaded country database, so that repeated
    // runs do the same work. The recorded messages are dropped at the end, or they would pile up
    // from one iteration to the next.
    void Open(const std::string& path) {
        game.ReloadCountryDatabase();
        scenario->ClearScenario();
        scenario->SetFileName(path);
        scenario->OpenScenario();
        quiet.messages.clear();
        quiet.boxTexts.clear();
    }

    std::string folder;
    std::map<std::string, std::string> paths;
    // Members are destroyed from the last to the first, so the scenario and the game must stay
    // declared after the handler.
    CRecordingErrorHandler quiet;
    GameData game;
    std::unique_ptr<CScenario> scenario;
};

// Made when the first benchmark asks for it and kept until the program ends, so all cases share
// one loaded game and each file is written once.
AdversarialFiles& Files() {
    static AdversarialFiles files;
    return files;
}

// The path is fetched before the loop, which keeps the building and writing of the file out of the
// measured time. MB is the size of the file read.
void BM_Open(benchmark::State& state, const Case* c) {
    AdversarialFiles& files = Files();
    const std::string& path = files.PathOf(*c);
    for (auto _ : state) files.Open(path);
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / (1 << 20);
}

// The file is opened once, unmeasured, and then saved repeatedly to the same output path. MB is
// the size of the saved file, which need not be that of the file opened.
void BM_Save(benchmark::State& state, const Case* c) {
    AdversarialFiles& files = Files();
    files.Open(files.PathOf(*c));
    const std::string out = files.folder + "/saved.kst";
    for (auto _ : state) {
        if (!files.scenario->SaveScenarioAs(out)) state.SkipWithError("save failed");
    }
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(out)) / (1 << 20);
}

// Runs while the program's static objects are set up, so the benchmarks are known before main
// starts. Only pointers to the cases are passed on; no scenario text is built here.
[[maybe_unused]] const bool registered = [] {
    for (const Case& c : Cases()) {
        // The count of two is fixed because one pass over a file this large is already long, and
        // the library would otherwise choose the number of passes itself.
        benchmark::RegisterBenchmark((std::string("BM_Open/") + c.name).c_str(), BM_Open, &c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
        benchmark::RegisterBenchmark((std::string("BM_Save/") + c.name).c_str(), BM_Save, &c)
            ->Unit(benchmark::kMillisecond)
            ->Iterations(2);
    }
    return true;
}();

}  // namespace
