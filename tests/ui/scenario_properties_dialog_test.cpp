#include "panels/ScenarioPropertiesDialog.h"

#include <QAbstractButton>
#include <QComboBox>
#include <gtest/gtest.h>

#include "DemoWorld.h"
#include "model/Country.h"
#include "model/CountryRecords.h"
#include "model/ScenarioHeader.h"
#include "panels/AlliancesPanel.h"
#include "platform/qt/ModalRunner.h"
#include "scenario/GlobalData.h"

namespace {

using Dialog = CScenarioPropertiesDialog;

class ScenarioPropertiesDialogTest : public ::testing::Test {
protected:
    ScenarioPropertiesDialogTest() : world(Demo()), window(world) {}

    void OpenDocument() {
        world.OpenTemplate();
        host().Selection().documentOpen = true;
        host().ResetPanels();
    }
    CPanelHost& host() { return *window.host; }
    CGlobalData& global() { return world.scenario->Global(); }

    // Runs the Properties command, letting answer fill in the dialog.
    void Properties(const std::function<void(Dialog&)>& answer) {
        CScopedModalAnswer scripted([&](QDialog& shown) { answer(dynamic_cast<Dialog&>(shown)); });
        ShowPropertiesDialog(*world.context, host(), &window.strip);
        ASSERT_EQ(scripted.Count(), 1);
    }
    bool New(const std::function<void(Dialog&)>& answer) {
        CScopedModalAnswer scripted([&](QDialog& shown) { answer(dynamic_cast<Dialog&>(shown)); });
        return ShowNewScenarioDialog(*world.context, host(), &window.strip);
    }
    static void Choose(Dialog& dialog, int list, int position) {
        auto* box = static_cast<QComboBox*>(dialog.Controls().Widget(list));
        box->setCurrentIndex(position);
        emit box->activated(position);
    }
    static void ChooseYear(Dialog& dialog, int list, int year) { Choose(dialog, list, year - Dialog::kFirstYear); }
    static void Press(Dialog& dialog, int button) {
        static_cast<QAbstractButton*>(dialog.Controls().Widget(button))->click();
    }

    DemoWorld& world;
    PanelStrip window;
};

TEST_F(ScenarioPropertiesDialogTest, WithoutADocumentOnlyCancelWorks) {
    bool seen = false;
    Properties([&](Dialog& dialog) {
        for (QWidget* control : dialog.Controls().Widgets()) {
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
    EXPECT_EQ(global().startDate, (Date{0, 0, 1550}));
    EXPECT_EQ(global().endDate, (Date{29, 11, 1550}));
}

TEST_F(ScenarioPropertiesDialogTest, PropertiesShowTheDocumentAndCancelChangesNothing) {
    OpenDocument();
    world.scenario->CreateCountry(20)->religion.stateReligion = kReligionCatholic;
    world.scenario->CreateCountry(21)->religion.stateReligion = kReligionProtestant;
    global().emperor = 20;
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
    header.ReplaceSelectableNation(20, 0, world.game.IdToTag(20));
    ASSERT_EQ(header.NationCount(), 1);
    const CSelectableNation* nation = header.Nation(20);

    Properties([](Dialog& dialog) {
        EXPECT_EQ(dialog.Controls().SelectedValue(Dialog::kFirstDefaultCountry), 20);
        const int position = dialog.Controls().Selection(Dialog::kFirstDefaultCountry);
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
    global().flags->flags[0] = 1;
    global().flags->flags[4] = 1;
    Properties([](Dialog& dialog) {
        EXPECT_FALSE(dialog.Controls().IsChecked(Dialog::kFirstFlag));
        EXPECT_TRUE(dialog.Controls().IsChecked(Dialog::kFirstFlag + 4));
        Press(dialog, Dialog::kOk);
    });
    EXPECT_EQ(global().flags->flags[0], 0);
    EXPECT_EQ(global().flags->flags[4], 1);

    global().flags->flags[0] = 1;
    world.scenario->Country(8)->religion.stateReligion = kReligionCounterReformed;
    Properties([](Dialog& dialog) {
        EXPECT_TRUE(dialog.Controls().IsChecked(Dialog::kFirstFlag));
        dialog.reject();
    });
}

TEST_F(ScenarioPropertiesDialogTest, NewOpensTheTemplateAndAppliesTheDialog) {
    ASSERT_FALSE(host().Selection().documentOpen);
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

}  // namespace
