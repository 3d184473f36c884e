/*
 * Turns fixed plans into the text of the demo game's scenario files. The template is put together
 * by hand, while the three demos share one CDemoWorld and differ by the DemoPlan handed to a
 * CScenarioBuilder. The resulting documents go through WriteScenario, or through WriteIncludePair
 * for the demo that is split over two files. The order of the build calls matters to the caller,
 * because it is also the order of the entries in owners.
 */
#include "DemoScenarios.h"

#include "DemoWorld.h"
#include "ScenarioBuilder.h"
#include "ScenarioText.h"

namespace {

// Neither number is a playing country in CDemoWorld, so neither gets a capital; the regional plan
// has to pick them by number.
constexpr int kPirates = 235, kRebels = 237;

DemoDate Year(int year, int month = 0, int day = 0) { return DemoDate{year, month, day}; }

// The round-trip test wants the editor to save the template back byte for byte, so a field added,
// dropped or moved here has to agree with what Save writes.
CTextBlock TemplateHeader() {
    CTextBlock header;
    header.Text("name", "New Scenario");
    header.Flag("tutorial", false);
    header.Int("startyear", 1492);
    header.Int("endyear", 1792);
    header.Int("gametype", 0);
    header.Flag("free", true);
    header.Block("selectable", CTextBlock());
    return header;
}

ScenarioDocument TemplateDocument() {
    ScenarioDocument document;
    document.header = TemplateHeader();
    // A reference into the document, so the blocks below are filled in place and need no
    // assignment back.
    CTextBlock& global = document.globalData;
    global.Date("startdate", Year(1492));
    global.Date("enddate", Year(1792, 11, 29));
    global.Word("emperor", "HAB");
    CTextBlock discoveries;
    // Each keyword is written out as false instead of being left out, so a new keyword in the
    // table reaches the template by itself.
    for (const char* flag : kDiscoveryKeywords) discoveries.Flag(flag, false);
    global.Block("discoveries", std::move(discoveries));
    CTextBlock establishments;
    for (const char* flag : kEstablishmentKeywords) establishments.Flag(flag, false);
    global.Block("establishments", std::move(establishments));
    CTextBlock progress;
    // Seven numbers, as many as the progress lists of the plans below hold.
    for (int i = 0; i < 7; ++i) progress.ItemReal(0);
    global.Block("progress", std::move(progress));
    global.Flag("dutch", false);
    return document;
}

// Takes a plain function pointer, so the lambdas passed in can't capture; the world is handed to
// them as an argument for that reason. The result keeps the order of world.Countries(), which is
// by rising number.
std::vector<int> CountriesWhere(const CDemoWorld& world, bool (*keep)(const CDemoWorld&, const DemoCountry&)) {
    std::vector<int> out;
    for (const DemoCountry& country : world.Countries())
        if (keep(world, country)) out.push_back(country.number);
    return out;
}

}  // namespace

std::vector<DemoScenarioFile> DemoScenarioFiles(const CGameTables& tables, const CMapCompiler& compiler,
                                                uint64_t seed, std::vector<std::vector<int>>* owners) {
    // Built once: all three demos start from the same capitals, provinces and borders for a given
    // seed.
    CDemoWorld world(tables, compiler, seed);
    auto build = [&](const DemoPlan& plan) {
        CScenarioBuilder builder(world, plan, seed);
        ScenarioDocument document = builder.Build();
        // Read after Build. The template doesn't pass through this lambda, so owners gains three
        // entries: world, region, include.
        if (owners) owners->push_back(builder.Owners());
        return document;
    };
    std::vector<DemoScenarioFile> files;
    files.push_back({kScenarioTemplateFile, WriteScenario(TemplateDocument())});

    // The whole world at the turn of the century of discovery.
    DemoPlan large;
    large.name = "Demo World 1492";
    large.start = Year(1492, 9, 11);
    large.end = Year(1792, 11, 29);
    // Keeps even the countries without a capital, since the coverage test looks for every tag of
    // the table in this file.
    large.countries = CountriesWhere(world, [](const CDemoWorld&, const DemoCountry&) { return true; });
    large.wars = 12;
    large.militaryAlliances = 24;
    large.dynasticAlliances = 16;
    large.vassalizations = 12;
    large.coalitions = 2;
    large.tradeCentres = 40;
    large.nationBlocks = 8;
    large.colonisers = 5;
    large.rebelProvinces = 4;
    large.flags = {0, 1, 3};
    large.progress = {100, 35.5, 0, 12.25, 0, 0, 0};
    large.discoveries = {0, 1, 5, 12};
    large.establishments = {0, 4};
    // The plans share one seed, and the salt is what sets them apart: 1, 2 and 3.
    large.salt = 1;
    files.push_back({kDemoWorldScenario, WriteScenario(build(large))});

    // The lands around the northern seas a century later: a tutorial with
    // events, a history, and treaties, wars and units as the editor makes them.
    DemoPlan region;
    region.name = "Demo Northern Seas 1618";
    region.start = Year(1618, 4, 23);
    region.end = Year(1700, 11, 29);
    // The order of the tests matters: rebels and pirates are let in before the capital is asked
    // for, and a capital of 0 is turned away before Province is called with it. A realm seated in
    // region 9 stays out, although 9 is a home region of the latin group.
    region.countries = CountriesWhere(world, [](const CDemoWorld& w, const DemoCountry& c) {
        if (c.number == kRebels || c.number == kPirates) return true;
        if (!c.capital) return false;
        const int r = w.Province(c.capital).region;
        return r == 5 || r == 6 || r == 8 || r == 10;
    });
    region.wars = 3;
    region.militaryAlliances = 4;
    region.dynasticAlliances = 3;
    region.vassalizations = 2;
    region.coalitions = 1;
    region.tradeCentres = 6;
    region.nationBlocks = 3;
    region.colonisers = 2;
    region.rebelProvinces = 2;
    region.tutorial = true;
    region.flags = {2, 4, 5};
    region.progress = {0, 0, 60, 0, 100, 48.75, 5};
    region.dutch = true;
    region.editorIds = true;
    region.provinceEvents = true;
    region.discoveries = {0, 1, 2, 3, 4, 5, 6, 11, 12};
    region.establishments = {0, 1, 4, 5};
    region.history = {3, 17, 42, 108};
    region.events = {"events\\northern wars.txt", "events\\reformation.txt"};
    region.salt = 2;
    files.push_back({kDemoRegionScenario, WriteScenario(build(region))});

    // A few realms of the far east, their centres of trade and countries in a
    // file of their own: the first of these regions that holds two countries.
    DemoPlan islands;
    islands.name = "Demo Include";
    islands.start = Year(1550);
    islands.end = Year(1650, 11, 29);
    // Clearing first keeps a lone country of one region from mixing with the next. If region 18
    // holds one country and 16 holds three, the plan gets the three of 16. If no region holds two,
    // the list is left with what the last one, 8, has.
    for (int eastern : {18, 16, 15, 17, 14, 12, 10, 8}) {
        islands.countries.clear();
        for (const DemoCountry& country : world.Countries())
            if (country.capital && country.playing && world.Province(country.capital).region == eastern)
                islands.countries.push_back(country.number);
        if (islands.countries.size() >= 2) break;
    }
    islands.wars = 1;
    islands.militaryAlliances = 1;
    islands.tradeCentres = 2;
    islands.nationBlocks = 0;
    islands.salt = 3;
    // The part's path is passed along because the main text names it in its include statement.
    IncludePair pair = WriteIncludePair(build(islands), kDemoIncludedPart);
    files.push_back({kDemoIncludeScenario, pair.mainText});
    files.push_back({kDemoIncludedPart, pair.includedText});
    return files;
}
