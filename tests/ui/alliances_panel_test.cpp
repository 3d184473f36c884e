/*
 * Drives the Alliances panel through its real widgets on the open demo scenario and checks the
 * wars and treaties behind it. Each test gets a fresh fixture whose base constructor reopens the
 * scenario, so edits do not carry over. A test picks a kind, chooses entries and clicks buttons;
 * it then compares the participants and dates in the global data with what the lists show. List
 * items tie the two together: a country entry carries the country's number, a treaty entry the
 * address of its record.
 */
#include "panels/AlliancesPanel.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "PanelDriver.h"
#include "platform/Dialogs.h"
#include "model/Country.h"
#include "panels/Fillers.h"
#include "scenario/Diplomacy.h"
#include "scenario/GlobalData.h"

namespace {

using A = CAlliancesPanel;

class AlliancesPanelTest : public DemoPanelTest {
protected:
    // The base constructor has already built the panel strip and opened the demo, so the panel
    // exists and is filled when the reference is bound.
    AlliancesPanelTest() : panel(*host().AlliancesPanel()) {}

    CGlobalData& Global() { return scenario().Global(); }
    // Returns a copy in stored order, so a list taken before an edit can be compared with the side
    // after it. The order matters: the first participant of an alliance is its leader.
    std::vector<int32_t> Participants(const CAlliance& side) {
        return std::vector<int32_t>(side.participants.begin(), side.participants.end());
    }
    // The item values of a list, in its order.
    std::vector<int32_t> Entries(int list) {
        // For the country lists only: a treaty list's values are record addresses, which need not
        // fit in 32 bits.
        std::vector<int32_t> values;
        for (int i = 0; i < panel.Controls().ItemCount(list); ++i) {
            values.push_back(static_cast<int32_t>(panel.Controls().ItemValue(list, i)));
        }
        return values;
    }
    std::vector<int32_t> Sorted(std::vector<int32_t> countries) {
        // The side lists sort by name; compare them as sets of countries.
        std::sort(countries.begin(), countries.end());
        return countries;
    }
    // Chooses the country in the panel's country list and clicks the button.
    void AddCountry(int button, int country) {
        // The country must be on the country list, since FindValue gives -1 for one that is not
        // and ChoosePosition then fails the test.
        ChooseValue(panel, A::kCountryList, country);
        Click(panel, button);
    }
    // Countries the country list offers.
    std::vector<int> SomeCountries(size_t count) {
        // Takes countries in the scenario's order, skipping those the list does not offer, so
        // AddCountry can choose each result.
        std::vector<int> numbers;
        for (CCountry* country : scenario().CountryList()) {
            if (numbers.size() < count && panel.Controls().FindValue(A::kCountryList, country->Number()) >= 0)
                numbers.push_back(country->Number());
        }
        // EXPECT rather than ASSERT, because a fatal assertion returns without a value and so
        // compiles only in a void function.
        EXPECT_EQ(numbers.size(), count);
        return numbers;
    }
    void Kind(int button) { Click(panel, button); }
    // For the kinds other than wars; a war is reached through CurrentWar, with its sides as two
    // separate records.
    CAlliance* Shown() { return panel.CurrentTreaty(); }

    A& panel;
};

TEST_F(AlliancesPanelTest, AWarShowsItsTwoSidesAndItsStartDate) {
    ASSERT_EQ(panel.CurrentKind(), A::kKindWar);
    ASSERT_GT(Global().wars.Count(), 1);
    EXPECT_EQ(panel.Controls().ItemCount(A::kTreatyList), Global().wars.Count());
    EXPECT_EQ(panel.Controls().ItemText(A::kTreatyList, 0), "War 01");
    CWar* war = panel.CurrentWar();
    ASSERT_NE(war, nullptr);
    EXPECT_EQ(Sorted(Entries(A::kFirstSide)), Sorted(Participants(*war->attackers)));
    EXPECT_EQ(Sorted(Entries(A::kSecondSide)), Sorted(Participants(*war->defenders)));
    // The year list starts at kFirstListedYear, so a position is the year less that first year.
    // Months and days are stored from 0 and equal their positions directly.
    EXPECT_EQ(panel.Controls().Selection(A::kStartYear), war->date.year - kFirstListedYear);
    EXPECT_EQ(panel.Controls().Selection(A::kStartMonth), war->date.month);
    EXPECT_EQ(panel.Controls().Selection(A::kStartDay), war->date.day) << "day 0 shows the first entry";
    EXPECT_FALSE(panel.Controls().IsEnabled(A::kEndYear)) << "a war's end date is not edited here";
    EXPECT_FALSE(panel.Controls().IsEnabled(A::kMakeLeader));

    // Each Add puts the country at the front of its own side only.
    const std::vector<int32_t> defendersBefore = Participants(*war->defenders);
    const int extra = SomeCountries(1)[0];
    AddCountry(A::kAddFirst, extra);
    // Head is the newest entry, since Add puts the country in front; the copy of the defenders
    // taken earlier shows that the other side was not touched.
    EXPECT_EQ(war->attackers->participants.Head()->element, extra);
    EXPECT_EQ(Participants(*war->defenders), defendersBefore);
    EXPECT_EQ(Sorted(Entries(A::kFirstSide)), Sorted(Participants(*war->attackers)));
    EXPECT_TRUE(host().DocumentModified());

    // Drop takes the chosen attacker out again.
    ChooseValue(panel, A::kFirstSide, extra);
    Click(panel, A::kDropFirst);
    EXPECT_FALSE(war->attackers->participants.Contains(extra));
}

TEST_F(AlliancesPanelTest, ANewWarStartsInTheYearBeforeTheScenario) {
    const Date start = Global().startDate;
    const int before = Global().wars.Count();
    Click(panel, A::kAddNew);
    ASSERT_EQ(Global().wars.Count(), before + 1);
    CWar* war = Global().wars.Tail()->element;
    EXPECT_EQ(panel.CurrentWar(), war) << "the new war shows";
    // The fields are day, month, year, with day and month counted from 0, so {29, 11} below is day
    // 30 of month 12. The cast is there because the subtraction gives an int, which braces will
    // not narrow, and the outer parentheses keep the commas from splitting the macro's arguments.
    EXPECT_EQ(war->date, (Date{0, start.month, static_cast<int16_t>(start.year - 1)}));
    EXPECT_EQ(war->endDate, (Date{29, 11, static_cast<int16_t>(start.year - 1)}));
    EXPECT_EQ(war->Id().type, kTypedIdEditorWar);
    ASSERT_NE(war->attackers, nullptr);
    ASSERT_NE(war->defenders, nullptr);
    for (const CAlliance* side : {war->attackers.get(), war->defenders.get()}) {
        EXPECT_EQ(side->type, kWarAlliance);
        EXPECT_EQ(side->Id().type, kTypedIdEditorWar);
        // The war and its sides share one id type, so only the number tells a side from its war.
        EXPECT_NE(side->Id().id, war->Id().id);
    }
    EXPECT_EQ(panel.Controls().Selection(A::kStartYear), start.year - 1 - kFirstListedYear);

    // Two countries a side.
    const std::vector<int> c = SomeCountries(4);
    AddCountry(A::kAddFirst, c[0]);
    AddCountry(A::kAddFirst, c[1]);
    AddCountry(A::kAddSecond, c[2]);
    AddCountry(A::kAddSecond, c[3]);
    // Each country goes in front of the one before: adding c[0] and then c[1] reads c[1], c[0].
    EXPECT_EQ(Participants(*war->attackers), (std::vector<int32_t>{c[1], c[0]}));
    EXPECT_EQ(Participants(*war->defenders), (std::vector<int32_t>{c[3], c[2]}));

    // The start year changes the war's date.
    ChoosePosition(panel, A::kStartYear, 1480 - kFirstListedYear);
    EXPECT_EQ(war->date.year, 1480);
}

TEST_F(AlliancesPanelTest, AnAllianceTakesMembersAfterItsLeaderAndMakesOneLeader) {
    Kind(A::kAlliances);
    EXPECT_TRUE(panel.Controls().IsEnabled(A::kMakeLeader));
    EXPECT_FALSE(panel.Controls().IsEnabled(A::kStartYear));
    Click(panel, A::kAddNew);
    CAlliance* treaty = Shown();
    ASSERT_NE(treaty, nullptr);
    EXPECT_EQ(treaty, Global().alliances.Tail()->element);
    EXPECT_EQ(treaty->name, "New Alliance");
    EXPECT_EQ(treaty->type, kMilitaryAlliance);
    EXPECT_EQ(treaty->Id().type, kTypedIdEditorTreaty);

    const std::vector<int> c = SomeCountries(4);
    // Through the second side, an empty alliance gets its leader.
    AddCountry(A::kAddSecond, c[0]);
    // An alliance keeps one participant list for both sides: the first entry shows on the first
    // side as leader, the rest on the second.
    EXPECT_EQ(Participants(*treaty), (std::vector<int32_t>{c[0]}));
    EXPECT_EQ(Entries(A::kFirstSide), (std::vector<int32_t>{c[0]}));
    AddCountry(A::kAddSecond, c[1]);
    AddCountry(A::kAddSecond, c[2]);
    // A member goes in directly behind the leader, not at the end: c[0], then c[0] c[1], then c[0]
    // c[2] c[1].
    EXPECT_EQ(Participants(*treaty), (std::vector<int32_t>{c[0], c[2], c[1]})) << "members follow the leader";
    AddCountry(A::kAddFirst, c[3]);
    EXPECT_EQ(Participants(*treaty), (std::vector<int32_t>{c[3], c[0], c[2], c[1]})) << "an alliance takes a new leader";

    ChooseValue(panel, A::kSecondSide, c[1]);
    Click(panel, A::kMakeLeader);
    // The chosen member moves from last place to the front and the others keep their order, so the
    // former leader c[3] becomes the first member.
    EXPECT_EQ(Participants(*treaty), (std::vector<int32_t>{c[1], c[3], c[0], c[2]}));
    EXPECT_EQ(Shown(), treaty) << "the treaty stays shown";
    EXPECT_EQ(Entries(A::kFirstSide), (std::vector<int32_t>{c[1]}));
}

TEST_F(AlliancesPanelTest, AMarriageTakesOneCountryEachSide) {
    Kind(A::kMarriages);
    Click(panel, A::kAddNew);
    CAlliance* marriage = Shown();
    ASSERT_NE(marriage, nullptr);
    EXPECT_EQ(marriage->type, kDynasticAlliance);
    const std::vector<int> c = SomeCountries(4);
    AddCountry(A::kAddFirst, c[0]);
    AddCountry(A::kAddFirst, c[1]);  // refused: the first side holds one
    AddCountry(A::kAddSecond, c[2]);
    AddCountry(A::kAddSecond, c[3]);  // refused
    // Four clicks leave two countries. Click fails on a disabled button, so the buttons stay
    // enabled on a full side and the refusal shows only in the participants.
    EXPECT_EQ(Participants(*marriage), (std::vector<int32_t>{c[0], c[2]}));
}

TEST_F(AlliancesPanelTest, UnnamedTreatiesAreNumberedAndDatesKeepTheirPositions) {
    Kind(A::kAlliances);
    std::vector<std::string> expected;
    int unnamed = 0;
    for (const CAlliance* treaty : Global().alliances) {
        // The global list also holds treaties of other types, which must not use up a number here.
        if (treaty->type != kMilitaryAlliance) continue;
        if (!treaty->name.empty()) {
            expected.push_back(treaty->name);
            continue;
        }
        char generated[32];
        // Only unnamed treaties advance the count, so unnamed, named, unnamed gives "Treaty 01",
        // the name, "Treaty 02".
        ++unnamed;
        std::snprintf(generated, sizeof generated, unnamed < 10 ? "Treaty 0%d" : "Treaty %d", unnamed);
        expected.push_back(generated);
    }
    ASSERT_GE(unnamed, 2) << "the demo has unnamed alliances";
    std::vector<std::string> shown;
    for (int i = 0; i < panel.Controls().ItemCount(A::kTreatyList); ++i) {
        shown.push_back(panel.Controls().ItemText(A::kTreatyList, i));
    }
    // Both are sorted because the test compares which labels appear, not their order in the list.
    std::sort(expected.begin(), expected.end());
    std::sort(shown.begin(), shown.end());
    EXPECT_EQ(shown, expected);

    // Day "05" of the end date is stored as day 4 and shows as "05" again.
    CAlliance* treaty = Shown();
    ASSERT_NE(treaty, nullptr);
    ChoosePosition(panel, A::kEndDay, 4);
    ChoosePosition(panel, A::kEndMonth, 2);
    EXPECT_EQ(treaty->expiryDate.day, 4);
    EXPECT_EQ(treaty->expiryDate.month, 2);
    // Switching kinds and back makes the date fields show the stored record again, rather than
    // what was just chosen in them.
    Kind(A::kWars);
    Kind(A::kAlliances);
    ChooseValue(panel, A::kTreatyList, reinterpret_cast<intptr_t>(treaty));
    EXPECT_EQ(panel.Controls().Text(A::kEndDay), "05");
    EXPECT_EQ(panel.Controls().Text(A::kEndMonth), "03");
}

// After Remove the next treaty is current and shows: the next edit lands on it.
TEST_F(AlliancesPanelTest, RemovingTheCurrentTreatyShowsTheNextOne) {
    Kind(A::kVassalizations);
    // Two are needed, so that one is left to become current after the removal.
    ASSERT_GE(panel.Controls().ItemCount(A::kTreatyList), 2);
    CAlliance* removed = Shown();
    ASSERT_NE(removed, nullptr);
    const int before = Global().alliances.Count();
    Click(panel, A::kRemove);
    EXPECT_EQ(Global().alliances.Count(), before - 1);
    CAlliance* next = Shown();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(panel.Controls().SelectedValue(A::kTreatyList), reinterpret_cast<intptr_t>(next));
    // The overlord is the first participant and shows alone on the first side.
    EXPECT_EQ(Sorted(Entries(A::kFirstSide)), Sorted({next->participants.Head()->element}));
    EXPECT_EQ(panel.Controls().Selection(A::kStartYear), next->startDate.year - kFirstListedYear);

    // Edits now reach the treaty shown.
    ChoosePosition(panel, A::kEndYear, 1500 - kFirstListedYear);
    EXPECT_EQ(next->expiryDate.year, 1500);
    // Without its overlord, the vassal is the first of the treaty's countries.
    ASSERT_EQ(next->participants.Count(), 2);
    const int32_t vassal = next->participants.Tail()->element;
    ChooseValue(panel, A::kFirstSide, next->participants.Head()->element);
    Click(panel, A::kDropFirst);
    // The sides follow the order of participants: with the overlord gone, the vassal comes first
    // and moves over from the second side, which is left empty.
    EXPECT_EQ(Entries(A::kFirstSide), (std::vector<int32_t>{vassal}));
    EXPECT_EQ(Entries(A::kSecondSide).size(), 0u);

    // Removing every war leaves empty lists, and the side buttons do nothing.
    Kind(A::kWars);
    while (panel.Controls().ItemCount(A::kTreatyList) > 0) Click(panel, A::kRemove);
    EXPECT_EQ(Global().wars.Count(), 0);
    EXPECT_EQ(panel.CurrentWar(), nullptr);
    EXPECT_EQ(panel.Controls().ItemCount(A::kFirstSide), 0);
    AddCountry(A::kAddFirst, SomeCountries(1)[0]);
    ChoosePosition(panel, A::kStartYear, 3);
    EXPECT_EQ(Global().wars.Count(), 0);
}

// A country dropped on the Countries tab leaves no war or list entry behind.
TEST_F(AlliancesPanelTest, ACountryDroppedOnTheCountriesTabLeavesTheSides) {
    // A war whose only attacker is dropped ends; its defenders may be anyone.
    CWar* ending = nullptr;
    for (CWar* war : Global().wars) {
        // With a single attacker, dropping that country empties the side, which is what ends the
        // war.
        if (war->attackers && war->attackers->participants.Count() == 1 &&
            war->attackers->participants.Head()->element != kRebelsCountry) {
            ending = war;
            break;
        }
    }
    ASSERT_NE(ending, nullptr);
    // Read before the drop, which ends the war. From then on the pointer is only compared as an
    // address and must not be followed.
    const int dropped = ending->attackers->participants.Head()->element;
    ChooseValue(panel, A::kTreatyList, reinterpret_cast<intptr_t>(ending));
    ASSERT_EQ(panel.CurrentWar(), ending);

    CCountryPanel& countries = ShowCountries();
    ChooseValue(countries, CCountryPanel::kCountryList, dropped);
    CScriptedDialogs dialogs;  // the country's centres of trade go with it
    // Answers yes to the question that dropping the country raises. The script is declared before
    // the scope that installs it, so it outlives its use.
    dialogs.yesNoAnswers = {true};
    CScopedDialogs installed(&dialogs);
    Click(countries, CCountryPanel::kDrop);
    ASSERT_EQ(scenario().Country(dropped), nullptr);

    // The hidden panel no longer holds the war nor offers the country.
    EXPECT_NE(panel.CurrentWar(), ending);
    EXPECT_EQ(panel.Controls().FindValue(A::kTreatyList, reinterpret_cast<intptr_t>(ending)), -1);
    EXPECT_EQ(panel.Controls().FindValue(A::kCountryList, dropped), -1);
    // Edits go on safely on what shows.
    const int other = SomeCountries(1)[0];
    // Back to the Alliances tab. The same panel object was kept while hidden, so the reference
    // still holds.
    window.tabs->setCurrentIndex(0);
    ASSERT_NE(panel.CurrentWar(), nullptr);
    AddCountry(A::kAddSecond, other);
    EXPECT_EQ(panel.CurrentWar()->defenders->participants.Head()->element, other);
    // Looks at every remaining war, not just the one shown, since the dropped country may have
    // fought in several.
    for (CWar* war : Global().wars) {
        EXPECT_FALSE(war->attackers->participants.Contains(dropped));
        EXPECT_FALSE(war->defenders->participants.Contains(dropped));
    }
}

}  // namespace
