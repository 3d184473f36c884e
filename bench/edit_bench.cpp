// Edits on the large demo scenario through the real window: painting a
// province on the Overview page (the press, the handler, the recolouring it
// asks for) and the frame that draws the result; what the undo history adds to
// an edit at the commit point, one undo, one redo, and the memory 200 steps
// hold; the edits that change more than one record (Properties, Add Country,
// Drop Country) at the commit point right after another edit or an undo.
// Runs on Qt's offscreen platform.
#include <benchmark/benchmark.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QTabBar>
#include <functional>
#include <memory>
#include <string>

#include "map/Map.h"
#include "model/Country.h"
#include "model/Province.h"
#include "panels/CountryPanel.h"
#include "panels/EditHistory.h"
#include "panels/EditorContext.h"
#include "panels/PanelHost.h"
#include "panels/ScenarioPropertiesDialog.h"
#include "platform/CriticalError.h"
#include "platform/Dialogs.h"
#include "platform/qt/ModalRunner.h"
#include "scenario/Scenario.h"
#include "shell/Editor.h"
#include "shell/MainWindow.h"
#include "OffscreenDesktop.h"

namespace {

struct Desktop : OffscreenDesktop {
    Desktop() : OffscreenDesktop("edit_bench") {
        editor.Window().OpenFile(std::string(TESSARION_DEMO_GAME) + "/Scenarios/Demo World.kst");
        editor.Window().Tabs()->setCurrentIndex(2);
        DrawFirstFrames();
    }
};

Desktop& TheDesktop() {
    static Desktop desktop;
    return desktop;
}

// A point of the map view on a land province owned by another country than
// the painter, with the view centred on it; the painter becomes current.
bool PreparePaint(CEditor& editor, QPoint& point, int& painted) {
    CScenario& scenario = editor.Scenario();
    CPanelHost& host = *editor.Window().Panels();
    CMap& map = editor.Map();
    for (int id = 1; id <= kLastWorldProvince; ++id) {
        const CProvince& province = *scenario.Province(id);
        if (!province.IsLand() || !province.owner || province.city) continue;
        map.SetViewCentre(province.centrePosition.x, province.centrePosition.y);
        for (int y = 0; y < 544; y += 2) {
            for (int x = 0; x < 608; x += 2) {
                const WorldPoint at = map.ScreenToWorld(x, y);
                if (map.ProvinceAtWorld(at.x, at.y) != id) continue;
                for (CCountry* painter : scenario.CountryList()) {
                    if (painter != province.owner && painter->Number() != kRebelsCountry) {
                        host.Selection().currentCountry = painter->Number();
                        point = QPoint(x, y);
                        painted = id;
                        return true;
                    }
                }
            }
        }
    }
    return false;
}

// One paint (Ctrl and a left press) or erase (Ctrl and a right press) of
// Owned, alternately, with the frame that shows it.
void BM_PaintOwnedAndDraw(benchmark::State& state) {
    CEditor& editor = TheDesktop().editor;
    CPanelHost& host = *editor.Window().Panels();
    QPoint point;
    int id = 0;
    if (!PreparePaint(editor, point, id)) {
        state.SkipWithError("no province to paint");
        return;
    }
    editor.Window().RunFrame();
    const CProvince& province = *editor.Scenario().Province(id);
    const int painter = host.Selection().currentCountry;
    bool paint = true;
    int changes = 0;
    for (auto _ : state) {
        if (paint) {
            host.MapLeftClick(point.x(), point.y(), true);
        } else {
            host.MapRightClick(point.x(), point.y(), true);
        }
        editor.Window().RunFrame();
        // Each press must have changed the owner, or nothing was measured.
        const bool owned = province.owner && province.owner->Number() == painter;
        changes += owned == paint ? 1 : 0;
        paint = !paint;
    }
    if (changes != static_cast<int>(state.iterations())) state.SkipWithError("a press changed nothing");
}
BENCHMARK(BM_PaintOwnedAndDraw)->Unit(benchmark::kMillisecond);

// The commit point with the history listening, once the idle time after the
// previous step has made the text of the present state: what every edit pays.
void BM_CommitPointWithHistory(benchmark::State& state) {
    CEditor& editor = TheDesktop().editor;
    CPanelHost& host = *editor.Window().Panels();
    CEditHistory& history = *editor.Window().History();
    CScenario& scenario = editor.Scenario();
    CCountry* country = *scenario.CountryList().begin();
    float gold = 0;
    for (auto _ : state) {
        state.PauseTiming();
        history.KeepCurrentState();
        state.ResumeTiming();
        host.Commit("Gold", [&] { country->treasury = ++gold; });
    }
}
BENCHMARK(BM_CommitPointWithHistory)->Unit(benchmark::kMillisecond);

// The same commit point without a history: the difference to the above is the
// extra cost.
void BM_CommitPointWithoutHistory(benchmark::State& state) {
    CEditor& editor = TheDesktop().editor;
    CPanelHost& host = *editor.Window().Panels();
    CEditHistory& history = *editor.Window().History();
    CCountry* country = *editor.Scenario().CountryList().begin();
    float gold = 0;
    host.SetJournal(nullptr);
    for (auto _ : state) host.Commit("Gold", [&] { country->treasury = ++gold; });
    host.SetJournal(&history);
}
BENCHMARK(BM_CommitPointWithoutHistory)->Unit(benchmark::kMillisecond);

// An edit that may change everything and comes before any idle time: the
// pieces of the present state not written yet are written at the commit point.
void BM_CommitPointBeforeIdle(benchmark::State& state) {
    CEditor& editor = TheDesktop().editor;
    CPanelHost& host = *editor.Window().Panels();
    CCountry* country = *editor.Scenario().CountryList().begin();
    float gold = 0;
    for (auto _ : state) host.Commit("Gold", [&] { country->treasury = ++gold; });
}
BENCHMARK(BM_CommitPointBeforeIdle)->Unit(benchmark::kMillisecond);

// The same edit saying what it changes (the country's record, as the country
// pages' edits say): only that piece of the text is written again.
void BM_CommitPointBeforeIdleWithScope(benchmark::State& state) {
    CEditor& editor = TheDesktop().editor;
    CPanelHost& host = *editor.Window().Panels();
    CCountry* country = *editor.Scenario().CountryList().begin();
    const EditScope scope = EditScope::Countries({country->Number()});
    float gold = 0;
    for (auto _ : state) host.Commit("Gold", [&] { country->treasury = ++gold; }, {}, scope);
}
BENCHMARK(BM_CommitPointBeforeIdleWithScope)->Unit(benchmark::kMillisecond);

// One undo (or redo) of a paint, with the Overview page showing: the document
// read back from its text and the panels and map made again.
void UndoOrRedo(benchmark::State& state, bool undo) {
    CEditor& editor = TheDesktop().editor;
    CPanelHost& host = *editor.Window().Panels();
    CEditHistory& history = *editor.Window().History();
    editor.Window().Tabs()->setCurrentIndex(2);
    QPoint point;
    int id = 0;
    if (!PreparePaint(editor, point, id)) {
        state.SkipWithError("no province to paint");
        return;
    }
    host.MapLeftClick(point.x(), point.y(), true);
    history.KeepCurrentState();
    if (undo) history.Undo();
    for (auto _ : state) {
        if (undo) {
            state.PauseTiming();
            history.Redo();
            state.ResumeTiming();
            history.Undo();
        } else {
            state.PauseTiming();
            history.Undo();
            state.ResumeTiming();
            history.Redo();
        }
    }
    if (history.RedoName() != (undo ? "Paint Owned" : "")) state.SkipWithError("undo or redo did not run");
}
void BM_Undo(benchmark::State& state) { UndoOrRedo(state, true); }
void BM_Redo(benchmark::State& state) { UndoOrRedo(state, false); }
BENCHMARK(BM_Undo)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Redo)->Unit(benchmark::kMillisecond);

// Answers every question Yes (Add Country asks, Drop Country asks when the
// country has centres of trade) while it lives.
class CYesDialogs : public CHeadlessDialogs {
public:
    bool AskYesNo(const std::string&, const std::string&) override { return true; }
};

// Chooses the country in the Countries tab's list as a click on its entry does.
void ChooseInCountryList(CPanelHost& host, int number) {
    CControlTable& controls = host.CountryPanel()->Controls();
    const int position = controls.FindValue(CCountryPanel::kCountryList, number);
    auto* list = static_cast<QComboBox*>(controls.Widget(CCountryPanel::kCountryList));
    list->setCurrentIndex(position);
    emit list->activated(position);
}

// The country of the Countries tab's list with the most provinces, the rebels
// left out: the largest drop.
int LargestListedCountry(CPanelHost& host) {
    const CControlTable& controls = host.CountryPanel()->Controls();
    const CCountry* largest = nullptr;
    for (int position = 0; position < controls.ItemCount(CCountryPanel::kCountryList); ++position) {
        const auto number = static_cast<int>(controls.ItemValue(CCountryPanel::kCountryList, position));
        const CCountry* country = host.Context().scenario.Country(number);
        if (!country || number == kRebelsCountry) continue;
        if (!largest || country->ownedProvinces.Count() > largest->ownedProvinces.Count()) largest = country;
    }
    return largest ? largest->Number() : 0;
}

void PressDrop(CPanelHost& host) {
    static_cast<QAbstractButton*>(host.CountryPanel()->Controls().Widget(CCountryPanel::kDrop))->click();
}

// Runs the edit, timed, right after another step with no idle moment between:
// the Gold of a country, scoped as the Overview page scopes it, and with undo
// the undo of it. reset (untimed, first) takes back what the last edit did
// when the next one needs it gone.
void AfterAnotherStep(benchmark::State& state, bool undo, const std::function<void()>& reset,
                      const std::function<void()>& edit) {
    CEditor& editor = TheDesktop().editor;
    CPanelHost& host = *editor.Window().Panels();
    CEditHistory& history = *editor.Window().History();
    editor.Window().Tabs()->setCurrentIndex(2);
    const int edited = LargestListedCountry(host);
    float gold = 0;
    for (auto _ : state) {
        state.PauseTiming();
        reset();
        CCountry* country = editor.Scenario().Country(edited);
        host.Commit("Gold", [&] { country->treasury = ++gold; }, {}, EditScope::Countries({country->Number()}));
        if (undo) history.Undo();
        state.ResumeTiming();
        edit();
    }
}

// File > Properties answered with another state of scenario flag 2 and OK;
// timed from OK on.
void PropertiesOk(benchmark::State& state, bool undo) {
    CEditor& editor = TheDesktop().editor;
    CPanelHost& host = *editor.Window().Panels();
    const size_t before = editor.Window().History()->StepCount();
    AfterAnotherStep(state, undo, [] {}, [&] {
        state.PauseTiming();
        CScopedModalAnswer answer([&](QDialog& shown) {
            CControlTable& controls = dynamic_cast<CScenarioPropertiesDialog&>(shown).Controls();
            const int flag = CScenarioPropertiesDialog::kFirstFlag + 2;
            controls.SetChecked(flag, !controls.IsChecked(flag));
            state.ResumeTiming();
            shown.accept();
        });
        ShowPropertiesDialog(host.Context(), host, &editor.Window());
    });
    if (editor.Window().History()->UndoName() != "Properties" || editor.Window().History()->StepCount() == before)
        state.SkipWithError("OK made no step");
}
void BM_PropertiesOkBeforeIdle(benchmark::State& state) { PropertiesOk(state, false); }
void BM_PropertiesOkAfterUndo(benchmark::State& state) { PropertiesOk(state, true); }
BENCHMARK(BM_PropertiesOkBeforeIdle)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_PropertiesOkAfterUndo)->Unit(benchmark::kMillisecond)->Iterations(40);

// The Drop button on the largest country, with the country list and the map
// following; the drop of the round before is undone first.
void DropCountry(benchmark::State& state, bool undo) {
    CEditor& editor = TheDesktop().editor;
    CPanelHost& host = *editor.Window().Panels();
    CEditHistory& history = *editor.Window().History();
    CYesDialogs yes;
    CScopedDialogs answering(&yes);
    editor.Window().Tabs()->setCurrentIndex(2);
    const int dropped = LargestListedCountry(host);
    int drops = 0;
    const auto reset = [&] {
        if (history.UndoName() == "Drop Country") history.Undo();
        ChooseInCountryList(host, dropped);
    };
    AfterAnotherStep(state, undo, reset, [&] {
        PressDrop(host);
        drops += editor.Scenario().Country(dropped) ? 0 : 1;
    });
    if (drops != static_cast<int>(state.iterations())) state.SkipWithError("a press dropped nothing");
    if (history.UndoName() == "Drop Country") history.Undo();
}
void BM_DropCountryBeforeIdle(benchmark::State& state) { DropCountry(state, false); }
void BM_DropCountryAfterUndo(benchmark::State& state) { DropCountry(state, true); }
BENCHMARK(BM_DropCountryBeforeIdle)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_DropCountryAfterUndo)->Unit(benchmark::kMillisecond)->Iterations(40);

// The largest country, dropped beforehand, chosen in the country list and
// added again (Yes to the question), with the lists and the map following; the
// addition of the round before is undone first.
void AddCountry(benchmark::State& state, bool undo) {
    CEditor& editor = TheDesktop().editor;
    CPanelHost& host = *editor.Window().Panels();
    CEditHistory& history = *editor.Window().History();
    CYesDialogs yes;
    CScopedDialogs answering(&yes);
    editor.Window().Tabs()->setCurrentIndex(2);
    const int added = LargestListedCountry(host);
    ChooseInCountryList(host, added);
    PressDrop(host);
    history.KeepCurrentState();
    int adds = 0;
    AfterAnotherStep(
        state, undo, [&] {
            if (history.UndoName() == "Add Country") history.Undo();
        },
        [&] {
            ChooseInCountryList(host, added);
            adds += editor.Scenario().Country(added) ? 1 : 0;
        });
    if (adds != static_cast<int>(state.iterations())) state.SkipWithError("a choice added nothing");
    while (history.UndoName() == "Add Country" || history.UndoName() == "Gold") history.Undo();
    if (history.UndoName() == "Drop Country") history.Undo();
}
void BM_AddCountryBeforeIdle(benchmark::State& state) { AddCountry(state, false); }
void BM_AddCountryAfterUndo(benchmark::State& state) { AddCountry(state, true); }
BENCHMARK(BM_AddCountryBeforeIdle)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(BM_AddCountryAfterUndo)->Unit(benchmark::kMillisecond)->Iterations(40);

// An edit that says nothing about what it changes, right after an undo: it
// waits for every piece the history has not written.
void BM_EditAfterUndo(benchmark::State& state) {
    CEditor& editor = TheDesktop().editor;
    CPanelHost& host = *editor.Window().Panels();
    float gold = 0;
    AfterAnotherStep(state, true, [] {}, [&] {
        CCountry* country = *editor.Scenario().CountryList().begin();
        host.Commit("Gold", [&] { country->treasury = ++gold; });
    });
}
BENCHMARK(BM_EditAfterUndo)->Unit(benchmark::kMillisecond)->Iterations(40);

// 200 steps, each a paint of another province with its idle time: the bytes
// their texts hold (counter held_MB).
void BM_MemoryOf200Steps(benchmark::State& state) {
    CEditor& editor = TheDesktop().editor;
    CPanelHost& host = *editor.Window().Panels();
    CEditHistory& history = *editor.Window().History();
    CScenario& scenario = editor.Scenario();
    CCountry* painter = nullptr;
    for (CCountry* country : scenario.CountryList()) {
        if (country->Number() != kRebelsCountry) painter = country;
    }
    for (auto _ : state) {
        editor.Window().OpenFile(std::string(TESSARION_DEMO_GAME) + "/Scenarios/Demo World.kst");
        history.KeepCurrentState();
        painter = scenario.Country(painter->Number());
        int steps = 0;
        for (int id = 1; id <= kLastWorldProvince && steps < 200; ++id) {
            CProvince& province = *scenario.Province(id);
            if (!province.IsLand() || province.owner == painter) continue;
            host.Commit("Paint Owned", [&] { province.SetOwner(painter); });
            history.KeepCurrentState();
            ++steps;
        }
        if (history.StepCount() != 200) state.SkipWithError("fewer than 200 provinces to paint");
        state.counters["held_MB"] = static_cast<double>(history.HeldBytes()) / (1024.0 * 1024.0);
    }
}
BENCHMARK(BM_MemoryOf200Steps)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
