/*
 * Feeds small scenario texts through Open and checks three things against each other: the messages
 * reported, the records the document then holds, and the text Save writes. The subject is what
 * binds countries together: alliances, wars with their sides and scores, and the relations each
 * country keeps toward others. Part of that state is not read from the text but worked out while
 * opening, such as partners, war allies, enemies and the automatic casus belli, so those tests
 * look at the records after Open. Each Open starts a new document, which lets a test run many
 * cases in a loop.
 */
#include "model/Country.h"
#include "scenario/Diplomacy.h"
#include "scenario/ScenarioFixture.h"

namespace {
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

TEST_F(ScenarioTest, AllianceReadingAndWriting) {
    // Each alliance carries its own faults. The first has a type the reader does not know, the
    // second an unknown tag, and the third a date without a brace and an unknown field. The comma
    // between SWE and DAN does no harm: both end up in the list and are saved.
    Open("globaldata = {\n"
         "alliance = { type = annexation name = \"Pact\" participant = { SWE, DAN } startdate = { year = 1500 } }\n"
         "alliance = { type = militaryalliance participant = { SWE XYZ DAN } }\n"
         "alliance = { id = { type = 4712 id = 40 } type = dynasticalliance expirydate = 3 colour = red }\n"
         "}\n");
    EXPECT_TRUE(Reported("Illegal AllianceType"));
    EXPECT_TRUE(Reported("Illegal Tag"));
    EXPECT_TRUE(Reported("No Left Curly"));
    EXPECT_TRUE(Reported("Illegal thingie"));
    auto& alliances = Doc().Global().alliances;
    // A faulty alliance is kept with whatever could be read of it. The assertion stops the test
    // here on a wrong count, because the lines below follow Head() and next without checking them.
    ASSERT_EQ(alliances.Count(), 3);
    const CAlliance& pact = *alliances.Head()->element;
    // The unknown type falls back to kAllianceNone, and the save below writes that value as "type
    // = war".
    EXPECT_EQ(pact.type, kAllianceNone);
    // The text gives this alliance no id, so it is handed one: type 4712 and number 1. The third
    // alliance brings its own id 40 and keeps it, as the last check shows.
    EXPECT_EQ(pact.Id(), (TypedId{4712, 1}));
    // The unknown tag ends the list; the rest is read (and skipped) by the alliance's loop.
    EXPECT_EQ(std::vector<int32_t>(alliances.Head()->next->element->participants.begin(),
                                   alliances.Head()->next->element->participants.end()),
              std::vector<int32_t>{TagId("SWE")});
    const std::string saved = Save();
    // The whole block is compared, so field order, indentation and the blank before each line
    // break count. Parts of a date that the text leaves out are written as january and day 0, and
    // the missing expiry date is written in full with year 0.
    EXPECT_TRUE(Contains(saved,
                         "    alliance = { \n"
                         "        id = { type = 4712 id = 1 } \n"
                         "        type = war \n"
                         "        name = \"Pact\" \n"
                         "        startdate = { year = 1500 month = january day = 0 } \n"
                         "        expirydate = { year = 0 month = january day = 0 } \n"
                         "        participant = { SWE DAN } \n"
                         "        } \n"));
    // An alliance without a name gets no name line: startdate follows the type directly.
    EXPECT_TRUE(Contains(saved, "        type = militaryalliance \n        startdate"));
    EXPECT_TRUE(Contains(saved, "        id = { type = 4712 id = 40 } \n        type = dynasticalliance \n"));
}

TEST_F(ScenarioTest, WarWithoutBothSidesIsReportedOnceAndKept) {
    Open("globaldata = { war = { attackers = { participant = { SWE } } date = { year = 1600 } } }\n"
         "country = { tag = SWE }\n");
    // The count matters as much as the text: one incomplete war must give exactly one message.
    EXPECT_EQ(CountContaining("War specified without both attacker and defender "), 1);
    EXPECT_EQ(Doc().Global().wars.Count(), 1);
    // Scores come before the sides, the defenders' first. SWE gets an empty entry though the text
    // holds no score for it, while the missing side leaves its score block empty.
    EXPECT_TRUE(Contains(Save(), "defenderscore = { } \n        attackerscore = { SWE = { } } \n        attackers = {"));
}

TEST_F(ScenarioTest, WarScoresSidesAndTheirWriting) {
    // The scores hold a zero on purpose: ENG = 0 under SWE is accepted when read but must not come
    // back in the saved text.
    Open("country = { tag = SWE } country = { tag = DAN } country = { tag = ENG }\n"
         "globaldata = { war = {\n"
         "  attackers = { participant = { SWE ENG } } defenders = { participant = { DAN } }\n"
         "  attackerscore = { SWE = { DAN = 12 ENG = 0 } ENG = { DAN = 3 } }\n"
         "  defenderscore = { DAN = { SWE = 7 } }\n"
         "  date = { year = 1600 } enddate = { year = 1601 } } }\n");
    EXPECT_TRUE(Messages().empty());
    const CWar& war = *Doc().Global().wars.Head()->element;
    // The first tag is the country on the scoring side, the second the opponent it scored against.
    EXPECT_EQ(war.attackerScore.Score(TagId("SWE"), TagId("DAN")), 12);
    const std::string saved = Save();
    EXPECT_TRUE(Contains(saved, "        defenderscore = { DAN = { SWE = 7 } } \n"));
    // SWE was read with DAN = 12 and ENG = 0, and only the 12 is written. ENG's own entry with DAN
    // = 3 stays, so it is the zero that is dropped and not the country.
    EXPECT_TRUE(Contains(saved, "        attackerscore = { SWE = { DAN = 12 } ENG = { DAN = 3 } } \n"));
    // Sides are alliances with ids of their own.
    EXPECT_TRUE(Contains(saved, "        attackers = { \n            id = { type = 4712 id = 1 } \n"));

    // Both sides are present here, though empty, so the unknown tag in the score is what this text
    // is about.
    Open("globaldata = { war = { attackers = { } defenders = { } attackerscore = { XYZ = { SWE = 1 } } } }\n");
    EXPECT_TRUE(Reported("illegal tag"));
}

TEST_F(ScenarioTest, RelationsAreMergedPerTagAndWrittenWhenTheySayAnything) {
    // DAN appears twice to show the merge. A single value is replaced, so 50 becomes -20, while
    // each casusbelli is added to a list, so both remain. SPA has a value beyond the opinion
    // range, and FRA has no country block of its own.
    Open("country = { tag = SWE diplomacy = {\n"
         "  relation = { tag = DAN value = 50 casusbelli = { type = temporary expirydate = { year = 1600 } } }\n"
         "  relation = { tag = DAN value = -20 casusbelli = { type = permanent } }\n"
         "  relation = { tag = ENG access = yes }\n"
         "  relation = { tag = TUR trade = yes warned = { year = 1500 } }\n"
         "  relation = { tag = SPA value = 300 refusetrade = maybe }\n"
         "  relation = { tag = FRA value = 9 }\n"
         "  treaty = 3\n"
         "} }\n"
         "country = { tag = DAN } country = { tag = ENG } country = { tag = TUR } country = { tag = SPA }\n");
    EXPECT_TRUE(Reported("Illegal argument"));
    const CCountry& sweden = *Doc().Country(TagId("SWE"));
    const CRelation& denmark = sweden.diplomacy.Relation(TagId("DAN"));
    EXPECT_FLOAT_EQ(denmark.value, -20);
    EXPECT_EQ(denmark.casusBelli.Count(), 2);
    EXPECT_FLOAT_EQ(sweden.diplomacy.Relation(TagId("SPA")).value, 300);  // stored as read
    // The range is applied when the opinion is asked for: value still holds 300, and GetOpinion
    // answers 200. Code that uses the field directly sees the unlimited number.
    EXPECT_FLOAT_EQ(sweden.diplomacy.Relation(TagId("SPA")).GetOpinion(), 200);
    const std::string saved = Save();
    EXPECT_TRUE(Contains(saved,
                         "relation = { \n"
                         "            tag = DAN \n"
                         "            value = -20.000 \n"
                         "            casusbelli = { type = temporary expirydate = { year = 1600 month = january day = 0 } } \n"
                         "            casusbelli = { type = permanent expirydate = { year = 0 month = january day = 0 } } \n"
                         "            } "));
    // Access, trade and the dates alone are saved too.
    EXPECT_TRUE(Contains(saved, "relation = { tag = ENG value = 0.000 access = yes } "));
    // A relation that holds a date is spread over several lines, while the one with a lone switch
    // above stays on one line.
    EXPECT_TRUE(Contains(saved, "relation = { \n            tag = TUR \n            value = 0.000 \n            trade = yes \n"
                                "            warned = { year = 1500 month = january day = 0 } \n            } "));
    // A country that does not exist in the scenario gets no relation.
    EXPECT_FALSE(Contains(saved, "tag = FRA"));
}

// Guards the rule that decides whether a relation is worth saving. Each case sets one thing and
// leaves the opinion at its default, so a condition dropped from that rule fails exactly one case.
TEST_F(ScenarioTest, EachSwitchOrDateAloneKeepsTheRelation) {
    // The last case says "no" twice. That equals having said nothing, so the relation is not
    // written.
    const std::pair<const char*, bool> cases[] = {
        {"trade = yes", true},   {"access = yes", true}, {"warned = { year = 1500 }", true},
        {"guaranteed = { year = 1488 }", true}, {"trade = no access = no", false},
    };
    for (const auto& [content, written] : cases) {
        Open(std::string("country = { tag = SWE diplomacy = { relation = { tag = DAN ") + content +
             " } } }\ncountry = { tag = DAN }\n");
        EXPECT_EQ(Contains(Save(), "relation = {"), written) << content;
    }
}

// Needs no document, as a relation can stand alone. SetOpinion stores the limited number, so 250
// leaves 200 in value itself, unlike reading from a file, which stores the number as it stands.
TEST(Relation, OpinionIsClampedBySetOpinion) {
    CRelation relation;
    relation.SetOpinion(250);
    EXPECT_FLOAT_EQ(relation.value, 200);
    relation.SetOpinion(-999);
    EXPECT_FLOAT_EQ(relation.GetOpinion(), -200);
}

TEST_F(ScenarioTest, AlliancesAndWarsAreFoldedIntoTheRelations) {
    // VEN takes part in an alliance and in both wars but has no country block, which drives the
    // removals checked below. SWE and ENG are dynastic partners and enemies at once, so one bond
    // must not erase the other.
    Open("country = { tag = SWE } country = { tag = DAN } country = { tag = ENG } country = { tag = TUR }\n"
         "globaldata = {\n"
         "  alliance = { type = militaryalliance participant = { SWE DAN VEN } }\n"
         "  alliance = { type = dynasticalliance participant = { SWE ENG } }\n"
         "  war = { attackers = { participant = { SWE DAN } } defenders = { participant = { TUR VEN ENG } } }\n"
         "  war = { attackers = { participant = { ENG } } defenders = { participant = { VEN } } }\n"
         "}\n");
    const CCountry& sweden = *Doc().Country(TagId("SWE"));
    const CCountry& turkey = *Doc().Country(TagId("TUR"));
    // Membership is folded in from both ends: each partner's relation toward the other is marked.
    EXPECT_TRUE(sweden.diplomacy.Relation(TagId("DAN")).militaryPartner);
    EXPECT_TRUE(Doc().Country(TagId("DAN"))->diplomacy.Relation(TagId("SWE")).militaryPartner);
    // VEN is named in the same alliance as SWE, but without a country behind the tag no
    // partnership is recorded.
    EXPECT_FALSE(sweden.diplomacy.Relation(TagId("VEN")).militaryPartner);
    EXPECT_TRUE(sweden.diplomacy.Relation(TagId("ENG")).dynasticPartner);
    // Countries on the same side become war allies and countries on opposite sides are at war. In
    // the first war SWE and DAN attack together while TUR and ENG defend together.
    EXPECT_TRUE(sweden.diplomacy.Relation(TagId("DAN")).warAlly);
    EXPECT_TRUE(sweden.diplomacy.Relation(TagId("TUR")).atWar);
    EXPECT_TRUE(turkey.diplomacy.Relation(TagId("SWE")).atWar);
    EXPECT_TRUE(turkey.diplomacy.Relation(TagId("ENG")).warAlly);
    // The defender that does not exist leaves its war; a war left without
    // defenders goes.
    ASSERT_EQ(Doc().Global().wars.Count(), 1);
    const CIntList& defenders = Doc().Global().wars.Head()->element->defenders->participants;
    // The first war's defenders TUR VEN ENG shrink to TUR ENG with their order kept. The second
    // war had only VEN to defend, so nothing is left of that side and the war is dropped.
    EXPECT_EQ(std::vector<int32_t>(defenders.begin(), defenders.end()),
              (std::vector<int32_t>{TagId("TUR"), TagId("ENG")}));
}

// A new war is made without participants and gets them one by one: saved
// and read back at any point (Save and Open, undo and redo) it stays.
TEST_F(ScenarioTest, AWarWithoutParticipantsYetIsReadBack) {
    // The counterpart of the removal tested above: a side that was empty in the text is no reason
    // to drop a war, only a side that lost its countries is. One war has two empty sides, the
    // other just one.
    const std::string text =
        "country = { tag = SWE }\n"
        "globaldata = {\n"
        "  war = { attackers = { participant = { } } defenders = { participant = { } } }\n"
        "  war = { attackers = { participant = { SWE } } defenders = { participant = { } } }\n"
        "}\n";
    Open(text);
    ASSERT_EQ(Doc().Global().wars.Count(), 2);
    const std::string saved = Doc().SaveToBytes();
    Doc().ReopenFromBytes(saved);
    EXPECT_EQ(Doc().Global().wars.Count(), 2);
    // Comparing the bytes catches a loss that the count would miss, such as a participant or a
    // date changed on the way.
    EXPECT_TRUE(Doc().SaveToBytes() == saved);
}

TEST_F(ScenarioTest, AutomaticCasusBelli) {
    // Each case asks how owner stands toward other. Here expected is the automatic casus belli,
    // and holds tells whether the reason is a province of ours in the other's hands.
    struct Case {
        const char* text;
        const char* owner;
        const char* other;
        bool expected;
        bool holds;
    };
    // The cases come in groups that differ in one condition. Counterreform against reformed gives
    // a reason, and flag 4 takes it away. A catholic has one against the owner of province 399,
    // unless PAP exists. Sunni against shiite counts, but sunni against sunni does not. Only the
    // first case sets holds, through national province 3 owned by DAN.
    const Case cases[] = {
        {"country = { tag = SWE nationalprovinces = { 3 } } country = { tag = DAN ownedprovinces = { 3 } }",
         "SWE", "DAN", true, true},
        {"country = { tag = SWE } country = { tag = DAN diplomacy = { relation = { tag = SWE refusetrade = yes } } }",
         "SWE", "DAN", true, false},
        {"country = { tag = SWE religion = { type = counterreform } } country = { tag = DAN religion = { type = reformed } }",
         "SWE", "DAN", true, false},
        {"globaldata = { flags = { 4 } } country = { tag = SWE religion = { type = counterreform } }"
         " country = { tag = DAN religion = { type = reformed } }",
         "SWE", "DAN", false, false},
        {"country = { tag = SWE religion = { type = catholic } } country = { tag = DAN ownedprovinces = { 399 } }",
         "SWE", "DAN", true, false},
        {"country = { tag = SWE religion = { type = catholic } } country = { tag = PAP }"
         " country = { tag = DAN ownedprovinces = { 399 } }",
         "SWE", "DAN", false, false},
        {"country = { tag = SPA } country = { tag = TUR religion = { type = pagan } }", "SPA", "TUR", true, false},
        {"country = { tag = SWE religion = { type = sunni } } country = { tag = TUR religion = { type = shiite } }",
         "SWE", "TUR", true, false},
        {"country = { tag = SWE religion = { type = sunni } } country = { tag = TUR religion = { type = sunni } }",
         "SWE", "TUR", false, false},
    };
    for (const Case& c : cases) {
        Open(c.text);
        // Relation can be asked for any tag, also where the text wrote no relation, as in most of
        // these cases.
        CRelation& relation = Doc().Country(TagId(c.owner))->diplomacy.Relation(TagId(c.other));
        EXPECT_EQ(relation.automaticCasusBelli, c.expected) << c.text;
        EXPECT_EQ(relation.holdsOurProvince, c.holds) << c.text;
        // Toward itself and toward a country that does not exist: never.
        EXPECT_FALSE(Doc().Country(TagId(c.owner))->diplomacy.Relation(TagId(c.owner)).automaticCasusBelli);
        EXPECT_FALSE(Doc().Country(TagId(c.owner))->diplomacy.Relation(TagId("VEN")).automaticCasusBelli);
    }
}
