/*
 * Checks how country blocks in scenario text become country objects and how those are written
 * back. Most tests pass text to Open, look up countries and provinces through Doc(), and check the
 * messages with Reported or Messages. Save turns the document into text again, and opening that
 * text must give back the same state. Several expected results depend on statement order, because
 * a later block can add to a country or take provinces from one read earlier.
 */
#include "model/Country.h"
#include "model/Province.h"
#include "scenario/Unit.h"
#include "scenario/ScenarioFixture.h"

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Copies the list into a vector so that a comparison covers order and duplicates as well as
// membership.
std::vector<int32_t> Items(const CIntList& list) { return std::vector<int32_t>(list.begin(), list.end()); }

// How a date that was never set is written: year and day are 0, while the month still needs a name
// and gets january.
const char kZeroDate[] = "{ year = 0 month = january day = 0 }";

// The whole block is compared as one string, so field order, indentation and the blank before each
// line break all matter. A new field or a changed default in the writer has to be repeated here at
// the same place.
std::string NewSwedenText() {
    // Held as a std::string because the long expression below joins it to plain literals with +,
    // which two character arrays do not support.
    const std::string date = kZeroDate;
    const std::string zeros12 = "{ 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 } ";
    // Expense lists have sixteen entries where income lists have twelve, so the two strings cannot
    // be swapped.
    const std::string zeros16 =
        "{ 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 0.000 } ";
    const std::string area = "{ date = " + date + " level = 0 value = 0 } ";
    return "{ \n"
           "    tag = SWE \n"
           "    ai = \"default.ai\" \n"
           "    policy = { \n        aristocracy = 5 \n        centralization = 5 \n        innovative = 5 \n"
           "        mercantilism = 5 \n        offensive = 5 \n        land = 5 \n        quality = 5 \n"
           "        serfdom = 5 \n        } \n"
           "    culture = { } \n"
           "    badboy = 0 \n    colonialattempts = 0 \n    whiteman = 0 \n"
           "    colonialnation = no \n    major = no \n    bank = no \n    stock = no \n"
           "    ledger = { \n"
           "        income = " + zeros12 + "\n        expense = " + zeros16 + "\n"
           "        thismonthincome = " + zeros12 + "\n        thismonthexpense = " + zeros16 + "\n"
           "        lastyearincome = " + zeros12 + "\n        lastyearexpense = " + zeros16 + "\n"
           "        lastmonthincome = 0.000 \n        lastmonthexpense = 0.000 \n        } \n"
           "    basevp = { 0.000 0.000 0.000 0.000 0.000 0.000 0.000 } \n"
           "    vp = 0.000 \n    vp = 0.000 \n"
           "    lastbankruptcy = " + date + " \n    war = " + date + " \n    lastpeace = " + date + " \n"
           "    cancelledloans = 0 \n    extendedloans = 0 \n"
           "    treasury = 0.000 \n    income = 0.000 \n    inflation = 0.000 \n    beuraucracy = 1.000 \n"
           "    revolt = 0.000 \n    revoltrisk = 0 \n    revoltriskdate = " + date + " \n"
           "    manpower = 10.000 \n    landmaintenance = 1.000 \n    navalmaintenance = 1.000 \n"
           "    navalpercentage = 0.200 \n    landpercentage = 0.200 \n    tepercentage = 0.200 \n"
           "    pepercentage = 0.200 \n    stabilitypercentage = 0.000 \n    treasurypercentage = 0.200 \n"
           "    religion = { \n        type = pagan \n        catholic = 0.000 \n        orthodox = 0.000 \n"
           "        protestant = 0.000 \n        sunni = 0.000 \n        shiite = 0.000 \n        pagan = 0.000 \n"
           "        reformed = 0.000 \n        counterreform = 0.000 \n        buddhism = 0.000 \n"
           "        hinduism = 0.000 \n        confucianism = 0.000 \n        } \n"
           "    diplomacy = { } \n"
           "    changedreligion = " + date + " \n"
           "    knownprovinces = { } \n    ownedprovinces = { } \n    controlledprovinces = { } \n"
           "    nationalprovinces = { } \n"
           "    technology = { \n        land = " + area + "\n        naval = " + area + "\n"
           "        stability = " + area + "\n        trade = " + area + "\n        infra = " + area + "\n"
           "        group = latin \n        } \n"
           "    diplomaticdates = { } \n    wardates = { } \n"
           "    colonists = 0.000 \n    diplomats = 0.000 \n    merchants = 0.000 \n    missionaries = 0.000 \n"
           "    dynamism = 0 \n    loansize = 200 \n    } ";
}

}  // namespace

TEST_F(ScenarioTest, NewCountryIsWrittenWithEveryDefault) {
    // The block holds nothing but the tag, so the name, the capital 399 and all the values in the
    // expected text come from defaults.
    Open("country = { tag = SWE }\n");
    const CCountry* sweden = Doc().Country(TagId("SWE"));
    ASSERT_NE(sweden, nullptr);
    EXPECT_EQ(sweden->name, "Sweden");
    EXPECT_EQ(sweden->capital, 399);
    EXPECT_EQ(Written(sweden->ToValue(), &Doc().Tags()), NewSwedenText());
}

TEST_F(ScenarioTest, CountryBlockStartsWithItsTag) {
    // The refused block's statements are then read at top level, which ends the file.
    Open("country = { }\ncountry = { tag = 5 tag = DAN }\ncountry = { ai = \"x.ai\" tag = SWE }\n");
    EXPECT_TRUE(Reported("tag HAS to be first in country"));
    EXPECT_EQ(Doc().Country(TagId("SWE")), nullptr);
    EXPECT_NE(Doc().Country(TagId("DAN")), nullptr);
    // Only DAN is listed. The empty block adds no country, and neither does the SWE block, whose
    // tag comes second. DAN gets in although an unusable tag = 5 stands before its real tag.
    EXPECT_EQ(Doc().CountryList().Count(), 1);
}

TEST_F(ScenarioTest, UnknownTagIsReadIntoNothing) {
    Open("country = { tag = XYZ treasury = 5 ownedprovinces = { 1 } city = { location = 1 }\n"
         "  leadertable = { historicalleader = { name = \"Lost\" } } landunit = { location = 1 } }\n"
         "country = { tag = MIN treasury = 7 }\n");
    EXPECT_TRUE(Reported("unknown tag"));
    // Nothing of the unknown country stays: not in slot 0, not on the map.
    EXPECT_EQ(Doc().Country(0), nullptr);
    EXPECT_EQ(Doc().CountryList().Count(), 1);
    // The unknown country claimed province 1 and placed a city there, so an owner or city left
    // here would belong to a country that is not in the document.
    EXPECT_EQ(Doc().Province(1)->owner, nullptr);
    EXPECT_EQ(Doc().Province(1)->city, nullptr);
    // The leader and the unit inside the unknown block must not outlive the reading, even though
    // their own blocks are well formed.
    EXPECT_EQ(CLeader::Alive(), 0);
    EXPECT_EQ(CUnit::Alive(), 0);
    // Slot 12 is MIN. Its treasury of 7 shows that the reader got past the nested blocks of the
    // unknown country and went on at the right brace.
    EXPECT_FLOAT_EQ(Doc().Country(12)->treasury, 7);
}

TEST_F(ScenarioTest, ScalarFieldsAndTheirChecks) {
    Open("country = { tag = SWE ai = \"sweden.ai\" major = yes major = no bank = maybe badboy = 3 badboy = x\n"
         "  loansize = 50 treasury = 12.5 inflation = y manpower = 4 colonists = 7 merchants = 2 \n"
         "  missiontype = 1 missionarea = 17 missionname = \"a\" dynamism = 4 }\n"
         "country = { tag = DAN diplomats = 1 diplomats = -1 dynamism = 5 }\n");
    EXPECT_TRUE(Reported("Illegal Argument"));
    EXPECT_TRUE(Reported("Can't have negative diplomats"));
    const CCountry& sweden = *Doc().Country(TagId("SWE"));
    EXPECT_EQ(sweden.ai, "sweden.ai");
    // A later "major = no" does not clear the flag that "major = yes" set.
    EXPECT_TRUE(sweden.major);
    EXPECT_FALSE(sweden.bank);
    // The unreadable second value leaves the 3 from the first statement in place.
    EXPECT_EQ(sweden.badboy, 3);
    EXPECT_EQ(sweden.loanSize, 50);
    EXPECT_FLOAT_EQ(sweden.treasury, 12.5f);
    EXPECT_FLOAT_EQ(sweden.colonists, 7);  // the 0..6 range is the editor's, not the reader's
    // This is the last statement of the block, after three bad values, so a bad value costs only
    // its own statement and reading goes on.
    EXPECT_EQ(sweden.dynamism, 4);
    const CCountry& denmark = *Doc().Country(TagId("DAN"));
    // The negative count stops the block and is not kept.
    EXPECT_FLOAT_EQ(denmark.diplomats, 1);
    // dynamism = 5 stands after the negative count and is therefore never applied, unlike the
    // fields after a merely unreadable value in Sweden's block.
    EXPECT_EQ(denmark.dynamism, 0);
}

TEST(Country, EnvoysAddedByTheEditorStayWithinRange) {
    CCountry country(nullptr, 9);
    country.AddMerchants(4);
    country.AddMerchants(4);
    // 4 + 4 would be 8, and the upper limit holds it at 6.
    EXPECT_FLOAT_EQ(country.merchants, 6);
    country.AddDiplomats(-2);
    EXPECT_FLOAT_EQ(country.diplomats, 0);
    // The treasury has no lower limit of zero, so a debt is kept as it is.
    country.AddTreasury(-5);
    EXPECT_FLOAT_EQ(country.treasury, -5);
}

// The shares have to add up to 1. They are served in the order naval, land, stability, te, pe,
// each getting no more than what is left, and the treasury takes the remainder whatever the text
// says. With naval 0.8 and land 0.5, land is cut to 0.2 and the rest get 0. A negative share
// counts as 0, and 0.12345 is kept as 0.123, which leaves 1 - 0.723 = 0.277 for the treasury.
TEST_F(ScenarioTest, SharesAreNormalisedAfterReading) {
    struct Case {
        const char* shares;
        float naval, land, stability, te, pe, treasury;
    };
    const Case cases[] = {
        {"", 0.2f, 0.2f, 0, 0.2f, 0.2f, 0.2f},
        {"navalpercentage = 0.8 landpercentage = 0.5", 0.8f, 0.2f, 0, 0, 0, 0},
        {"navalpercentage = 1.5 treasurypercentage = 0.9", 1, 0, 0, 0, 0, 0},
        {"landpercentage = -1 stabilitypercentage = 0.1 treasurypercentage = 0", 0.2f, 0, 0.1f, 0.2f, 0.2f, 0.3f},
        {"navalpercentage = 0.12345", 0.123f, 0.2f, 0, 0.2f, 0.2f, 0.277f},
    };
    for (const Case& c : cases) {
        Open(std::string("country = { tag = SWE ") + c.shares + " }\n");
        // Looked up again after each Open, since every case starts from a fresh document: naval is
        // back at its default 0.2 in the fourth case although the third set it to 1.
        const CCountry& sweden = *Doc().Country(TagId("SWE"));
        EXPECT_NEAR(sweden.navalPercentage, c.naval, 1e-6) << c.shares;
        EXPECT_NEAR(sweden.landPercentage, c.land, 1e-6) << c.shares;
        EXPECT_NEAR(sweden.stabilityPercentage, c.stability, 1e-6) << c.shares;
        EXPECT_NEAR(sweden.tePercentage, c.te, 1e-6) << c.shares;
        EXPECT_NEAR(sweden.pePercentage, c.pe, 1e-6) << c.shares;
        EXPECT_NEAR(sweden.treasuryPercentage, c.treasury, 1e-6) << c.shares;
    }
}

TEST_F(ScenarioTest, FirstAndLaterVictoryPoints) {
    Open("country = { tag = SWE vp = 3 vp = 5 }\ncountry = { tag = DAN vp = 4 }\n"
         "country = { tag = ENG vp = 1 } country = { tag = ENG vp = 2 }\n");
    // The first vp statement of a block sets both numbers and later ones change only the current
    // number, so 3 then 5 gives the pair 3 and 5, while Denmark's single 4 fills both.
    EXPECT_FLOAT_EQ(Doc().Country(TagId("SWE"))->firstVictoryPoints, 3);
    EXPECT_FLOAT_EQ(Doc().Country(TagId("SWE"))->victoryPoints, 5);
    EXPECT_FLOAT_EQ(Doc().Country(TagId("DAN"))->firstVictoryPoints, 4);
    EXPECT_FLOAT_EQ(Doc().Country(TagId("DAN"))->victoryPoints, 4);
    // Each block has its own first statement.
    EXPECT_FLOAT_EQ(Doc().Country(TagId("ENG"))->firstVictoryPoints, 2);
    const std::string saved = Save();
    EXPECT_TRUE(Contains(saved, "    vp = 3.000 \n    vp = 5.000 \n"));
    // Writing vp twice, first value and then current value, is what lets the reader restore the
    // pair. A single line would make both numbers equal.
    Open(saved);
    EXPECT_FLOAT_EQ(Doc().Country(TagId("SWE"))->firstVictoryPoints, 3);
    EXPECT_FLOAT_EQ(Doc().Country(TagId("SWE"))->victoryPoints, 5);
}

// A city marked as capital decides, and with two marks the first city wins while both marks stay.
// Without a mark the most populous city is chosen and marked: 3000.7 in province 2 beats 800 and
// 3000.2. With no city, or only one of population -5000, the default 399 remains and nothing is
// marked.
TEST_F(ScenarioTest, CapitalChoice) {
    struct Case {
        const char* cities;
        int capital;
        std::vector<bool> marked;  // the capital flag of each city afterwards
    };
    const Case cases[] = {
        {"", 399, {}},
        {"city = { location = 1 population = 800 } city = { location = 2 population = 3000.7 }"
         " city = { location = 3 population = 3000.2 }",
         2, {false, true, false}},
        {"city = { location = 1 population = 800 } city = { location = 2 population = 9000 capital = yes }", 2,
         {false, true}},
        {"city = { location = 1 capital = yes } city = { location = 2 capital = yes }", 1, {true, true}},
        {"city = { location = 4 population = -5000 }", 399, {false}},
    };
    for (const Case& c : cases) {
        Open(std::string("country = { tag = SWE ") + c.cities + " }\n");
        const CCountry& sweden = *Doc().Country(TagId("SWE"));
        EXPECT_EQ(sweden.capital, c.capital) << c.cities;
        std::vector<bool> marked;
        for (const CCity* city : sweden.cities) marked.push_back(city->capital);
        EXPECT_EQ(marked, c.marked) << c.cities;
    }
}

TEST_F(ScenarioTest, TwoBlocksForOneCountry) {
    Open("country = { tag = SWE treasury = 5 knownprovinces = { 1 2 } city = { location = 1 } }\n"
         "country = { tag = SWE treasury = 9 knownprovinces = { 2 3 } city = { location = 2 } }\n");
    const CCountry& sweden = *Doc().Country(TagId("SWE"));
    EXPECT_EQ(Doc().CountryList().Count(), 1);
    EXPECT_FLOAT_EQ(sweden.treasury, 9);
    // Known provinces are appended block by block and the repeated 2 is kept, while a single value
    // such as the treasury is replaced by the later block.
    EXPECT_EQ(Items(sweden.knownProvinces), (std::vector<int32_t>{1, 2, 2, 3}));
    EXPECT_EQ(sweden.cities.Count(), 2);
    EXPECT_TRUE(Doc().Province(3)->knownBy[TagId("SWE")]);
}

TEST_F(ScenarioTest, ProvinceSetsGiveOwnerAndControllerAndMoveSettlements) {
    Open("country = { tag = DAN ownedprovinces = { 1 2 } controlledprovinces = { 1 2 }\n"
         "  city = { location = 1 capital = yes population = 800 } tradingpost = { location = 2 level = 2 } }\n"
         "country = { tag = SWE ownedprovinces = { 1 2 10 10 } controlledprovinces = { 2 } knownprovinces = { 5 }\n"
         "  nationalprovinces = { 7 } city = { location = 3 population = 9000 } }\n"
         "country = { tag = ENG ownedprovinces = { 4 x } }\n");
    EXPECT_TRUE(Reported("country.ownedprovinces"));
    CCountry& denmark = *Doc().Country(TagId("DAN"));
    CCountry& sweden = *Doc().Country(TagId("SWE"));
    EXPECT_EQ(Doc().Province(1)->owner, &sweden);
    // Owner and controller change separately. Sweden's block lists 1 and 2 as owned but only 2 as
    // controlled, so Denmark still controls province 1.
    EXPECT_EQ(Doc().Province(1)->controller, &denmark);
    EXPECT_EQ(Doc().Province(2)->controller, &sweden);
    EXPECT_EQ(Items(denmark.ownedProvinces), std::vector<int32_t>{});
    EXPECT_EQ(Items(denmark.controlledProvinces), std::vector<int32_t>{1});
    // The id 10 is given twice but kept once, unlike the repeated id in a known provinces list.
    EXPECT_EQ(Items(sweden.ownedProvinces), (std::vector<int32_t>{1, 2, 10}));
    // The settlements went over with their provinces; the city lost its capital mark.
    EXPECT_EQ(denmark.cities.Count(), 0);
    ASSERT_EQ(sweden.cities.Count(), 2);
    EXPECT_EQ(sweden.cities.Head()->element->province, 1);
    EXPECT_FALSE(sweden.cities.Head()->element->capital);
    // With the mark gone from the city in province 1, population decides, and 9000 in province 3
    // beats 800.
    EXPECT_EQ(sweden.capital, 3);
    EXPECT_EQ(sweden.tradingPosts.Count(), 1);
    EXPECT_TRUE(Doc().Province(5)->knownBy[TagId("SWE")]);
    // Province 1 is not in Sweden's knownprovinces list, so taking it over is enough to make it
    // known.
    EXPECT_TRUE(Doc().Province(1)->knownBy[TagId("SWE")]);
    // Listing a province as national gives no ownership.
    EXPECT_EQ(Doc().Province(7)->owner, nullptr);
    // The ids read before the list failed are applied too.
    EXPECT_EQ(Doc().Province(4)->owner, Doc().Country(TagId("ENG")));
}

TEST_F(ScenarioTest, DateTablesWriteOnlyTheDatesThatAreSet) {
    Open("country = { tag = SWE diplomaticdates = { DAN = { year = 1500 } XYZ = { year = 1600 } ENG = { year = 0 } }\n"
         "  wardates = { TUR = { year = 1 month = may } } }\n");
    const std::string saved = Save();
    // The entry for the unknown tag XYZ and the one with year 0 are both left out. A month or day
    // missing from the input is written as january and 0.
    EXPECT_TRUE(Contains(saved, "    diplomaticdates = { DAN = { year = 1500 month = january day = 0 } } \n"));
    EXPECT_TRUE(Contains(saved, "    wardates = { TUR = { year = 1 month = may day = 0 } } \n"));
}

TEST_F(ScenarioTest, CountryFieldsRoundTrip) {
    const std::string text =
        "country = { tag = SWE ai = \"a.ai\" badboy = 2 colonialattempts = 3 whiteman = 4 colonialnation = yes\n"
        "  bank = yes stock = yes vp = 1 vp = 2 lastbankruptcy = { year = 1400 } war = { year = 1410 }\n"
        "  lastpeace = { year = 1420 } cancelledloans = 5 extendedloans = 6 treasury = 7.5 income = 8 inflation = 0.25\n"
        "  beuraucracy = 2 revolt = 3 revoltrisk = 4 revoltriskdate = { year = 1430 } manpower = 11\n"
        "  landmaintenance = 0.5 navalmaintenance = 0.75 changedreligion = { year = 1440 }\n"
        "  basevp = { 1 2 3 } colonists = 1 diplomats = 2 merchants = 3 missionaries = 4 dynamism = 9 loansize = 300\n"
        "  religion = { type = catholic catholic = 2 } policy = { serfdom = 12 quality = -3 } culture = { type = Italian }\n"
        "  technology = { stability = { level = 5 } land = { level = 75 } group = exotic }\n"
        "}\n";
    Open(text);
    // Values out of range are corrected without a message, so the text must read cleanly even with
    // serfdom = 12 and quality = -3.
    EXPECT_TRUE(Messages().empty());
    const std::string saved = Save();
    // These lines differ from the input where the reader adjusts it: serfdom 12 becomes 10,
    // quality -3 becomes 0, stability level 5 becomes 3, the culture is put in lower case, and
    // catholic = 2 also appears as counterreform. The four basevp entries not given are filled
    // with 0.
    for (const char* line :
         {"    ai = \"a.ai\" \n", "    colonialnation = yes \n", "    stock = yes \n", "    vp = 1.000 \n    vp = 2.000 \n",
          "    lastpeace = { year = 1420 month = january day = 0 } \n", "    inflation = 0.250 \n",
          "    culture = { type = \"italian\" } \n", "        serfdom = 10 \n", "        quality = 0 \n",
          "        catholic = 2.000 \n", "        counterreform = 2.000 \n", "    loansize = 300 \n",
          "        stability = { date = { year = 0 month = january day = 0 } level = 3 value = 0 } \n",
          "        land = { date = { year = 0 month = january day = 0 } level = 75 value = 0 } \n",
          "        group = exotic \n", "    basevp = { 1.000 2.000 3.000 0.000 0.000 0.000 0.000 } \n"}) {
        EXPECT_TRUE(Contains(saved, line)) << line;
    }
    Open(saved);
    // Compared with the first save and not with the input, because the corrections have been made
    // by then and a second pass must change nothing.
    EXPECT_EQ(Save(), saved);
}

TEST_F(ScenarioTest, CountryThatLosesItsCapitalCityLaterInTheFileChoosesAgain) {
    Open("country = { tag = DAN ownedprovinces = { 1 2 } city = { location = 1 capital = yes }\n"
         "  city = { location = 2 population = 900 } }\n"
         "country = { tag = SWE ownedprovinces = { 1 } controlledprovinces = { 1 } }\n");
    const CCountry& denmark = *Doc().Country(TagId("DAN"));
    // Sweden's later block takes province 1 along with Denmark's marked city, so Denmark falls
    // back on its remaining city in 2, which then gets the mark.
    EXPECT_EQ(denmark.capital, 2);
    EXPECT_TRUE(denmark.cities.Head()->element->capital);
    EXPECT_EQ(Doc().Country(TagId("SWE"))->capital, 1);
    const std::string saved = Save();
    Open(saved);
    EXPECT_EQ(Save(), saved);
}

TEST_F(ScenarioTest, ProvincesTakenInTurnKeepOwnersSettlementsCapitalsAndSavedBytes) {
    // Cities, trading posts and capitals go back and forth block by block; a
    // city read in a province the country does not own stays in its list. The
    // expected save was written by the reader before its lists were indexed.
    OpenFile(FixturePath("scenario/owned_in_turn.kst"));
    // What each country holds: capital, cities (* marked as capital), posts, owned set.
    auto holdings = [&](const char* tag) {
        const CCountry& country = *Doc().Country(TagId(tag));
        std::string line = std::to_string(country.capital) + " cities";
        // The asterisk exposes the city's own flag, which is stored apart from the country's
        // capital number and has to agree with it.
        for (const CCity* city : country.cities) line += " " + city->name + (city->capital ? "*" : "");
        line += " posts";
        for (const CTradingPost* post : country.tradingPosts) line += " " + std::to_string(post->province);
        line += " owned";
        for (int32_t id : country.ownedProvinces) line += " " + std::to_string(id);
        return line;
    };
    // List order is part of the expectation, for cities and posts as well as for owned ids, and
    // 99999 is expected twice.
    EXPECT_EQ(holdings("SWE"), "2 cities Duo* Octo Quinque City10 City11 posts 2 3 owned 99999 99999 3 7 11 9 5 4 2");
    // Denmark keeps a post in 7 and its capital in 4, though both provinces are in Sweden's owned
    // set.
    EXPECT_EQ(holdings("DAN"), "4 cities Quattuor* Uno Sex Novem posts 7 owned 8 6 1");
    EXPECT_EQ(holdings("ENG"), "4 cities Alien* posts owned");
    EXPECT_EQ(Doc().Province(8)->owner, Doc().Country(TagId("DAN")));
    const std::string saved = Save();
    // Compared inside EXPECT_TRUE, so a mismatch does not print both complete texts.
    EXPECT_TRUE(saved == ReadBytes(FixturePath("scenario/owned_in_turn_saved.kst")));
    Open(saved);
    EXPECT_TRUE(Save() == saved);
}
