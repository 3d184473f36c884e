// Map tables: loading them, looking up provinces, and writing the demo game.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "Installation.h"
#include "gamedb/ProvinceDatabase.h"
#include "map/ColourScales.h"
#include "map/LandscapeRenderer.h"
#include "map/ShadingGrid.h"
#include "map/TileDecoder.h"
#include "platform/GamePath.h"

namespace {

// The benchmarks that load tables read them from this installation; BM_GenerateDemoGame leaves it
// alone and writes its own copy under the temporary directory.
const std::string kGame = TESSARION_DEMO_GAME;

// Loads every binary map table and the colour scales, and builds the colour table.
void BM_LoadMapTables(benchmark::State& state) {
    for (auto _ : state) {
        CProvinceDatabase boxes;
        boxes.Open("", "", ResolveGamePath(kGame, kBoundingBoxFile));
        CTileDecoder decoder;
        CShadingGrid grid;
        CColourScales scales;
        // The && chain stops at the first table that fails to load, so a pass with a missing table
        // does less work and its time would mean nothing; the error below discards it.
        bool ok = boxes.LoadBoundingBoxes() && decoder.LoadIdGrid(kGame) && decoder.LoadLightmaps(kGame) &&
                  grid.LoadNeighbourhood(kGame) && scales.Load(kGame);
        scales.BuildColourTable();
        if (!ok) state.SkipWithError("the demo game's map tables are missing");
        benchmark::DoNotOptimize(scales.Pixel(64, 23));
    }
}
BENCHMARK(BM_LoadMapTables)->Unit(benchmark::kMillisecond);

// The shading grid as the start-up fills it: every province revealed in turn,
// on the records as they stand before the province table is read.
void BM_StartupShading(benchmark::State& state) {
    CProvinceDatabase provinces;
    provinces.Open("", "", ResolveGamePath(kGame, kBoundingBoxFile));
    CTileDecoder decoder;
    CShadingGrid grid;
    if (!provinces.LoadBoundingBoxes() || !decoder.LoadIdGrid(kGame) || !grid.LoadNeighbourhood(kGame)) {
        state.SkipWithError("the demo game's map tables are missing");
        return;
    }
    // Gathered before the timed loop, so that only the shading is measured. The vector is indexed
    // by province id, slot 0 included.
    std::vector<ShadingFacts> facts(kProvinceSlots);
    for (int id = 0; id < kProvinceSlots; ++id) {
        const CProvince& province = provinces.ProvinceById(id);
        facts[id] = ShadingFacts{province.terrain, province.revealed, province.boundingBox};
    }
    // Decoder and grid are kept across iterations: each pass after the first is handed the grid
    // the one before it filled.
    for (auto _ : state) {
        CLandscapeRenderer::ShadeAsRevealedInTurn(decoder, grid, facts);
        benchmark::DoNotOptimize(grid.Shading(100, 100));
    }
}
BENCHMARK(BM_StartupShading)->Unit(benchmark::kMillisecond);

// Points on land tiles in a spread of tiles, so that every query decodes.
std::vector<std::pair<int, int>> DecodingPoints(CTileDecoder& decoder, int zoom) {
    std::vector<std::pair<int, int>> points;
    // The edge of a tile doubles with each zoom step, and the points are in pixels of that zoom,
    // so they only suit ProvinceAt calls with the same zoom.
    const int tile = kTileSize << zoom;
    for (int row = 0; row < TileRows(zoom); row += 3)
        for (int column = 0; column < TilesPerRow(zoom); column += 7) {
            // ListLength() is read for the tile decoded just before it, so the decode has to come
            // first. A list longer than 2 is what counts as land here.
            decoder.DecodeTile(column * tile, row * tile, zoom);
            if (decoder.ListLength() > 2) points.push_back({column * tile + tile / 3, row * tile + tile / 2});
        }
    return points;
}

void BM_ProvinceAtDecoding(benchmark::State& state) {
    const int zoom = static_cast<int>(state.range(0));
    CTileDecoder decoder;
    decoder.LoadLightmaps(kGame);
    std::vector<std::pair<int, int>> points = DecodingPoints(decoder, zoom);
    // Two points are the least that let successive queries change tile; with one, each query after
    // the first would stay in the tile already decoded.
    if (points.size() < 2) {
        state.SkipWithError("no land tiles");
        return;
    }
    size_t i = 0;
    for (auto _ : state) {
        const auto& [x, y] = points[i];
        benchmark::DoNotOptimize(decoder.ProvinceAt(x, y, zoom));
        // Wraps to the first point after the last: with 5 points, i runs 0, 1, 2, 3, 4, 0.
        i = i + 1 == points.size() ? 0 : i + 1;
    }
}
BENCHMARK(BM_ProvinceAtDecoding)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond);

void BM_ProvinceAtCached(benchmark::State& state) {
    CTileDecoder decoder;
    decoder.LoadLightmaps(kGame);
    std::vector<std::pair<int, int>> points = DecodingPoints(decoder, 0);
    if (points.empty()) {
        state.SkipWithError("no land tiles");
        return;
    }
    const auto [x0, y0] = points[points.size() / 2];
    // The low five bits of k step x and the next five step y through a 32 x 32 block, whose corner
    // is the point rounded down to multiples of 32 (74 becomes 64). So k = 33 gives offset (1, 1),
    // and the walk repeats after 1024 queries.
    int k = 0;
    for (auto _ : state) {
        // Mouse movement inside one tile.
        benchmark::DoNotOptimize(decoder.ProvinceAt((x0 & ~31) + (k & 31), (y0 & ~31) + ((k >> 5) & 31), 0));
        ++k;
    }
}
BENCHMARK(BM_ProvinceAtCached)->Unit(benchmark::kNanosecond);

// The whole demo game, as the build writes it.
void BM_GenerateDemoGame(benchmark::State& state) {
    const std::string out = (std::filesystem::temp_directory_path() / "tessarion-bench-demo-game").string();
    InstallationOptions options;
    options.threads = static_cast<int>(state.range(0));
    double bytes = 0;
    for (auto _ : state) {
        // Clears what an earlier run may have left, so that the sizes summed below belong to this
        // write alone. The removal is inside the timed loop and counts towards the result.
        std::filesystem::remove_all(out);
        std::string error;
        if (!WriteInstallation(out, options, error)) state.SkipWithError(error.c_str());
    }
    // Runs after the loop, on the output of the last iteration, so the size is counted once and
    // the walk is not timed.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(out))
        if (entry.is_regular_file()) bytes += static_cast<double>(entry.file_size());
    state.counters["installation_MB"] = bytes / (1024.0 * 1024.0);
    std::filesystem::remove_all(out);
}
// The argument is the thread count. Wall-clock time is needed because the default CPU time covers
// only the main thread and would miss work done on others.
BENCHMARK(BM_GenerateDemoGame)->Arg(1)->Arg(2)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

}  // namespace
