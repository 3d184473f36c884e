/*
 * Checks how dates, leaders and monarchs are read from scenario text and written back. Dates and
 * single leaders are read straight from a parser made by ParserOn, while monarchs go through whole
 * country blocks with Open and Save. The text given to ParserOn starts inside the block, after its
 * opening brace, and Read consumes it up to the closing one. Expected dates count days and months
 * from 0, so month 4 is may.
 */
#include "model/Country.h"
#include "model/Date.h"
#include "model/Leader.h"
#include "scenario/ScenarioFixture.h"

namespace {
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

}  // namespace

TEST_F(ScenarioTest, DateReading) {
    // Read returns 0 at the closing brace, -2 at an unexpected field and -1 when the text ends
    // first; what was read before that point stays in the date. Bad values do not stop it: day 45
    // is cut to 29, day -3 becomes 0, and an unknown month is reported and left at 0.
    struct Case {
        const char* text;
        Date expected;
        int result;
        const char* message;
    };
    const Case cases[] = {
        {"year = 1600 month = march day = 45 }", {29, 2, 1600}, 0, nullptr},
        {"day = -3 }", {0, 0, 0}, 0, nullptr},
        {"day = x }", {0, 0, 0}, 0, nullptr},
        {"month = smarch year = y }", {0, 0, 0}, 0, "Unknown month"},
        {"year = 1500 hour = 3 }", {0, 0, 1500}, -2, "Date : Unexpected field"},
        {"year = 1500", {0, 0, 1500}, -1, nullptr},
    };
    for (const Case& c : cases) {
        // Messages pile up across cases, so they are cleared to let the count below apply to one
        // case.
        ClearMessages();
        Date date;
        auto parser = ParserOn(c.text);
        EXPECT_EQ(date.Read(*parser), c.result) << c.text;
        EXPECT_EQ(date, c.expected) << c.text;
        EXPECT_EQ(Messages().size(), c.message ? 1u : 0u) << c.text;
        if (c.message) {
            EXPECT_TRUE(Reported(c.message)) << c.text;
        }
    }
}

TEST(Date, Arithmetic) {
    Date date{0, 0, 1600};
    // Each month has 30 days and a year 360, so 365 days from the start of 1600 make one year and
    // 5 days.
    date.AddDays(365);
    EXPECT_EQ(date, (Date{5, 0, 1601}));
    EXPECT_TRUE(date.IsLaterThan(Date{29, 11, 1600}));
    // The comparison is strict: a date is not later than itself.
    EXPECT_FALSE(date.IsLaterThan(date));
    // The month outweighs the day, so day 1 of month 3 comes after day 29 of month 2.
    EXPECT_TRUE((Date{1, 3, 1601}).IsLaterThan(Date{29, 2, 1601}));
    EXPECT_EQ(Written((Date{4, 11, 1700}).ToValue()), "{ year = 1700 month = december day = 4 } ");
    // Month 14 has no name and is written as january.
    EXPECT_EQ(Written((Date{0, 14, 1}).ToValue()), "{ year = 1 month = january day = 0 } ");
}

TEST_F(ScenarioTest, LeaderReadingAndWriting) {
    Open("header = { }\n");
    CHistoricalLeader leader;
    auto parser = ParserOn(
        "name = \"Tilly\" category = privateer rank = 7 fire = 3 manuever = 2 location = 12 dormant = yes\n"
        "startdate = { year = 1650 month = may } deathdate = { year = 1640 } special = x remark = y }");
    EXPECT_EQ(leader.Read(*parser), 0);
    // The text gives no id, so the leader receives one of type 4712.
    EXPECT_EQ(leader.Id(), (TypedId{4712, 1}));
    // The start in 1650 lies after the death in 1640, so it is moved to the year before the death,
    // 1639. The month, may, is kept.
    EXPECT_EQ(leader.startDate, (Date{0, 4, 1639}));
    // The key manuever is read but movement is written. The keys special and remark are accepted
    // without a message and do not come back.
    EXPECT_EQ(Written(leader.ToValue()),
              "{ \n    id = { type = 4712 id = 1 } \n    name = \"Tilly\" \n    category = privateer \n"
              "    location = 12 \n    rank = 7 \n    fire = 3 \n    movement = 2 \n    dormant = yes \n"
              "    startdate = { year = 1639 month = may day = 0 } \n"
              "    deathdate = { year = 1640 month = january day = 0 } \n    } ");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(ScenarioTest, LeaderEdgeCases) {
    Open("header = { }\n");
    CHistoricalLeader alive;  // no death date: the start date stays
    EXPECT_EQ(alive.Read(*ParserOn("startdate = { year = 1650 } id = { type = 4712 id = 9 } }")), 0);
    EXPECT_EQ(alive.startDate.year, 1650);
    EXPECT_EQ(alive.Id(), (TypedId{4712, 9}));
    // Rank 100 and the category general are defaults and are written all the same, as are the
    // empty name and the zero death date. Fire, movement, location and dormant were not set and
    // are left out.
    EXPECT_EQ(Written(alive.ToValue()),
              "{ \n    id = { type = 4712 id = 9 } \n    name = \"\" \n    category = general \n    rank = 100 \n"
              "    startdate = { year = 1650 month = january day = 0 } \n"
              "    deathdate = { year = 0 month = january day = 0 } \n    } ");

    CHistoricalLeader odd;
    // The wrong category and the two dates without a brace are reported and reading goes on;
    // colour is what ends it with -2.
    EXPECT_EQ(odd.Read(*ParserOn("category = pope startdate = 3 deathdate = 4 colour = red }")), -2);
    EXPECT_TRUE(Reported("unknown leader type"));
    EXPECT_EQ(CountContaining("(no left curly)"), 2);
    EXPECT_TRUE(Reported("Leader : unexpected field"));
}

TEST_F(ScenarioTest, MonarchKeepsItsNameAndLocation) {
    Open("country = { tag = SWE monarch = { name = \"Gustav\" location = 5 MIL = 3 DIP = 4 ADM = 5\n"
         "  scheduled = maybe category = privateer event2start = 2 startdate = { year = 1523 } } }\n");
    EXPECT_TRUE(Reported("Illegal Arugemnt"));
    EXPECT_TRUE(Reported("unknown leader type"));
    const CCountry& sweden = *Doc().Country(TagId("SWE"));
    ASSERT_NE(sweden.monarch, nullptr);
    EXPECT_EQ(sweden.monarch->name, "Gustav");
    // The category privateer is reported as unknown and does not replace the monarch's own.
    EXPECT_EQ(sweden.monarch->category, kMonarchCategory);
    EXPECT_EQ(sweden.monarch->Country(), &sweden);
    EXPECT_EQ(sweden.monarch->Id(), (TypedId{4712, 1}));
    const std::string saved = Save();
    // Abilities are written as ADM, DIP, MIL, whatever their order in the input. The key
    // event2start leaves no trace in the output.
    EXPECT_TRUE(Contains(saved,
                         "    monarch = { \n"
                         "        id = { type = 4712 id = 1 } \n"
                         "        name = \"Gustav\" \n"
                         "        category = monarch \n"
                         "        location = 5 \n"
                         "        rank = 100 \n"
                         "        startdate = { year = 1523 month = january day = 0 } \n"
                         "        deathdate = { year = 0 month = january day = 0 } \n"
                         "        ADM = 5 \n"
                         "        DIP = 4 \n"
                         "        MIL = 3 \n"
                         "        } \n"));
    // Written and read again, the monarch stays the same.
    Open(saved);
    EXPECT_EQ(Save(), saved);
}

TEST_F(ScenarioTest, HistoricalMonarchsAndTheMonarchTable) {
    // Both monarchtable blocks add to one table. The plain monarch in the second is refused, but
    // C, read before it, stays.
    Open("country = { tag = SWE\n"
         "historicalmonarch = { name = \"Erik\" MIL = 6 oDIP = 2 dormant = yes dateCompleted = { year = 1 } }\n"
         "monarchtable = { historicalmonarch = { name = \"A\" } historicalmonarch = { name = \"B\" } }\n"
         "monarchtable = { historicalmonarch = { name = \"C\" } monarch = { name = \"D\" } }\n"
         "}\n");
    EXPECT_TRUE(Reported("Monarchtable : Unexpected field"));
    const CCountry& sweden = *Doc().Country(TagId("SWE"));
    ASSERT_TRUE(sweden.monarch && sweden.monarch->IsHistoricalMonarch());
    // The cast relies on the assertion above, which ends the test if the monarch is of another
    // kind.
    const auto& erik = static_cast<const CHistoricalMonarch&>(*sweden.monarch);
    EXPECT_EQ(erik.startingMilitary, 6);
    // The key oDIP fills the starting diplomacy, just as MIL fills the starting military value.
    EXPECT_EQ(erik.startingDiplomacy, 2);
    EXPECT_EQ(erik.startingAdministration, 0);
    // Unlike a plain monarch, a historical one without an id is given none and is saved with type
    // 0 and id 0.
    EXPECT_EQ(erik.Id(), kEmptyTypedId);
    ASSERT_EQ(sweden.monarchTable.Count(), 3);
    EXPECT_EQ(sweden.monarchTable.Tail()->element->name, "C");
    const std::string saved = Save();
    EXPECT_TRUE(Contains(saved, "    historicalmonarch = { \n        id = { type = 0 id = 0 } \n        name = \"Erik\" \n"));
    EXPECT_TRUE(Contains(saved, "        MIL = 6 \n        dormant = yes \n        } \n"));
    const size_t a = saved.find("name = \"A\""), b = saved.find("name = \"B\""), c = saved.find("name = \"C\"");
    // A name that is not found yields npos, the largest size_t. Requiring c to be found therefore
    // covers a and b as well, since both must be smaller.
    EXPECT_TRUE(a < b && b < c && c != std::string::npos);

    Open("country = { tag = SWE }\n");
    EXPECT_FALSE(Contains(Save(), "monarchtable"));
}
