// Saving writes the countries and the global data straight as text (CTextSink)
// instead of through their value trees: both ways must give the same bytes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/Country.h"
#include "model/PairSink.h"
#include "scenario/ScenarioFixture.h"
#include "text/KeywordIds.h"

namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// The bytes of keyword = value tree at depth 0.
std::string TreeBytes(int keyword, CValue* value, const CTagResolver& tags) {
    std::string bytes;
    CWriter writer(&bytes);
    writer.SetTagResolver(&tags);
    CValueRef<CPairValue> pair(new CPairValue(keyword, value));
    writer.WriteValue(*pair);
    writer.Close();
    return bytes;
}

template <class Write>
std::string SinkBytes(const Write& write, const CTagResolver& tags) {
    std::string bytes;
    CWriter writer(&bytes);
    writer.SetTagResolver(&tags);
    CTextSink sink(writer);
    write(sink);
    EXPECT_EQ(writer.Status(), 0);
    writer.Close();
    return bytes;
}

}  // namespace

// A list written element by element lays out as the list value with those
// elements: every depth around the limit of 3, counts around 3, plain and
// pair elements first.
TEST(ListWriting, ElementByElementLaysOutAsTheListValue) {
    RegisterKeywords();
    for (int depth = 0; depth <= 4; ++depth) {
        for (int count = 0; count <= 6; ++count) {
            for (bool plainFirst : {false, true}) {
                SCOPED_TRACE("depth " + std::to_string(depth) + ", " + std::to_string(count) + " elements" +
                             (plainFirst ? ", plain first" : ""));
                CListValue list;
                list.AddRef();
                for (int i = 0; i < count; ++i) {
                    // A nested list keeps its own layout, one level deeper.
                    auto* inner = new CListValue;
                    for (int j = 0; j < i; ++j) inner->Append(new CPairValue(K_year, new CIntegerValue(j)));
                    if (i == 0 && plainFirst) {
                        delete inner;
                        list.Append(new CIntegerValue(7));
                    } else {
                        list.Append(new CPairValue(K_country, inner));
                    }
                }
                std::string expected;
                {
                    CWriter writer(&expected);
                    list.Write(writer, depth);
                }
                std::string written;
                {
                    CWriter writer(&written);
                    writer.OpenList(depth);
                    for (const CValue* element : list.Elements()) {
                        writer.StartElement(element->IsValue());
                        element->Write(writer, depth + 1);
                        writer.EndElement();
                    }
                    writer.CloseList();
                }
                EXPECT_EQ(written, expected);
            }
        }
    }
}

// A scenario with what decides the layout of its lists: relations of three and
// of four pairs, a diplomacy of one relation and one of four, units without
// and with leaders, a fleet carrying an army with a leader (lists at depth 3
// and 4), province lists, date tables, monarch and leader tables, alliances with and without members, a
// war with scores, and a third relation long enough that its country's text passes the
// writer's flush size while its diplomacy list has not settled its layout.
TEST_F(ScenarioTest, CountriesAndGlobalDataWriteTheBytesOfTheirValueTrees) {
    std::string manyCasusBelli;
    for (int i = 0; i < 2000; ++i) manyCasusBelli += "casusbelli = { type = temporary expirydate = { year = 1600 } }\n";
    Open("globaldata = { startdate = { year = 1500 }\n"
         "  alliance = { type = dynasticalliance participant = { SWE DAN } }\n"
         "  alliance = { type = militaryalliance name = \"None\" participant = { } }\n"
         "  war = { attackers = { participant = { SWE } } defenders = { participant = { DAN ENG } }\n"
         "    attackerscore = { SWE = { DAN = 3 ENG = 4 } } }\n"
         "}\n"
         "country = { tag = SWE\n"
         "  diplomacy = { relation = { tag = DAN value = 5 casusbelli = { type = permanent } } }\n"
         "  monarchtable = { historicalmonarch = { name = \"M\" MIL = 3 } }\n"
         "  leadertable = { historicalleader = { name = \"L1\" rank = 2 } historicalleader = { name = \"L2\" } }\n"
         "  landunit = { name = \"Bare\" location = 4 }\n"
         "  landunit = { name = \"Led\" location = 5 leader = { name = \"A\" rank = 1 } "
         "historicalleader = { name = \"B\" rank = 2 } }\n"
         "  navalunit = { name = \"F\" location = 41 landunit = { name = \"C\" leader = { name = \"D\" } } }\n"
         "}\n"
         "country = { tag = DAN\n"
         "  knownprovinces = { 1 2 3 4 5 } ownedprovinces = { 1 } controlledprovinces = { 1 } city = { location = 1 }\n"
         "  diplomaticdates = { SWE = { year = 1500 } ENG = { year = 1510 } FRA = { year = 1520 } SPA = { year = 1530 } }\n"
         "  wardates = { ENG = { year = 1490 } }\n"
         "  diplomacy = { relation = { tag = SWE value = 1 trade = yes }\n"
         "    relation = { tag = ENG value = 2 trade = yes access = yes }\n"
         "    relation = { tag = FRA value = 3 " + manyCasusBelli + "} relation = { tag = SPA value = 4 } }\n"
         "}\n"
         "country = { tag = ENG } country = { tag = FRA } country = { tag = SPA }\n");
    ASSERT_EQ(Doc().Global().alliances.Count(), 2);
    ASSERT_EQ(Doc().Global().wars.Count(), 1);
    const CTagResolver& tags = Doc().Tags();
    const std::string global = TreeBytes(K_globaldata, Doc().Global().ToValue(Doc()), tags);
    EXPECT_TRUE(Has(global, "attackerscore = { SWE = { ENG = 4 DAN = 3 } } "));
    EXPECT_EQ(SinkBytes(
                  [&](CPairSink& sink) {
                      sink.OpenBlock(K_globaldata);
                      Doc().Global().WritePairs(sink, Doc());
                      sink.CloseBlock();
                  },
                  tags),
              global);
    for (const char* tag : {"SWE", "DAN", "ENG"}) {
        SCOPED_TRACE(tag);
        const CCountry& country = *Doc().Country(TagId(tag));
        const std::string tree = TreeBytes(K_country, country.ToValue(), tags);
        EXPECT_EQ(SinkBytes([&](CPairSink& sink) { sink.Block(K_country, country); }, tags), tree);
        EXPECT_EQ(Doc().PieceBytes(CScenario::kFirstCountryPiece + country.Number()), "\r\n\r\n" + tree);
    }
    // The layouts the fixture is made for are there.
    const std::string sweden = TreeBytes(K_country, Doc().Country(TagId("SWE"))->ToValue(), tags);
    EXPECT_TRUE(Has(sweden, "diplomacy = { relation = { tag = DAN value = 5.000 casusbelli = { type = permanent "));
    EXPECT_TRUE(Has(sweden, "leader = { id = { type = 4712 id = "));
    const std::string denmark = TreeBytes(K_country, Doc().Country(TagId("DAN"))->ToValue(), tags);
    EXPECT_TRUE(Has(denmark, "diplomacy = { \r\n        relation = { "));
    EXPECT_TRUE(Has(denmark, "knownprovinces = { 1 2 3 4 5 } "));
    EXPECT_TRUE(Has(denmark, "wardates = { ENG = { year = 1490 month = january day = 0 } } "));
    EXPECT_TRUE(Has(denmark, "\r\n        relation = { tag = SWE value = 1.000 trade = yes } \r\n"));
    EXPECT_TRUE(Has(denmark, "relation = { \r\n            tag = ENG "));
}
