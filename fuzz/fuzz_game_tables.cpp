// Feeds arbitrary bytes to the readers of the game's static tables. The first
// byte chooses the file that receives the rest of the input; the other files
// of the installation hold small valid tables. A small table is loaded by its
// own reader; the province table, adjacency and bounding boxes go through the
// province database of one game kept for the whole run (so each load also
// meets what the inputs before left behind), reloaded as for New and Open when
// the first byte's high bit is set, and then queried.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "gamedb/CountryTable.h"
#include "gamedb/Cultures.h"
#include "gamedb/GameData.h"
#include "gamedb/Goods.h"
#include "platform/CriticalError.h"
#include "text/CsvReader.h"

namespace {

void AppendInt32(std::string& bytes, int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

std::string DefaultAdjacency() {
    // Province 1 borders 2 and the inland water 3; 2 borders 1 over a crossing.
    std::string bytes;
    const int32_t index[] = {0, 0, 2, 3};
    for (int id = 0; id < 1616; ++id) AppendInt32(bytes, id < 4 ? index[id] : 3);
    for (int32_t value : {2, 0, 0, 3, 0, 0, 1, 1, 0}) AppendInt32(bytes, value);
    return bytes;
}

std::string DefaultBoxes() {
    std::string bytes;
    for (int id = 0; id < 1615; ++id) {
        for (int32_t value : {id, id, id + 10, id + 20}) AppendInt32(bytes, value);
    }
    return bytes;
}

struct GameFile {
    const char* path;
    std::string contents;
};

GameFile g_files[] = {
    {"db/province.csv",
     "header\n"
     "0;None;x;exotic;none;0;0;0;0;0;0;0;0;8;0;0;NOTHING;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;-1;0;0;-1;0;0;-1;0;0;-1;0;0;-;-;-;#N/A;0;0;0;\n"
     "1;Land;x;catholic;french;0;0;0;0;0;0;2;3;0;0;1;WINE;0;0;1;50;1.5;0.5;2;3;0;0;5;5;0;0;0;0;3;0;4;1;-1;0;0;-1;0;0;-1;0;0;France;Western Europe;Europe;#N/A;3;0;0;\n"
     "2;Coast;x;sunni;arabic;0;0;0;0;0;0;1;1;1;0;0;SALT;0;0;0;0;0;0;0;0;7;7;0;0;9;9;0;0;0;-1;0;0;-1;0;0;-1;0;0;-1;0;0;Levant;Middle East;Asia;Town;0;0;0;\n"
     "3;Water;x;exotic;none;0;0;0;0;0;0;0;0;6;0;0;NOTHING;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;0;-1;0;0;-1;0;0;-1;0;0;-1;0;0;Lake;Lake;-;#N/A;0;0;0;\n"},
    {"map/adjacent.tbl", DefaultAdjacency()},
    {"db/country.csv",
     "header\nENG;Red;Blue;latin;GBR;FRA;ENG;ENG;1;2;3;4;5;6;7;8;9;\nFRA;Green;White;exotic;ENG;ENG;ENG;ENG;0;0;0;0;0;0;0;0;0;\nEND;\n"},
    {"db/religion.csv", "header\ncatholic;1;2;3;4;5;6;7;8;9;\nEND;\n"},
    {"map/terrain types.csv",
     "h\n0;Plains;1\n1;Forest;1\n2;Mountain;2\n3;Desert;1\n4;Marsh;1\n5;Sea;0\n6;Water;0\n7;x;0\n8;y;0\n9;z;0\n"},
    {"db/tax_stab.csv", "h\n1;2\n"},
    {"map/boundbox.tbl", DefaultBoxes()},
};
constexpr int kFileCount = static_cast<int>(std::size(g_files));

std::string g_root;
CRecordingErrorHandler g_recorder;

void WriteFile(const std::string& relative, const uint8_t* data, size_t size) {
    std::string path = g_root + "/" + relative;
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) std::abort();
    if (size > 0 && std::fwrite(data, 1, size, file) != size) std::abort();
    std::fclose(file);
}

void WriteDefault(int which) {
    const std::string& contents = g_files[which].contents;
    WriteFile(g_files[which].path, reinterpret_cast<const uint8_t*>(contents.data()), contents.size());
}

void LoadProvinces(bool reload) {
    static GameData* game = [] {
        auto* loaded = new GameData;
        loaded->Load(g_root);
        return loaded;
    }();
    CProvinceDatabase& provinces = game->Provinces();
    provinces.Open(game->GamePath(kProvinceTableFile), game->GamePath(kAdjacencyFile),
                   game->GamePath(kBoundingBoxFile));
    provinces.LoadBoundingBoxes();
    provinces.LoadAdjacency();
    provinces.LoadProvinceDatabase();
    for (int id = 0; id < kProvinceRowCount; id += 97) {
        provinces.MarkKnown(id, id % 238);
        (void)provinces.ProvinceCentre(id);
        const CProvince& province = game->ProvinceById(id);
        (void)GoodsKey(province.goods);
        (void)CultureName(province.culture);
        (void)game->TerrainTypes().TerrainName(province.terrain);
    }
    if (reload) game->ReloadScenarioTables();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // A memory file system when there is one: every input is written to disk.
    std::filesystem::path temp = std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm")
                                                                           : std::filesystem::temp_directory_path();
    std::string pattern = (temp / "fuzz-game-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) std::abort();
    g_root = pattern;
    std::filesystem::create_directories(g_root + "/db");
    std::filesystem::create_directories(g_root + "/map");
    for (int which = 0; which < kFileCount; ++which) WriteDefault(which);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(g_root, ignored);
    });
    SetErrorHandler(&g_recorder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    int which = data[0] % kFileCount;
    WriteFile(g_files[which].path, data + 1, size - 1);
    std::string path = g_root + "/" + g_files[which].path;
    switch (which) {
    case 2: {
        CCountryTable countries;
        countries.LoadCountryDatabase(path);
        for (int id = -1; id < 243; id += 17) (void)countries.IdToTag(id), (void)countries.CountryData(id);
        break;
    }
    case 3: {
        CReligionTable religions;
        religions.Load(path);
        (void)religions.ReligionHead(2);
        break;
    }
    case 4: {
        CTerrainTypes terrain;
        terrain.Load(path);
        for (int code = -1; code <= kTerrainTypeCount; ++code) (void)terrain.TerrainName(code);
        break;
    }
    case 5: {
        CCsvReader taxes(path);
        break;
    }
    default:
        LoadProvinces(data[0] >= 128);
        break;
    }

    g_recorder.messages.clear();
    g_recorder.boxTexts.clear();
    WriteDefault(which);
    return 0;
}
