// What a panel shows is what its next edit changes: the panels follow the
// selection, the current country and the document (undo, redo, Go To) through
// the window, on "Demo World.kst".
#include <QAbstractButton>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTabBar>
#include <QtTest/QTest>

#include "EditorFixture.h"
#include "PanelDriver.h"
#include "PanelWalk.h"
#include "model/City.h"
#include "model/Country.h"
#include "model/TradeCentre.h"
#include "panels/EditHistory.h"
#include "panels/Fillers.h"
#include "scenario/GlobalData.h"
#include "shell/GoToDialog.h"

namespace {

using O = COverviewPage;

// Fixture for tests that drive the real window on a freshly opened copy of the demo world, so
// edits made by one test never reach another. Tests edit through one panel, then compare what a
// panel shows with the model. After an undo or redo, controls are looked up again through Host()
// or Page(), because the fields are rebuilt then.
class PanelSyncTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        OpenDemoCopy();
    }
    // Slots are tried from 1, which leaves 0 free to mean "not found". ADD_FAILURE marks the test
    // failed but lets it run on, because a fatal assertion cannot be used in a function that
    // returns a value.
    int CountryNamed(const std::string& name) {
        for (int number = 1; number < kCountrySlots; ++number) {
            if (Document().Country(number) && CountryDisplayName(Host().Context(), number) == name) return number;
        }
        ADD_FAILURE() << name << " is no country of the demo world";
        return 0;
    }
    // Fetching the panel also switches the window to its tab, so calling this is a navigation step
    // and not just a lookup.
    CCountryPanel& Countries() {
        Window().Tabs()->setCurrentIndex(2);
        return *Host().CountryPanel();
    }
    // Looked up anew on each call, so after a page button is clicked the same expression means the
    // newly shown page.
    CPanel& Page() { return *Host().CountryPanel()->CurrentPage(); }
    // Each difference becomes a failure of its own and none ends the test, so one run lists all
    // that is stale. An empty list passes.
    void ExpectFresh() {
        for (const std::string& difference : StalePanels(Host())) ADD_FAILURE() << difference;
    }
    int Tab() const { return static_cast<int>(editor_->Window().Panels()->Selection().currentPanel); }
    // A land province of the country other than its capital.
    int OtherProvinceOf(const CCountry& country) {
        // Ownership is compared by address, so the argument must be the document's own object, as
        // Document().Country() gives it. The lowest matching id wins; 0 means the country owns
        // nothing besides its capital.
        for (int id = 1; id < 1614; ++id) {
            const CProvince* province = Document().Province(id);
            if (province && province->owner == &country && id != country.capital) return id;
        }
        return 0;
    }
};

TEST_F(PanelSyncTest, TheRelationsPageFollowsTheCurrentCountry) {
    const int engavia = CountryNamed("Engavia"), venia = CountryNamed("Venia"), habmark = CountryNamed("Habmark");
    CCountryPanel& countries = Countries();
    // Engavia is current while Venia is picked on the Relations page. The country then changes
    // with the Overview page up, so the Relations page has to catch up when it comes back.
    ChooseValue(countries, CCountryPanel::kCountryList, engavia);
    Click(countries, CCountryPanel::kRelationsButton);
    ChooseValue(Page(), CRelationsPage::kCountryList, venia);
    Click(countries, CCountryPanel::kOverviewButton);
    ChooseValue(countries, CCountryPanel::kCountryList, habmark);
    Click(countries, CCountryPanel::kRelationsButton);

    CCountry& habmarkCountry = *Document().Country(habmark);
    // The field shows the opinion cut towards zero, not rounded: 12.7 would read 12 and -12.7
    // would read -12.
    const int shown = static_cast<int>(std::trunc(habmarkCountry.diplomacy.Relation(venia).GetOpinion()));
    EXPECT_EQ(Page().Controls().Text(CRelationsPage::kRelation), std::to_string(shown));
    ExpectFresh();
    // Were the page still bound to Engavia, this 50 would land in Engavia's relation with Venia
    // and Habmark's would stay as it was.
    TypeAndFinish(Page(), CRelationsPage::kRelation, "50");
    EXPECT_EQ(habmarkCountry.diplomacy.Relation(venia).value, 50);
    // One edit writes both directions of the relation, so the partner's record has to agree.
    EXPECT_EQ(Document().Country(venia)->diplomacy.Relation(habmark).value, 50);
}

TEST_F(PanelSyncTest, UndoAndRedoRebuildEveryTabForTheSameState) {
    const int engavia = CountryNamed("Engavia");
    CCountryPanel& countries = Countries();
    ChooseValue(countries, CCountryPanel::kCountryList, engavia);
    Window().Tabs()->setCurrentIndex(3);
    // Noted before the edit, as undo and redo must both come back to this selection.
    const int province = Host().Selection().selectedProvince;
    ASSERT_GT(province, 0) << "choosing a country selects its capital";
    TypeAndFinish(*Host().ProvincePanel(), CProvincePanel::kIncome, "7");
    // Each pass starts on the Provinces tab, checks it, checks the Countries tab after the same
    // command, and switches back so that redo starts where undo did.
    for (int command : {CMainWindow::kUndo, CMainWindow::kRedo}) {
        Command(command);
        EXPECT_EQ(Host().ProvincePanel()->Controls().SelectedValue(CProvincePanel::kProvinceList), province);
        ExpectFresh();
        Window().Tabs()->setCurrentIndex(2);
        EXPECT_EQ(Host().CountryPanel()->Controls().SelectedValue(CCountryPanel::kCountryList), engavia);
        // The treasury loses its fraction before the comparison, so 200.9 is expected to show as
        // 200.
        EXPECT_EQ(Page().Controls().Text(O::kGold),
                  std::to_string(static_cast<int>(Document().Country(engavia)->treasury)));
        ExpectFresh();
        Window().Tabs()->setCurrentIndex(3);
    }
}

TEST_F(PanelSyncTest, GoToACountryShowsItsCapitalOnTheProvincesTab) {
    const int engavia = CountryNamed("Engavia");
    const CCountry& country = *Document().Country(engavia);
    const int other = OtherProvinceOf(country);
    Window().Tabs()->setCurrentIndex(3);
    // Another province is shown first; otherwise a panel that ignored Go To might still happen to
    // show the right one.
    ChooseValue(*Host().ProvincePanel(), CProvincePanel::kProvinceList, other);
    ShowGoToTarget(Host(), GoToTarget{GoToTarget::Kind::Country, engavia});
    const int capital = Host().Selection().selectedProvince;
    ASSERT_NE(capital, other);
    EXPECT_EQ(Host().ProvincePanel()->Controls().SelectedValue(CProvincePanel::kProvinceList), capital);
    ExpectFresh();
    TypeAndFinish(*Host().ProvincePanel(), CProvincePanel::kIncome, "9");
    EXPECT_EQ(Document().Province(capital)->income, 9);
    // Shows that the edit missed the province displayed earlier. This relies on that province not
    // having an income of 9 in the demo world.
    EXPECT_NE(Document().Province(other)->income, 9);
}

TEST_F(PanelSyncTest, UndoKeepsTheTreatyAndTheCentreOfTradeShown) {
    // The Alliances tab: the second alliance, its end year changed and undone.
    CAlliancesPanel& alliances = *Host().AlliancesPanel();
    Click(alliances, CAlliancesPanel::kAlliances);
    // Position 1 below is the second row, so the list needs two. Staying on the second also tells
    // a kept selection from one reset to the first row.
    ASSERT_GE(alliances.Controls().ItemCount(CAlliancesPanel::kTreatyList), 2);
    ChoosePosition(alliances, CAlliancesPanel::kTreatyList, 1);
    ChoosePosition(alliances, CAlliancesPanel::kEndYear, 5);
    Command(CMainWindow::kUndo);
    EXPECT_TRUE(Host().AlliancesPanel()->Controls().IsChecked(CAlliancesPanel::kAlliances));
    EXPECT_EQ(Host().AlliancesPanel()->Controls().Selection(CAlliancesPanel::kTreatyList), 1);
    ExpectFresh();

    // The CoTs tab: the first centre, its merchants changed and undone; the map stays.
    Window().Tabs()->setCurrentIndex(1);
    CTradeCentresPanel& centres = *Host().TradeCentresPanel();
    ASSERT_GE(centres.Controls().ItemCount(CTradeCentresPanel::kCentreList), 2);
    ChoosePosition(centres, CTradeCentresPanel::kCentreList, 0);
    // The location identifies the centre across the undo, so the check needs no pointer from
    // before it.
    const int location = centres.ChosenCentre()->location;
    // The next line looks up this country's merchant and dereferences the result, so the first row
    // must hold a country.
    ASSERT_NE(centres.RowCountry(0), 0);
    const int merchants = static_cast<int>(centres.ChosenCentre()->Merchant(centres.RowCountry(0))->level);
    // The typed level must differ from the current one to be an edit: 1 becomes 2, while anything
    // else, such as 0 or 3, becomes 1.
    TypeAndFinish(centres, CTradeCentresPanel::kFirstRowMerchants, merchants == 1 ? "2" : "1");
    editor_->Map().SetViewCentre(100, 100);
    // The world point under a fixed screen point depends on the view, so finding the same point
    // there after the undo means the map was not moved.
    const WorldPoint centre = editor_->Map().ScreenToWorld(304, 272);
    Command(CMainWindow::kUndo);
    EXPECT_EQ(Host().TradeCentresPanel()->ChosenCentre()->location, location);
    const WorldPoint after = editor_->Map().ScreenToWorld(304, 272);
    EXPECT_EQ(after.x, centre.x);
    EXPECT_EQ(after.y, centre.y);
    ExpectFresh();
}

TEST_F(PanelSyncTest, WithoutACurrentCountryTheOverviewOffersOnlyTheModes) {
    CCountryPanel& countries = Countries();
    CPanel& overview = Page();
    for (int control : {O::kCapital, O::kCopyKnownFrom, O::kGold, O::kInflation})
        EXPECT_FALSE(overview.Controls().IsEnabled(control)) << control;
    Click(overview, O::kKnown);
    EXPECT_EQ(Host().Selection().controlMode, ProvinceControlMode::Known) << "the mode chosen is the mode painted";
    ExpectFresh();
    // The page reference taken at the start is used again below, so this test counts on the page
    // object outliving the choice of a country.
    ChooseValue(countries, CCountryPanel::kCountryList, CountryNamed("Engavia"));
    EXPECT_TRUE(overview.Controls().IsChecked(O::kKnown));
    EXPECT_TRUE(overview.Controls().IsEnabled(O::kCapital));
}

TEST_F(PanelSyncTest, TheCapitalBoxFollowsThePressedProvince) {
    const int engavia = CountryNamed("Engavia");
    const CCountry& country = *Document().Country(engavia);
    ChooseValue(Countries(), CCountryPanel::kCountryList, engavia);
    // Copied by value, because country.capital changes once the box is clicked and the old capital
    // is still needed afterwards.
    const int capital = country.capital;
    int other = 0;
    for (int id = 1; id < 1614 && !other; ++id) {
        const CProvince* province = Document().Province(id);
        // Unlike OtherProvinceOf, this search also asks for a city, since the province found is to
        // become the capital.
        if (province && province->owner == &country && province->city && id != capital) other = id;
    }
    ASSERT_GT(other, 0);
    PressMap(other, Qt::LeftButton, Qt::NoModifier);
    EXPECT_FALSE(Page().Controls().IsChecked(O::kCapital));
    EXPECT_EQ(Page().Controls().SelectedValue(O::kProvinceList), other);
    Click(Page(), O::kCapital);
    EXPECT_EQ(country.capital, other) << "the box makes the province shown the capital";
    // Go To moves the selection too: the page shows the province the box acts on.
    ShowGoToTarget(Host(), GoToTarget{GoToTarget::Kind::Province, capital});
    EXPECT_EQ(Page().Controls().SelectedValue(O::kProvinceList), capital);
    EXPECT_FALSE(Page().Controls().IsChecked(O::kCapital)) << "the old capital is no longer one";
    ExpectFresh();
    ShowGoToTarget(Host(), GoToTarget{GoToTarget::Kind::Province, other});
    EXPECT_TRUE(Page().Controls().IsChecked(O::kCapital));
}

TEST_F(PanelSyncTest, UndoingTheInflationSetTo0KeepsTheRedoStep) {
    const int engavia = CountryNamed("Engavia");
    CCountry& country = *Document().Country(engavia);
    // Written straight into the model, so the history knows nothing of it until KeepCurrentState
    // below takes in the state with -5, the one the undo must return to.
    country.inflation = -5;  // as a file may hold it
    const std::string before = Document().SaveToBytes();
    Window().History()->KeepCurrentState();
    ChooseValue(Countries(), CCountryPanel::kCountryList, engavia);
    // Nothing was typed: showing the country is enough to turn -5 into 0, and that correction is a
    // step that can be undone.
    EXPECT_EQ(Document().Country(engavia)->inflation, 0);
    ASSERT_TRUE(Window().History()->CanUndo());
    Command(CMainWindow::kUndo);
    // The undo brings -5 back while the country is still shown. If refreshing the panel corrected
    // it again, that new edit would discard the redo step.
    EXPECT_TRUE(Window().History()->CanRedo()) << "the reload made no edit of its own";
    EXPECT_TRUE(SameText(Document().SaveToBytes(), before));
    EXPECT_EQ(Page().Controls().Text(O::kInflation), "-5");
}

TEST_F(PanelSyncTest, CtrlZInAFieldIsTheDocumentsUndo) {
    Window().show();
    // The field can take keyboard focus only in an active window, and the key presses below depend
    // on it.
    QApplication::setActiveWindow(&Window());
    ChooseValue(Countries(), CCountryPanel::kCountryList, CountryNamed("Engavia"));
    auto* gold = qobject_cast<QLineEdit*>(Page().Controls().Widget(O::kGold));
    const QString shown = gold->text();
    const size_t steps = Window().History()->StepCount();
    gold->setFocus();
    gold->selectAll();
    QTest::keyClicks(gold, "77");
    // Two keystrokes make one step, so a single undo takes back the whole "77".
    ASSERT_EQ(Window().History()->StepCount(), steps + 1);
    QTest::keyClick(gold, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(Window().History()->StepCount(), steps + 1) << "the undo is no edit";
    EXPECT_TRUE(Window().History()->CanRedo());
    // The field is fetched again because the undo rebuilt it, and the earlier pointer may no
    // longer be valid.
    auto* restored = qobject_cast<QLineEdit*>(Page().Controls().Widget(O::kGold));
    EXPECT_EQ(restored->text(), shown);
    QTest::keyClick(restored, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(qobject_cast<QLineEdit*>(Page().Controls().Widget(O::kGold))->text(), "77");
    EXPECT_FALSE(Window().History()->CanRedo());
}

TEST_F(PanelSyncTest, TheFieldsContextMenuUndoesTheDocument) {
    ChooseValue(Countries(), CCountryPanel::kCountryList, CountryNamed("Engavia"));
    auto* gold = qobject_cast<QLineEdit*>(Page().Controls().Widget(O::kGold));
    const QString shown = gold->text();
    TypeAndFinish(Page(), O::kGold, "77");
    const size_t steps = Window().History()->StepCount();
    // The menu belongs to its field, which an undo or redo builds again.
    QPointer<QMenu> menu;
    const auto menuAction = [&](QLineEdit& field, const char* name) {
        delete menu.data();
        menu = field.createStandardContextMenu();
        // Has to come before the search, so that the action returned is already tied to the
        // document's history and not to the field's own undo.
        Window().RouteFieldUndo(*menu);
        for (QAction* action : menu->actions()) {
            // Only the start is compared, as Qt may append the shortcut to the action's text.
            if (action->text().startsWith(name)) return action;
        }
        // The cast gives both returns the type QAction*, which the lambda needs to deduce its
        // return type.
        return static_cast<QAction*>(nullptr);
    };
    QAction* undo = menuAction(*gold, "&Undo");
    ASSERT_NE(undo, nullptr);
    ASSERT_TRUE(undo->isEnabled()) << "the document has a step to undo, whatever the field holds";
    undo->trigger();
    QCoreApplication::processEvents();  // it acts once the menu has closed
    EXPECT_EQ(Window().History()->StepCount(), steps) << "the undo is no edit";
    ASSERT_TRUE(Window().History()->CanRedo());
    auto* restored = qobject_cast<QLineEdit*>(Page().Controls().Widget(O::kGold));
    EXPECT_EQ(restored->text(), shown);
    QAction* redo = menuAction(*restored, "&Redo");
    ASSERT_NE(redo, nullptr);
    ASSERT_TRUE(redo->isEnabled());
    redo->trigger();
    QCoreApplication::processEvents();
    EXPECT_EQ(qobject_cast<QLineEdit*>(Page().Controls().Widget(O::kGold))->text(), "77");
    // With the only undone step redone, nothing is left ahead, so a newly built menu must show
    // Redo disabled.
    EXPECT_FALSE(menuAction(*qobject_cast<QLineEdit*>(Page().Controls().Widget(O::kGold)), "&Redo")->isEnabled());
}

}  // namespace
