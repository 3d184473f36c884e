// Undo and redo through the real window: every edit a panel commits is a step,
// undoing restores what Save writes byte for byte, and the modified mark
// follows the steps.
#include "EditorFixture.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSlider>
#include <QTabBar>
#include <filesystem>
#include <initializer_list>
#include <iterator>
#include <random>
#include <set>

#include "PanelDriver.h"
#include "map/Map.h"
#include "model/City.h"
#include "model/Country.h"
#include "model/Province.h"
#include "panels/EditHistory.h"
#include "panels/OverviewPage.h"
#include "panels/PanelHost.h"
#include "panels/PolicyPage.h"
#include "panels/ProvincePanel.h"
#include "panels/UnitsPage.h"
#include "scenario/Unit.h"
#include "shell/MapWidget.h"

namespace {

class UndoTest : public EditorTest {
protected:
    QAction& Action(int id) { return *Window().CommandAction(id); }
    CEditHistory& History() { return *Window().History(); }

    // Saves through File > Save and returns the file's bytes.
    std::string SaveAndRead(const std::string& name) {
        const std::string path = dir_.Path() + "/" + name;
        dialogs_.fileAnswers = {path};
        Command(CMainWindow::kSave);
        EXPECT_FALSE(Host().DocumentModified());
        return ReadBytes(path);
    }
    // A Ctrl-press: painting on the Overview page.
    void PressMap(int id, Qt::MouseButton button) { EditorTest::PressMap(id, button, Qt::ControlModifier); }
    CCountryPanel& ShowCountries() {
        Window().Tabs()->setCurrentIndex(2);
        return *Host().CountryPanel();
    }
    CProvincePanel& ShowProvinces() {
        Window().Tabs()->setCurrentIndex(3);
        return *Host().ProvincePanel();
    }
    // Countries that the country list offers, the rebels left out.
    std::vector<int> ListedCountries() {
        CCountryPanel& strip = ShowCountries();
        std::vector<int> numbers;
        for (CCountry* country : Document().CountryList()) {
            if (country->Number() != kRebelsCountry &&
                strip.Controls().FindValue(CCountryPanel::kCountryList, country->Number()) >= 0)
                numbers.push_back(country->Number());
        }
        return numbers;
    }
    // A land province that is neither owned by the country nor any capital.
    std::vector<int> PaintableProvinces() {
        std::vector<int> ids;
        for (int id = 1; id <= kLastWorldProvince; ++id) {
            const CProvince& province = *Document().Province(id);
            if (province.IsLand() && !(province.city && province.city->capital)) ids.push_back(id);
        }
        return ids;
    }
    void PaintOwned(int country, int province) {
        CCountryPanel& strip = ShowCountries();
        ChooseValue(strip, CCountryPanel::kCountryList, country);
        Click(*strip.Overview(), COverviewPage::kOwned);
        PressMap(province, Qt::LeftButton);
    }
};

TEST_F(UndoTest, RandomEditsUndoneAndRedoneGiveBackTheSavedBytes) {
    const std::string original = ReadBytes(OpenDemoCopy());
    const std::vector<int> countries = ListedCountries();
    const std::vector<int> provinces = PaintableProvinces();
    ASSERT_GE(countries.size(), 3u);
    std::mt19937 random(20261216);
    const auto pick = [&](const auto& values) { return values[random() % std::size(values)]; };
    const int modes[] = {COverviewPage::kOwned, COverviewPage::kControlled, COverviewPage::kNational,
                         COverviewPage::kKnown};
    const int countryFields[] = {COverviewPage::kBadboy, COverviewPage::kVictoryPoints, COverviewPage::kGold,
                                 COverviewPage::kColonists, COverviewPage::kInflation};
    const int provinceLists[] = {CProvincePanel::kReligion, CProvincePanel::kCulture, CProvincePanel::kGoods,
                                 CProvincePanel::kTerrain};

    constexpr int kEdits = 30;
    for (int edit = 0; edit < kEdits; ++edit) {
        SCOPED_TRACE(edit);
        const size_t stepsBefore = History().StepCount();
        switch (random() % 4) {
        case 0:
        case 1: {  // painting or erasing in a random mode
            CCountryPanel& strip = ShowCountries();
            ChooseValue(strip, CCountryPanel::kCountryList, pick(countries));
            Click(*strip.Overview(), pick(modes));
            PressMap(pick(provinces), random() % 3 ? Qt::LeftButton : Qt::RightButton);
            break;
        }
        case 2: {  // a country field, typed key by key
            CCountryPanel& strip = ShowCountries();
            ChooseValue(strip, CCountryPanel::kCountryList, pick(countries));
            TypeAndFinish(*strip.Overview(), pick(countryFields), QString::number(random() % 60 + 1));
            break;
        }
        default: {  // a province field or list
            CProvincePanel& panel = ShowProvinces();
            ChooseValue(panel, CProvincePanel::kProvinceList, pick(provinces));
            if (random() % 2) {
                TypeAndFinish(panel, CProvincePanel::kPopulation, QString::number(random() % 90000 + 1000));
            } else {
                const int list = pick(provinceLists);
                const int count = panel.Controls().ItemCount(list);
                ASSERT_GT(count, 0);
                ChoosePosition(panel, list, static_cast<int>(random() % count));
            }
            break;
        }
        }
        // A field typed key by key is one step, like every other edit.
        ASSERT_LE(History().StepCount(), stepsBefore + 1);
    }
    const size_t steps = History().StepCount();
    EXPECT_GE(steps, static_cast<size_t>(kEdits) * 2 / 3);
    const std::string edited = SaveAndRead("edited.kst");
    ASSERT_FALSE(edited == original) << "the edits changed nothing";

    for (size_t step = 0; step < steps; ++step) {
        ASSERT_TRUE(Action(CMainWindow::kUndo).isEnabled()) << step;
        Command(CMainWindow::kUndo);
    }
    EXPECT_FALSE(Action(CMainWindow::kUndo).isEnabled());
    EXPECT_TRUE(Host().DocumentModified()) << "the last save holds the edits";
    EXPECT_TRUE(SaveAndRead("undone.kst") == original) << "diff with " << dir_.Path() << "/undone.kst";

    for (size_t step = 0; step < steps; ++step) Command(CMainWindow::kRedo);
    EXPECT_FALSE(Action(CMainWindow::kRedo).isEnabled());
    EXPECT_TRUE(SaveAndRead("redone.kst") == edited) << "diff with " << dir_.Path() << "/redone.kst";
    EXPECT_TRUE(errors_.messages.empty()) << errors_.messages.front();
}

// The menu names the steps; typing in a field is one step; undo keeps the tab,
// the page, the country and the painting mode; New and Open empty both stacks.
TEST_F(UndoTest, TheEditMenuNamesTheStepsAndUndoKeepsThePlace) {
    OpenDemoCopy();
    EXPECT_FALSE(Action(CMainWindow::kUndo).isEnabled());
    EXPECT_FALSE(Action(CMainWindow::kRedo).isEnabled());
    EXPECT_EQ(Action(CMainWindow::kUndo).shortcuts(), QList<QKeySequence>{QKeySequence("Ctrl+Z")});
    EXPECT_EQ(Action(CMainWindow::kRedo).shortcuts(),
              (QList<QKeySequence>{QKeySequence("Ctrl+Y"), QKeySequence("Ctrl+Shift+Z")}));

    const int country = ListedCountries().front();
    CCountryPanel& strip = ShowCountries();
    ChooseValue(strip, CCountryPanel::kCountryList, country);
    TypeOver(*strip.Overview(), COverviewPage::kGold, "12345");
    Finish(*strip.Overview(), COverviewPage::kGold);
    TypeAndFinish(*strip.Overview(), COverviewPage::kGold, "777");
    EXPECT_EQ(History().StepCount(), 2u) << "each finished typing is one step";
    EXPECT_EQ(Action(CMainWindow::kUndo).text(), "Undo Gold");
    EXPECT_EQ(Document().Country(country)->treasury, 777);

    Click(*strip.Overview(), COverviewPage::kKnown);
    Command(CMainWindow::kUndo);
    EXPECT_EQ(Document().Country(country)->treasury, 12345);
    EXPECT_EQ(Action(CMainWindow::kRedo).text(), "Redo Gold");
    EXPECT_EQ(Window().Tabs()->currentIndex(), 2);
    ASSERT_NE(Host().CountryPanel(), nullptr);
    EXPECT_EQ(Host().Selection().currentPage, CountryPageKind::Overview);
    EXPECT_EQ(Host().Selection().currentCountry, country);
    EXPECT_EQ(Host().CountryPanel()->Controls().SelectedValue(CCountryPanel::kCountryList), country);
    EXPECT_EQ(Host().Selection().controlMode, ProvinceControlMode::Known);
    EXPECT_TRUE(Host().CountryPanel()->Overview()->Controls().IsChecked(COverviewPage::kKnown));
    EXPECT_EQ(Host().CountryPanel()->Overview()->Controls().Text(COverviewPage::kGold), "12345");

    // The province panel shows the selected province's restored values.
    CProvincePanel& panel = ShowProvinces();
    int cityProvince = 0;
    for (int id = 1; id <= kLastWorldProvince && !cityProvince; ++id) {
        if (Document().Province(id)->city) cityProvince = id;
    }
    ChooseValue(panel, CProvincePanel::kProvinceList, cityProvince);
    const int population = Document().Province(cityProvince)->city->population;
    TypeAndFinish(panel, CProvincePanel::kPopulation, "4321");
    EXPECT_EQ(Action(CMainWindow::kUndo).text(), "Undo Population");
    Command(CMainWindow::kUndo);
    EXPECT_EQ(Window().Tabs()->currentIndex(), 3);
    EXPECT_EQ(Host().Selection().selectedProvince, cityProvince);
    EXPECT_EQ(Document().Province(cityProvince)->city->population, population);
    EXPECT_EQ(Host().ProvincePanel()->Controls().Text(CProvincePanel::kPopulation),
              QString::number(population).toStdString());
    Command(CMainWindow::kRedo);
    EXPECT_EQ(Document().Province(cityProvince)->city->population, 4321);

    dialogs_.saveChangesAnswers = {SaveChanges::Discard};
    OpenDemoCopy();
    EXPECT_FALSE(Action(CMainWindow::kUndo).isEnabled());
    EXPECT_FALSE(Action(CMainWindow::kRedo).isEnabled());
    EXPECT_EQ(Action(CMainWindow::kUndo).text(), "Undo");
}

// Undo back to the state last saved clears the modified mark, and nothing is
// asked before the document goes; one step further back it is modified again.
TEST_F(UndoTest, TheModifiedMarkFollowsTheSteps) {
    OpenDemoCopy();
    const std::vector<int> countries = ListedCountries();
    const std::vector<int> provinces = PaintableProvinces();
    PaintOwned(countries[0], provinces[0]);
    PaintOwned(countries[1], provinces[1]);
    SaveAndRead("saved.kst");
    PaintOwned(countries[2], provinces[2]);
    EXPECT_TRUE(Window().isWindowModified());

    Command(CMainWindow::kUndo);  // the step after the save
    EXPECT_FALSE(Host().DocumentModified());
    EXPECT_FALSE(Window().isWindowModified());
    dialogs_.saveChangesAsked.clear();
    EXPECT_TRUE(Window().MayLoseDocument());
    EXPECT_TRUE(dialogs_.saveChangesAsked.empty());

    Command(CMainWindow::kUndo);  // a step before the save
    EXPECT_TRUE(Window().isWindowModified());
    dialogs_.saveChangesAnswers = {SaveChanges::Cancel};
    EXPECT_FALSE(Window().MayLoseDocument());
    EXPECT_EQ(dialogs_.saveChangesAsked.size(), 1u);

    Command(CMainWindow::kRedo);
    EXPECT_FALSE(Window().isWindowModified());
    // A new edit after an undo: the saved state cannot come back.
    Command(CMainWindow::kUndo);
    PaintOwned(countries[2], provinces[3]);
    Command(CMainWindow::kUndo);
    EXPECT_TRUE(Window().isWindowModified());
    EXPECT_EQ(Action(CMainWindow::kRedo).text(), "Redo Paint Owned");
}

// A drag of a policy slider is one step however far it goes; letting go ends
// the step, so the next drag of the same slider is a step of its own, and so
// is each step made with the keys.
TEST_F(UndoTest, EachDragOrKeyStepOfAPolicySliderIsOneStep) {
    OpenDemoCopy();
    const int country = ListedCountries().front();
    CCountryPanel& strip = ShowCountries();
    ChooseValue(strip, CCountryPanel::kCountryList, country);
    Click(strip, CCountryPanel::kPolicyButton);
    auto* slider = qobject_cast<QSlider*>(strip.CurrentPage()->Controls().Widget(CPolicyPage::kSliders[0]));
    ASSERT_NE(slider, nullptr);
    const int start = Document().Country(country)->policy.PolicyValue(0);
    const auto drag = [&](std::initializer_list<int> offsets) {
        slider->setSliderDown(true);
        for (int offset : offsets) slider->setValue((start + offset) % 11);
        slider->setSliderDown(false);
    };
    const auto key = [&](int which) {
        QKeyEvent press(QEvent::KeyPress, which, Qt::NoModifier);
        QApplication::sendEvent(slider, &press);
        QKeyEvent release(QEvent::KeyRelease, which, Qt::NoModifier);
        QApplication::sendEvent(slider, &release);
    };
    std::vector<std::string> states{Document().SaveToBytes()};
    drag({3, 5, 4});
    states.push_back(Document().SaveToBytes());
    drag({6, 8});
    states.push_back(Document().SaveToBytes());
    const int arrow = slider->value() >= 9 ? Qt::Key_Left : Qt::Key_Right;
    for (int press = 0; press < 2; ++press) {
        key(arrow);
        states.push_back(Document().SaveToBytes());
    }
    EXPECT_EQ(Document().Country(country)->policy.PolicyValue(0), slider->value());
    ASSERT_EQ(History().StepCount(), states.size() - 1);

    for (size_t step = states.size() - 1; step > 0; --step) {
        Command(CMainWindow::kUndo);
        EXPECT_TRUE(Document().SaveToBytes() == states[step - 1]) << "undo of step " << step;
    }
    EXPECT_FALSE(Action(CMainWindow::kUndo).isEnabled());
}

// New, New, Undo, New: the third army must not take the id of the first,
// which the counter read back from the file no longer knows.
TEST_F(UndoTest, AUnitMadeAfterAnUndoTakesAnIdNotInUse) {
    OpenDemoCopy();
    const int country = ListedCountries().front();
    CCountryPanel& strip = ShowCountries();
    ChooseValue(strip, CCountryPanel::kCountryList, country);
    Click(strip, CCountryPanel::kUnitsButton);
    Click(*strip.CurrentPage(), CUnitsPage::kAddArmy);
    Click(*strip.CurrentPage(), CUnitsPage::kAddArmy);
    Command(CMainWindow::kUndo);  // the panels are built again
    Click(*Host().CountryPanel()->CurrentPage(), CUnitsPage::kAddArmy);
    EXPECT_TRUE(errors_.messages.empty()) << errors_.messages.front();
    std::set<std::pair<uint16_t, uint32_t>> ids;
    for (const CUnit* unit : Document().Country(country)->unitsInService) {
        EXPECT_TRUE(ids.emplace(unit->Id().type, unit->Id().id).second) << unit->Id().type << " " << unit->Id().id;
    }
    EXPECT_GE(ids.size(), 2u);
}

// A start holds the idle writing of the opened text until its first frame is
// presented; the idle time then writes the text whole, as the document has it.
TEST_F(UndoTest, IdleWritingWaitsForTheFirstFrame) {
    OpenDemoCopy();
    Window().HoldIdleWritingUntilFirstFrame();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 200) QApplication::processEvents();
    EXPECT_EQ(History().CompleteCurrentState(), nullptr);
    Window().RunFrame();
    clock.restart();
    while (!History().CompleteCurrentState() && clock.elapsed() < 20000) QApplication::processEvents();
    const std::shared_ptr<const std::string> written = History().CompleteCurrentState();
    ASSERT_NE(written, nullptr);
    EXPECT_TRUE(SameText(*written, Document().SaveToBytes()));
}

}  // namespace
