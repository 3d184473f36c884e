// Blits over the whole 608 x 544 map view: the frame budget of the map is
// 3 ms for everything it draws.
#include <benchmark/benchmark.h>

#include <memory>

#include "gfx/DirectDraw.h"
#include "gfx/ImageBase.h"
#include "gfx/Palette.h"
#include "platform/CriticalError.h"

namespace {

// Measures how fast CImageBase draws or copies one image onto another, over a shared kind of
// set-up: a display, a palette and a view-sized 16-bit target. Each benchmark builds its own
// Scene, makes the source picture outside the timed loop, then repeats one operation onto the
// scene's target. The picture's depth, scroll origin, zoom reduction and colour key flag select
// the case measured. Sources are made with the scene's display, so they are declared after the
// scene and destroyed before it.
constexpr int kViewWidth = 608;
constexpr int kViewHeight = 544;

struct Scene {
    Scene() : display("/nonexistent") {
        palette = display.GetPalette("bench.pal");
        for (int i = 0; i < 256; ++i)
            palette->SetColour(i, static_cast<uint8_t>(i), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i * 3));
        // Follows the loop so that the tables see the final colours. The third value wraps at
        // eight bits: entry 100 gets 300 - 256 = 44.
        palette->BuildTables(display.Format());
        target = std::make_unique<CImageBase>(display);
        target->CreateSized(kViewWidth, kViewHeight, 16, kStorageMemory);
    }
    // An 8-bit picture: mostly colours, some transparent runs and shadow.
    std::unique_ptr<CImageBase> Indices(int width, int height) {
        auto image = std::make_unique<CImageBase>(display);
        image->CreateSized(width, height, 8, kStorageMemory);
        image->SetPalette(palette);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // Seven is odd, so 64 neighbouring pixels of a row meet each v once: 8 become 0, 4
                // become 1 and 52 become 14 to 65. Row 0 starts with v = 0, 7, 14, stored as 0, 0,
                // 16.
                const int v = (x * 7 + y * 13) % 64;
                image->Row(y)[x] = static_cast<uint8_t>(v < 8 ? 0 : v < 12 ? 1 : v + 2);
            }
        return image;
    }
    std::unique_ptr<CImageBase> Pixels(bool keyed) {
        auto image = std::make_unique<CImageBase>(display);
        image->CreateSized(kViewWidth, kViewHeight, 16, kStorageMemory);
        for (int y = 0; y < kViewHeight; ++y)
            for (int x = 0; x < kViewWidth; ++x)
                image->Row16(y)[x] = (x + y) % 17 == 0 ? display.ColourKey() : static_cast<uint16_t>(x * 31 + y);
        // The key pixels, one in 17 along a row, are written either way. The argument changes this
        // flag alone, so both settings work on identical data.
        image->SetHasColourKey(keyed);
        return image;
    }

    // Built in this order and destroyed in reverse: the handler is in place before the display is
    // constructed, and the target goes before its display.
    CRecordingErrorHandler errors;
    CScopedErrorHandler scope{&errors};
    CDisplay display;
    CPalette* palette = nullptr;
    std::unique_ptr<CImageBase> target;
};

void SetPixels(benchmark::State& state) {
    state.SetItemsProcessed(state.iterations() * kViewWidth * kViewHeight);
}

void BM_PaletteBlitRing(benchmark::State& state) {
    Scene scene;
    auto source = scene.Indices(kViewWidth, kViewHeight);
    scene.target->SetScrollOrigin(300, 200);
    for (auto _ : state) {
        source->Draw(0, 0, nullptr, nullptr, *scene.target);
        benchmark::ClobberMemory();
    }
    SetPixels(state);
}
BENCHMARK(BM_PaletteBlitRing);

void BM_PaletteBlitZoom2(benchmark::State& state) {
    Scene scene;
    // Four times the view on each side, 2432 x 2176, to go with a reduction of 2 (608 << 2).
    // SetPixels still counts view pixels.
    auto source = scene.Indices(kViewWidth * 4, kViewHeight * 4);
    source->SetZoomReduction(2);
    for (auto _ : state) {
        source->Draw(0, 0, nullptr, nullptr, *scene.target);
        benchmark::ClobberMemory();
    }
    SetPixels(state);
}
BENCHMARK(BM_PaletteBlitZoom2);

void BM_PaletteSprites(benchmark::State& state) {
    // 300 landscape-sized pictures (32 x 24) spread over the view.
    Scene scene;
    auto source = scene.Indices(32, 24);
    for (auto _ : state) {
        // Some pictures hang over the right or bottom edge: number 6 starts at x = 582 and reaches
        // 614, past the width of 608. The item count includes such pictures in full.
        for (int i = 0; i < 300; ++i)
            source->Draw((i * 97) % (kViewWidth - 16), (i * 53) % (kViewHeight - 12), nullptr, nullptr,
                         *scene.target);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * 300 * 32 * 24);
}
BENCHMARK(BM_PaletteSprites);

void BM_PixelCopy(benchmark::State& state) {
    Scene scene;
    auto source = scene.Pixels(state.range(0) != 0);
    for (auto _ : state) {
        source->Draw(0, 0, nullptr, nullptr, *scene.target);
        benchmark::ClobberMemory();
    }
    SetPixels(state);
}
BENCHMARK(BM_PixelCopy)->Arg(0)->Arg(1);

void BM_CopyRingTo(benchmark::State& state) {
    Scene scene;
    auto ring = scene.Pixels(false);
    ring->SetScrollOrigin(320, 96);
    for (auto _ : state) {
        ring->CopyRingTo(0, 0, *scene.target);
        benchmark::ClobberMemory();
    }
    SetPixels(state);
}
BENCHMARK(BM_CopyRingTo);

}  // namespace
