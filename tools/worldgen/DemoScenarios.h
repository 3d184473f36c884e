#pragma once
// The scenarios of the demo game, written in the layout of the editor's Save:
// the template that New opens, a large demo with every country of the world,
// a smaller regional demo, and a pair of files of which the first includes
// the second.
#include <cstdint>
#include <string>
#include <vector>

class CGameTables;
class CMapCompiler;

struct DemoScenarioFile {
    std::string path;  // game-relative, Windows style ("Scenarios\Demo World.kst")
    std::string text;  // as Save writes it: line feeds, no line break at the end
};

inline constexpr const char* kDemoWorldScenario = "Scenarios\\Demo World.kst";
inline constexpr const char* kDemoRegionScenario = "Scenarios\\Demo Northern Seas.kst";
inline constexpr const char* kDemoIncludeScenario = "Scenarios\\Demo Include.kst";
inline constexpr const char* kDemoIncludedPart = "Scenarios\\Demo Include Countries.inc";
inline constexpr const char* kScenarioTemplateFile = "Scenarios\\Scenario Template";

// The template first, then the demos; the included part last. With owners,
// the owner of every province (country number, 0 for none) in each demo.
std::vector<DemoScenarioFile> DemoScenarioFiles(const CGameTables& tables, const CMapCompiler& compiler,
                                                uint64_t seed, std::vector<std::vector<int>>* owners = nullptr);
