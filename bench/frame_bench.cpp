// One frame of the desktop editor's frame loop on the demo game with nothing
// changing: the four map layers, the present and the map area's repaint
// request, as the 10 ms timer runs it; and the same with the mouse moving over
// the map before every frame, so that the status line looks up the province
// under it. Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QMouseEvent>
#include <memory>

#include "map/Map.h"
#include "model/Country.h"
#include "model/Province.h"
#include "panels/CountryPanel.h"
#include "panels/EditorContext.h"
#include "panels/PanelHost.h"
#include "panels/UnitsPage.h"
#include "scenario/Scenario.h"

#include "platform/CriticalError.h"
#include "platform/Dialogs.h"
#include "shell/Editor.h"
#include "shell/MainWindow.h"
#include "shell/MapWidget.h"
#include "shell/StartView.h"
#include "OffscreenDesktop.h"

namespace {

struct Desktop : OffscreenDesktop {
    Desktop() : OffscreenDesktop("frame_bench") {
        DrawFirstFrames();
        QApplication::processEvents();
    }
};

Desktop& TheDesktop() {
    static Desktop desktop;
    return desktop;
}

void BM_IdleFrame(benchmark::State& state) {
    CMainWindow& window = TheDesktop().editor.Window();
    const int before = window.MapArea()->Presents();
    for (auto _ : state) window.RunFrame();
    // Every frame must have reached the map area, or nothing was measured.
    if (window.MapArea()->Presents() - before != static_cast<int>(state.iterations()))
        state.SkipWithError("frames were not presented");
}
BENCHMARK(BM_IdleFrame)->Unit(benchmark::kMicrosecond);

// The idle frame while the Units page shows a country with 100 units, added
// with the page's Add New button and left in its capital, in view: every frame
// places and draws their markers.
void BM_IdleFrameWithUnitMarkers(benchmark::State& state) {
    CMainWindow& window = TheDesktop().editor.Window();
    window.OpenFile(std::string(TESSARION_DEMO_GAME) + "/Scenarios/Demo World.kst");
    std::string error;
    if (!ShowStartView(window, CStartView{"countries", "units", "POL", ""}, error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    CPanelHost& host = *window.Panels();
    CUnitsPage& page = *host.CountryPanel()->Units();
    CCountry& country = *host.Context().scenario.Country(host.Selection().currentCountry);
    auto* add = qobject_cast<QAbstractButton*>(page.Controls().Widget(CUnitsPage::kAddArmy));
    while (country.unitsInService.Count() < state.range(0)) add->click();
    const CProvince& capital = *host.Context().scenario.Province(country.capital);
    host.Context().map.SetViewCentre(capital.centrePosition.x, capital.centrePosition.y);
    for (int frame = 0; frame < 3; ++frame) window.RunFrame();
    const int before = window.MapArea()->Presents();
    for (auto _ : state) window.RunFrame();
    if (window.MapArea()->Presents() - before != static_cast<int>(state.iterations()))
        state.SkipWithError("frames were not presented");
    if (static_cast<int64_t>(page.Markers().LastPlaced().size()) != state.range(0))
        state.SkipWithError("not every unit got its marker");
}
BENCHMARK(BM_IdleFrameWithUnitMarkers)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

void BM_IdleFrameWithMouseMoving(benchmark::State& state) {
    CMainWindow& window = TheDesktop().editor.Window();
    CMapWidget& area = *window.MapArea();
    // A diagonal walk over the whole map, a few pixels a frame: new tiles and
    // new provinces come under the mouse all the time.
    int step = 0;
    int named = 0;
    for (auto _ : state) {
        const QPointF point((step * 7) % CMapWidget::kWidth, (step * 5) % CMapWidget::kHeight);
        ++step;
        QMouseEvent move(QEvent::MouseMove, point, area.mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(&area, &move);
        window.RunFrame();
        if (!window.StatusLine()->text().isEmpty()) ++named;
    }
    if (named == 0) state.SkipWithError("the status line named no province");
}
BENCHMARK(BM_IdleFrameWithMouseMoving)->Unit(benchmark::kMicrosecond);

}  // namespace
