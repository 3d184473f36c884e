#include "panels/TradeCentresPanel.h"

#include <QApplication>
#include <QKeyEvent>
#include <map>
#include <vector>

#include "EditorFixture.h"
#include "PanelDriver.h"
#include "model/Country.h"
#include "model/Province.h"
#include "model/TradeCentre.h"
#include "panels/Fillers.h"
#include "platform/Dialogs.h"

namespace {

using T = CTradeCentresPanel;

ListValue HandleOf(const void* record) { return reinterpret_cast<intptr_t>(record); }

class TradeCentresPanelTest : public DemoPanelTest {
protected:
    TradeCentresPanelTest() {
        window.tabs->setCurrentIndex(1);
        panel = host().TradeCentresPanel();
    }
    CTradeCentreTable& Table() { return *scenario().TradeCentres(); }
    CTradeCentre& Centre() {
        CTradeCentre* centre = panel->ChosenCentre();
        EXPECT_NE(centre, nullptr);
        return *centre;
    }
    // Existing countries the row lists offer, in number order.
    std::vector<int> Offered(size_t count) {
        std::vector<int> numbers;
        for (CCountry* country : scenario().CountryList()) {
            if (numbers.size() < count && panel->Controls().FindValue(T::kFirstRowCountry, country->Number()) >= 0)
                numbers.push_back(country->Number());
        }
        std::sort(numbers.begin(), numbers.end());
        EXPECT_EQ(numbers.size(), count);
        return numbers;
    }
    // The chosen centre gets exactly these merchants and shows again; every
    // country named knows its province.
    void SetMerchants(const std::map<int, float>& merchants) {
        CTradeCentre& centre = Centre();
        for (int country = 0; country < kMerchantSlots; ++country) centre.RemoveMerchant(country);
        for (const auto& [country, level] : merchants) {
            auto entry = std::make_unique<CMerchantEntry>();
            entry->SetCountry(country);
            entry->SetLevel(level);
            centre.SetMerchant(country, std::move(entry));
            Know(country);
        }
        ChooseValue(*panel, T::kCentreList, HandleOf(&centre));
    }
    void Know(int country) {
        CIntList& known = scenario().Country(country)->knownProvinces;
        if (!known.Contains(Centre().location)) known.Append(Centre().location);
    }
    // The merchants by country, as the centre holds them.
    std::map<int, int> Merchants() {
        std::map<int, int> merchants;
        for (int country = 0; country < kMerchantSlots; ++country) {
            if (const CMerchantEntry* entry = Centre().Merchant(country)) merchants[country] = static_cast<int>(entry->level);
        }
        return merchants;
    }
    std::vector<int> RowCountries() {
        std::vector<int> rows;
        for (int row = 0; row < T::kRows; ++row) rows.push_back(panel->RowCountry(row));
        return rows;
    }
    std::string Field(int row) { return panel->Controls().Text(T::kFirstRowMerchants + row); }
    void ChooseRowCountry(int row, int country) { ChooseValue(*panel, T::kFirstRowCountry + row, country); }

    T* panel = nullptr;
    CScriptedDialogs dialogs;
    CScopedDialogs dialogsInstalled{&dialogs};
};

TEST_F(TradeCentresPanelTest, TheCentreListShowsTheLastCentreOfTheTable) {
    ASSERT_GT(Table().Count(), 1);
    EXPECT_EQ(panel->Controls().ItemCount(T::kCentreList), Table().Count());
    EXPECT_EQ(panel->ChosenCentre(), Table().At(Table().Count() - 1));
    EXPECT_EQ(panel->Controls().Text(T::kCentreList), scenario().Province(Centre().location)->name);
    EXPECT_EQ(world.map->SelectedProvince(), Centre().location);
    // Every province with a city or trading post is offered, and only those.
    int holdings = 0;
    for (int id = 1; id <= kLastWorldProvince; ++id) {
        const CProvince* province = scenario().Province(id);
        if (province->city || province->tradingPost) ++holdings;
    }
    EXPECT_EQ(panel->Controls().ItemCount(T::kProvinceList), holdings);
}

TEST_F(TradeCentresPanelTest, NineMerchantCountriesPageBySeven) {
    const std::vector<int> c = Offered(9);
    std::map<int, float> nine;
    for (int country : c) nine[country] = 1;
    SetMerchants(nine);
    EXPECT_EQ(RowCountries(), std::vector<int>(c.begin(), c.begin() + 7)) << "the first seven by country number";
    EXPECT_EQ(panel->Controls().SelectedValue(T::kFirstRowCountry + 6), c[6]);
    EXPECT_TRUE(panel->Controls().IsEnabled(T::kNext));
    EXPECT_FALSE(panel->Controls().IsEnabled(T::kPrev));

    Click(*panel, T::kNext);
    EXPECT_EQ(RowCountries(), (std::vector<int>{c[7], c[8], 0, 0, 0, 0, 0}));
    EXPECT_EQ(Field(2), "0");
    EXPECT_FALSE(panel->Controls().IsEnabled(T::kNext));
    EXPECT_TRUE(panel->Controls().IsEnabled(T::kPrev));
    // The rows of the second page edit their own countries.
    TypeAndFinish(*panel, T::kFirstRowMerchants + 1, "3");
    EXPECT_EQ(Merchants()[c[8]], 3);
    Click(*panel, T::kPrev);
    EXPECT_EQ(RowCountries()[0], c[0]);

    // Exactly seven countries fill one page: there is no next one.
    nine.erase(c[7]);
    nine.erase(c[8]);
    SetMerchants(nine);
    EXPECT_EQ(RowCountries(), std::vector<int>(c.begin(), c.begin() + 7));
    EXPECT_FALSE(panel->Controls().IsEnabled(T::kNext));
}

TEST_F(TradeCentresPanelTest, ACentreHoldsTwentyMerchantsAndOneCountrySix) {
    const std::vector<int> c = Offered(5);
    SetMerchants({{c[0], 5}, {c[1], 5}, {c[2], 5}, {c[3], 2}, {c[4], 1}});  // 18
    // Raising the last from 1 to 4 would make 21.
    TypeAndFinish(*panel, T::kFirstRowMerchants + 4, "4");
    EXPECT_EQ(Merchants()[c[4]], 1);
    EXPECT_EQ(Field(4), "1");
    TypeAndFinish(*panel, T::kFirstRowMerchants + 4, "3");
    EXPECT_EQ(Merchants()[c[4]], 3) << "20 is allowed";
    EXPECT_TRUE(host().DocumentModified());

    // A count above six is six; a second country cannot have six.
    SetMerchants({{c[0], 1}, {c[1], 1}});
    TypeAndFinish(*panel, T::kFirstRowMerchants + 0, "9");
    EXPECT_EQ(Merchants()[c[0]], 6);
    EXPECT_EQ(Field(0), "6");
    TypeAndFinish(*panel, T::kFirstRowMerchants + 1, "6");
    EXPECT_EQ(Merchants()[c[1]], 1);
    EXPECT_EQ(Field(1), "1");
    TypeAndFinish(*panel, T::kFirstRowMerchants + 0, "6");
    EXPECT_EQ(Merchants()[c[0]], 6) << "the holder of six may keep them";
    // A full centre takes no new country.
    SetMerchants({{c[0], 6}, {c[1], 5}, {c[2], 5}, {c[3], 4}});
    Know(c[4]);
    ChooseRowCountry(4, c[4]);
    EXPECT_EQ(Centre().Merchant(c[4]), nullptr);
    EXPECT_EQ(panel->RowCountry(4), 0);
}

TEST_F(TradeCentresPanelTest, ARowsCountryIsReplacedOnlyByAnotherThatKnowsTheCentre) {
    const std::vector<int> c = Offered(4);
    SetMerchants({{c[0], 3}, {c[1], 2}});
    // Another country takes over the row's merchants.
    Know(c[2]);
    ChooseRowCountry(0, c[2]);
    EXPECT_EQ(Merchants(), (std::map<int, int>{{c[1], 2}, {c[2], 3}}));
    // Rows show countries in number order, as a panel built afresh does.
    EXPECT_EQ(RowCountries(), (std::vector<int>{c[1], c[2], 0, 0, 0, 0, 0}));
    EXPECT_EQ(Field(0), "2");
    EXPECT_EQ(Field(1), "3");
    EXPECT_TRUE(dialogs.messages.empty());

    // A country already in another row: the row stays, without a message.
    ChooseRowCountry(1, c[1]);
    EXPECT_EQ(panel->RowCountry(1), c[2]);
    EXPECT_EQ(panel->Controls().SelectedValue(T::kFirstRowCountry + 1), c[2]);
    EXPECT_TRUE(dialogs.messages.empty());

    // A country that does not know the province: the message, and the row stays.
    CIntList& known = scenario().Country(c[3])->knownProvinces;
    while (known.Remove(Centre().location)) {
    }
    ChooseRowCountry(1, c[3]);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(dialogs.messages[0].caption, "Illegal Instruction");
    EXPECT_EQ(dialogs.messages[0].text,
              CountryDisplayName(*world.context, c[3]) + " does not know the province of this centre of trade.");
    EXPECT_EQ(panel->Controls().SelectedValue(T::kFirstRowCountry + 1), c[2]);
    EXPECT_EQ(Centre().Merchant(c[3]), nullptr);

    // An empty row starts its new country with one merchant; chosen below the
    // others, the country still shows in its place by number.
    ChooseRowCountry(2, c[0]);
    EXPECT_EQ(Merchants()[c[0]], 1);
    EXPECT_EQ(RowCountries(), (std::vector<int>{c[0], c[1], c[2], 0, 0, 0, 0}));
    EXPECT_EQ(Field(0), "1");
    EXPECT_EQ(panel->Controls().Selection(T::kFirstRowCountry + 3), -1);
}

// A country keeps merchants in a centre once: one whose merchants show on the
// other page of rows cannot take a row, from either page.
TEST_F(TradeCentresPanelTest, ACountryOnTheOtherPageCannotTakeARow) {
    const std::vector<int> c = Offered(9);
    std::map<int, float> nine;
    for (int country : c) nine[country] = 1;
    nine[c[0]] = 2;
    nine[c[8]] = 3;
    SetMerchants(nine);
    const std::string before = scenario().SaveToBytes();
    ChooseRowCountry(0, c[8]);
    EXPECT_EQ(panel->RowCountry(0), c[0]);
    EXPECT_EQ(panel->Controls().SelectedValue(T::kFirstRowCountry), c[0]);
    Click(*panel, T::kNext);
    ASSERT_EQ(RowCountries(), (std::vector<int>{c[7], c[8], 0, 0, 0, 0, 0}));
    ChooseRowCountry(1, c[0]);
    ChooseRowCountry(2, c[3]);  // an empty row
    EXPECT_EQ(RowCountries(), (std::vector<int>{c[7], c[8], 0, 0, 0, 0, 0}));
    EXPECT_EQ(panel->Controls().Selection(T::kFirstRowCountry + 2), -1);
    EXPECT_EQ(Merchants()[c[0]], 2);
    EXPECT_EQ(Merchants()[c[8]], 3);
    EXPECT_TRUE(scenario().SaveToBytes() == before) << "the centre's merchants are as they were";
    EXPECT_FALSE(host().DocumentModified());
    EXPECT_TRUE(dialogs.messages.empty());
}

TEST_F(TradeCentresPanelTest, OnlyAFinishedZeroRemovesTheMerchants) {
    const std::vector<int> c = Offered(3);
    SetMerchants({{c[0], 2}, {c[1], 1}, {c[2], 4}});
    // Emptying the field on the way to another number keeps the entry.
    auto* field = panel->Controls().Widget(T::kFirstRowMerchants + 1);
    static_cast<QLineEdit*>(field)->selectAll();
    QKeyEvent backspace(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
    QApplication::sendEvent(field, &backspace);
    ASSERT_EQ(Field(1), "");
    EXPECT_NE(Centre().Merchant(c[1]), nullptr);
    TypeOver(*panel, T::kFirstRowMerchants + 1, "5");
    Finish(*panel, T::kFirstRowMerchants + 1);
    EXPECT_EQ(Merchants()[c[1]], 5);

    // A typed 0 waits for the finish; then the entry goes and the rows close up.
    TypeOver(*panel, T::kFirstRowMerchants + 1, "0");
    EXPECT_NE(Centre().Merchant(c[1]), nullptr);
    Finish(*panel, T::kFirstRowMerchants + 1);
    EXPECT_EQ(Centre().Merchant(c[1]), nullptr);
    EXPECT_EQ(RowCountries(), (std::vector<int>{c[0], c[2], 0, 0, 0, 0, 0}));
    EXPECT_EQ(Field(1), "4");
    // A row without a country keeps 0.
    TypeAndFinish(*panel, T::kFirstRowMerchants + 5, "3");
    EXPECT_EQ(Field(5), "0");
    EXPECT_EQ(Merchants().size(), 2u);
}

TEST_F(TradeCentresPanelTest, AddFillsTheTableToFiftySevenCentres) {
    // Holdings without a centre of their own.
    std::vector<int> free;
    for (int i = 0; i < panel->Controls().ItemCount(T::kProvinceList); ++i) {
        const int id = static_cast<int>(panel->Controls().ItemValue(T::kProvinceList, i));
        if (!Table().IsTradeCentreLocation(id)) free.push_back(id);
    }
    ASSERT_GT(static_cast<int>(free.size()), kMaxTradeCentres - Table().Count());

    // A province that is a centre already shows that centre: no second one.
    const int before = Table().Count();
    const CTradeCentre* existing = Table().At(0);
    ChooseValue(*panel, T::kProvinceList, existing->location);
    Click(*panel, T::kAdd);
    EXPECT_EQ(Table().Count(), before);
    EXPECT_EQ(panel->ChosenCentre(), existing);

    size_t next = 0;
    while (Table().Count() < kMaxTradeCentres) {
        const int province = free[next++];
        ChooseValue(*panel, T::kProvinceList, province);
        Click(*panel, T::kAdd);
        ASSERT_EQ(panel->ChosenCentre(), scenario().Province(province)->tradeCentre) << "the new centre shows";
        ASSERT_EQ(Centre().location, province);
        EXPECT_EQ(RowCountries(), std::vector<int>(T::kRows, 0));
    }
    EXPECT_EQ(panel->Controls().ItemCount(T::kCentreList), kMaxTradeCentres);
    EXPECT_TRUE(dialogs.messages.empty());

    // The 58th is refused with a message; the province keeps its centre link.
    const int refused = free[next];
    const CTradeCentre* linkBefore = scenario().Province(refused)->tradeCentre;
    ChooseValue(*panel, T::kProvinceList, refused);
    Click(*panel, T::kAdd);
    EXPECT_EQ(Table().Count(), kMaxTradeCentres);
    ASSERT_EQ(dialogs.messages.size(), 1u);
    EXPECT_EQ(scenario().Province(refused)->tradeCentre, linkBefore);
}

TEST_F(TradeCentresPanelTest, DropRemovesTheChosenCentreAndShowsTheLast) {
    const std::vector<int> c = Offered(1);
    CTradeCentre* dropped = Table().At(0);
    const int location = dropped->location;
    ChooseValue(*panel, T::kCentreList, HandleOf(dropped));
    const int before = Table().Count();
    Click(*panel, T::kDrop);
    EXPECT_EQ(Table().Count(), before - 1);
    EXPECT_EQ(scenario().Province(location)->tradeCentre, nullptr);
    EXPECT_EQ(panel->Controls().ItemCount(T::kCentreList), before - 1);
    EXPECT_EQ(panel->Controls().FindValue(T::kCentreList, HandleOf(dropped)), -1);
    EXPECT_EQ(panel->ChosenCentre(), Table().At(Table().Count() - 1));
    // The rows edit the centre that shows.
    SetMerchants({{c[0], 2}});
    TypeAndFinish(*panel, T::kFirstRowMerchants, "3");
    EXPECT_EQ(Merchants()[c[0]], 3);
}

// A country dropped on the Countries tab keeps its merchants (the file keeps
// them too); its row shows them under its name until they are set to 0.
TEST_F(TradeCentresPanelTest, ACountryDroppedOnTheCountriesTabCanNoLongerBeChosen) {
    const std::vector<int> c = Offered(2);
    SetMerchants({{c[0], 2}, {c[1], 3}});
    CTradeCentre* centre = &Centre();

    CCountryPanel& countries = ShowCountries();
    ChooseValue(countries, CCountryPanel::kCountryList, c[0]);
    Click(countries, CCountryPanel::kDrop);
    ASSERT_EQ(scenario().Country(c[0]), nullptr);

    for (int row = 0; row < T::kRows; ++row) {
        EXPECT_EQ(panel->Controls().FindValue(T::kFirstRowCountry + row, c[0]), -1) << row;
    }
    window.tabs->setCurrentIndex(1);
    ChooseValue(*panel, T::kCentreList, HandleOf(centre));
    EXPECT_EQ(RowCountries(), (std::vector<int>{c[0], c[1], 0, 0, 0, 0, 0}));
    EXPECT_EQ(panel->Controls().Text(T::kFirstRowCountry), CountryDisplayName(*world.context, c[0]));
    EXPECT_EQ(Field(0), "2");
    TypeAndFinish(*panel, T::kFirstRowMerchants, "0");
    EXPECT_EQ(Centre().Merchant(c[0]), nullptr);
    EXPECT_EQ(RowCountries(), (std::vector<int>{c[1], 0, 0, 0, 0, 0, 0}));
}

// A file may leave a centre above the 20 merchants the panel lets it reach:
// its counts can still be lowered, and raised only as far as 20.
TEST_F(EditorTest, ACentreAboveTwentyMerchantsCanBeLowered) {
    dialogs_.fileAnswers = {CopyFixture("scenario/crowded_cot.kst", "crowded.kst")};
    Window().OpenScenario();
    Window().Tabs()->setCurrentIndex(1);
    T& panel = *Host().TradeCentresPanel();
    CTradeCentre* centre = panel.ChosenCentre();
    ASSERT_NE(centre, nullptr);
    centre->RecountMerchants();
    ASSERT_EQ(centre->totalMerchants, 22);
    struct Case {
        const char* tag;
        const char* typed;
        int merchants;  // the country's merchants afterwards
    };
    const Case cases[] = {
        {"TUR", "4", 4},  // 21: lower, though still above 20
        {"TUR", "5", 4},  // 22: a rise above 20 is refused
        {"HAB", "6", 5},  // 22
        {"SWE", "2", 2},  // 17
        {"HAB", "4", 4},  // 16
        {"SWE", "6", 2},  // DAN holds six
        {"SWE", "5", 5},  // 19
        {"TUR", "5", 5},  // 20
        {"HAB", "5", 4},  // 21
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.tag) + " " + c.typed);
        const int country = editor_->Game().TagToId(c.tag);
        int row = 0;
        while (row < T::kRows && panel.RowCountry(row) != country) ++row;
        ASSERT_LT(row, T::kRows);
        TypeAndFinish(panel, T::kFirstRowMerchants + row, c.typed);
        ASSERT_NE(centre->Merchant(country), nullptr);
        EXPECT_EQ(centre->Merchant(country)->level, static_cast<float>(c.merchants));
        EXPECT_EQ(panel.Controls().Text(T::kFirstRowMerchants + row), std::to_string(c.merchants));
    }
    centre->RecountMerchants();
    EXPECT_EQ(centre->totalMerchants, 20);
    EXPECT_TRUE(Host().DocumentModified());
}

}  // namespace
