#include "gamedb/TerrainTypes.h"

#include "platform/CriticalError.h"
#include "text/Convert.h"
#include "text/CsvReader.h"

void CTerrainTypes::Load(const std::string& path) {
    entries_.fill(Entry{});
    CCsvReader csv(path);
    if (!csv.IsOpen()) return;  // the reader has shown the missing file
    int loaded = 0;
    if (csv.SkipLines(1)) {
        std::string number;
        for (; loaded < kTerrainTypeCount; ++loaded) {
            Entry& entry = entries_[loaded];
            if (!csv.SkipFields(1)) break;
            if (!csv.ReadField(entry.name, kTerrainNameLimit)) break;
            // The number of the last row may end the file without a line feed.
            bool more = csv.ReadField(number);
            if (!more && number.empty()) break;
            entry.value = TextToDouble(number);
        }
        if (loaded < kTerrainTypeCount) entries_[loaded] = Entry{};  // a partial row
    }
    if (loaded < kTerrainTypeCount) {
        CriticalError("%s has only %d of %d terrain types\n", kTerrainTypesFile, loaded,
                      kTerrainTypeCount);
    }
}

const std::string& CTerrainTypes::TerrainName(int code) const {
    static const std::string kNone;
    return code >= 0 && code < kTerrainTypeCount ? entries_[code].name : kNone;
}
