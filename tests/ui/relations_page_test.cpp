// The Relations page of the Countries tab, on the demo world.
#include <QDir>
#include <QTabBar>
#include <cstdio>

#include "EditorFixture.h"
#include "PanelDriver.h"
#include "model/Country.h"
#include "panels/RelationsPage.h"
#include "support/TestSupport.h"

namespace {

using R = CRelationsPage;

// c is the country made current in the strip and o the one chosen in the page's own list. Each
// side keeps a record of its own, so Relation(c, o) and Relation(o, c) are different objects, and
// the tests check both to tell shared terms from one-sided ones.
class RelationsPageTest : public DemoPanelTest {
protected:
    RelationsPageTest() : strip(ShowCountries()) {
        // Three countries the strip lists, the rebels aside.
        for (CCountry* country : scenario().CountryList()) {
            const int number = country->Number();
            // FindValue gives -1 for a number that is not in the list.
            if (number != kRebelsCountry && strip.Controls().FindValue(CCountryPanel::kCountryList, number) >= 0) {
                countries.push_back(number);
            }
            if (countries.size() == 3) break;
        }
        // at() throws when too few countries were found, which ends the test here instead of
        // reading past the end.
        c = countries.at(0);
        o = countries.at(1);
    }
    // The page for the current country c, with o chosen in its list.
    R& Show(int current, int other) {
        ChooseValue(strip, CCountryPanel::kCountryList, current);
        // The button makes the Relations page the current one. The cast below is unchecked and
        // holds only after this click.
        Click(strip, CCountryPanel::kRelationsButton);
        R& page = *static_cast<R*>(strip.CurrentPage());
        ChooseValue(page, R::kCountryList, other);
        return page;
    }
    // Refers to the scenario's own record. Tests set it before Show, so that the page fills from
    // it, and read it after an input to see what the page wrote.
    CRelation& Relation(int from, int to) { return scenario().Country(from)->diplomacy.Relation(to); }
    // "year-month-day" as the date row shows it.
    static std::string Shown(R& page, R::DateRow row) {
        // kDateRows gives the controls of a row as year, month, day. With all three empty only the
        // separators remain, so an unset date reads "--".
        CControlTable& controls = page.Controls();
        return controls.Text(R::kDateRows[row][0]) + "-" + controls.Text(R::kDateRows[row][1]) + "-" +
               controls.Text(R::kDateRows[row][2]);
    }
    std::vector<std::string> Entries(R& page, int list) {
        std::vector<std::string> texts;
        for (int i = 0; i < page.Controls().ItemCount(list); ++i) texts.push_back(page.Controls().ItemText(list, i));
        return texts;
    }

    // The panel as it was when the fixture was made; a test that resets the panels has to get it
    // from ShowCountries again.
    CCountryPanel& strip;
    std::vector<int> countries;
    int c = 0;
    int o = 0;
};

TEST_F(RelationsPageTest, RelationIsCappedAndWrittenToBothCountries) {
    R& page = Show(c, o);
    struct Case {
        const char* typed;
        float stored;
        const char* shown;
    };
    // Values stop at 200 on either side of zero, so 250 becomes 200 and -250 becomes -200. Text
    // that is no number counts as 0. The cases run on one page in this order, so "abc" must really
    // write 0 over the -200 left by the case before.
    const Case cases[] = {
        {"250", 200, "200"}, {"-250", -200, "-200"}, {"abc", 0, "0"}, {"-", 0, "0"}, {"57", 57, "57"},
    };
    for (const Case& test : cases) {
        TypeAndFinish(page, R::kRelation, test.typed);
        EXPECT_EQ(Relation(c, o).value, test.stored) << test.typed;
        EXPECT_EQ(Relation(o, c).value, test.stored) << test.typed;
        EXPECT_EQ(page.Controls().Text(R::kRelation), test.shown) << test.typed;
    }
    EXPECT_TRUE(host().DocumentModified());
}

TEST_F(RelationsPageTest, RefuseTradeAndTradeAgreementExcludeEachOther) {
    // Starts from a refusal alone, with trade and access cleared on both sides, so that whatever
    // is set later was set by a click.
    Relation(c, o).refuseTrade = true;
    Relation(c, o).trade = Relation(o, c).trade = false;
    Relation(c, o).access = Relation(o, c).access = false;
    R& page = Show(c, o);
    ASSERT_TRUE(page.Controls().IsChecked(R::kRefuseTrade));

    Click(page, R::kTradeAgreement);
    EXPECT_FALSE(page.Controls().IsChecked(R::kRefuseTrade));
    EXPECT_FALSE(Relation(c, o).refuseTrade);
    EXPECT_TRUE(Relation(c, o).trade);
    EXPECT_TRUE(Relation(o, c).trade) << "the trade agreement holds on both sides";

    // The refusal is recorded for c only, yet it ends the agreement for both: an agreement cannot
    // stay on o's side alone.
    Click(page, R::kRefuseTrade);
    EXPECT_FALSE(page.Controls().IsChecked(R::kTradeAgreement));
    EXPECT_TRUE(Relation(c, o).refuseTrade);
    EXPECT_FALSE(Relation(o, c).refuseTrade) << "refusing trade is one side's";
    EXPECT_FALSE(Relation(c, o).trade);
    EXPECT_FALSE(Relation(o, c).trade);

    // Access is granted one way, unlike the trade agreement above, so o's record stays as it was.
    Click(page, R::kMilitaryAccess);
    EXPECT_TRUE(Relation(c, o).access);
    EXPECT_FALSE(Relation(o, c).access);
}

TEST_F(RelationsPageTest, CasusBelliAreAddedListedByKindAndDropped) {
    CRelation& relation = Relation(c, o);
    // Emptied first, so that the counts and entries below do not depend on what the demo world
    // holds.
    relation.casusBelli.DeleteAll();
    auto* temporary = new CCasusBelli;
    temporary->permanent = false;
    // A Date is day, month, year, with day and month counted from 0: {9, 3, 1494} is the tenth of
    // the fourth month, shown as 1494-04-10.
    temporary->expiryDate = Date{9, 3, 1494};
    relation.casusBelli.Append(temporary);
    R& page = Show(c, o);
    EXPECT_EQ(Entries(page, R::kCasusBelliList), std::vector<std::string>{"Temporary"});
    EXPECT_EQ(Shown(page, R::kCasusBelliDate), "1494-04-10");

    Click(page, R::kNewCasusBelli);
    ASSERT_EQ(relation.casusBelli.Count(), 2);
    // A new record goes to the head of the list, before the temporary one. The reference is read
    // again after the date is changed, but not once records are dropped.
    const CCasusBelli& made = *relation.casusBelli.Head()->element;
    EXPECT_TRUE(made.permanent);
    EXPECT_EQ(made.expiryDate, (Date{0, 0, 1419}));
    EXPECT_EQ(page.Controls().Text(R::kCasusBelliList), "Permanent") << "listed by its kind, as a refresh lists it";
    EXPECT_EQ(Entries(page, R::kCasusBelliList), (std::vector<std::string>{"Permanent", "Temporary"}));
    EXPECT_EQ(Shown(page, R::kCasusBelliDate), "1419-01-01");

    // The chosen record takes the date chosen.
    ChoosePosition(page, R::kDateRows[R::kCasusBelliDate][1], 6);
    // List positions and stored months both count from 0, so position 6 is stored as 6 and shown
    // as 07.
    EXPECT_EQ(made.expiryDate.month, 6);

    ChooseValue(page, R::kCountryList, o);  // a refresh lists the same
    EXPECT_EQ(Entries(page, R::kCasusBelliList), (std::vector<std::string>{"Permanent", "Temporary"}));

    // The temporary record is the one that goes. The one left has the month set above, {0, 6,
    // 1419}, hence 1419-07-01.
    Click(page, R::kDropCasusBelli);
    ASSERT_EQ(relation.casusBelli.Count(), 1);
    EXPECT_EQ(page.Controls().Selection(R::kCasusBelliList), 0);
    EXPECT_EQ(page.Controls().Text(R::kCasusBelliList), "Permanent");
    EXPECT_EQ(Shown(page, R::kCasusBelliDate), "1419-07-01") << "the entry left shows its date";
    Click(page, R::kDropCasusBelli);
    EXPECT_TRUE(relation.casusBelli.IsEmpty());
    EXPECT_EQ(page.Controls().ItemCount(R::kCasusBelliList), 0);
    EXPECT_EQ(Shown(page, R::kCasusBelliDate), "--") << "the last one gone, its date row is empty";
}

TEST_F(RelationsPageTest, AnUnsetDateStartsInTheFirstYearOnTheFirstDay) {
    // One part of an unset peace, guarantee or warning date chosen, by list position.
    struct Case {
        R::DateRow row;
        // Index into the row's controls: 0 is the year, 1 the month, 2 the day.
        int part;
        int position;
        Date stored;
        const char* shown;
    };
    // Choosing one part fills in the others with year 1419, month 0 and day 0. Position 9 in the
    // day list thus stores {9, 0, 1419}, shown as 1419-01-10. Day and month positions are stored
    // as they are, while the year is 1418 plus the position: 82 gives 1500.
    const Case cases[] = {
        {R::kPeaceDate, 1, 4, Date{0, 4, 1419}, "1419-05-01"},
        {R::kPeaceDate, 2, 9, Date{9, 0, 1419}, "1419-01-10"},
        {R::kPeaceDate, 0, 82, Date{0, 0, 1500}, "1500-01-01"},
        {R::kGuaranteeDate, 1, 11, Date{0, 11, 1419}, "1419-12-01"},
        {R::kWarningDate, 2, 29, Date{29, 0, 1419}, "1419-01-30"},
    };
    for (const Case& test : cases) {
        CCountry& country = *scenario().Country(c);
        // Indexed by DateRow, so the order here must follow the enum. The null entry stands for
        // the casus belli row, which no case may use since the pointer is dereferenced. The peace
        // date lives in the country's warDates, the other two in the relation.
        Date* dates[] = {nullptr, &country.warDates[o], &Relation(c, o).guaranteed, &Relation(c, o).warned};
        *dates[test.row] = Date{};
        // Shown anew for each case, after its date was cleared, so that the page reads the empty
        // date. The three peace cases share one record and would otherwise start from the date the
        // case before had filled in.
        R& page = Show(c, o);
        ASSERT_EQ(Shown(page, test.row), "--");
        ChoosePosition(page, R::kDateRows[test.row][test.part], test.position);
        EXPECT_EQ(*dates[test.row], test.stored) << test.shown;
        EXPECT_EQ(Shown(page, test.row), test.shown);
    }
}

TEST_F(RelationsPageTest, DatesAreSavedOnTheDayChosenAndShownOnTheDayRead) {
    // A third country, for a date the page never edits: it must come through saving and reading
    // unchanged.
    const int d = countries.at(2);
    Relation(c, o).warned = Date{};
    scenario().Country(c)->warDates[d] = Date{4, 2, 1500};
    R& page = Show(c, o);
    // Position 1600 - 1418 = 182 is the year 1600; month and day are filled in as the first.
    ChoosePosition(page, R::kDateRows[R::kWarningDate][0], 1600 - 1418);
    ChoosePosition(page, R::kDateRows[R::kWarningDate][2], 0);  // "01"
    EXPECT_EQ(Shown(page, R::kWarningDate), "1600-01-01");

    // Saved and read again: the first day is day 0 of the file, and a day read shows as that day.
    TempDir dir;
    const std::string path = dir.Path() + "/relations.kst";
    ASSERT_TRUE(scenario().SaveScenarioAs(path));
    const std::string saved = ReadBytes(path);
    // In the file the month is a name and the day a number from 0, so the day shown as 01 is
    // written as 0.
    EXPECT_NE(saved.find("warned = { year = 1600 month = january day = 0 }"), std::string::npos);
    // The order matters: the host lets go of the document before its contents are cleared, and the
    // panels are reset only when the file has been read. strip and page from above are not used
    // past this point.
    host().ReleaseDocument();
    scenario().ClearScenario();
    scenario().SetFileName(path);
    scenario().OpenScenario();
    host().ResetPanels();
    // The relation is looked up again here, as the record from before the reload is gone.
    EXPECT_EQ(Relation(c, o).warned, (Date{0, 0, 1600}));
    EXPECT_EQ(scenario().Country(c)->warDates[d], (Date{4, 2, 1500}));
    CCountryPanel& again = ShowCountries();
    ChooseValue(again, CCountryPanel::kCountryList, c);
    Click(again, CCountryPanel::kRelationsButton);
    R& shown = *static_cast<R*>(again.CurrentPage());
    ChooseValue(shown, R::kCountryList, o);
    EXPECT_EQ(Shown(shown, R::kWarningDate), "1600-01-01");
    ChooseValue(shown, R::kCountryList, d);
    // Read as {4, 2, 1500}: day 4 is shown as 05 and month 2 as 03.
    EXPECT_EQ(Shown(shown, R::kPeaceDate), "1500-03-05");
    // Puts the demo world back in place of the scenario read from the temporary folder.
    OpenDemo();
}

TEST_F(RelationsPageTest, TheCountryListKeepsItsChoiceWhenTheCurrentCountryChanges) {
    const int d = countries.at(2);
    // Set on d's side only, so the 42 expected below can come only from the record of the new
    // current country and not from o's.
    Relation(d, o).value = 42;
    R& page = Show(c, o);
    // Only the strip's choice changes; the page stays open and has to follow by itself.
    ChooseValue(strip, CCountryPanel::kCountryList, d);
    EXPECT_EQ(page.Controls().SelectedValue(R::kCountryList), o);
    EXPECT_EQ(page.Controls().Text(R::kRelation), "42") << "the page shows the new current country";
    EXPECT_EQ(page.Controls().FindValue(R::kCountryList, d), -1) << "the current country is not listed";
    EXPECT_GE(page.Controls().FindValue(R::kCountryList, c), 0);

    // The chosen country becomes current: nothing is chosen, nothing is shown.
    Relation(o, d).refuseTrade = true;
    // The current country is left out of the page's list, so the choice of o cannot be kept. o
    // refuses trade with d, which would leave the box checked if the page filled itself from d's
    // entry instead.
    ChooseValue(strip, CCountryPanel::kCountryList, o);
    EXPECT_EQ(page.Controls().Selection(R::kCountryList), -1);
    EXPECT_EQ(page.Controls().Text(R::kRelation), "");
    EXPECT_FALSE(page.Controls().IsChecked(R::kRefuseTrade));
}

// A relation of the demo world with casus belli and a warning shows them; with
// TESSARION_PICTURES set to a folder the strip is drawn there.
TEST_F(RelationsPageTest, ARelationOfTheDemoWorldShowsWhatTheFileHolds) {
    // The fullest one: a warning, a dated casus belli, a peace date.
    int from = 0, to = 0, best = 0;
    for (CCountry* country : scenario().CountryList()) {
        if (strip.Controls().FindValue(CCountryPanel::kCountryList, country->Number()) < 0) continue;
        // Country numbers start at 1, which leaves 0 to mean that nothing was found.
        for (int other = 1; other < kRebelsCountry; ++other) {
            const CRelation& relation = country->diplomacy.Relation(other);
            // The table has a record for a number even where no country has it, so the country
            // itself is looked for too.
            if (!scenario().Country(other) || other == country->Number() || relation.casusBelli.IsEmpty() ||
                relation.warned.year == 0)
                continue;
            // Runs from 1 to 3: one for the warning and casus belli already required, one more if
            // the first casus belli has a date, one more for a peace date. Among equals the first
            // found stays, as only a higher count replaces it.
            const int fullness = 1 + (relation.casusBelli.Head()->element->expiryDate.year > 0) +
                                 (country->warDates[other].year > 0);
            if (fullness > best) {
                best = fullness;
                from = country->Number();
                to = other;
            }
        }
    }
    ASSERT_NE(from, 0) << "the demo world has a relation with casus belli and a warning";
    R& page = Show(from, to);
    const CRelation& relation = Relation(from, to);
    // The cast cuts the fraction off toward zero, so a stored -12.5 is expected as -12.
    EXPECT_EQ(page.Controls().Text(R::kRelation), std::to_string(static_cast<int>(relation.value)));
    EXPECT_EQ(page.Controls().ItemCount(R::kCasusBelliList), relation.casusBelli.Count());
    const Date& warned = relation.warned;
    char expected[32];
    // Day and month are stored from 0 and shown from 1 with two digits: {4, 2, 1500} gives
    // 1500-03-05.
    std::snprintf(expected, sizeof expected, "%d-%02d-%02d", warned.year, warned.month + 1, warned.day + 1);
    EXPECT_EQ(Shown(page, R::kWarningDate), expected);

    const QString folder = qEnvironmentVariable("TESSARION_PICTURES");
    // With the variable unset or empty no picture is drawn and the test ends with the checks
    // above.
    if (!folder.isEmpty()) {
        QDir().mkpath(folder);
        EXPECT_TRUE(window.strip.grab().save(folder + "/page-relations-filled.png"));
    }
}

// Through the real window: the page's edits are steps that undo takes back.
TEST_F(EditorTest, RelationsPageEditsAreUndone) {
    OpenDemoCopy();
    Window().Tabs()->setCurrentIndex(2);
    CCountryPanel& strip = *Host().CountryPanel();
    std::vector<int> listed;
    for (CCountry* country : Document().CountryList()) {
        if (country->Number() != kRebelsCountry &&
            strip.Controls().FindValue(CCountryPanel::kCountryList, country->Number()) >= 0)
            listed.push_back(country->Number());
    }
    // Stops here if there are too few countries, since the next line reads the first two entries
    // unchecked.
    ASSERT_GE(listed.size(), 2u);
    const int c = listed[0], o = listed[1];
    // Fetches the record on each call, so that no reference is kept across an undo. What has to be
    // compared later is copied into plain numbers below.
    auto relation = [&](int from, int to) -> CRelation& { return Document().Country(from)->diplomacy.Relation(to); };
    const float value = relation(c, o).value;
    // Kept apart from value: typing a relation overwrites both sides, and the two need not have
    // been equal before.
    const float otherValue = relation(o, c).value;
    const int casusBelli = relation(c, o).casusBelli.Count();
    ChooseValue(strip, CCountryPanel::kCountryList, c);
    Click(strip, CCountryPanel::kRelationsButton);
    R& page = *static_cast<R*>(strip.CurrentPage());
    ChooseValue(page, R::kCountryList, o);
    // Two edits, so two steps: the relation first, then the casus belli.
    TypeAndFinish(page, R::kRelation, "150");
    Click(page, R::kNewCasusBelli);
    ASSERT_EQ(relation(o, c).value, 150);
    ASSERT_EQ(relation(c, o).casusBelli.Count(), casusBelli + 1);

    // The newest step goes first, so the casus belli is taken back while the 150 stays.
    Command(CMainWindow::kUndo);
    EXPECT_EQ(relation(c, o).casusBelli.Count(), casusBelli);
    EXPECT_EQ(relation(c, o).value, 150);
    // The rebuilt page shows the same relation again.
    R& again = *static_cast<R*>(Host().CountryPanel()->CurrentPage());
    EXPECT_EQ(again.Controls().SelectedValue(R::kCountryList), o);
    EXPECT_EQ(again.Controls().Text(R::kRelation), "150");
    Command(CMainWindow::kUndo);
    EXPECT_EQ(relation(c, o).value, value);
    EXPECT_EQ(relation(o, c).value, otherValue) << "both sides come back";
    // With both steps undone the document is again as it was opened, so it no longer counts as
    // changed.
    EXPECT_FALSE(Host().DocumentModified());
}

}  // namespace
