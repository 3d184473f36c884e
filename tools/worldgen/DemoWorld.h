#pragma once
// CDemoWorld: the political map of the demo scenarios. Every country of the
// country table gets a capital in the part of the world its technology group
// belongs to, and grows from there over land borders into a territory of its
// own on one continent; the pseudo-countries (natives, rebels, pirates and
// the like) own nothing.
#include <string>
#include <vector>

#include "GameTables.h"
#include "MapCompiler.h"

struct DemoCountry {
    int number = 0;
    std::string tag;       // the tag the editor writes for the number
    std::string name;      // display name
    std::string group;     // technology group keyword
    int capital = 0;       // 0 for a country without land
    std::vector<int> provinces;  // owned, the capital first
    int religion = 7;      // religion code of the capital's province
    std::string culture;   // culture of the capital's province
    bool playing = true;   // takes part in the game
    bool major = false;
};

class CDemoWorld {
public:
    CDemoWorld(const CGameTables& tables, const CMapCompiler& compiler, uint64_t seed);

    // Every country number the country table registers, ascending.
    const std::vector<DemoCountry>& Countries() const { return countries_; }
    const DemoCountry* Country(int number) const;
    const ProvinceRow& Province(int id) const { return tables_.Provinces()[id]; }
    const std::vector<AdjacencyEntry>& Neighbours(int id) const { return compiler_.Neighbours(id); }
    bool IsLand(int id) const { return id > 0 && id < static_cast<int>(owner_.size()) && Province(id).terrain < 5; }
    int Owner(int province) const {
        return province > 0 && province < static_cast<int>(owner_.size()) ? owner_[province] : 0;
    }
    // Countries that share a land border with a country, ascending.
    const std::vector<int>& Bordering(int number) const { return bordering_[number]; }
    // A sea zone on the coast of the country's provinces (its capital's first), or 0.
    int HomeSeaZone(int number) const;

private:
    void PlaceCapitals(uint64_t seed);
    void Grow();
    void FindBorders();

    const CGameTables& tables_;
    const CMapCompiler& compiler_;
    std::vector<DemoCountry> countries_;
    std::vector<int> indexOf_;   // country number -> index in countries_, -1 when none
    std::vector<int> owner_;     // province id -> country number, 0 for none
    std::vector<int> target_;    // wanted size per country index
    std::vector<std::vector<int>> bordering_;
};

// Religion codes, keywords and the province table's religion words.
int ReligionCodeOfWord(const std::string& word);
const char* ReligionWord(int code);
