#pragma once
// Religion codes 0 to 10, their display texts and difference rule, the head
// country of each religion and the modifier columns of db\religion.csv.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "gamedb/TextLookup.h"

inline constexpr int kReligionCount = 11;
inline constexpr int kPaganReligion = 7;
inline constexpr int kReligionModifierColumns = 9;
inline constexpr const char* kReligionTableFile = "db\\religion.csv";

// The localisation key of the code; "PAGAN" for a code outside the table.
const char* ReligionKey(int code);
std::string ReligionText(int code, const TextLookup& lookup);
// Counter-reformed (2) and catholic (3) count as the same religion.
bool ReligionsDiffer(int a, int b);
// The code of a religion word of the province table; 7 for any other word.
int ProvinceReligionCode(const std::string& word);

class CReligionTable {
public:
    CReligionTable() { heads_.fill(0); }

    // Reads the modifier columns from the table at path and clears the heads.
    // A table that ends without its "END" row keeps the rows read and says so.
    void Load(const std::string& path);

    // Reformed (1) answers with the protestant head, counter-reformed (2) with
    // the catholic head; 0 for a code outside the table.
    int32_t ReligionHead(int code) const;
    // Stores into the code's own slot; codes outside the table are ignored.
    void SetReligionHead(int code, int32_t countryId);

    // Modifier column 0 to 8: one value per table row, value x 0.01.
    const std::vector<float>& Modifiers(int column) const { return modifiers_.at(column); }

private:
    std::array<int32_t, kReligionCount> heads_;
    std::array<std::vector<float>, kReligionModifierColumns> modifiers_;
};
