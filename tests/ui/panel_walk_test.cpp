// A seeded random walk through the real window on "Demo World.kst": after every
// action the panels on show look like panels built afresh for the same state;
// at the end, undoing every step gives back the bytes the file opened with,
// redoing as many steps the bytes before the undos, and a save, reopen and save
// give equal bytes. For longer runs outside the suite: TESSARION_WALK_ACTIONS
// (per walk), TESSARION_WALK_SEEDS (walks per test), TESSARION_WALK_FIRST_SEED,
// and TESSARION_WALK_TRACE=1 to print each action as it is made.
#include <QTabBar>
#include <cstdio>
#include <cstdlib>

#include "EditorFixture.h"
#include "PanelWalk.h"
#include "shell/GoToDialog.h"

namespace {

int EnvNumber(const char* name, int fallback) {
    const char* value = std::getenv(name);
    return value && *value ? std::atoi(value) : fallback;
}

class PanelWalkTest : public EditorTest {
protected:
    // Land and sea provinces the walk presses on the map.
    std::vector<int> PressableProvinces() {
        std::vector<int> ids;
        for (int id = 1; id < 1614; id += 7) {
            if (Document().Province(id)) ids.push_back(id);
        }
        return ids;
    }

    // One random action; its description.
    std::string Act(CControlMonkey& monkey, const std::vector<int>& provinces,
                    const QStringList& goToEntries) {
        monkey.LeaveTyping();
        dialogs_.yesNoAnswers = {monkey.Chance(50)};
        const int roll = monkey.Below(100);
        if (roll < 8) {
            const int tab = monkey.Below(4);
            Window().Tabs()->setCurrentIndex(tab);
            return "tab " + std::to_string(tab);
        }
        if (roll < 16) {
            if (Host().Selection().currentPanel != PanelKind::Countries) {
                Window().Tabs()->setCurrentIndex(2);
                return "tab 2";
            }
            constexpr int kButtons[] = {CCountryPanel::kOverviewButton, CCountryPanel::kUnitsButton,
                                        CCountryPanel::kPolicyButton, CCountryPanel::kRelationsButton,
                                        CCountryPanel::kTechButton, CCountryPanel::kAiButton};
            const int button = kButtons[monkey.Below(6)];
            auto* pageButton = static_cast<QAbstractButton*>(Host().CountryPanel()->Controls().Widget(button));
            if (!pageButton->isEnabled()) return "page button off";
            pageButton->click();
            return "page " + std::to_string(button);
        }
        if (roll < 30) {
            const int id = provinces[static_cast<size_t>(monkey.Below(static_cast<int>(provinces.size())))];
            // Kinds 0 to 3: left or right, with Ctrl or without; 4 and 5: a
            // Shift-press, which adds to the selection of many or takes out.
            const int kind = monkey.Below(6);
            const Qt::MouseButton button = kind < 2 || kind >= 4 ? Qt::LeftButton : Qt::RightButton;
            const Qt::KeyboardModifiers modifiers = kind >= 4     ? Qt::ShiftModifier
                                                    : kind % 2 ? Qt::ControlModifier
                                                               : Qt::NoModifier;
            PressMap(id, button, modifiers);
            return "press " + std::to_string(id) + " kind " + std::to_string(kind);
        }
        if (roll < 33) {
            const QString entry = goToEntries[monkey.Below(static_cast<int>(goToEntries.size()))];
            if (const std::optional<GoToTarget> target = FindGoToTarget(Host().Context(), entry))
                ShowGoToTarget(Host(), *target);
            return "go to " + entry.toStdString();
        }
        if (roll < 40) {
            Command(CMainWindow::kUndo);
            return "undo";
        }
        if (roll < 44) {
            Command(CMainWindow::kRedo);
            return "redo";
        }
        if (roll < 47) {
            std::string done = "properties";
            const bool ok = monkey.Chance(70);
            CScopedModalAnswer answer([&](QDialog& shown) {
                auto& dialog = dynamic_cast<CScenarioPropertiesDialog&>(shown);
                for (int step = monkey.Below(3); step >= 0; --step) {
                    std::string control;
                    if (monkey.ActOn(dialog.Controls(), kScenarioPropertiesTemplate, control)) done += ", " + control;
                }
                monkey.LeaveTyping();
                if (ok) {
                    dialog.accept();
                } else {
                    dialog.reject();
                }
            });
            Command(CMainWindow::kProperties);
            return done + (ok ? " OK" : " Cancel");
        }
        if (roll < 51) {
            // Edit > Select Same (Area, Region, Continent, Owner, Culture, Religion) or Select None.
            const int command = CMainWindow::kSelectSameArea + monkey.Below(CMainWindow::kSelectNone - CMainWindow::kSelectSameArea + 1);
            Command(command);
            return "select command " + std::to_string(command) + ", " + std::to_string(Host().Selection().provinces.size()) +
                   " selected";
        }
        std::vector<CPanel*> shown;
        if (CPanel* panel = Host().CurrentPanel()) shown.push_back(panel);
        if (Host().Selection().currentPanel == PanelKind::Countries && Host().CountryPanel()->CurrentPage()) {
            shown.push_back(Host().CountryPanel()->CurrentPage());
        }
        CPanel& panel = *shown[static_cast<size_t>(monkey.Below(static_cast<int>(shown.size())))];
        std::string done;
        if (!monkey.ActOn(panel.Controls(), panel.Layout(), done)) return "nothing to act on";
        return done;
    }

    // Walks from the demo world; every fault found is reported with the actions before it.
    void Walk(unsigned seed, int actions) {
        // A walk before this one may leave province-table edits, whose question
        // Open asks first: they go, so that the walk starts from the demo world.
        dialogs_.saveChangesAnswers = {SaveChanges::Discard};
        OpenDemoCopy();
        dialogs_.saveChangesAnswers.clear();
        ASSERT_FALSE(Window().History()->CanUndo()) << "seed " << seed << ": the demo world was not opened";
        const std::string opened = Document().SaveToBytes();
        // Every edit's scope is checked, in release builds too (long walks run there).
        Window().History()->SetChecking(true);
        std::mt19937 random(seed);
        CControlMonkey monkey(random);
        const std::vector<int> provinces = PressableProvinces();
        const QStringList goToEntries = GoToEntries(Host().Context());
        std::vector<std::string> done;
        const bool trace = EnvNumber("TESSARION_WALK_TRACE", 0) != 0;
        for (int action = 0; action < actions; ++action) {
            if (trace) std::fprintf(stderr, "seed %u action %d ...", seed, action);
            done.push_back(Act(monkey, provinces, goToEntries));
            if (trace) std::fprintf(stderr, " %s\n", done.back().c_str());
            const std::vector<std::string> stale = StalePanels(Host(), monkey.typing.data());
            if (!stale.empty()) {
                std::string recent;
                for (size_t i = done.size() > 12 ? done.size() - 12 : 0; i < done.size(); ++i) recent += "\n  " + done[i];
                std::string differences;
                for (const std::string& line : stale) differences += "\n  " + line;
                FAIL() << "seed " << seed << ", action " << action << ": a panel on show is stale after" << recent
                       << "\ndifferences:" << differences;
            }
        }
        monkey.LeaveTyping();

        // Every step undone gives the opened bytes; every step redone the bytes before.
        const std::string walked = Document().SaveToBytes();
        CEditHistory& history = *Window().History();
        // No action makes more than two steps: more undos than that means undo itself edits.
        int undos = 0;
        for (; history.CanUndo(); ++undos) {
            ASSERT_LE(undos, 2 * actions) << "seed " << seed << ": undo makes steps of its own, the last \""
                                          << history.UndoName() << "\"";
            if (trace) std::fprintf(stderr, "seed %u undo %s\n", seed, history.UndoName().c_str());
            Command(CMainWindow::kUndo);
        }
        EXPECT_TRUE(SameText(Document().SaveToBytes(), opened)) << "seed " << seed;
        EXPECT_FALSE(Host().DocumentModified()) << "seed " << seed;
        // The walk may end with steps still to redo (an undo at its end): redo
        // as many as were undone.
        for (int redo = 0; redo < undos; ++redo) {
            ASSERT_TRUE(history.CanRedo()) << "seed " << seed << ": " << redo << " of " << undos << " redone";
            Command(CMainWindow::kRedo);
        }
        EXPECT_TRUE(SameText(Document().SaveToBytes(), walked)) << "seed " << seed;

        // A save, reopen and save give the same bytes.
        SaveCheckAndReopen("walked.kst");
        EXPECT_TRUE(SameText(Document().SaveToBytes(), walked)) << "seed " << seed;
    }
};

// The walks of the suite, each a test of its own so that they run side by side.
class PanelWalkSeeds : public PanelWalkTest, public ::testing::WithParamInterface<int> {};

TEST_P(PanelWalkSeeds, EveryPanelOnShowMatchesAFreshOneAndUndoRedoAreExact) {
    const int seeds = EnvNumber("TESSARION_WALK_SEEDS", 1);
    const int first = EnvNumber("TESSARION_WALK_FIRST_SEED", 0) + GetParam() * seeds;
    const int actions = EnvNumber("TESSARION_WALK_ACTIONS", 500);
    for (int seed = first; seed < first + seeds && !HasFatalFailure(); ++seed) Walk(static_cast<unsigned>(seed), actions);
}

INSTANTIATE_TEST_SUITE_P(Seeds, PanelWalkSeeds, ::testing::Values(1, 2, 3, 4));

}  // namespace
