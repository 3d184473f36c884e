// The policy, technology and AI pages of the Countries tab.
#include <QClipboard>
#include <QLineEdit>
#include <QSlider>

#include "PanelDriver.h"
#include "model/Country.h"
#include "panels/AiPage.h"
#include "panels/OverviewPage.h"
#include "panels/PolicyPage.h"
#include "panels/TechPage.h"

namespace {

using T = CTechPage;

// The tests drive the policy, technology and AI pages for one country, which the constructor
// selects in the strip. A test usually puts known values straight into the model, opens a page
// with Show, works its controls, and then checks the model and often the shown text as well.
// Values meant to appear on a page are set before Show, so the page picks them up when it opens.
class CountryPagesTest : public DemoPanelTest {
protected:
    CountryPagesTest() {
        strip = &ShowCountries();
        for (CCountry* country : scenario().CountryList()) {
            // The list need not offer every country, and a negative FindValue means this one is
            // absent. The rebels are passed over even when listed.
            if (country->Number() != kRebelsCountry &&
                strip->Controls().FindValue(CCountryPanel::kCountryList, country->Number()) >= 0) {
                current = country;
                break;
            }
        }
        ChooseValue(*strip, CCountryPanel::kCountryList, current->Number());
    }
    // The cast is unchecked, so the template argument must be the page type that belongs to the
    // button. The click comes first because CurrentPage depends on it.
    template <class Page>
    Page& Show(int button) {
        Click(*strip, button);
        return *static_cast<Page*>(strip->CurrentPage());
    }
    // A drag of the slider to the value, let go with the mouse.
    void Drag(CPanel& page, int slider, int value) {
        auto* widget = qobject_cast<QSlider*>(page.Controls().Widget(slider));
        // The store is expected on release, so the down state has to be set before the value and
        // cleared after it.
        widget->setSliderDown(true);
        widget->setValue(value);
        widget->setSliderDown(false);
    }

    CCountryPanel* strip = nullptr;
    // Points into the scenario and stays set when the strip drops its selection, so it does not
    // tell whether a country is selected.
    CCountry* current = nullptr;
};

TEST_F(CountryPagesTest, PolicySlidersStoreWhenLetGo) {
    // Starting from 3 shows that the page loads the stored value, and makes the later drag to 8 a
    // real change.
    current->policy.SetPolicyValue(kAristocracy, 3);
    auto& page = Show<CPolicyPage>(CCountryPanel::kPolicyButton);
    EXPECT_EQ(page.Controls().Position(CPolicyPage::kSliders[kAristocracy]), 3);
    Drag(page, CPolicyPage::kSliders[kAristocracy], 8);
    Drag(page, CPolicyPage::kSliders[kSerfdom], 0);
    EXPECT_EQ(current->policy.PolicyValue(kAristocracy), 8);
    EXPECT_EQ(current->policy.PolicyValue(kSerfdom), 0);
    EXPECT_TRUE(host().DocumentModified());

    // Without a current country nothing is stored.
    Click(*strip, CCountryPanel::kDrop);
    ASSERT_EQ(host().Selection().currentCountry, 0);
    // Values of all countries are compared, because a stray store could land on one other than the
    // country just dropped.
    std::vector<int> before;
    for (CCountry* country : scenario().CountryList()) before.push_back(country->policy.PolicyValue(kLand));
    // Moves to whichever end the slider is not at, 10 to 0 and anything else to 10, so the drag
    // cannot be a no-op.
    Drag(page, CPolicyPage::kSliders[kLand], page.Controls().Position(CPolicyPage::kSliders[kLand]) == 10 ? 0 : 10);
    std::vector<int> after;
    for (CCountry* country : scenario().CountryList()) after.push_back(country->policy.PolicyValue(kLand));
    EXPECT_EQ(after, before);
}

// Numbers outside a range are pulled to its nearest end and the field is rewritten to match:
// stability -5 becomes -3, land 70 becomes 60, trade 12 becomes 10. Naval 33 lies within its range
// and is stored as typed.
TEST_F(CountryPagesTest, TechnologyFieldsKeepTheirRanges) {
    auto& page = Show<CTechPage>(CCountryPanel::kTechButton);
    TypeAndFinish(page, T::kStability, "-5");
    EXPECT_EQ(current->technology.stability.Level(), -3);
    EXPECT_EQ(page.Controls().Text(T::kStability), "-3");
    TypeAndFinish(page, T::kLand, "70");
    EXPECT_EQ(current->technology.land.Level(), 60);
    EXPECT_EQ(page.Controls().Text(T::kLand), "60");
    TypeAndFinish(page, T::kTrade, "12");
    EXPECT_EQ(current->technology.trade.Level(), 10);
    TypeAndFinish(page, T::kNaval, "33");
    EXPECT_EQ(current->technology.naval.Level(), 33);
    ChooseValue(page, T::kGroupList, 3);
    EXPECT_EQ(current->technology.group, 3);
}

// A paste holding anything but digits is refused whole, so "12abc" does not yield 12. Plain digits
// are taken and then limited, which turns 99 into 60.
TEST_F(CountryPagesTest, PastedTextReachesATechnologyLevelOnlyAsDigits) {
    current->technology.land.SetLevel(5);
    auto& page = Show<CTechPage>(CCountryPanel::kTechButton);
    auto* field = qobject_cast<QLineEdit*>(page.Controls().Widget(T::kLand));
    ASSERT_NE(field, nullptr);
    struct Case {
        QString pasted;
        int32_t stored;
        const char* shown;
    };
    // The level carries over from case to case. The refused pastes must therefore come before
    // "12", while the level is still the 5 set above.
    const Case cases[] = {
        {"-5", 5, "5"}, {"12abc", 5, "5"}, {"  7", 5, "5"}, {"7\n", 5, "5"}, {"12", 12, "12"}, {"99", 60, "60"},
    };
    for (const Case& c : cases) {
        // Selecting everything makes the paste replace the old text instead of being inserted into
        // it.
        field->selectAll();
        QApplication::clipboard()->setText(c.pasted);
        QKeyEvent paste(QEvent::KeyPress, Qt::Key_V, Qt::ControlModifier);
        QApplication::sendEvent(field, &paste);
        Finish(page, T::kLand);
        EXPECT_EQ(current->technology.land.Level(), c.stored) << c.pasted.toStdString();
        EXPECT_EQ(page.Controls().Text(T::kLand), c.shown) << c.pasted.toStdString();
    }
    // The clipboard is shared by the whole application, so nothing is left there for later tests.
    QApplication::clipboard()->clear();
}

TEST_F(CountryPagesTest, StateReligionResetsTheReligionValues) {
    // Every slot starts non-zero, so zeros afterwards can only come from the reset.
    current->religion.values.fill(0.5f);
    auto& page = Show<CTechPage>(CCountryPanel::kTechButton);
    ChooseValue(page, T::kReligion, 2);  // counter-reformed is offered here
    EXPECT_EQ(current->religion.stateReligion, 2);
    for (float value : current->religion.values) EXPECT_EQ(value, 0);
}

TEST_F(CountryPagesTest, CulturesAreAddedAndDropped) {
    // Starting from an empty list lets the checks below use absolute counts.
    current->culture.cultures.Clear();
    auto& page = Show<CTechPage>(CCountryPanel::kTechButton);
    EXPECT_EQ(page.Controls().ItemCount(T::kCultures), 0);
    ChooseValue(page, T::kCultureChoice, 9);
    Click(page, T::kAddCulture);
    Click(page, T::kAddCulture);
    EXPECT_EQ(current->culture.cultures.Count(), 2) << "a culture added twice is there twice";
    EXPECT_EQ(page.Controls().ItemCount(T::kCultures), 2);
    Click(page, T::kDropCulture);
    EXPECT_EQ(current->culture.cultures.Count(), 1);
    EXPECT_EQ(page.Controls().ItemCount(T::kCultures), 1);
    // With two entries and one dropped, the remaining row is selected.
    EXPECT_EQ(page.Controls().Selection(T::kCultures), 0);
}

TEST_F(CountryPagesTest, TheAiPageIsAFixedDisabledForm) {
    auto& page = Show<CAiPage>(CCountryPanel::kAiButton);
    for (QWidget* control : page.Controls().Widgets()) EXPECT_FALSE(control->isEnabled());
    // Going on to another page shows that the disabling is confined to the AI page.
    Click(*strip, CCountryPanel::kOverviewButton);
    EXPECT_TRUE(strip->Overview()->Controls().IsEnabled(COverviewPage::kBadboy));
}

}  // namespace
