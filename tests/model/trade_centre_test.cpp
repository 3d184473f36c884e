/*
 * Reads centres of trade and checks their merchants, their place in the table and the links that
 * provinces hold to them. Merchants are looked up by country number, and the table by position. A
 * province's link changes when a centre is read, moved or removed, so the tests compare the
 * province's pointer with the table entry after such a step. Faulty text is reported while the
 * rest of the centre is still read.
 */
#include "model/Country.h"
#include "model/Province.h"
#include "model/TradeCentre.h"
#include "scenario/ScenarioFixture.h"

namespace {
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }
}  // namespace

TEST_F(ScenarioTest, MerchantsOfACentre) {
    Open("country = { tag = SWE ownedprovinces = { 1 2 } controlledprovinces = { 1 2 } city = { location = 1 }\n"
         "  city = { location = 2 } }\n"
         "cot = { location = 1\n"
         "  merchant = { tag = SWE level = 9 value = 3 }\n"
         "  merchant = { tag = DAN level = 2.7 extra = { country = ENG location = 4 success = yes date = { year = 1 } } }\n"
         "  merchant = { tag = DAN level = 3.2 extra = { country = ENG location = 5 } tag = TUR }\n"
         "  merchant = { level = 1 }\n"
         "  merchant = { tag = ENG level = -2 }\n"
         "  merchant = 4\n"
         "}\n");
    EXPECT_TRUE(Reported("COT Merchant needs to have a countrytag"));
    EXPECT_TRUE(Reported("No left curly"));
    const CTradeCentre& centre = *Doc().TradeCentres()->At(0);
    // A level of 9 is cut to 6, while the negative level below is kept as it stands.
    EXPECT_FLOAT_EQ(centre.Merchant(TagId("SWE"))->level, 6);
    EXPECT_FLOAT_EQ(centre.Merchant(TagId("ENG"))->level, -2);
    EXPECT_FLOAT_EQ(centre.Merchant(TagId("DAN"))->level, 2.7f);
    // The later "tag" moved the third entry, extras and all, to TUR.
    ASSERT_NE(centre.Merchant(TagId("TUR")), nullptr);
    EXPECT_EQ(centre.Merchant(TagId("TUR"))->extras.Head()->element->country, TagId("TUR"));
    // Fractions do not count: with 2.7 and 3.2 in full the sum would be 9.9, but the total is 9.
    // The entry without a tag adds nothing.
    EXPECT_EQ(centre.totalMerchants, 6 + 2 + 3 - 2);
    const std::string saved = Save();
    // Merchants are not saved in the order they were read. One without extras fits on one line;
    // one with extras is broken over several. The extra's country reads TUR, although the text
    // said ENG, because the late tag moved it too.
    EXPECT_TRUE(Contains(saved,
                         "cot = { \n"
                         "    location = 1 \n"
                         "    merchant = { tag = ENG level = -2.000 value = 0.000 } \n"
                         "    merchant = { tag = SWE level = 6.000 value = 3.000 } \n"
                         "    merchant = { \n"
                         "        tag = TUR \n"
                         "        level = 3.200 \n"
                         "        value = 0.000 \n"
                         "        extra = { \n"
                         "            country = TUR \n"
                         "            date = { year = 0 month = january day = 0 } \n"
                         "            location = 5 \n"
                         "            success = no \n"
                         "            } \n"
                         "        } \n"
                         "    merchant = { \n"
                         "        tag = DAN \n"));
    EXPECT_TRUE(Contains(saved, "            country = ENG \n            date = { year = 1 month = january day = 0 } \n"
                                "            location = 4 \n            success = yes \n"));
}

TEST_F(ScenarioTest, ProvincesBelongToTheLastCentreRead) {
    Open("country = { tag = SWE ownedprovinces = { 1 2 3 41 } controlledprovinces = { 1 2 3 41 }\n"
         "  city = { location = 1 } city = { location = 2 } city = { location = 3 } }\n"
         "cot = { location = 1 } cot = { location = 2 }\n");
    CTradeCentreTable& table = *Doc().TradeCentres();
    // A province where a centre stands belongs to that centre, even when another is read later.
    // Province 3 has none, so the second centre takes it over from the first.
    EXPECT_EQ(Doc().Province(1)->tradeCentre, table.At(0));
    EXPECT_EQ(Doc().Province(2)->tradeCentre, table.At(1));
    EXPECT_EQ(Doc().Province(3)->tradeCentre, table.At(1));  // owned land that is no centre
    EXPECT_EQ(Doc().Province(41)->tradeCentre, nullptr);      // sea
    EXPECT_EQ(Doc().Province(5)->tradeCentre, nullptr);       // nobody's
    EXPECT_TRUE(table.IsTradeCentreLocation(1));
    EXPECT_FALSE(table.IsTradeCentreLocation(3));
}

TEST_F(ScenarioTest, CentreTableBoundAndRemoval) {
    std::string text;
    for (int i = 1; i <= 58; ++i) text += "cot = { location = " + std::to_string(i) + " }\n";
    Open(text);
    CTradeCentreTable& table = *Doc().TradeCentres();
    EXPECT_EQ(table.Count(), 57);
    // The refused centre leaves no link behind.
    EXPECT_EQ(Doc().Province(58)->tradeCentre, nullptr);
    CTradeCentre* first = table.At(0);
    CTradeCentre* last = table.At(56);
    // Removal fills the gap with the last centre: the one from position 56 moves to 0 and its
    // tableIndex follows. A position noted before a removal may then name another centre or none.
    table.Remove(first);
    EXPECT_EQ(table.Count(), 56);
    EXPECT_EQ(table.At(0), last);
    EXPECT_EQ(last->tableIndex, 0);
    EXPECT_EQ(Doc().Province(1)->tradeCentre, nullptr);
    CTradeCentre stranger(&Doc());
    table.Remove(&stranger);
    EXPECT_EQ(table.Count(), 56);
    // The brace is part of the search text so that location = 10 and the like do not match.
    EXPECT_FALSE(Contains(Save(), "location = 1 }"));
}

TEST_F(ScenarioTest, MovedCentreLeavesItsOldProvince) {
    // A second location in the same block counts as a move: province 1 is unlinked and province 2
    // linked, leaving one centre with one province.
    Open("cot = { location = 1 location = 2 }\n");
    EXPECT_EQ(Doc().Province(1)->tradeCentre, nullptr);
    EXPECT_EQ(Doc().Province(2)->tradeCentre, Doc().TradeCentres()->At(0));
    Open("cot = { location = 1 colour = red }\n");
    EXPECT_TRUE(Reported("COT : Unexpected field"));
    // Cities and trading posts that move leave their old province as well.
    Open("country = { tag = SWE tradingpost = { location = 1 location = 2 } city = { location = 3 location = 4 } }\n");
    EXPECT_EQ(Doc().Province(1)->tradingPost, nullptr);
    EXPECT_NE(Doc().Province(2)->tradingPost, nullptr);
    EXPECT_EQ(Doc().Province(3)->city, nullptr);
    EXPECT_NE(Doc().Province(4)->city, nullptr);
}
