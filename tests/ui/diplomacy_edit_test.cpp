// Treaties, wars and centres of trade made in the window's panels are what
// Save writes and what Open reads back.
#include "EditorFixture.h"

#include <QAction>
#include <QTabBar>
#include <algorithm>
#include <filesystem>
#include <vector>

#include "PanelDriver.h"
#include "model/Country.h"
#include "model/Province.h"
#include "model/TradeCentre.h"
#include "panels/AlliancesPanel.h"
#include "panels/PanelHost.h"
#include "panels/TradeCentresPanel.h"
#include "scenario/ScenarioCommand.h"

namespace {

using A = CAlliancesPanel;
using T = CTradeCentresPanel;

// The test makes a war, an alliance and a centre of trade in the panels, removes a vassalization,
// then saves, reopens and compares. Clicks act on the panel's current kind and record, so a kind
// is switched to and a record added before countries are put into it. Record counts are taken
// before the first edit, because the demo world may hold records of its own. After reopening, new
// records are found by their place at the end of their lists.
class DiplomacyEditTest : public EditorTest {
protected:
    // Fetched from the document on each call, so it needs no renewing after a reopen.
    CGlobalData& Global() { return Document().Global(); }
    // The button adds whichever country the list has selected, so the choice must come first. The
    // button also decides the side.
    void AddCountry(A& panel, int button, int country) {
        ChooseValue(panel, A::kCountryList, country);
        Click(panel, button);
    }
    // Copies the list in its order, because order matters here: the leader of an alliance stands
    // first.
    static std::vector<int32_t> Participants(const CAlliance& record) {
        return std::vector<int32_t>(record.participants.begin(), record.participants.end());
    }
};

TEST_F(DiplomacyEditTest, NewTreatiesWarsAndCentresAreSavedAndOpenAgain) {
    const std::string path = dir_.Path() + "/world.kst";
    std::filesystem::copy_file(std::string(TESSARION_DEMO_GAME) + "/Scenarios/Demo World.kst", path);
    // The answer is queued before the command runs, since Open asks for its file while it is
    // running.
    dialogs_.fileAnswers = {path};
    Command(CMainWindow::kOpen);
    ASSERT_TRUE(Window().DocumentOpen());
    CScenario& scenario = Document();
    const int warsBefore = Global().wars.Count();
    const int alliancesBefore = Global().alliances.Count();
    const int centresBefore = scenario.TradeCentres()->Count();

    A& alliances = *Host().AlliancesPanel();
    // Collects six countries that the panel offers: the first two attack, the next two defend, and
    // the last two form the alliance.
    std::vector<int> c;
    for (CCountry* country : scenario.CountryList()) {
        if (c.size() < 6 && alliances.Controls().FindValue(A::kCountryList, country->Number()) >= 0)
            c.push_back(country->Number());
    }
    ASSERT_EQ(c.size(), 6u);

    // A war with two countries a side.
    Click(alliances, A::kAddNew);
    AddCountry(alliances, A::kAddFirst, c[0]);
    AddCountry(alliances, A::kAddFirst, c[1]);
    AddCountry(alliances, A::kAddSecond, c[2]);
    AddCountry(alliances, A::kAddSecond, c[3]);
    // The test does not choose a date, so the one the war was given is copied for comparison after
    // reopening.
    const Date warDate = alliances.CurrentWar()->date;

    // An alliance whose member becomes its leader.
    Click(alliances, A::kAlliances);
    Click(alliances, A::kAddNew);
    AddCountry(alliances, A::kAddFirst, c[4]);
    AddCountry(alliances, A::kAddSecond, c[5]);
    ChooseValue(alliances, A::kSecondSide, c[5]);
    Click(alliances, A::kMakeLeader);
    // The second member was c[5]; making it leader moves it ahead of c[4].
    ASSERT_EQ(Participants(*alliances.CurrentTreaty()), (std::vector<int32_t>{c[5], c[4]}));

    // One vassalization goes.
    Click(alliances, A::kVassalizations);
    ASSERT_NE(alliances.CurrentTreaty(), nullptr);
    // The id is copied out first because the record is gone after the removal.
    const TypedId removedId = alliances.CurrentTreaty()->Id();
    Click(alliances, A::kRemove);

    // A centre of trade in a holding known to two countries, one merchant row each.
    Window().Tabs()->setCurrentIndex(1);
    T& centres = *Host().TradeCentresPanel();
    int province = 0;
    std::vector<int> traders;
    // Stops at the first listed province that has no centre yet and is known to at least two
    // countries the merchant rows offer. The traders are gathered anew for each candidate, and
    // only the first two are used.
    for (int i = 0; i < centres.Controls().ItemCount(T::kProvinceList) && !province; ++i) {
        const int id = static_cast<int>(centres.Controls().ItemValue(T::kProvinceList, i));
        if (scenario.TradeCentres()->IsTradeCentreLocation(id)) continue;
        traders.clear();
        for (CCountry* country : scenario.CountryList()) {
            if (country->knownProvinces.Contains(id) &&
                centres.Controls().FindValue(T::kFirstRowCountry, country->Number()) >= 0)
                traders.push_back(country->Number());
        }
        if (traders.size() >= 2) province = id;
    }
    ASSERT_NE(province, 0);
    std::sort(traders.begin(), traders.end());  // rows show merchants by country number
    ChooseValue(centres, T::kProvinceList, province);
    Click(centres, T::kAdd);
    ChooseValue(centres, T::kFirstRowCountry, traders[0]);
    TypeAndFinish(centres, T::kFirstRowMerchants, "3");
    // The second merchant row's controls have the first row's ids plus one.
    ChooseValue(centres, T::kFirstRowCountry + 1, traders[1]);
    TypeAndFinish(centres, T::kFirstRowMerchants + 1, "2");
    EXPECT_TRUE(Window().isWindowModified());

    const std::string saved = SaveCheckAndReopen("diplomacy.kst");
    // The reference taken before saving is still used, and this confirms that it now shows the
    // reopened file.
    ASSERT_EQ(scenario.FileName(), saved);
    EXPECT_TRUE(errors_.messages.empty()) << errors_.messages.front();

    ASSERT_EQ(Global().wars.Count(), warsBefore + 1);
    const CWar& war = *Global().wars.Tail()->element;
    EXPECT_EQ(war.Id().type, kTypedIdEditorWar);
    EXPECT_EQ(war.date, warDate);
    // Each side reads back with the country added last in front: c[0] then c[1] gives c[1], c[0].
    EXPECT_EQ(Participants(*war.attackers), (std::vector<int32_t>{c[1], c[0]}));
    EXPECT_EQ(Participants(*war.defenders), (std::vector<int32_t>{c[3], c[2]}));

    // Alliances and vassalizations share this list, so one addition and one removal leave the
    // count as it was.
    ASSERT_EQ(Global().alliances.Count(), alliancesBefore);  // one made, one removed
    const CAlliance& alliance = *Global().alliances.Tail()->element;
    EXPECT_EQ(alliance.type, kMilitaryAlliance);
    EXPECT_EQ(alliance.name, "New Alliance");
    EXPECT_EQ(alliance.Id().type, kTypedIdEditorTreaty);
    EXPECT_EQ(Participants(alliance), (std::vector<int32_t>{c[5], c[4]}));
    // The count alone would not show which record went, so the removed id is looked for in every
    // treaty.
    for (const CAlliance* treaty : Global().alliances) EXPECT_NE(treaty->Id(), removedId);

    ASSERT_EQ(scenario.TradeCentres()->Count(), centresBefore + 1);
    // Positions count from 0, so the old count is the index of the one centre added.
    const CTradeCentre& centre = *scenario.TradeCentres()->At(centresBefore);
    EXPECT_EQ(centre.location, province);
    int merchantCountries = 0;
    // Slots are indexed by country number and are null where a country has no merchants. Counting
    // them all shows that no third country got any.
    for (int country = 0; country < kMerchantSlots; ++country) merchantCountries += centre.Merchant(country) ? 1 : 0;
    EXPECT_EQ(merchantCountries, 2);
    ASSERT_NE(centre.Merchant(traders[0]), nullptr);
    ASSERT_NE(centre.Merchant(traders[1]), nullptr);
    EXPECT_EQ(centre.Merchant(traders[0])->level, 3);
    EXPECT_EQ(centre.Merchant(traders[1])->level, 2);
    // The total must agree with the two rows: 3 and 2 make 5.
    EXPECT_EQ(centre.totalMerchants, 5);
}

}  // namespace
