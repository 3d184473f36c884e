/*
 * Exercises military units and their leaders through whole scenario texts: a test opens country
 * blocks, looks at the objects they became, changes or destroys some of them, and often saves the
 * result to compare it as text. Units are reached through two lists of their country, in service
 * and in development, while a fleet also lists the armies it carries and a unit the leaders
 * attached to it. Because the same object can stand in several lists, the destruction tests
 * compare the live counts of CUnit and CLeader before and after a step. Those counts cover the
 * whole process, so they also notice objects left over from an earlier scenario.
 */
#include "model/Country.h"
#include "scenario/ScenarioFixture.h"
#include "scenario/Unit.h"

namespace {

bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

size_t Occurrences(const std::string& text, const std::string& part) {
    size_t count = 0;
    // The search resumes one character after the last hit, so overlapping matches count too: "aa"
    // occurs twice in "aaa".
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

std::vector<std::string> LeaderNames(const CUnit& unit) {
    std::vector<std::string> names;
    for (const CLeader* leader : unit.AttachedLeaders()) names.push_back(leader->name);
    return names;
}

}  // namespace

TEST_F(ScenarioTest, BuiltInCommanderFollowsThePolicy) {
    Open("country = { tag = SWE policy = { quality = 10 offensive = 10 } landunit = { } }\n"
         "country = { tag = DAN policy = { quality = 0 offensive = 0 } landunit = { } }\n");
    CUnit& swedish = *Doc().Country(TagId("SWE"))->unitsInService.Head()->element;
    // No leader is attached here, so Commander() falls back to the unit's built-in one, whose
    // skills come from the country's policy. The two countries take the ends of the scale: 10 and
    // 10 give fire 3 and siege 0, while 0 and 0 give fire 1 and siege 1.
    CLeader* commander = swedish.Commander();
    EXPECT_FALSE(commander->IsHistorical());
    EXPECT_EQ(commander->GetFire(), 3);
    EXPECT_EQ(commander->GetShock(), 3);
    EXPECT_EQ(commander->GetSiege(), 0);
    CLeader* danish = Doc().Country(TagId("DAN"))->unitsInService.Head()->element->Commander();
    EXPECT_EQ(danish->GetFire(), 1);
    EXPECT_EQ(danish->GetSiege(), 1);
}

TEST_F(ScenarioTest, AttachedLeadersAndTheCommander) {
    Open("country = { tag = SWE leadertable = {\n"
         "  historicalleader = { name = \"Slow\" rank = 50 id = { type = 4712 id = 70 } }\n"
         "  historicalleader = { name = \"Fast\" rank = 10 category = conquistador fire = 4 shock = 5 "
         "id = { type = 4712 id = 71 } } }\n"
         "  landunit = { location = 3 } navalunit = { location = 41 } }\n");
    CCountry& sweden = *Doc().Country(TagId("SWE"));
    CUnit& army = *sweden.unitsInService.Head()->element;
    // Slow, with rank 50, is attached before Fast, with rank 10. The expected order is the
    // reverse, which shows that the list is sorted by ascending rank and that its first leader
    // commands.
    EXPECT_NE(army.AttachLeader(Doc().Ids(), TypedId{4712, 70}), nullptr);
    army.AttachLeader(Doc().Ids(), TypedId{4712, 71});
    army.AttachLeader(Doc().Ids(), TypedId{4712, 71});  // already attached: nothing changes
    army.AttachLeader(Doc().Ids(), TypedId{4, 3});      // a province names no leader
    EXPECT_EQ(LeaderNames(army), (std::vector<std::string>{"Fast", "Slow"}));
    EXPECT_EQ(army.Commander()->name, "Fast");
    // A conquistador leading in the barred continent fights without skill.
    EXPECT_EQ(army.Commander()->GetFire(), 0);
    EXPECT_EQ(army.Commander()->GetShock(), 0);
    // The skill is worked out from where the unit stands, not stored at attachment: the same
    // leader has fire 0 in province 3 and his own 4 once the army is in 31.
    army.MoveTo(31);
    EXPECT_EQ(army.Commander()->GetFire(), 4);
    // A leader goes over to another unit, and the table's leaders leave their
    // units when the table goes.
    CUnit& fleet = *sweden.unitsInService.Tail()->element;
    // There is no detach call before this one. Attaching must itself take the leader off the
    // army's list, or he would serve in two units at once.
    fleet.AttachLeader(Doc().Ids(), TypedId{4712, 71});
    EXPECT_EQ(LeaderNames(army), std::vector<std::string>{"Slow"});
    // The table owns these leaders and the units only refer to them. Deleting them has to clear
    // both units' lists, which would otherwise keep pointers to freed leaders.
    sweden.leaderTable.DeleteAll();
    EXPECT_TRUE(army.AttachedLeaders().IsEmpty());
    EXPECT_TRUE(fleet.AttachedLeaders().IsEmpty());
}

TEST_F(ScenarioTest, UnitBlocksAreReadAndWritten) {
    Open("globaldata = { startdate = { year = 1500 } }\n"
         "country = { tag = SWE\n"
         "  landunit = { name = \"A\" infantry = 12 cav = 3 artillery = 1 morale = high history = 3 retreat = yes\n"
         "    development = maybe movement = { 3 4 5 } location = 4 }\n"
         "  landunit = { name = \"B\" development = yes location = 5 id = { type = 4712 id = 30 } }\n"
         "  navalunit = { name = \"F\" patrol = yes warships = 2 port = { year = 1 } location = 41\n"
         "    landunit = { name = \"C1\" inf = 1 } landunit = { name = \"C2\" inf = 2 } landunit = 3 }\n"
         "  navalunit = { name = \"G\" patrol = no }\n"
         "}\n");
    // Several values in this text are unusual, but only one message of each kind may appear. The
    // unreadable morale ends as 0, "maybe" leaves development at no, and the skipped movement and
    // port blocks do not stop the fields after them from being read.
    EXPECT_EQ(CountContaining("(Illegal Argument)"), 1);
    EXPECT_EQ(CountContaining("(No left curly)"), 1);
    CCountry& sweden = *Doc().Country(TagId("SWE"));
    // Carried armies belong to the country's list as well as to their fleet, so the five are A, F,
    // C1, C2 and G. B is in development and is held in the other list.
    ASSERT_EQ(sweden.unitsInService.Count(), 5);
    ASSERT_EQ(sweden.unitsInDevelopment.Count(), 1);
    CUnit& first = *sweden.unitsInService.Head()->element;
    EXPECT_EQ(first.location, 4);
    EXPECT_FALSE(first.development);
    EXPECT_EQ(first.Id(), (TypedId{4712, 1}));
    EXPECT_EQ(first.date.year, 1500);  // the scenario's start date
    EXPECT_FLOAT_EQ(first.AsArmy()->infantry, 12);
    EXPECT_EQ(sweden.unitsInDevelopment.Head()->element->name, "B");
    // The text gives this fleet no id, and 4 is the number it was assigned. A change in the order
    // in which units are numbered breaks this lookup.
    const CFleet& fleet = *sweden.FindUnit(TypedId{4712, 4})->AsFleet();
    ASSERT_EQ(fleet.CarriedUnits().Count(), 2);
    EXPECT_EQ(fleet.CarriedUnits().Head()->element->carrier, &fleet);
    // A carried army has no place of its own: its location stays 0 although the fleet lies in 41.
    EXPECT_EQ(fleet.CarriedUnits().Head()->element->location, 0);

    const std::string saved = Save();
    // The whole block is compared, so field order, indentation and three decimals are all fixed
    // here. The long input names infantry and artillery come back as inf and art.
    EXPECT_TRUE(Contains(saved,
                         "    landunit = { \n"
                         "        id = { type = 4712 id = 1 } \n"
                         "        name = \"A\" \n"
                         "        location = 4 \n"
                         "        date = { year = 1500 month = january day = 0 } \n"
                         "        development = no \n"
                         "        morale = 0.000 \n"
                         "        inf = 12.000 \n"
                         "        cav = 3.000 \n"
                         "        art = 1.000 \n"
                         "        } \n"));
    EXPECT_TRUE(Contains(saved, "        transports = 0.000 \n        patrol = yes \n        landunit = { \n"));
    EXPECT_TRUE(Contains(saved, "        name = \"G\" \n"));
    // Only F has patrol set. G was read with patrol = no, which is left out on saving, so a single
    // occurrence remains.
    EXPECT_EQ(Occurrences(saved, "patrol"), 1u);
    // The carried armies are written once, inside their fleet, in order.
    EXPECT_EQ(Occurrences(saved, "\"C1\""), 1u);
    EXPECT_LT(saved.find("\"F\""), saved.find("\"C1\""));
    EXPECT_LT(saved.find("\"C1\""), saved.find("\"C2\""));
    EXPECT_FALSE(Contains(saved, "movement"));
    EXPECT_FALSE(Contains(saved, "port = {"));
    // The development unit comes after the units in service.
    EXPECT_LT(saved.find("\"G\""), saved.find("\"B\""));
    // The saved text must be a fixed point: reading it and saving again may not change a byte,
    // including the ids that were assigned on the first reading.
    Open(saved);
    EXPECT_EQ(Save(), saved);
}

TEST_F(ScenarioTest, LeadersReadInsideAUnitStayWithIt) {
    Open("country = { tag = SWE landunit = {\n"
         "  leader = { name = \"L50\" rank = 50 } historicalleader = { name = \"H10\" rank = 10 }\n"
         "  leader = { name = \"L70\" rank = 70 } leader = 4 } }\n");
    CUnit& unit = *Doc().Country(TagId("SWE"))->unitsInService.Head()->element;
    // The leaders come in the text as 50, 10, 70 and are listed by rank, with both kinds of block
    // mixed in one list. The value in "leader = 4" is no block and adds nobody.
    EXPECT_EQ(LeaderNames(unit), (std::vector<std::string>{"H10", "L50", "L70"}));
    const std::string saved = Save();
    // The spaces in front of "leader" matter. Without them the search would already match the tail
    // of "historicalleader = {" and the comparison of positions would mean nothing.
    EXPECT_LT(saved.find("historicalleader = {"), saved.find("        leader = {"));
    EXPECT_EQ(Occurrences(saved, "historicalleader = {"), 1u);
    Open(saved);
    EXPECT_EQ(LeaderNames(*Doc().Country(TagId("SWE"))->unitsInService.Head()->element),
              (std::vector<std::string>{"H10", "L50", "L70"}));
    EXPECT_EQ(Save(), saved);
}

TEST_F(ScenarioTest, FailingMovementListStopsTheUnit) {
    // Unlike the list { 3 4 5 } in the test above, this one holds a word where a number belongs.
    // Reading of the unit ends there, so inf = 4 is not taken and infantry stays 0.
    Open("country = { tag = SWE landunit = { name = \"A\" movement = { 3 x } inf = 4 } }\n");
    CUnit& unit = *Doc().Country(TagId("SWE"))->unitsInService.Head()->element;
    EXPECT_FLOAT_EQ(unit.AsArmy()->infantry, 0);
    EXPECT_NE(unit.Id(), kEmptyTypedId);  // finished all the same
}

TEST_F(ScenarioTest, DestroyingUnitsFreesEachOnce) {
    const std::string fleets =
        "country = { tag = SWE navalunit = { leader = { name = \"Adm\" } landunit = { leader = { name = \"Gen\" } }\n"
        "  landunit = { } } landunit = { } navalunit = { development = yes landunit = { } } }\n";
    Open(fleets);
    CCountry& sweden = *Doc().Country(TagId("SWE"));
    // Two fleets and four armies make six units. The fleet in development is missing from the
    // service list, but the army it carries is there, hence five below.
    EXPECT_EQ(CUnit::Alive(), 6);
    EXPECT_EQ(sweden.unitsInService.Count(), 5);
    CFleet* fleet = nullptr;
    // Only one fleet is in service, so the loop can find no other. It is the one with the leader
    // Adm and two armies.
    for (CUnit* unit : sweden.unitsInService) {
        if (unit->IsFleet()) fleet = unit->AsFleet();
    }
    ASSERT_NE(fleet, nullptr);
    // An army that goes leaves its fleet.
    CArmy* carried = fleet->CarriedUnits().Head()->element;
    int leaders = CLeader::Alive();
    sweden.DestroyUnit(carried);
    EXPECT_EQ(fleet->CarriedUnits().Count(), 1);
    EXPECT_EQ(CUnit::Alive(), 5);
    EXPECT_EQ(CLeader::Alive(), leaders - 2);  // its built-in commander and its general
    // A fleet that goes takes its armies with it.
    leaders = CLeader::Alive();
    EXPECT_TRUE(sweden.DeleteUnit(fleet->Id()));
    EXPECT_EQ(CUnit::Alive(), 3);
    // The three are the fleet's built-in commander, its admiral, and the built-in commander of the
    // one army still aboard. Two units go, so the count of units falls from 5 to 3.
    EXPECT_EQ(CLeader::Alive(), leaders - 3);
    EXPECT_EQ(sweden.unitsInService.Count(), 2);
    EXPECT_FALSE(sweden.DeleteUnit(TypedId{4712, 999}));
    // The country takes the rest, the fleet in development with the army in
    // service that it carries.
    Doc().ClearScenario();
    EXPECT_EQ(CUnit::Alive(), 0);
    EXPECT_EQ(CLeader::Alive(), 0);
    Open(fleets);
    // Dropping a single country has to release its units just as clearing the whole scenario does.
    Doc().DropCountry(TagId("SWE"));
    EXPECT_EQ(CUnit::Alive(), 0);
}

TEST_F(ScenarioTest, FleetThatCarriesAnotherCountrysArmyFreesItOnce) {
    Open("country = { tag = SWE navalunit = { name = \"F\" } }\ncountry = { tag = DAN landunit = { name = \"A\" } }\n");
    CCountry& sweden = *Doc().Country(TagId("SWE"));
    CCountry& denmark = *Doc().Country(TagId("DAN"));
    CFleet* fleet = sweden.unitsInService.Head()->element->AsFleet();
    fleet->AddCarriedUnit(denmark.unitsInService.Head()->element->AsArmy());
    // Sweden destroys the fleet, yet the army aboard is listed by Denmark. The army must leave its
    // own country's list as it dies, or Denmark would later free it a second time.
    sweden.DestroyUnit(fleet);
    EXPECT_TRUE(denmark.unitsInService.IsEmpty());
    EXPECT_EQ(CUnit::Alive(), 0);
}

TEST_F(ScenarioTest, LeaderTableReading) {
    Open("country = { tag = SWE leadertable = { historicalleader = { name = \"A\" } historicalleader = { name = \"B\" } }\n"
         "  leadertable = \"leaders.txt\" monarchtable = 5 leadertable = 6 }\n");
    EXPECT_TRUE(Reported("No filename"));
    EXPECT_TRUE(Reported("No filename "));
    const CCountry& sweden = *Doc().Country(TagId("SWE"));
    // The two leaders come from the first table block. The later leadertable values, a file name
    // and a number, neither add to them nor clear them.
    ASSERT_EQ(sweden.leaderTable.Count(), 2);
    EXPECT_EQ(sweden.leaderTable.Head()->element->Country(), &sweden);
    const std::string saved = Save();
    EXPECT_LT(saved.find("name = \"A\""), saved.find("name = \"B\""));
    // A table cut off by the end of the file ends without a message.
    ClearMessages();
    Open("country = { tag = SWE leadertable = { historicalleader = { name = \"C\" }");
    EXPECT_TRUE(Messages().empty());
    EXPECT_EQ(Doc().Country(TagId("SWE"))->leaderTable.Count(), 1);
    // The table takes historicalleader blocks; a plain leader block, which is valid inside a unit,
    // is reported here.
    Open("country = { tag = SWE leadertable = { leader = { } } }\n");
    EXPECT_TRUE(Reported("LeaderTable : unexpected field"));
}
