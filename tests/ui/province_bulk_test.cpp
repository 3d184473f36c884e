// The Provinces tab with a selection of many provinces, through the real
// window on "Demo World.kst": the fields show what the provinces share, an
// edit reaches every province it applies to in one step, and its undo gives
// back the bytes from before.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabBar>
#include <functional>

#include "EditorFixture.h"
#include "PanelDriver.h"
#include "PanelWalk.h"
#include "model/City.h"
#include "model/Country.h"
#include "model/Province.h"
#include "panels/EditHistory.h"
#include "panels/ProvincePanel.h"

namespace {

using P = CProvincePanel;

class ProvinceBulkTest : public EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        OpenDemoCopy();
        Window().Tabs()->setCurrentIndex(3);
    }
    CProvincePanel& Panel() { return *Host().ProvincePanel(); }
    CControlTable& Controls() { return Panel().Controls(); }
    CEditHistory& History() { return *Window().History(); }

    // The first land province that matches and is not taken yet.
    CProvince& Find(const std::function<bool(const CProvince&)>& wanted) {
        for (int id = 1; id <= kLastWorldProvince; ++id) {
            CProvince* province = Document().Province(id);
            if (!province || !province->IsLand() || !wanted(*province)) continue;
            if (std::find(taken_.begin(), taken_.end(), province) != taken_.end()) continue;
            taken_.push_back(province);
            return *province;
        }
        ADD_FAILURE() << "the demo world has no such province";
        return *Document().Province(1);
    }
    CProvince& City(bool port) {
        return Find([port](const CProvince& p) { return p.city && p.owner && (p.portSeaZone != 0) == port; });
    }
    // An edit made as a step of its own, so that the steps after it start from it.
    void Prepare(const std::function<void()>& change) {
        Host().Commit("Prepare", change);
        Host().Changed(PanelChange::Edit);
    }
    void Select(const std::vector<CProvince*>& provinces) {
        std::vector<int32_t> ids;
        for (const CProvince* province : provinces) ids.push_back(province->id);
        Host().SelectProvinces(ids, ids.back());
        ASSERT_TRUE(Host().ManySelected());
    }
    // What a control shows: a list's value, a number field's text, "on",
    // "off" or "partly" for a box or button; "" for nothing.
    std::string Shown(int id) {
        QWidget* widget = Controls().Widget(id);
        if (auto* box = qobject_cast<QCheckBox*>(widget))
            return Controls().IsPartlyChecked(id) ? "partly" : box->isChecked() ? "on" : "off";
        if (auto* button = qobject_cast<QRadioButton*>(widget)) return button->isChecked() ? "on" : "off";
        if (qobject_cast<QComboBox*>(widget)) {
            const std::optional<ListValue> value = Controls().SelectedValue(id);
            return value ? std::to_string(*value) : "";
        }
        return Controls().Text(id);
    }
    void ExpectFresh() {
        for (const std::string& difference : StalePanels(Host())) ADD_FAILURE() << difference;
    }
    // The document and its history before an edit.
    struct Before {
        std::string bytes;
        std::string undoName;  // "" with nothing to undo
    };
    Before Keep() { return {Document().SaveToBytes(), History().CanUndo() ? History().UndoName() : ""}; }
    // The edit since was one step with the name: one undo gives back the bytes
    // and the history from before.
    void ExpectOneStepBack(const std::string& name, const Before& before) {
        EXPECT_EQ(History().UndoName(), name);
        Command(CMainWindow::kUndo);
        EXPECT_TRUE(SameText(Document().SaveToBytes(), before.bytes)) << name;
        EXPECT_EQ(History().CanUndo() ? History().UndoName() : "", before.undoName) << name;
    }

    std::vector<CProvince*> taken_;
};

TEST_F(ProvinceBulkTest, FieldsShowWhatTheProvincesShareAndNothingWhereTheyDiffer) {
    CProvince& port = City(true);
    CProvince& inland = City(false);
    CProvince& bare = Find([](const CProvince& p) { return !p.city && !p.tradingPost; });
    Prepare([&] {
        port.city->SetPopulation(3000);
        inland.city->SetPopulation(3000);
    });
    // Each field set alike on the provinces it counts, then made to differ on one town.
    struct Row {
        int control;
        std::function<void(CProvince&, int)> set;  // a province the field does not count is left alone
        std::string shared;                        // shown when set alike to 1
        std::string differing;
    };
    const Row rows[] = {
        {P::kCulture, [](CProvince& p, int v) { p.culture = 2 + v; }, "3", ""},
        {P::kIncome, [](CProvince& p, int v) { p.income = v; }, "1", ""},
        {P::kDiscovered, [](CProvince& p, int v) { p.whiteman = v == 1; }, "on", "partly"},
        {P::kPopulation, [](CProvince& p, int v) { if (p.city) p.city->SetPopulation(v * 1000.0f + 1000); }, "2000", ""},
        {P::kGovernor, [](CProvince& p, int v) { if (p.city) p.city->cityRights = v == 1; }, "on", "partly"},
        {P::kManufactoryButtons[1], [](CProvince& p, int v) { if (p.city) p.city->SetManufactory(1 + v); }, "on", "off"},
    };
    Select({&port, &bare, &inland});
    for (const Row& row : rows) {
        Prepare([&] {
            for (CProvince* p : {&port, &bare, &inland}) row.set(*p, 1);
        });
        EXPECT_EQ(Shown(row.control), row.shared) << "control " << row.control;
        Prepare([&] { row.set(inland, 2); });
        EXPECT_EQ(Shown(row.control), row.differing) << "control " << row.control;
        ExpectFresh();
    }
    EXPECT_FALSE(Controls().IsEnabled(P::kCityName));
    EXPECT_EQ(Shown(P::kCityName), "");
    EXPECT_TRUE(Controls().IsEnabled(P::kPopulation));
    EXPECT_TRUE(Controls().IsEnabled(P::kShipyard)) << "one town of the selection has a port";
    EXPECT_FALSE(Controls().IsEnabled(P::kTradePost)) << "no trading post among them";
    EXPECT_EQ(Shown(P::kProvinceList), std::to_string(inland.id)) << "the province pressed last";

    // Without a town among them the holdings are out of reach.
    CProvince& other = Find([](const CProvince& p) { return !p.city && !p.tradingPost; });
    Select({&bare, &other});
    EXPECT_FALSE(Controls().IsEnabled(P::kPopulation));
    EXPECT_FALSE(Controls().IsEnabled(P::kGovernor));
    EXPECT_EQ(Shown(P::kPopulation), "");
    ExpectFresh();
}

TEST_F(ProvinceBulkTest, ACultureOrReligionReachesEveryProvinceInOneStepThatUndoesExactly) {
    // Six provinces, the second of another culture and religion than the first.
    CProvince& first = Find([](const CProvince&) { return true; });
    std::vector<CProvince*> selected = {&first, &Find([&](const CProvince& p) {
                                            return p.culture != first.culture && p.religion != first.religion;
                                        })};
    for (int n = 0; n < 4; ++n) selected.push_back(&Find([](const CProvince&) { return true; }));
    struct Row {
        int list;
        int32_t CProvince::*member;
        const char* name;
    };
    for (const Row& row : {Row{P::kCulture, &CProvince::culture, "Culture"},
                           Row{P::kReligion, &CProvince::religion, "Religion"}}) {
        Select(selected);
        // The value the second province holds, which others may share.
        const int32_t value = selected[1]->*row.member;
        int differing = 0;
        for (const CProvince* p : selected) differing += p->*row.member != value;
        ASSERT_GT(differing, 0) << row.name << ": the demo provinces all hold one value";
        const Before before = Keep();

        ChooseValue(Panel(), row.list, value);
        for (const CProvince* p : selected) EXPECT_EQ(p->*row.member, value) << row.name << " of " << p->id;
        EXPECT_EQ(Shown(row.list), std::to_string(value));
        ExpectFresh();
        // The same choice again changes nothing and makes no step.
        ChooseValue(Panel(), row.list, value);
        ExpectOneStepBack(std::string(row.name) + " on " + std::to_string(differing) + " provinces", before);
        ExpectFresh();
    }
}

TEST_F(ProvinceBulkTest, APopulationReachesEveryCityOnlyWhenFinishedAndFoundsNone) {
    CProvince& town = Find([](const CProvince& p) { return p.city && p.owner && p.city->manufactory != kNoManufactory; });
    CProvince& colony = City(false);
    CProvince& post = Find([](const CProvince& p) { return p.tradingPost && p.owner; });
    CProvince& bare = Find([](const CProvince& p) { return !p.city && !p.tradingPost; });
    Prepare([&] {
        town.city->SetPopulation(3000);
        colony.city->SetPopulation(300);
    });
    Select({&town, &colony, &post, &bare});
    EXPECT_EQ(Shown(P::kPopulation), "") << "the cities differ";
    const Before before = Keep();

    TypeOver(Panel(), P::kPopulation, "500");
    EXPECT_EQ(History().UndoName(), before.undoName) << "nothing before the field is finished";
    Finish(Panel(), P::kPopulation);
    EXPECT_EQ(town.city->population, 500);
    EXPECT_EQ(colony.city->population, 500);
    EXPECT_EQ(town.city->manufactory, kNoManufactory) << "a town that became a colony loses its manufactory";
    EXPECT_EQ(bare.city, nullptr) << "a bulk edit founds no city";
    EXPECT_NE(post.tradingPost, nullptr) << "nor replaces a trading post";
    EXPECT_EQ(post.city, nullptr);
    EXPECT_EQ(Shown(P::kPopulation), "500");
    ExpectFresh();
    // An emptied field left changes nothing and shows the shared value again.
    auto* field = qobject_cast<QLineEdit*>(Controls().Widget(P::kPopulation));
    field->selectAll();
    QKeyEvent erase(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(field, &erase);
    EXPECT_EQ(Shown(P::kPopulation), "");
    Finish(Panel(), P::kPopulation);
    EXPECT_EQ(Shown(P::kPopulation), "500");
    EXPECT_EQ(History().UndoName(), "Population on 2 provinces") << "no step of its own";
    ExpectOneStepBack("Population on 2 provinces", before);
    ExpectFresh();
}

TEST_F(ProvinceBulkTest, AnImprovementReachesTheTownsItAppliesToFromPartlyChecked) {
    CProvince& port = City(true);
    CProvince& inland = City(false);
    CProvince& colony = Find([](const CProvince& p) { return p.city && p.owner; });
    Prepare([&] {
        for (CProvince* p : {&port, &inland, &colony}) p->city->cityRights = p->city->shipyard = false;
        port.city->SetPopulation(3000);
        inland.city->SetPopulation(3000);
        inland.city->cityRights = true;
        colony.city->SetPopulation(300);
    });
    Select({&port, &inland, &colony});
    EXPECT_EQ(Shown(P::kGovernor), "partly");
    const Before before = Keep();

    Click(Panel(), P::kGovernor);
    EXPECT_EQ(Shown(P::kGovernor), "on") << "a click from partly checked checks";
    EXPECT_TRUE(port.city->cityRights);
    EXPECT_TRUE(inland.city->cityRights);
    EXPECT_FALSE(colony.city->cityRights) << "a colony takes no improvement";
    ExpectFresh();
    ExpectOneStepBack("Governor on 1 province", before);
    EXPECT_EQ(Shown(P::kGovernor), "partly");
    ExpectFresh();

    // The shipyard only where there is a port.
    Click(Panel(), P::kShipyard);
    EXPECT_TRUE(port.city->shipyard);
    EXPECT_FALSE(inland.city->shipyard);
    EXPECT_FALSE(colony.city->shipyard);
    EXPECT_EQ(History().UndoName(), "Shipyard on 1 province");
    ExpectFresh();
}

}  // namespace

// The file cannot say that an owned province is undiscovered (its owner makes
// it discovered when read): the box is out of reach for one, and clearing it
// on a selection leaves the owned provinces discovered.
TEST_F(ProvinceBulkTest, AnOwnedProvinceStaysDiscovered) {
    CProvince& town = City(false);
    CProvince& wild = Find([](const CProvince& p) { return !p.owner; });
    Prepare([&] { wild.whiteman = true; });
    ChooseValue(Panel(), P::kProvinceList, town.id);
    EXPECT_EQ(Shown(P::kDiscovered), "on");
    EXPECT_FALSE(Controls().IsEnabled(P::kDiscovered));
    ChooseValue(Panel(), P::kProvinceList, wild.id);
    EXPECT_TRUE(Controls().IsEnabled(P::kDiscovered));

    Select({&town, &wild});
    ASSERT_TRUE(Controls().IsEnabled(P::kDiscovered));
    const Before before = Keep();
    Click(Panel(), P::kDiscovered);
    EXPECT_TRUE(town.whiteman);
    EXPECT_FALSE(wild.whiteman);
    ExpectFresh();
    ExpectOneStepBack("Discovered on 1 province", before);
}
