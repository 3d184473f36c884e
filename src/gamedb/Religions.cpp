#include "gamedb/Religions.h"

#include "platform/CriticalError.h"
#include "gamedb/NameIndex.h"
#include "platform/GamePath.h"
#include "text/CsvReader.h"

namespace {

constexpr const char* kReligionKeys[kReligionCount] = {
    "PROTESTANT", "REFORMED", "CREFCATHOLIC", "CATHOLIC", "ORTHODOX", "SUNNI",
    "SHIITE", "PAGAN", "KONFUCIAN", "BUDDHIST", "HINDU",
};

struct ReligionWord {
    const char* word;
    int code;
};

// Code 2 has no word in the province table.
constexpr ReligionWord kProvinceReligionWords[] = {
    {"protestant", 0}, {"reformed", 1}, {"catholic", 3}, {"orthodox", 4},
    {"sunni", 5}, {"shiite", 6}, {"exotic", 7}, {"confucianism", 8},
    {"buddhism", 9}, {"hinduism", 10},
};

bool ValidReligion(int code) { return code >= 0 && code < kReligionCount; }

}  // namespace

const char* ReligionKey(int code) {
    return ValidReligion(code) ? kReligionKeys[code] : kReligionKeys[kPaganReligion];
}

std::string ReligionText(int code, const TextLookup& lookup) { return lookup(ReligionKey(code)); }

bool ReligionsDiffer(int a, int b) {
    if (a == b) return false;
    bool aCatholic = a == 2 || a == 3;
    bool bCatholic = b == 2 || b == 3;
    return !(aCatholic && bCatholic);
}

int ProvinceReligionCode(const std::string& word) {
    static const CNameIndex index = [] {
        CNameIndex words;
        for (const ReligionWord& entry : kProvinceReligionWords) words.Add(entry.word, entry.code);
        return words;
    }();
    return index.Find(word, kPaganReligion);
}

void CReligionTable::Load(const std::string& path) {
    // The heads belong to the scenario: they start empty and its global data sets them.
    heads_.fill(0);
    for (auto& column : modifiers_) column.clear();

    CCsvReader csv(path);
    if (!csv.IsOpen()) return;  // the reader has shown the missing file
    std::string first;
    for (;;) {
        // The first skip passes the header; later ones the rest of the row read,
        // which is why rows carry a field after the ninth value.
        if (!csv.SkipLines(1)) break;
        bool more = csv.ReadField(first, 255);
        if (EqualsNoCase(first, "END")) return;
        if (!more) break;
        int32_t values[kReligionModifierColumns];
        int read = 0;
        while (read < kReligionModifierColumns && csv.ReadInt(values[read])) ++read;
        if (read < kReligionModifierColumns) break;
        for (int column = 0; column < kReligionModifierColumns; ++column) {
            modifiers_[column].push_back(static_cast<float>(values[column] * 0.01));
        }
    }
    CriticalError("Missing END row in %s\n", kReligionTableFile);
}

int32_t CReligionTable::ReligionHead(int code) const {
    if (code == 1) code = 0;
    else if (code == 2) code = 3;
    return ValidReligion(code) ? heads_[code] : 0;
}

void CReligionTable::SetReligionHead(int code, int32_t countryId) {
    if (ValidReligion(code)) heads_[code] = countryId;
}
