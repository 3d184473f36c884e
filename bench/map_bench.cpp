// The map view on the demo game: a full redraw of the 608 x 544 view, a
// one-tile scroll, a change of map mode on the large demo scenario with the
// frame it asks for, the map's start-up, and filling the same image with
// memset as the floor any redraw is measured against.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <string>

#include "Render.h"
#include "gamedb/GameData.h"
#include "gfx/DirectDraw.h"
#include "map/Map.h"
#include "platform/CriticalError.h"

namespace {

// The game, display and map, set up once for the benchmarks that draw.
struct World {
    World() : display(TESSARION_DEMO_GAME) {
        SetErrorHandler(&errors);
        game.Load(TESSARION_DEMO_GAME);
        display.Setup(0);
        display.Init(608, 544, 16, true);
        map = std::make_unique<CMap>(display, game);
        map->InitMap();
        Frame();
    }
    void Frame() {
        for (int layer : {0, 2, 4, 3}) map->Draw(layer);
    }
    CHeadlessErrorHandler errors;
    GameData game;
    CDisplay display;
    std::unique_ptr<CMap> map;
};

World& TheWorld() {
    static World world;
    return world;
}

// arg: the zoom. The start view at zoom 0 is the one the target is set for;
// zooms 1 and 2 show more detail per tile.
void BM_FullRedraw(benchmark::State& state) {
    World& world = TheWorld();
    CMap& map = *world.map;
    while (map.Zoom() < state.range(0)) map.ZoomOut();
    map.SetViewCentre(CMap::kStartCentreX, CMap::kStartCentreY);
    world.Frame();
    for (auto _ : state) {
        map.RequestRedraw();
        map.Draw(0);
        map.Draw(3);
        benchmark::DoNotOptimize(map.BackBuffer().Pixels());
    }
    while (map.Zoom() > 0) map.ZoomIn();
    map.RequestRedraw();
    world.Frame();
}
BENCHMARK(BM_FullRedraw)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

// The whole frame as the frame loop draws it after a redraw request: tiles,
// the copy to the display and the landscape pictures.
void BM_FullFrameZoom0(benchmark::State& state) {
    World& world = TheWorld();
    world.map->SetViewCentre(CMap::kStartCentreX, CMap::kStartCentreY);
    for (auto _ : state) {
        world.map->RequestRedraw();
        world.Frame();
        benchmark::DoNotOptimize(world.display.DrawingImage()->Pixels());
    }
}
BENCHMARK(BM_FullFrameZoom0)->Unit(benchmark::kMillisecond);

// One tile east, then one back west: each step scrolls the ring and redraws
// one column of tiles. arg 1 does the same south and north (one row).
void BM_OneTileScroll(benchmark::State& state) {
    World& world = TheWorld();
    CMap& map = *world.map;
    map.SetViewCentre(CMap::kStartCentreX, CMap::kStartCentreY);
    map.RequestRedraw();
    world.Frame();
    const bool rows = state.range(0) == 1;
    int direction = 1;
    for (auto _ : state) {
        map.Scroll(rows ? 0 : direction, rows ? direction : 0);
        map.Draw(0);
        map.Draw(3);
        direction = -direction;
        benchmark::DoNotOptimize(map.BackBuffer().Pixels());
    }
}
BENCHMARK(BM_OneTileScroll)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The large demo scenario open on the map (owners, cultures and religions as
// the scenario has them), in its own world.
struct ScenarioWorld : World {
    ScenarioWorld() {
        std::string error;
        scenario = OpenScenarioForMap(game, std::string(TESSARION_DEMO_GAME) + "/Scenarios/Demo World.kst", error);
        map->SetModeSource(scenario.get());
        map->SetMapMode(0, kTerrainMode);
        Frame();
    }
    std::unique_ptr<CMapModeSource> scenario;
};

// arg: a map mode. Each step chooses it from the View menu (or back to the
// terrain), which repaints every province, and draws the frame that the
// change asks for: every tile, the copy to the display and the pictures.
void BM_ModeSwitchAndFrame(benchmark::State& state) {
    static ScenarioWorld world;
    CMap& map = *world.map;
    map.SetViewCentre(CMap::kStartCentreX, CMap::kStartCentreY);
    const int32_t modes[2] = {static_cast<int32_t>(state.range(0)), kTerrainMode};
    int step = 0;
    for (auto _ : state) {
        map.HoldMapMode(modes[step++ & 1]);
        world.Frame();
        benchmark::DoNotOptimize(world.display.DrawingImage()->Pixels());
    }
    map.ReleaseHeldMapMode();
    world.Frame();
}
BENCHMARK(BM_ModeSwitchAndFrame)
    ->ArgName("mode")
    ->DenseRange(kOwnedMode, kContinentMode)
    ->Unit(benchmark::kMillisecond);

// The repaint of every province alone, without the frame.
void BM_ModeSwitchOnly(benchmark::State& state) {
    static ScenarioWorld world;
    CMap& map = *world.map;
    const int32_t modes[2] = {static_cast<int32_t>(state.range(0)), kTerrainMode};
    int step = 0;
    for (auto _ : state) {
        map.HoldMapMode(modes[step++ & 1]);
        benchmark::DoNotOptimize(map.Province(1).colourCode);
    }
    map.ReleaseHeldMapMode();
}
BENCHMARK(BM_ModeSwitchOnly)->ArgName("mode")->DenseRange(kOwnedMode, kContinentMode)->Unit(benchmark::kMicrosecond);

// Start-up of the map with every table, the reveals that fill the shading
// grid, the province table and the landscape pictures.
void BM_InitMap(benchmark::State& state) {
    CHeadlessErrorHandler errors;
    CScopedErrorHandler scope(&errors);
    GameData game;
    game.Load(TESSARION_DEMO_GAME);
    CDisplay display(TESSARION_DEMO_GAME);
    display.Setup(0);
    display.Init(608, 544, 16, true);
    for (auto _ : state) {
        CMap map(display, game);
        benchmark::DoNotOptimize(map.InitMap());
    }
}
BENCHMARK(BM_InitMap)->Unit(benchmark::kMillisecond);

// The floor: the same 608 x 544 16-bit image filled with memset.
void BM_MemsetFloor(benchmark::State& state) {
    std::vector<uint16_t> image(608 * 544);
    uint8_t value = 0;
    for (auto _ : state) {
        std::memset(image.data(), value++, image.size() * sizeof(uint16_t));
        benchmark::DoNotOptimize(image.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_MemsetFloor)->Unit(benchmark::kMicrosecond);

}  // namespace
