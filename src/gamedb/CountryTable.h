#pragma once
// The country table: the fixed registration of 242 tags with country ids 1 to
// 237, the lookups between tag and id, and the per-country defaults of
// db\country.csv (colours, technology group, related tags, policy sliders).
//
// A slot holds two unrelated things: the registration fills slots in
// registration order, the database fills them by country id.
#include <array>
#include <cstdint>
#include <string>

#include "gamedb/NameIndex.h"
#include "gamedb/TextLookup.h"

inline constexpr int kCountrySlotCount = 242;
inline constexpr int kTagSearchSlots = 238;  // slots 0 to 237 are searched by tag
inline constexpr int kIdSearchSlots = 239;   // slots 0 to 238 are searched by id
inline constexpr int kPolicyCount = 8;
inline constexpr int kDefaultColour = 18;      // any unknown colour name
inline constexpr int kExoticTechnology = 4;
inline constexpr const char* kCountryTableFile = "db\\country.csv";

enum TechnologyGroup { kLatin = 0, kOrthodox = 1, kMuslim = 2, kChina = 3, kExotic = 4 };

struct CountrySlot {
    // Registration
    std::string tag;
    int32_t id = 0;
    // Database, by country id
    int32_t colour1 = 0;
    int32_t colour2 = 0;
    int32_t technologyGroup = kExoticTechnology;
    std::array<int32_t, 4> relatedTags{1, 0, 0, 0};
    std::array<int32_t, kPolicyCount> policyDefaults{};
    int32_t lastValue = 0;
};

// Colour code of a colour name (ASCII case ignored); 18 for any other name.
int ColourCode(const std::string& name);
// Technology group of a name (ASCII case ignored); -1 for any other name.
int TechnologyGroupCode(const std::string& name);

class CCountryTable {
public:
    CCountryTable() { RegisterCountryTags(); }

    // Fills the slots from the fixed registration list with the database defaults.
    void RegisterCountryTags();

    // The id of the first of slots 0 to 237 whose tag equals the text, ASCII case
    // ignored; 0 when none does.
    int32_t TagToId(const std::string& tag) const;
    // The tag of the first of slots 0 to 238 with that id; "MIN" when none has it.
    const std::string& IdToTag(int32_t id) const;
    // The localised name: the text whose key is the country's tag.
    std::string CountryName(int32_t id, const TextLookup& lookup) const;

    // Reads the table at path up to its "END" row. Unknown tags show "Error in DB";
    // such a row is stored in slot 0. Rows not in the table keep their values.
    void LoadCountryDatabase(const std::string& path);

    // The slot whose number is the id (its database fields); null outside 0 to 241.
    const CountrySlot* CountryData(int32_t id) const;
    const CountrySlot& Slot(int index) const { return slots_.at(index); }

private:
    std::array<CountrySlot, kCountrySlotCount> slots_;
    CNameIndex tagIds_;  // the id of the first of slots 0 to 237 with each tag
};
