// Edits that change records beyond the one they are made on: the undo history
// writes again only the pieces of an edit's scope, so a piece changed outside
// it would come back wrong from undo or redo. Each case makes the edit where
// another record's piece changes with it and compares the bytes Save writes.
#include "EditorFixture.h"

#include <QTabBar>
#include <memory>
#include <string>
#include <vector>

#include "PanelDriver.h"
#include "model/City.h"
#include "model/Country.h"
#include "model/CountryRecords.h"
#include "panels/CountryPanel.h"
#include "panels/EditHistory.h"
#include "panels/ProvincePanel.h"
#include "panels/ScenarioPropertiesDialog.h"
#include "panels/TechPage.h"
#include "panels/UnitsPage.h"
#include "scenario/GlobalData.h"
#include "scenario/TypedIds.h"
#include "scenario/Unit.h"

namespace {

class EditScopeTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        OpenDemoCopy();
    }
    CEditHistory& History() { return *Window().History(); }
    CCountryPanel& ShowCountries() {
        Window().Tabs()->setCurrentIndex(2);
        return *Host().CountryPanel();
    }
    // The country list's countries with a record, the rebels left out, the
    // one with the most provinces first.
    std::vector<int> ListedCountries() {
        CCountryPanel& strip = ShowCountries();
        std::vector<const CCountry*> listed;
        for (const CCountry* country : Document().CountryList()) {
            if (country->Number() != kRebelsCountry &&
                strip.Controls().FindValue(CCountryPanel::kCountryList, country->Number()) >= 0)
                listed.push_back(country);
        }
        std::stable_sort(listed.begin(), listed.end(), [](const CCountry* a, const CCountry* b) {
            return a->ownedProvinces.Count() > b->ownedProvinces.Count();
        });
        std::vector<int> numbers;
        for (const CCountry* country : listed) numbers.push_back(country->Number());
        return numbers;
    }
    std::string CountryPiece(int number) { return Document().PieceBytes(CScenario::kFirstCountryPiece + number); }
    std::string GlobalPiece() { return Document().PieceBytes(CScenario::kGlobalPiece); }
    // A relation of one country toward another, set as the Relations page sets it.
    void SetRelation(int from, int toward, const std::function<void(CRelation&)>& change) {
        Host().Commit("Relation", [&] { change(Document().Country(from)->diplomacy.Relation(toward)); }, {},
                      EditScope::Countries({from, toward}));
    }
    void Drop(int number) {
        CCountryPanel& strip = ShowCountries();
        ChooseValue(strip, CCountryPanel::kCountryList, number);
        dialogs_.yesNoAnswers = {true};  // its centres of trade go with it
        Click(*Host().CountryPanel(), CCountryPanel::kDrop);
        ASSERT_EQ(Document().Country(number), nullptr);
    }
    void Add(int number) {
        CCountryPanel& strip = ShowCountries();
        dialogs_.yesNoAnswers = {true};
        ChooseValue(strip, CCountryPanel::kCountryList, number);
        ASSERT_NE(Document().Country(number), nullptr);
        EXPECT_EQ(History().UndoName(), "Add Country");
    }
    // The text the history keeps for the document on show is what Save
    // writes: a piece left as it was before an edit changed it would be read
    // back by the next undo or redo.
    void ExpectHistoryHoldsTheDocument(const char* when) {
        History().KeepCurrentState();
        const std::shared_ptr<const std::string> kept = History().CompleteCurrentState();
        ASSERT_NE(kept, nullptr) << when;
        EXPECT_TRUE(SameText(*kept, Document().SaveToBytes())) << when;
    }
    // states[0] is the document before the last states.size() - 1 steps,
    // states[i] after the i-th: undoing them all and redoing them all must
    // give each back byte for byte, and so must undoing them once more.
    void ExpectUndoAndRedoGiveBack(const std::vector<std::string>& states) {
        const size_t steps = states.size() - 1;
        ExpectHistoryHoldsTheDocument("after the steps");
        for (size_t step = steps; step > 0; --step) {
            Command(CMainWindow::kUndo);
            EXPECT_TRUE(SameText(Document().SaveToBytes(), states[step - 1])) << "undo of step " << step;
        }
        ExpectHistoryHoldsTheDocument("after the undos");
        for (size_t step = 1; step <= steps; ++step) {
            Command(CMainWindow::kRedo);
            EXPECT_TRUE(SameText(Document().SaveToBytes(), states[step])) << "redo of step " << step;
        }
        ExpectHistoryHoldsTheDocument("after the redos");
        for (size_t step = steps; step > 0; --step) Command(CMainWindow::kUndo);
        EXPECT_TRUE(SameText(Document().SaveToBytes(), states[0])) << "undo of every step again";
        EXPECT_TRUE(errors_.messages.empty()) << errors_.messages.front();
    }
};

// The history writes the pieces of the present state while idle: with every
// piece written before the drop (a piece changed unannounced then stays stale
// in the state after it, which redo shows) and with none written (the state
// before it then takes the piece from the document after it, which undo shows).
class DropCountryScopeTest : public EditScopeTest, public ::testing::WithParamInterface<bool> {};

TEST_P(DropCountryScopeTest, DroppingACountryOthersHaveRelationsWithComesBackByteForByte) {
    const std::vector<int> countries = ListedCountries();
    ASSERT_GE(countries.size(), 3u);
    const int dropped = countries[0];
    const int friendly = countries[1];
    const int refusing = countries[2];
    SetRelation(friendly, dropped, [](CRelation& relation) { relation.SetOpinion(150); });
    SetRelation(refusing, dropped, [](CRelation& relation) { relation.refuseTrade = true; });
    if (GetParam()) History().KeepCurrentState();
    const std::string friendlyBefore = CountryPiece(friendly);
    const std::string refusingBefore = CountryPiece(refusing);
    std::vector<std::string> states{Document().SaveToBytes()};

    Drop(dropped);
    states.push_back(Document().SaveToBytes());
    // The relations toward a country that is gone are not written.
    EXPECT_NE(CountryPiece(friendly), friendlyBefore);
    EXPECT_NE(CountryPiece(refusing), refusingBefore);
    ExpectUndoAndRedoGiveBack(states);
}

INSTANTIATE_TEST_SUITE_P(WrittenBeforehandOrNot, DropCountryScopeTest, ::testing::Bool());

// A country dropped keeps nothing, but the relations others hold toward its
// number stay in memory: adding the country again writes them again.
TEST_F(EditScopeTest, AddingBackADroppedCountryWritesTheRelationsTowardItAgain) {
    const std::vector<int> countries = ListedCountries();
    ASSERT_GE(countries.size(), 2u);
    const int dropped = countries[0];
    const int friendly = countries[1];
    SetRelation(friendly, dropped, [](CRelation& relation) { relation.SetOpinion(-120); });
    std::vector<std::string> states{Document().SaveToBytes()};
    Drop(dropped);
    states.push_back(Document().SaveToBytes());
    const std::string friendlyDropped = CountryPiece(friendly);
    History().KeepCurrentState();

    Add(dropped);
    states.push_back(Document().SaveToBytes());
    EXPECT_NE(CountryPiece(friendly), friendlyDropped) << "the relation toward the country added is written";
    ExpectUndoAndRedoGiveBack(states);
}

// With flags 0 and 4 set, flag 0 is written only while the country in slot 8
// is catholic: its state religion changes the global data too.
TEST_F(EditScopeTest, TheStateReligionOfTheFlagHeadChangesTheGlobalData) {
    const int head = kFlagHeadSlots[0];
    ASSERT_NE(Document().Country(head), nullptr);
    ASSERT_GE(ShowCountries().Controls().FindValue(CCountryPanel::kCountryList, head), 0);
    std::vector<std::string> states{Document().SaveToBytes()};
    CScopedModalAnswer answer([](QDialog& shown) {
        CControlTable& controls = dynamic_cast<CScenarioPropertiesDialog&>(shown).Controls();
        controls.SetChecked(CScenarioPropertiesDialog::kFirstFlag + 0, true);
        controls.SetChecked(CScenarioPropertiesDialog::kFirstFlag + 4, true);
        shown.accept();
    });
    Command(CMainWindow::kProperties);
    ASSERT_EQ(History().UndoName(), "Properties");
    states.push_back(Document().SaveToBytes());
    History().KeepCurrentState();
    const std::string globalBefore = GlobalPiece();

    CCountryPanel& strip = ShowCountries();
    ChooseValue(strip, CCountryPanel::kCountryList, head);
    Click(strip, CCountryPanel::kTechButton);
    const bool catholic = Document().Country(head)->religion.stateReligion == kReligionCatholic;
    ChooseValue(*Host().CountryPanel()->CurrentPage(), CTechPage::kReligion,
                catholic ? kReligionProtestant : kReligionCatholic);
    ASSERT_EQ(History().UndoName(), "State Religion");
    states.push_back(Document().SaveToBytes());
    EXPECT_NE(GlobalPiece(), globalBefore);
    ExpectUndoAndRedoGiveBack(states);
}

// The header names the highest id of each type in use: dropping the unit
// that holds it (an army read from the file) changes the header too.
TEST_F(EditScopeTest, DroppingTheUnitWithTheHighestIdChangesTheHeader) {
    const CUnit* highest = nullptr;
    for (const CCountry* country : Document().CountryList()) {
        for (const CUnit* unit : country->unitsInService) {
            const TypedId id = unit->Id();
            if (unit->IsFleet() || id.type < kTypedIdCounter || id.type >= kTypedIdCounter + kCollectedIdTypes) continue;
            if (!highest || id.type > highest->Id().type ||
                (id.type == highest->Id().type && id.id > highest->Id().id))
                highest = unit;
        }
    }
    ASSERT_NE(highest, nullptr);
    const int owner = highest->Owner()->Number();
    History().KeepCurrentState();
    const std::string headerBefore = Document().PieceBytes(CScenario::kHeaderPiece);
    std::vector<std::string> states{Document().SaveToBytes()};

    CCountryPanel& strip = ShowCountries();
    ChooseValue(strip, CCountryPanel::kCountryList, owner);
    Click(strip, CCountryPanel::kUnitsButton);
    auto& units = static_cast<CUnitsPage&>(*Host().CountryPanel()->CurrentPage());
    for (int position = 0; position < units.Controls().ItemCount(CUnitsPage::kArmyList); ++position) {
        ChoosePosition(units, CUnitsPage::kArmyList, position);
        if (units.ChosenArmy() == highest) break;
    }
    ASSERT_EQ(units.ChosenArmy(), highest);
    Click(units, CUnitsPage::kDropArmy);
    ASSERT_EQ(History().UndoName(), "Drop Army");
    states.push_back(Document().SaveToBytes());
    EXPECT_NE(Document().PieceBytes(CScenario::kHeaderPiece), headerBefore);
    ExpectUndoAndRedoGiveBack(states);
}

// A population still being typed may make a colony a town that keeps its
// natives until the number is finished, while a saved text read back has none
// there: after an undo or redo reads such a text, the history holds what the
// document on show saves, not what was read.
TEST_F(EditScopeTest, NativesOfATownStillBeingTypedAreWrittenAgainAfterARedo) {
    int colony = 0;
    for (int id = 1; id <= kLastWorldProvince && !colony; ++id) {
        const CProvince* province = Document().Province(id);
        if (province && province->owner && province->city && province->city->IsColony() && province->natives > 0)
            colony = id;
    }
    ASSERT_NE(colony, 0);
    const int32_t natives = Document().Province(colony)->natives;
    const std::string before = Document().SaveToBytes();
    Window().Tabs()->setCurrentIndex(3);
    ChooseValue(*Host().ProvincePanel(), CProvincePanel::kProvinceList, colony);
    TypeOver(*Host().ProvincePanel(), CProvincePanel::kPopulation, "900");
    ASSERT_EQ(Document().Province(colony)->natives, natives) << "a number on its way keeps them";
    Command(CMainWindow::kUndo);
    Command(CMainWindow::kRedo);
    EXPECT_EQ(Document().Province(colony)->natives, 0) << "a town read back has none";
    ExpectHistoryHoldsTheDocument("after the redo");
    ExpectUndoAndRedoGiveBack({before, Document().SaveToBytes()});
}

}  // namespace
