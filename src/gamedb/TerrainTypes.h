#pragma once
// The terrain types of map\terrain types.csv: entry n names terrain code n.
#include <array>
#include <string>

inline constexpr int kTerrainTypeCount = 10;
inline constexpr size_t kTerrainNameLimit = 31;
inline constexpr const char* kTerrainTypesFile = "map\\terrain types.csv";

class CTerrainTypes {
public:
    struct Entry {
        std::string name;  // at most 31 characters
        double value = 0;
    };

    // Every row has three fields: an ignored one, the name and the number; rows
    // follow each other without skipping. A table with fewer than ten rows keeps
    // the rows read, leaves the rest empty and says so.
    void Load(const std::string& path);

    // The name of the code; empty for a code outside the table.
    const std::string& TerrainName(int code) const;
    const Entry& At(int code) const { return entries_.at(code); }

private:
    std::array<Entry, kTerrainTypeCount> entries_;
};
