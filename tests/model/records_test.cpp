/*
 * Feeds scenario text to country records and checks the parsed fields, return codes, reported
 * messages and saved text. Culture, religion, policy and ledger read directly from a parser set
 * just after the opening brace, where 0 means the record was accepted, even with bad values in it,
 * and -2 means an unknown field name. Loans, technology and city blocks go through Open, which
 * also builds their links to countries and provinces. The later tests change the opened document
 * through its methods and then look at both sides of a link.
 */
#include "model/City.h"
#include "model/Country.h"
#include "model/CountryRecords.h"
#include "model/Ledger.h"
#include "model/Province.h"
#include "model/Technology.h"
#include "scenario/ScenarioFixture.h"

namespace {
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

TEST_F(ScenarioTest, CultureReligionAndPolicyRecords) {
    CCultureRecord culture;
    // An unknown name keeps its place: martian is stored as 0 between 1 and 74 and written as
    // "none", so three fields give three entries.
    EXPECT_EQ(culture.Read(*ParserOn("type = Italian type = martian type = swiss }")), 0);
    EXPECT_EQ(std::vector<int32_t>(culture.cultures.begin(), culture.cultures.end()), (std::vector<int32_t>{1, 0, 74}));
    EXPECT_EQ(Written(culture.ToValue()), "{ type = \"italian\" type = \"none\" type = \"swiss\" } ");
    EXPECT_EQ(culture.Read(*ParserOn("kind = x }")), -2);
    EXPECT_TRUE(Reported("unknown lhs in culture"));

    CReligionRecord religion;
    // Field order matters: the catholic value 2.5 is read first, but the type that follows clears
    // it to 0.
    EXPECT_EQ(religion.ReadReligion(*ParserOn("catholic = 2.5 type = orthodox }")), 0);
    EXPECT_EQ(religion.stateReligion, kReligionOrthodox);
    EXPECT_FLOAT_EQ(religion.values[kReligionCatholic], 0);
    // Here catholic = 3 goes to the counterreformed slot and replaces the 4 read just before it.
    religion.ReadReligion(*ParserOn("type = catholic counterreform = 4 catholic = 3 }"));
    EXPECT_FLOAT_EQ(religion.values[kReligionCounterReformed], 3);
    religion.values[kReligionProtestant] = 1;
    // The values are cleared even when the religion is unknown and the state religion stays as it
    // was.
    religion.ReadReligion(*ParserOn("type = muslim }"));
    EXPECT_TRUE(Reported("Unknown religion"));
    EXPECT_EQ(religion.stateReligion, kReligionCatholic);
    EXPECT_FLOAT_EQ(religion.values[kReligionProtestant], 0);
    EXPECT_EQ(religion.ReadReligion(*ParserOn("heresy = 1 }")), -2);
    EXPECT_TRUE(Reported("Country : Unexpected field"));

    CPolicyRecord policy;
    // Values are held between 0 and 10, so 12 becomes 10 and -3 becomes 0. The word high leaves
    // land at 0 without stopping the read.
    EXPECT_EQ(policy.Read(*ParserOn("serfdom = 12 quality = -3 innovative = 7 land = high date = { year = 1500 } }")), 0);
    EXPECT_EQ(policy.PolicyValue(kSerfdom), 10);
    EXPECT_EQ(policy.PolicyValue(kQuality), 0);
    EXPECT_EQ(policy.PolicyValue(kLand), 0);
    EXPECT_EQ(policy.date.year, 1500);
    policy.SetPolicyValue(kSerfdom, 3);
    EXPECT_DOUBLE_EQ(policy.TechnologyCostFactor(), 1.3);
    EXPECT_EQ(policy.Read(*ParserOn("tax = 3 }")), -2);
    EXPECT_TRUE(Reported("unknown lhs in policy"));
}

TEST_F(ScenarioTest, LedgerTables) {
    CLedger ledger;
    ledger.income[5] = 9;
    // The list fills slots from 0 upwards, with or without commas. A word in place of a single
    // number passes without a message.
    EXPECT_EQ(ledger.Read(*ParserOn("income = { 1, 2 3 } lastmonthincome = 4.5 lastmonthexpense = x }")), 0);
    EXPECT_FLOAT_EQ(ledger.income[2], 3);
    EXPECT_FLOAT_EQ(ledger.income[5], 9);  // beyond the short list
    EXPECT_FLOAT_EQ(ledger.lastMonthIncome, 4.5f);
    EXPECT_TRUE(Messages().empty());

    // Values 1 to 16 fill slots 0 to 15; the 17 is consumed and reported. The brace still waiting
    // after the read is therefore the second one in the text.
    std::string seventeen;
    for (int i = 1; i <= 17; ++i) seventeen += std::to_string(i) + " ";
    // The list's own "}" is left over and closes the ledger.
    auto parser = ParserOn("expense = { " + seventeen + "} }");
    EXPECT_EQ(ledger.Read(*parser), 0);
    EXPECT_EQ(parser->Lexer().PeekToken().id, TOKEN_RBRACE);
    EXPECT_TRUE(Reported("Too many values for ledger-table"));
    EXPECT_FLOAT_EQ(ledger.expense[15], 16);

    EXPECT_EQ(ledger.Read(*ParserOn("thismonthexpense = { 1 q } }")), 0);
    EXPECT_TRUE(Reported("ledger-table: Unexpected field"));
    EXPECT_FLOAT_EQ(ledger.thisMonthExpense[0], 1);
    EXPECT_EQ(ledger.Read(*ParserOn("military = 3 }")), -2);
    EXPECT_TRUE(Reported("Ledger : Unexpected field"));
}

TEST_F(ScenarioTest, LoansAndTheirLenders) {
    Open("country = { tag = SWE\n"
         "  loan = { tag = bank interest = 0 amount = 0 id = { type = 4712 id = 8 } expirydate = { year = 1600 } }\n"
         "  loan = { tag = POR interest = 1000 amount = 5 rate = 3 }\n"
         "  loan = { interest = abc amount = 2 expirydate = 4 }\n"
         "}\n");
    // The two complaints come from the first loan's 0 and the third loan's abc, which reads as 0;
    // 1000 is still allowed. Faulty loans are reported but kept, so the list still holds three.
    EXPECT_EQ(CountContaining("(interest cant be below 1 or > 1000 \n)"), 2);
    EXPECT_TRUE(Reported("amount cant be below 1 $"));
    EXPECT_TRUE(Reported("No left curly"));
    EXPECT_EQ(CountContaining("(Must specify an owner of a loan \n)"), 1);
    const CCountry& sweden = *Doc().Country(TagId("SWE"));
    ASSERT_EQ(sweden.loans.Count(), 3);
    const CLoan& porto = *sweden.loans.Head()->next->element;
    EXPECT_EQ(porto.Id(), kEmptyTypedId);  // loans get no id of their own
    // The borrower is not in the loan's text: it comes from the enclosing country, as type 3 with
    // the country's number.
    EXPECT_EQ(porto.borrower, (TypedId{3, static_cast<uint32_t>(TagId("SWE"))}));
    EXPECT_EQ(Doc().Ids().FindRecord(TypedId{4712, 8}), sweden.loans.Head()->element);
    const std::string saved = Save();
    EXPECT_TRUE(Contains(saved, "    loan = { \n        id = { type = 4712 id = 8 } \n        tag = bank \n"
                                "        interest = 0 \n        amount = 0 \n"
                                "        expirydate = { year = 1600 month = january day = 0 } \n        } \n"));
    EXPECT_TRUE(Contains(saved, "        id = { type = 0 id = 0 } \n        tag = POR \n        interest = 1000 \n"));
    // A loan without lender is saved without a tag and reads back the same.
    EXPECT_TRUE(Contains(saved, "        id = { type = 0 id = 0 } \n        interest = 0 \n        amount = 2 \n"));
    Open(saved);
    // A loan without lender holds a country reference with number 0, which is not the same as the
    // empty id.
    EXPECT_EQ(Doc().Country(TagId("SWE"))->loans.Tail()->element->lender, (TypedId{3, 0}));
}

TEST_F(ScenarioTest, TechnologyAndTheCostOfStability) {
    // Stability is limited to -3 to 3, so 5 becomes 3 and, further down, -7 becomes -3. Land is
    // not held to that range and keeps 75.
    Open("country = { tag = TUR technology = { stability = { level = 5 } land = { level = 75 value = 3 }\n"
         "  group = celtic naval = 3 trade = { colour = red } } }\n");
    EXPECT_TRUE(Reported("Illegal tech group"));
    EXPECT_TRUE(Reported("No left curly"));
    EXPECT_TRUE(Reported("Technology : Unexpected field"));
    const CCountry& turkey = *Doc().Country(TagId("TUR"));
    EXPECT_EQ(turkey.technology.stability.Level(), 3);
    EXPECT_EQ(turkey.technology.land.Level(), 75);
    EXPECT_EQ(turkey.technology.group, kTechMuslim);  // from the country table, kept
    Open("country = { tag = SWE technology = { stability = { level = -7 } group = exotic } }\n");
    EXPECT_EQ(Doc().Country(TagId("SWE"))->technology.stability.Level(), -3);
    EXPECT_TRUE(Contains(Save(), "        group = exotic \n"));
    Open("country = { tag = SWE technology = { tax = 1 } }\n");
    EXPECT_TRUE(Reported("TechBase : Unexpected field"));

    // One full city in a province of the state religion and two trading posts.
    Open("country = { tag = SWE religion = { type = catholic } policy = { innovative = 5 serfdom = 5 }\n"
         "  city = { location = 1 population = 800 } tradingpost = { location = 2 } tradingpost = { location = 3 } }\n");
    CCountry& sweden = *Doc().Country(TagId("SWE"));
    // The cost is worked out from the country as it stands: 24 with the city in a province of the
    // state religion, 104 once it has moved to a sunni one.
    EXPECT_EQ(sweden.technology.stability.AdvanceCost(), 24);
    sweden.religion.SetStateReligion(kReligionCatholic);
    sweden.cities.Head()->element->SetLocation(7);  // a sunni province
    EXPECT_EQ(sweden.technology.stability.AdvanceCost(), 104);
    // Asking for the cost also changes the country: a negative inflation is set to 0 on the way.
    // The result is ignored because this side effect is what is tested.
    sweden.inflation = -1;
    sweden.technology.stability.AdvanceCost();
    EXPECT_FLOAT_EQ(sweden.inflation, 0);

    // An area without a country can still advance. Of the 3 added, 1 pays for the level and 2
    // remain. Taking 9 away stops at 0, not at -7, and gains no level.
    CTechArea plain;
    EXPECT_TRUE(plain.AddProgress(3));
    EXPECT_EQ(plain.Level(), 1);
    EXPECT_EQ(plain.Value(), 2);
    EXPECT_FALSE(plain.AddProgress(-9));
    EXPECT_EQ(plain.Value(), 0);
}

TEST(City, PopulationFromLevelsAndSizeClasses) {
    // A level picks a step, not a point on a slope: 6 and 7 both give 700, 10 and 50 both give
    // 5000. Levels below 1, negative ones too, give 200.
    const std::pair<double, float> levels[] = {{0.5, 200},  {1, 200},     {6, 700},      {7, 700},     {10, 5000},
                                               {50, 5000},  {-3, 200},    {150, 15000},  {250, 30000}, {520, 999999},
                                               {700, 999999}};
    for (const auto& [level, population] : levels) {
        CCity city(nullptr);
        city.SetPopulation(PopulationOfLevel(level));
        EXPECT_FLOAT_EQ(city.population, population) << level;
    }
    CCity city(nullptr, 2000000);
    EXPECT_FLOAT_EQ(city.population, 999999);
    // The size classes include their lower bound: 699 is a colony, 700 a town, 5000 a city.
    city.SetPopulation(699);
    EXPECT_TRUE(city.IsColony());
    city.SetPopulation(700);
    EXPECT_TRUE(city.IsTown());
    city.SetPopulation(5000);
    EXPECT_TRUE(city.IsCity());
}

TEST_F(ScenarioTest, CityBlocksAndTheirWriting) {
    Open("country = { tag = SWE ownedprovinces = { 1 } controlledprovinces = { 1 }\n"
         "  city = { location = 1 level = 6 manufactory = weapons shipyard = yes courthouse = no capital = yes\n"
         "    fortress = { level = 9 increase = yes date = { year = 1500 } } running = barrack dateCompleted = { year = 1 }\n"
         "    date = { year = 1490 } }\n"
         "  city = { name = \"Named\" location = 2 population = 800 fortress = { level = 0 } construction = goods }\n"
         "  city = { location = 3 manufactory = gold running = x fortress = 3 }\n"
         "  tradingpost = { location = 4 level = 7.5 } tradingpost = { name = \"TP\" location = 5 level = 3.7 }\n"
         "}\n");
    EXPECT_TRUE(Reported("City : Unknow manufactury type"));
    EXPECT_TRUE(Reported("City : Unknow constructing improvement type"));
    EXPECT_TRUE(Reported("no left curly"));
    const CCountry& sweden = *Doc().Country(TagId("SWE"));
    const CCity& first = *sweden.cities.Head()->element;
    EXPECT_EQ(first.name, "City1");  // the province's city name
    // The fortress level is capped at 6, so the 9 in the text is cut.
    EXPECT_FLOAT_EQ(first.fortress.level, 6);
    EXPECT_EQ(first.running, kBarrack);
    EXPECT_EQ(Doc().Province(1)->city, &first);
    EXPECT_FLOAT_EQ(sweden.tradingPosts.Head()->element->level, 6);
    const std::string saved = Save();
    // The 700 comes from level = 6. The value weapons appears twice because reading a manufactory
    // also sets construction. A courthouse set to no is left out, and so are the running work and
    // its completion date.
    EXPECT_TRUE(Contains(saved,
                         "    city = { \n"
                         "        name = \"City1\" \n"
                         "        population = 700.000 \n"
                         "        location = 1 \n"
                         "        shipyard = yes \n"
                         "        fortress = { level = 6.000 date = { year = 1500 month = january day = 0 } increase = yes } \n"
                         "        capital = yes \n"
                         "        manufactory = weapons \n"
                         "        construction = weapons \n"
                         "        date = { year = 1490 month = january day = 0 } \n"
                         "        } \n"));
    EXPECT_TRUE(Contains(saved, "    city = { \n        name = \"Named\" \n        population = 800.000 \n"
                                "        location = 2 \n        construction = goods \n        } \n"));
    // A post's level is capped at 6 and saved without its fraction: 7.5 gives 6 and 3.7 gives 3.
    // An empty name is written as it is.
    EXPECT_TRUE(Contains(saved, "    tradingpost = { name = \"\" level = 6 location = 4 } \n"));
    EXPECT_TRUE(Contains(saved, "    tradingpost = { name = \"TP\" level = 3 location = 5 } \n"));
    Open("country = { tag = SWE city = { location = 1 walls = 3 } }\n");
    EXPECT_TRUE(Reported("City : Unexpected Field"));
}

TEST_F(ScenarioTest, CityManufactoryAndCapitalOperations) {
    Open("country = { tag = SWE ownedprovinces = { 1 } controlledprovinces = { 1 } city = { location = 1 } }\n"
         "country = { tag = DAN city = { location = 2 } }\n");
    CCity& swedish = *Doc().Country(TagId("SWE"))->cities.Head()->element;
    swedish.SetManufactory(kWeapons);
    EXPECT_EQ(swedish.construction, kWeapons);  // as a file's "manufactory" is read
    // The city's flag and the country's number are both cleared first, so the 1 found afterwards
    // comes from SetCapital, which passes on the city's location.
    swedish.ClearCapital();
    Doc().Country(TagId("SWE"))->capital = 0;
    swedish.SetCapital();
    EXPECT_EQ(Doc().Country(TagId("SWE"))->capital, 1);
    // An unowned province changes no country's capital.
    CCountry& denmark = *Doc().Country(TagId("DAN"));
    const int capital = denmark.capital;
    denmark.cities.Head()->element->SetCapital();
    EXPECT_TRUE(denmark.cities.Head()->element->capital);
    EXPECT_EQ(denmark.capital, capital);
    // A city that moves takes its province link along.
    swedish.SetLocation(8);
    EXPECT_EQ(Doc().Province(1)->city, nullptr);
    EXPECT_EQ(Doc().Province(8)->city, &swedish);
}

// A manufactory set in the editor is written as the file reads it back.
TEST_F(ScenarioTest, AManufactorySetIsSavedAsItIsReadBack) {
    Open("country = { tag = SWE ownedprovinces = { 1 } controlledprovinces = { 1 } city = { location = 1 } }\n");
    Doc().Country(TagId("SWE"))->cities.Head()->element->SetManufactory(kWeapons);
    const std::string saved = Save();
    EXPECT_NE(saved.find("manufactory = weapons"), std::string::npos);
    Open(saved);
    EXPECT_EQ(Save(), saved);
}

TEST_F(ScenarioTest, AddingCitiesAndTradingPosts) {
    Open("country = { tag = SWE ownedprovinces = { 3 } controlledprovinces = { 3 } city = { location = 3 } }\n"
         "country = { tag = DAN ownedprovinces = { 6 9 } controlledprovinces = { 6 } city = { location = 6 }\n"
         "  city = { location = 9 } }\n"
         "country = { tag = ENG controlledprovinces = { 9 } }\n"
         "cot = { location = 3 }\n");
    CCountry& sweden = *Doc().Country(TagId("SWE"));
    CCountry& denmark = *Doc().Country(TagId("DAN"));
    CCity* city = sweden.AddCity(5);
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->name, "City5");
    EXPECT_FLOAT_EQ(city->population, 100);
    // AddCity does more than make the city: it gives Sweden ownership and control of the province
    // and ties it to the centre of trade. It also reviews control elsewhere, so unrelated
    // provinces can change.
    EXPECT_EQ(Doc().Province(5)->owner, &sweden);
    EXPECT_EQ(Doc().Province(5)->controller, &sweden);
    EXPECT_EQ(Doc().Province(5)->tradeCentre, Doc().TradeCentres()->At(0));
    EXPECT_TRUE(Doc().Province(41)->knownBy[TagId("SWE")]);  // the port's sea
    // The control pass gave Denmark its province back from England.
    EXPECT_EQ(Doc().Province(9)->controller, &denmark);

    // A post takes the province even from a country that has a city there: province 6 leaves
    // Denmark's list of owned provinces.
    CTradingPost* post = sweden.AddTradingPost(6);
    EXPECT_FLOAT_EQ(post->level, 1);
    EXPECT_EQ(Doc().Province(6)->owner, &sweden);
    EXPECT_EQ(Doc().Province(6)->tradingPost, post);
    EXPECT_TRUE(sweden.OwnsProvince(6));
    EXPECT_FALSE(denmark.OwnsProvince(6));
    // A trading post makes nothing known at the port.
    denmark.AddTradingPost(5);
    EXPECT_FALSE(Doc().Province(41)->knownBy[TagId("DAN")]);
}

TEST_F(ScenarioTest, ControlPassRespectsWars) {
    Open("country = { tag = DAN ownedprovinces = { 9 } controlledprovinces = { 9 } city = { location = 9 } }\n"
         "country = { tag = ENG controlledprovinces = { 9 } } country = { tag = SWE }\n"
         "globaldata = { war = { attackers = { participant = { DAN } } defenders = { participant = { ENG } } } }\n");
    // The Swedish city serves to start the control pass. England and Denmark are on opposite sides
    // of a war, so England keeps province 9 instead of losing it to its owner.
    Doc().Country(TagId("SWE"))->AddCity(5);
    EXPECT_EQ(Doc().Province(9)->controller, Doc().Country(TagId("ENG")));
}
