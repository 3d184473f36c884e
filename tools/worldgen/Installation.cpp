/*
 * Builds an installation folder from one seed and stops at the first step that fails, with a
 * message in error and the files written so far left in place. WriteInstallation makes the world
 * model first, then the raster, the map compiler and the text tables, each resting on the ones
 * before it. The scenarios are made before the country table because they also yield the owners
 * from which the country colours are chosen. The file helpers only return false on failure, and
 * WriteInstallation words the message.
 */
#include "Installation.h"

#include <sys/stat.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string_view>

#include "CountryColours.h"
#include "DemoScenarios.h"
#include "EditorTextsData.h"
#include "GameTables.h"
#include "PixelArt.h"
#include "platform/TextFile.h"

namespace {

// A folder that is already there counts as success, so an installation can be written over an
// older one. Anything else under that name, such as a plain file, is a failure.
bool MakeFolder(const std::string& path) {
    struct stat info;
    if (::stat(path.c_str(), &info) == 0) return S_ISDIR(info.st_mode);
    return ::mkdir(path.c_str(), 0755) == 0;
}

bool MakeFolders(const std::string& root, std::string& error) {
    // mkdir makes one level at a time, so a parent has to stand before its children in this list.
    // The empty entry is the root itself, whose own parent must already exist.
    for (const char* folder : {"", "/config", "/db", "/map", "/gfx", "/gfx/palette", "/gfx/map", "/gfx/map/landscape",
                               "/Scenarios"}) {
        std::string path = root + folder;
        if (!MakeFolder(path)) {
            error = "cannot create the folder " + path;
            return false;
        }
    }
    return true;
}

// Writes the bytes as they are (the table carries its own CR LF).
bool WriteBytes(const std::string& path, std::string_view bytes) {
    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    bool ok = std::fwrite(bytes.data(), 1, bytes.size(), out) == bytes.size();
    // Buffered bytes may reach the disk only on closing, so a full disk can show up here after
    // fwrite has reported success.
    if (std::fclose(out) != 0) ok = false;
    return ok;
}

bool CopyFile(const std::string& from, const std::string& to) {
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in) return false;
    FILE* out = std::fopen(to.c_str(), "wb");
    // If the target cannot be opened, the loop is skipped and the source is still closed below.
    bool ok = out != nullptr;
    char buffer[65536];
    size_t got;
    while (ok && (got = std::fread(buffer, 1, sizeof buffer, in)) > 0) ok = std::fwrite(buffer, 1, got, out) == got;
    // fread returns 0 both at the end of the file and on a read error; only ferror tells a
    // complete copy from a broken one.
    if (std::ferror(in)) ok = false;
    std::fclose(in);
    if (out && std::fclose(out) != 0) ok = false;
    return ok;
}

double SecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

bool WriteTextFile(const std::string& path, const std::string& text) {
    CTextOutput output;
    if (!output.Open(path)) return false;
    output.Write(text);
    return output.Close();
}

bool WriteInstallation(const std::string& outDir, const InstallationOptions& options, std::string& error,
                       InstallationReport* report) {
    // Stands in when the caller passes no report, so the code below can fill r without testing for
    // null.
    InstallationReport local;
    InstallationReport& r = report ? *report : local;
    if (!MakeFolders(outDir, error)) return false;

    auto start = std::chrono::steady_clock::now();
    WorldOptions worldOptions;
    worldOptions.seed = options.seed;
    worldOptions.threads = options.threads;
    CWorldModel model(worldOptions);
    r.modelSeconds = SecondsSince(start);
    // The counters below are added to and not reset, so a caller should pass a fresh report.
    int placed = 0;
    for (const WorldSeed& seed : model.Seeds()) {
        ++placed;
        if (seed.kind == PixelClass::Land) ++r.landProvinces;
        else if (seed.kind == PixelClass::Sea) ++r.seaZones;
        else ++r.inlandWaters;
        // The test keeps the index inside the seven counters; a terrain outside 0 to 6 is left out
        // of the counts.
        if (seed.terrain >= 0 && seed.terrain < 7) ++r.terrainCounts[seed.terrain];
    }
    if (placed != CWorldModel::kProvinces) {
        error = "the world has " + std::to_string(placed) + " provinces instead of 1614";
        return false;
    }

    start = std::chrono::steady_clock::now();
    // The compiler and the tables are built on this raster, and CGameTables keeps references to
    // both raster and compiler, so they must live until the last text is made.
    auto raster = std::make_unique<CWorldRaster>(model);
    CMapCompiler compiler(*raster);
    r.rasterSeconds = SecondsSince(start);
    // A province can have a seed and still win no pixel in the raster; that ends the run before a
    // table is written.
    for (int id = 1; id <= CWorldModel::kProvinces; ++id)
        if (raster->PixelCount(id) == 0) {
            error = "province " + std::to_string(id) + " has no pixels";
            return false;
        }

    start = std::chrono::steady_clock::now();
    if (!compiler.WriteTables(outDir + "/map", error, &r.lightmaps)) return false;
    CGameTables tables(*raster, compiler, options.seed);
    r.tableSeconds = SecondsSince(start);

    // The scenarios first: the countries' colours depend on who borders whom.
    start = std::chrono::steady_clock::now();
    std::vector<std::vector<int>> owners;
    for (DemoScenarioFile& file : DemoScenarioFiles(tables, compiler, options.seed, &owners)) {
        std::string path = file.path;
        // Scenario paths may carry backslashes, which are turned into slashes so that they name a
        // file inside a folder here.
        std::replace(path.begin(), path.end(), '\\', '/');
        if (!WriteTextFile(outDir + "/" + path, file.text)) {
            error = "cannot write " + outDir + "/" + path;
            return false;
        }
    }
    r.scenarioSeconds = SecondsSince(start);

    start = std::chrono::steady_clock::now();
    // Indexed by province id, with slot 0 left empty. Only the neighbour is tested for land
    // (terrain below 5), so a sea zone also gets a list of the land it touches.
    std::vector<std::vector<int>> landNeighbours(tables.Provinces().size());
    for (size_t id = 1; id < landNeighbours.size(); ++id)
        for (const AdjacencyEntry& entry : compiler.Neighbours(static_cast<int>(id)))
            if (entry.neighbour > 0 && entry.neighbour < static_cast<int>(landNeighbours.size()) &&
                tables.Provinces()[entry.neighbour].terrain < 5)
                landNeighbours[id].push_back(entry.neighbour);
    // All these texts are built while the array is initialised, before the first of them is
    // written. The owners must be filled by then.
    const std::pair<const char*, std::string> texts[] = {
        {"/db/province.csv", tables.ProvinceTable()},
        {"/db/country.csv", tables.CountryTable(ChooseCountryColours(owners, landNeighbours))},
        {"/db/religion.csv", tables.ReligionTable()},
        {"/db/tax_stab.csv", tables.TaxStabilityTable()},
        {"/map/terrain types.csv", tables.TerrainTypesTable()},
        {"/map/colorscales.csv", tables.ColourScalesTable()},
        {"/config/text.csv", tables.TextTable()},
    };
    for (const auto& [name, text] : texts) {
        if (!WriteTextFile(outDir + name, text)) {
            error = std::string("cannot write ") + outDir + name;
            return false;
        }
    }
    // Added to the time of the map tables measured above, not put in its place.
    r.tableSeconds += SecondsSince(start);
    start = std::chrono::steady_clock::now();
    // The editor's text table: the one named by --editor-texts, else the one built in.
    const std::string editorTextsPath = outDir + "/config/editor.csv";
    // Either source is installed byte for byte, without the line end conversion of WriteTextFile.
    if (!options.editorTexts.empty()) {
        if (!CopyFile(options.editorTexts, editorTextsPath)) {
            error = "cannot copy " + options.editorTexts + " to " + editorTextsPath;
            return false;
        }
    } else if (!WriteBytes(editorTextsPath, BuiltInEditorTexts())) {
        error = "cannot write " + editorTextsPath;
        return false;
    }
    r.tableSeconds += SecondsSince(start);

    start = std::chrono::steady_clock::now();
    if (!WritePictures(outDir, error)) return false;
    r.pictureSeconds = SecondsSince(start);
    return true;
}
