// Reals in a scenario far beyond the 32-bit range: every panel and page shows
// them as the nearest limit of a whole number.
#include "EditorFixture.h"

#include <QTabBar>

#include "PanelDriver.h"
#include "model/Country.h"
#include "panels/OverviewPage.h"
#include "panels/ProvincePanel.h"
#include "panels/RelationsPage.h"
#include "panels/TechPage.h"
#include "panels/TradeCentresPanel.h"
#include "panels/UnitsPage.h"
#include "shell/StatusLine.h"

namespace {

// Opens a scenario whose reals lie far outside the 32-bit range and visits the Countries,
// Provinces and trade centre panels in turn. Tables pair each field with the text it must show,
// and a single loop per table chooses the entry and compares. The document must still count as
// unchanged at the end.
constexpr const char* kHighest = "2147483647";
// The lowest value lies one further from zero than the highest, so the two texts differ in more
// than their sign.
constexpr const char* kLowest = "-2147483648";

TEST_F(EditorTest, NumbersBeyondTheWholeRangeShowAsItsNearestLimit) {
    // The scripted answer must be in place before the Open command asks for a file.
    dialogs_.fileAnswers = {CopyFixture("scenario/beyond_whole_numbers.kst", "beyond.kst")};
    Command(CMainWindow::kOpen);
    ASSERT_TRUE(Window().DocumentOpen());
    // front() is only evaluated when the assertion fails, and then there is at least one message.
    ASSERT_TRUE(errors_.messages.empty()) << errors_.messages.front();
    const int sweden = editor_->Game().TagToId("SWE");
    const int denmark = editor_->Game().TagToId("DAN");
    for (int id : {1, 2, 3}) ASSERT_TRUE(Document().Province(id)->IsLand()) << id;

    // Every page of Sweden's.
    Window().Tabs()->setCurrentIndex(2);
    CCountryPanel& strip = *Host().CountryPanel();
    ChooseValue(strip, CCountryPanel::kCountryList, sweden);
    // One row of the tables below. In the second table button holds a province id instead. A null
    // text means the page is only opened, with no field compared.
    struct Shown {
        int button;  // the page
        int field;
        const char* text;
    };
    // The relation is expected at its own narrower limit of -200, not at the whole-number one.
    const Shown pages[] = {
        {CCountryPanel::kOverviewButton, COverviewPage::kGold, kHighest},
        {CCountryPanel::kOverviewButton, COverviewPage::kVictoryPoints, kLowest},
        {CCountryPanel::kOverviewButton, COverviewPage::kInflation, kHighest},
        {CCountryPanel::kUnitsButton, CUnitsPage::kInfantry, kHighest},
        {CCountryPanel::kPolicyButton, 0, nullptr},
        {CCountryPanel::kRelationsButton, CRelationsPage::kRelation, "-200"},
        {CCountryPanel::kTechButton, CTechPage::kLand, kHighest},
        {CCountryPanel::kAiButton, 0, nullptr},
    };
    for (const Shown& shown : pages) {
        Click(strip, shown.button);
        CPanel& page = *strip.CurrentPage();
        // The strength and relation fields belong to a chosen entry, so the army or the other
        // country is chosen before the text is read.
        if (shown.button == CCountryPanel::kUnitsButton) ChoosePosition(page, CUnitsPage::kArmyList, 0);
        if (shown.button == CCountryPanel::kRelationsButton) ChooseValue(page, CRelationsPage::kCountryList, denmark);
        if (shown.text) {
            EXPECT_EQ(page.Controls().Text(shown.field), shown.text) << shown.field;
        }
    }

    // The city's population, the trading post's level and the natives.
    Window().Tabs()->setCurrentIndex(3);
    CProvincePanel& provinces = *Host().ProvincePanel();
    const Shown fields[] = {
        {1, CProvincePanel::kPopulation, kLowest},
        {2, CProvincePanel::kTradePost, kLowest},
        {3, CProvincePanel::kNatives, kHighest},
    };
    // Each province carries one of the values: 1 the population, 2 the trading post and 3 the
    // natives.
    for (const Shown& shown : fields) {
        ChooseValue(provinces, CProvincePanel::kProvinceList, shown.button);
        EXPECT_EQ(provinces.Controls().Text(shown.field), shown.text) << shown.button;
    }
    // The status line formats the level itself, so it is checked apart from the panel's field.
    EXPECT_NE(ProvinceStatus(Host().Context(), 2).find(std::string("level ") + kLowest), std::string::npos)
        << ProvinceStatus(Host().Context(), 2);

    // Sweden's merchants in the centre of trade.
    Window().Tabs()->setCurrentIndex(1);
    CTradeCentresPanel& centres = *Host().TradeCentresPanel();
    ChoosePosition(centres, CTradeCentresPanel::kCentreList, 0);
    // Confirms that the first row is Sweden's, so that the merchants read next are its own.
    EXPECT_EQ(centres.Controls().SelectedValue(CTradeCentresPanel::kFirstRowCountry), sweden);
    EXPECT_EQ(centres.Controls().Text(CTradeCentresPanel::kFirstRowMerchants), kLowest);

    // Leaves the last panel before the flag is read, so that a value written back on the way out
    // would be noticed too.
    Window().Tabs()->setCurrentIndex(0);
    EXPECT_FALSE(Host().DocumentModified()) << "showing is no edit";
}

}  // namespace
