/*
 * Opens the scenario properties dialog with a scripted answer and checks what it leaves in the
 * header, the global data and the saved text. The first fixture calls the two dialog functions
 * directly on a demo world with a bare panel strip, while the second runs the started editor's
 * commands, so that undo steps, the modified state and written files can be checked as well. In
 * both, the answer is installed before the dialog opens, makes its choices through the control
 * table and closes the dialog itself. Checks inside an answer see the dialog's own state, and
 * those after it see what reached the document.
 */
#include "panels/ScenarioPropertiesDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <map>
#include <gtest/gtest.h>

#include "DemoWorld.h"
#include "EditorFixture.h"
#include "model/Country.h"
#include "model/CountryRecords.h"
#include "model/ScenarioHeader.h"
#include "panels/EditHistory.h"
#include "panels/AlliancesPanel.h"
#include "platform/qt/ModalRunner.h"
#include "scenario/GlobalData.h"

namespace {

using Dialog = CScenarioPropertiesDialog;

// Picks a list entry as a user would. QComboBox emits activated only for a user's choice, not for
// setCurrentIndex, so the signal is sent by hand after the index is set. A negative position, as
// from a failed lookup, ends this helper with a failure, but the calling test runs on. The id must
// belong to a combo box, since the cast is unchecked.
void Choose(Dialog& dialog, int list, int position) {
    auto* box = static_cast<QComboBox*>(dialog.Controls().Widget(list));
    ASSERT_GE(position, 0) << "no such entry in list " << list;
    box->setCurrentIndex(position);
    emit box->activated(position);
}
// The year lists run without gaps from kFirstYear, so a year's position is its distance from that
// one.
void ChooseYear(Dialog& dialog, int list, int year) { Choose(dialog, list, year - Dialog::kFirstYear); }
// Qt ignores click() on a disabled button, so pressing one changes nothing and raises no error.
void Press(Dialog& dialog, int button) { static_cast<QAbstractButton*>(dialog.Controls().Widget(button))->click(); }

// The world is declared before the window because members are initialised in that order and the
// window is built from it. The world is a reference, so the fixture does not own it.
class ScenarioPropertiesDialogTest : public ::testing::Test {
protected:
    ScenarioPropertiesDialogTest() : world(Demo()), window(world) {}

    // Stands in for the open command: the document is loaded and marked open before the panels are
    // reset, so the reset finds it in place.
    void OpenDocument() {
        world.OpenTemplate();
        host().Selection().documentOpen = true;
        host().ResetPanels();
    }
    CPanelHost& host() { return *window.host; }
    CGlobalData& global() { return world.scenario->Global(); }

    // Runs the Properties command, letting answer fill in the dialog.
    void Properties(const std::function<void(Dialog&)>& answer) {
        // Installed before the call below because the dialog is modal and the answer has to run
        // while it is up. The cast to a reference throws if some other dialog appears.
        CScopedModalAnswer scripted([&](QDialog& shown) { answer(dynamic_cast<Dialog&>(shown)); });
        ShowPropertiesDialog(*world.context, host(), &window.strip);
        // Without this count, a dialog that never appeared would skip the checks inside the answer
        // and the test would still pass.
        ASSERT_EQ(scripted.Count(), 1);
    }
    // Returns true when the dialog ends with OK and false when it is cancelled.
    bool New(const std::function<void(Dialog&)>& answer) {
        CScopedModalAnswer scripted([&](QDialog& shown) { answer(dynamic_cast<Dialog&>(shown)); });
        return ShowNewScenarioDialog(*world.context, host(), &window.strip);
    }
    DemoWorld& world;
    PanelStrip window;
};

TEST_F(ScenarioPropertiesDialogTest, WithoutADocumentOnlyCancelWorks) {
    bool seen = false;
    Properties([&](Dialog& dialog) {
        for (QWidget* control : dialog.Controls().Widgets()) {
            // The comparison checks both directions: Cancel must be enabled and every other
            // control disabled.
            EXPECT_EQ(control->isEnabled(), control == dialog.Controls().Widget(Dialog::kCancel));
        }
        EXPECT_EQ(dialog.windowTitle(), "Scenario Properties");
        seen = true;
        Press(dialog, Dialog::kCancel);
    });
    EXPECT_TRUE(seen);
}

TEST_F(ScenarioPropertiesDialogTest, AnEarlierEndYearPullsTheStartYearBack) {
    OpenDocument();
    Properties([](Dialog& dialog) {
        // The end moves out to 1800 first so that a start of 1600 is accepted. An end of 1550 then
        // lies before that start and pulls it back to 1550.
        ChooseYear(dialog, Dialog::kEndYear, 1800);
        ChooseYear(dialog, Dialog::kStartYear, 1600);
        ChooseYear(dialog, Dialog::kEndYear, 1550);
        EXPECT_EQ(dialog.Controls().Text(Dialog::kStartYear), "1550");
        ChooseYear(dialog, Dialog::kStartYear, 1700);
        EXPECT_EQ(dialog.Controls().Text(Dialog::kStartYear), "1550") << "a later start falls back to the end";
        Press(dialog, Dialog::kOk);
    });
    EXPECT_EQ(world.scenario->Header()->startYear, 1550);
    EXPECT_EQ(world.scenario->Header()->endYear, 1550);
    // Only years can be chosen, so the dates are filled out to whole years: {0, 0, 1550} and {29,
    // 11, 1550} are the first and last day, with days and months counted from zero and thirty days
    // to a month.
    EXPECT_EQ(global().startDate, (Date{0, 0, 1550}));
    EXPECT_EQ(global().endDate, (Date{29, 11, 1550}));
}

TEST_F(ScenarioPropertiesDialogTest, PropertiesShowTheDocumentAndCancelChangesNothing) {
    OpenDocument();
    // One catholic and one protestant country tell the two lists apart: the emperor list takes
    // only the first, the default country list takes both.
    world.scenario->CreateCountry(20)->religion.stateReligion = kReligionCatholic;
    world.scenario->CreateCountry(21)->religion.stateReligion = kReligionProtestant;
    global().emperor = 20;
    // A day and month other than zero would reveal a cancel that still wrote the dates, since that
    // would turn {3, 4, 1500} into {0, 0, 1500}.
    global().startDate = Date{3, 4, 1500};
    global().endDate = Date{0, 0, 1700};
    global().flags->flags = {0, 1, 0, 0, 0, 0, 1};

    Properties([](Dialog& dialog) {
        CControlTable& controls = dialog.Controls();
        EXPECT_EQ(controls.Text(Dialog::kStartYear), "1500");
        EXPECT_EQ(controls.Text(Dialog::kEndYear), "1700");
        EXPECT_EQ(controls.SelectedValue(Dialog::kEmperor), 20);
        EXPECT_EQ(controls.ItemCount(Dialog::kEmperor), 1) << "only existing catholic countries";
        EXPECT_EQ(controls.ItemCount(Dialog::kFirstDefaultCountry), 2);
        for (int flag = 0; flag < 7; ++flag) EXPECT_EQ(controls.IsChecked(Dialog::kFirstFlag + flag), flag == 1 || flag == 6);
        // Changes a flag, a year and the emperor before rejecting, so each kind of value has
        // something to lose if the dialog wrote early.
        static_cast<QAbstractButton*>(controls.Widget(Dialog::kFirstFlag))->click();
        ChooseYear(dialog, Dialog::kEndYear, 1800);
        controls.Select(Dialog::kEmperor, -1);
        dialog.reject();
    });
    EXPECT_EQ(global().emperor, 20);
    EXPECT_EQ(global().startDate, (Date{3, 4, 1500}));
    EXPECT_EQ(global().endDate, (Date{0, 0, 1700}));
    EXPECT_EQ(global().flags->flags, (std::array<uint8_t, 7>{0, 1, 0, 0, 0, 0, 1}));
}

TEST_F(ScenarioPropertiesDialogTest, TheSameCountryInADefaultSlotChangesNothing) {
    OpenDocument();
    world.scenario->CreateCountry(20);
    world.scenario->CreateCountry(21);
    CScenarioHeader& header = *world.scenario->Header();
    header.SetDefaultNation(0, 20, world.game.IdToTag(20));
    ASSERT_EQ(header.NationCount(), 1);
    // The pointer is kept to show that the same nation object stays in place, not an equal one
    // made anew.
    const CSelectableNation* nation = header.Nation(20);

    Properties([](Dialog& dialog) {
        EXPECT_EQ(dialog.Controls().SelectedValue(Dialog::kFirstDefaultCountry), 20);
        const int position = dialog.Controls().Selection(Dialog::kFirstDefaultCountry);
        // Choosing the current position leaves the index as it is but still sends activated, so
        // the dialog's handler runs with the country the slot already holds.
        Choose(dialog, Dialog::kFirstDefaultCountry, position);
        Press(dialog, Dialog::kOk);
    });
    EXPECT_EQ(header.NationCount(), 1);
    EXPECT_EQ(header.NationOrder(0), 20);
    EXPECT_EQ(header.Nation(20), nation);
    EXPECT_EQ(header.Nation(21), nullptr);
}

TEST_F(ScenarioPropertiesDialogTest, TordesillasCountsOnlyWithACatholicHeadOrWithoutTolerance) {
    OpenDocument();
    world.scenario->CreateCountry(8)->religion.stateReligion = kReligionProtestant;
    world.scenario->CreateCountry(5)->religion.stateReligion = kReligionReformed;
    // Flag 0 is set in the data, but with flag 4 also set and countries 8 and 5 both non-catholic
    // it must show as unchecked. OK then writes that shown state back as 0.
    global().flags->flags[0] = 1;
    global().flags->flags[4] = 1;
    Properties([](Dialog& dialog) {
        EXPECT_FALSE(dialog.Controls().IsChecked(Dialog::kFirstFlag));
        EXPECT_TRUE(dialog.Controls().IsChecked(Dialog::kFirstFlag + 4));
        Press(dialog, Dialog::kOk);
    });
    EXPECT_EQ(global().flags->flags[0], 0);
    EXPECT_EQ(global().flags->flags[4], 1);

    // OK cleared flag 0 above, so it is set again. Flag 4 is still 1, which leaves the religion of
    // country 8 as the only difference: counter-reformed counts as catholic here.
    global().flags->flags[0] = 1;
    world.scenario->Country(8)->religion.stateReligion = kReligionCounterReformed;
    Properties([](Dialog& dialog) {
        EXPECT_TRUE(dialog.Controls().IsChecked(Dialog::kFirstFlag));
        dialog.reject();
    });
}

TEST_F(ScenarioPropertiesDialogTest, NewOpensTheTemplateAndAppliesTheDialog) {
    ASSERT_FALSE(host().Selection().documentOpen);
    // Loads the world without telling the host, then leaves a country and an emperor in it. New
    // has to load the template again and drop both.
    world.OpenTemplate();
    world.scenario->CreateCountry(20)->religion.stateReligion = kReligionCatholic;
    global().emperor = 20;

    const bool created = New([](Dialog& dialog) {
        CControlTable& controls = dialog.Controls();
        EXPECT_FALSE(controls.IsEnabled(Dialog::kEmperor));
        EXPECT_FALSE(controls.IsEnabled(Dialog::kFirstDefaultCountry + 7));
        EXPECT_TRUE(controls.IsEnabled(Dialog::kStartYear));
        for (int flag = 0; flag < 7; ++flag) EXPECT_FALSE(controls.IsChecked(Dialog::kFirstFlag + flag));
        static_cast<QAbstractButton*>(controls.Widget(Dialog::kFirstFlag + 2))->click();
        // The end is chosen before the start because a start later than the current end would fall
        // back to it.
        ChooseYear(dialog, Dialog::kEndYear, 1650);
        ChooseYear(dialog, Dialog::kStartYear, 1492);
        Press(dialog, Dialog::kOk);
    });
    ASSERT_TRUE(created);
    EXPECT_EQ(world.scenario->FileName(), world.game.GamePath(kScenarioTemplate));
    EXPECT_EQ(world.scenario->Country(20), nullptr) << "the template holds no countries";
    EXPECT_EQ(world.scenario->Header()->name, "New Scenario") << "the header comes from the template file";
    EXPECT_EQ(host().Header(), world.scenario->Header());
    EXPECT_EQ(global().emperor, world.game.TagToId("HAB")) << "the template's emperor stays: no entry was chosen";
    EXPECT_EQ(global().flags->flags, (std::array<uint8_t, 7>{0, 0, 1, 0, 0, 0, 0}));
    EXPECT_EQ(global().startDate, (Date{0, 0, 1492}));
    EXPECT_EQ(global().endDate, (Date{29, 11, 1650}));
    EXPECT_TRUE(host().Selection().documentOpen);
    EXPECT_TRUE(host().AlliancesPanel()->Controls().IsEnabled(CAlliancesPanel::kTreatyList));

    // A second New on the open document starts the panels afresh.
    window.tabs->setCurrentIndex(3);
    // Nothing is chosen here, so the start returns to 1419 and the 1492 of the first New must not
    // carry over.
    EXPECT_TRUE(New([](Dialog& dialog) { Press(dialog, Dialog::kOk); }));
    EXPECT_EQ(host().Selection().currentPanel, PanelKind::Alliances);
    EXPECT_EQ(host().ProvincePanel(), nullptr);
    EXPECT_EQ(global().startDate, (Date{0, 0, 1419}));

    const Date before = global().startDate;
    EXPECT_FALSE(New([](Dialog& dialog) {
        ChooseYear(dialog, Dialog::kEndYear, 1700);
        Press(dialog, Dialog::kCancel);
    }));
    EXPECT_EQ(global().startDate, before);
}

// File > Properties in the started editor on a copy of "Demo World.kst", whose
// header holds eight nations with texts of their own.
class PropertiesCommandTest : public EditorTest {
protected:
    // The base set-up comes first because the copy is opened in the editor it starts.
    void SetUp() override {
        EditorTest::SetUp();
        OpenDemoCopy();
    }
    CEditHistory& History() { return *Window().History(); }
    CScenarioHeader& Header() { return *Document().Header(); }
    const std::string& Tag(int country) { return editor_->Game().IdToTag(country); }

    void Properties(const std::function<void(Dialog&)>& answer) {
        CScopedModalAnswer scripted([&](QDialog& shown) { answer(dynamic_cast<Dialog&>(shown)); });
        Command(CMainWindow::kProperties);
        ASSERT_EQ(scripted.Count(), 1);
    }
    // Turns the country number into a list position. The slots' lists have consecutive ids, and a
    // country missing from the list fails in Choose.
    static void ChooseCountry(Dialog& dialog, int slot, int country) {
        const int list = Dialog::kFirstDefaultCountry + slot;
        Choose(dialog, list, dialog.Controls().FindValue(list, country));
    }
    // The header block of the file written by File > Save.
    std::string SavedHeader() {
        const std::string path = dir_.Path() + "/saved.kst";
        dialogs_.fileAnswers = {path};
        Command(CMainWindow::kSave);
        EXPECT_FALSE(Host().DocumentModified());
        const std::string bytes = ReadBytes(path);
        // The header ends at the first closing brace in column one, since the braces of nested
        // blocks are indented.
        return bytes.substr(0, bytes.find("\n}"));
    }
    // The country's nation block in a header block, or empty.
    static std::string NationBlock(const std::string& header, const std::string& tag) {
        // The newline and four spaces tie the match to the start of a line, so the tag inside a
        // text or a deeper block is not taken for the nation.
        const size_t start = header.find("\n    " + tag + " = {");
        if (start == std::string::npos) return {};
        return header.substr(start, header.find("\n        }", start) - start);
    }
    // Each nation of the header is written once, with the block it had in the opened file.
    void ExpectNationsWrittenOnce(const std::string& header, const std::map<int, std::string>& blocks) {
        for (const auto& [country, block] : blocks) {
            const std::string opening = "\n    " + Tag(country) + " = {";
            const size_t first = header.find(opening);
            EXPECT_NE(first, std::string::npos) << Tag(country);
            EXPECT_EQ(header.find(opening, first + 1), std::string::npos) << Tag(country) << " twice";
            // An empty block means there is no earlier text to compare, so only the single
            // occurrence is checked.
            if (!block.empty()) {
                EXPECT_EQ(NationBlock(header, Tag(country)), block) << Tag(country);
            }
        }
    }
    // The nation blocks of the document as it is saved now, by country.
    std::map<int, std::string> NationBlocks() {
        const std::string bytes = Document().SaveToBytes();
        const std::string header = bytes.substr(0, bytes.find("\n}"));
        std::map<int, std::string> blocks;
        for (int i = 0; i < Header().NationCount(); ++i) {
            const int country = Header().NationOrder(i);
            blocks[country] = NationBlock(header, Tag(country));
        }
        return blocks;
    }
    std::vector<int> Order() {
        std::vector<int> order;
        for (int i = 0; i < Header().NationCount(); ++i) order.push_back(Header().NationOrder(i));
        return order;
    }
};

TEST_F(PropertiesCommandTest, ACountryOfAnotherSlotTradesPlacesInOneUndoStep) {
    std::vector<int> order = Order();
    ASSERT_GE(order.size(), 2u);
    const std::map<int, std::string> blocks = NationBlocks();
    // An empty block would skip the text comparison at the end of the test, so each nation must
    // have one to begin with.
    for (const auto& [country, block] : blocks) ASSERT_FALSE(block.empty()) << Tag(country);
    const std::string before = Document().SaveToBytes();

    Properties([&](Dialog& dialog) {
        // With slots A, B the first list takes B and the second must take A, giving B, A. No
        // country is then lost or listed twice.
        ChooseCountry(dialog, 0, order[1]);
        EXPECT_EQ(dialog.Controls().SelectedValue(Dialog::kFirstDefaultCountry + 1), order[0])
            << "the second list shows the country the first gave up";
        Press(dialog, Dialog::kOk);
    });
    std::swap(order[0], order[1]);
    EXPECT_EQ(Order(), order);
    EXPECT_TRUE(Host().DocumentModified());
    // Both slots change, yet a single undo has to restore them together.
    EXPECT_EQ(History().StepCount(), 1u);
    EXPECT_EQ(History().UndoName(), "Properties");

    Command(CMainWindow::kUndo);
    EXPECT_TRUE(SameText(Document().SaveToBytes(), before));
    EXPECT_FALSE(Host().DocumentModified());
    EXPECT_FALSE(History().CanUndo());
    Command(CMainWindow::kRedo);
    EXPECT_EQ(Order(), order);
    const std::string saved = SavedHeader();
    ExpectNationsWrittenOnce(saved, blocks);
    EXPECT_LT(saved.find("\n    " + Tag(order[0]) + " = {"), saved.find("\n    " + Tag(order[1]) + " = {"));
}

TEST_F(PropertiesCommandTest, ACountryWithoutANationTakesTheSlotAndTheDisplacedKeepsItsTexts) {
    const std::vector<int> order = Order();
    ASSERT_FALSE(order.empty());
    const std::map<int, std::string> blocks = NationBlocks();
    int newcomer = 0;
    for (CCountry* country : Document().CountryList()) {
        // Takes a country that has no nation yet, leaving out the rebels. Zero means none was
        // found, and with several the last one stays.
        if (country->Number() != kRebelsCountry && !Header().Nation(country->Number())) newcomer = country->Number();
    }
    ASSERT_NE(newcomer, 0);

    Properties([&](Dialog& dialog) {
        ChooseCountry(dialog, 0, newcomer);
        Press(dialog, Dialog::kOk);
    });
    std::vector<int> expected = order;
    expected[0] = newcomer;
    // With slots A, B, C and newcomer N the result is N, B, C, A: the displaced nation moves to
    // the end instead of being deleted.
    expected.push_back(order[0]);
    EXPECT_EQ(Order(), expected) << "the displaced nation follows the others";
    Properties([&](Dialog& dialog) {
        EXPECT_EQ(dialog.Controls().SelectedValue(Dialog::kFirstDefaultCountry), newcomer);
        dialog.reject();
    });
    const std::string saved = SavedHeader();
    // The blocks were taken before the edit, so they include the displaced nation and its texts
    // must come through unchanged. The newcomer is not among them and is checked on its own below.
    ExpectNationsWrittenOnce(saved, blocks);
    EXPECT_NE(NationBlock(saved, Tag(newcomer)).find("desc = \"" + Tag(newcomer) + "_DESC\""), std::string::npos);
}

TEST_F(PropertiesCommandTest, OkWithoutAChangeIsNoEdit) {
    const std::vector<int> order = Order();
    ASSERT_GE(order.size(), 2u);
    const std::string before = Document().SaveToBytes();
    const std::function<void(Dialog&)> answers[] = {
        [](Dialog& dialog) { Press(dialog, Dialog::kOk); },
        // Choices taken back before OK.
        [&](Dialog& dialog) {
            ChooseCountry(dialog, 0, order[1]);
            // The first choice moved the old country to the second slot, so choosing it again
            // trades the two back and both slots end as they began.
            ChooseCountry(dialog, 0, order[0]);
            const int end = dialog.Controls().Selection(Dialog::kEndYear);
            Choose(dialog, Dialog::kEndYear, end - 1);
            Choose(dialog, Dialog::kEndYear, end);
            Press(dialog, Dialog::kOk);
        },
    };
    // Both answers run on the same document, so the first must leave it unmodified for the second
    // check to mean anything.
    for (const auto& answer : answers) {
        Properties(answer);
        EXPECT_FALSE(Host().DocumentModified());
        EXPECT_FALSE(History().CanUndo());
        // Comparing the text catches a change that neither the modified state nor the history
        // recorded.
        EXPECT_TRUE(SameText(Document().SaveToBytes(), before));
    }
}

}  // namespace
