/*
 * These tests pin down the small lookup tables of the game database: words to codes and back,
 * religion heads and modifiers, terrain rows and the name index. The vocabulary lookups are free
 * functions checked against lists of cases, while the religion and terrain tables are objects that
 * load a CSV file from the fixtures or from a temporary folder. Load problems are read back from a
 * recording error handler. Several tests reuse one table for successive loads, so their steps
 * depend on order.
 */
#include <gtest/gtest.h>

#include "gamedb/Cultures.h"
#include "gamedb/Goods.h"
#include "gamedb/NameIndex.h"
#include "gamedb/ProvinceGroups.h"
#include "gamedb/Religions.h"
#include "gamedb/TerrainTypes.h"
#include "platform/CriticalError.h"
#include "support/TestSupport.h"

namespace {
// Stands in for the text lookup and wraps the key, so an expected "[COFFEE]" shows both which key
// was asked for and that the lookup's answer was returned.
std::string Bracketed(const std::string& key) { return "[" + key + "]"; }
}  // namespace

TEST(GameVocabulary, NamesToCodesIgnoreCaseAndFallBack) {
    struct Case {
        // Lookups of different vocabularies share one loop through this pointer, so each must have
        // exactly this signature.
        int (*lookup)(const std::string&);
        const char* word;
        int code;
    };
    for (const Case& c : {
             // The first entry names Case because the element type of the braced list is deduced
             // from it; the bare braces after it cannot supply one.
             Case{CultureIndex, "Italian", 1}, {CultureIndex, "MARATHI", 108}, {CultureIndex, "none", 0},
             {CultureIndex, "klingon", 0}, {CultureIndex, "", 0},
             {AreaIndex, "sea", 148}, {AreaIndex, "SEA", 148}, {AreaIndex, "lake", 149},
             {AreaIndex, "Sha Anxi", 146}, {AreaIndex, "-", 0}, {AreaIndex, "Atlantis", 0},
             {RegionIndex, "lake", 60}, {RegionIndex, "hre", 8}, {RegionIndex, "NWPacificSea", 59},
             {ContinentIndex, "africa", 5}, {ContinentIndex, "Antarctica", 0},
             {GoodsCode, "clo", 1}, {GoodsCode, "COFFEE", 20}, {GoodsCode, "NOTHING", 0},
             {GoodsCode, "grai", 6}, {GoodsCode, "", 0},
             {ProvinceReligionCode, "Hinduism", 10}, {ProvinceReligionCode, "catholic", 3},
             {ProvinceReligionCode, "counterreform", 7}, {ProvinceReligionCode, "exotic", 7},
         }) {
        EXPECT_EQ(c.lookup(c.word), c.code) << c.word;
    }
    EXPECT_STREQ(CultureName(1), "italian");
    EXPECT_STREQ(CultureName(108), "marathi");
    // Codes on both sides of the range, 109 just past the last name and -1, give the same word
    // that code 0 stands for.
    EXPECT_STREQ(CultureName(109), "none");
    EXPECT_STREQ(CultureName(-1), "none");
    EXPECT_STREQ(AreaName(148), "Sea");
    EXPECT_STREQ(RegionName(60), "Lake");
    EXPECT_STREQ(ContinentName(6), "-");
}

TEST(GameVocabulary, DisplayTextsGoThroughTheLookup) {
    EXPECT_EQ(GoodsText(20, Bracketed), "[COFFEE]");
    // Code 6 is grain's own code, as "grai" shows above; 0, 21 and -1 fall back to the same text.
    for (int code : {0, 6, 21, -1}) EXPECT_EQ(GoodsText(code, Bracketed), "[GRAI]") << code;
    EXPECT_EQ(ReligionText(2, Bracketed), "[CREFCATHOLIC]");
    EXPECT_EQ(ReligionText(7, Bracketed), "[PAGAN]");
    EXPECT_EQ(ReligionText(11, Bracketed), "[PAGAN]");
    EXPECT_EQ(ReligionText(-3, Bracketed), "[PAGAN]");
}

TEST(Religions, DifferenceRuleAndHeads) {
    // Religions 2 and 3 count as one in either order, and below they also share a head.
    EXPECT_FALSE(ReligionsDiffer(3, 2));
    EXPECT_FALSE(ReligionsDiffer(2, 3));
    EXPECT_FALSE(ReligionsDiffer(2, 2));
    EXPECT_TRUE(ReligionsDiffer(0, 1));
    EXPECT_TRUE(ReligionsDiffer(3, 4));

    CReligionTable table;
    table.SetReligionHead(0, 7);
    EXPECT_EQ(table.ReligionHead(1), 7);
    // Setting a head for 1 does not show: reading 1 still gives the 7 stored through 0. With 2 and
    // 3 it is the head set through 3 that 2 reads.
    table.SetReligionHead(1, 5);
    EXPECT_EQ(table.ReligionHead(1), 7);
    table.SetReligionHead(3, 9);
    EXPECT_EQ(table.ReligionHead(2), 9);
    table.SetReligionHead(10, 4);
    EXPECT_EQ(table.ReligionHead(10), 4);
    table.SetReligionHead(11, 4);  // no such religion: ignored
    EXPECT_EQ(table.ReligionHead(11), 0);
}

TEST(Religions, ModifierTableLoad) {
    TempDir dir;
    CRecordingErrorHandler recorder;
    // The scope keeps a pointer to the recorder, so the recorder is declared first and destroyed
    // last.
    CScopedErrorHandler scope(&recorder);
    CReligionTable table;
    // Set before the load so that the 0 expected afterwards proves loading clears the heads.
    table.SetReligionHead(5, 10);
    table.Load(FixturePath("gamedb/mini/db/religion.csv"));
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(table.ReligionHead(5), 0);
    // An ASSERT, because the lines below index elements 0 and 1 and must not run on a shorter
    // column.
    ASSERT_EQ(table.Modifiers(0).size(), 2u);
    EXPECT_FLOAT_EQ(table.Modifiers(0)[0], 1.0f);
    EXPECT_FLOAT_EQ(table.Modifiers(0)[1], 2.5f);
    EXPECT_FLOAT_EQ(table.Modifiers(1)[0], -0.5f);
    EXPECT_FLOAT_EQ(table.Modifiers(8)[1], 0.07f);

    // "END" first: every column empty, heads cleared.
    table.SetReligionHead(0, 3);
    table.Load(dir.Write("end.csv", "header\nEND\n"));
    EXPECT_TRUE(recorder.messages.empty());
    for (int column = 0; column < kReligionModifierColumns; ++column) {
        EXPECT_TRUE(table.Modifiers(column).empty());
    }
    EXPECT_EQ(table.ReligionHead(0), 0);

    // No "END": the complete rows are kept and the table is reported; a row cut
    // short by the end of the file is dropped so the columns stay aligned.
    table.Load(dir.Write("noend.csv", "header\nx;1;2;3;4;5;6;7;8;9;\ny;1;2;3\n"));
    EXPECT_EQ(recorder.messages, std::vector<std::string>{"Missing END row in db\\religion.csv\n"});
    // Row x fills columns 0 to 8. Row y has a value for column 0 but none for column 8, so a size
    // of 1 in both shows that y left nothing behind.
    EXPECT_EQ(table.Modifiers(0).size(), 1u);
    EXPECT_EQ(table.Modifiers(8).size(), 1u);
}

TEST(TerrainTypes, ThreeFieldRowsAndShortTables) {
    TempDir dir;
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    CTerrainTypes terrain;
    terrain.Load(FixturePath("gamedb/mini/map/terrain types.csv"));
    EXPECT_TRUE(recorder.messages.empty());
    EXPECT_EQ(terrain.TerrainName(0), "Plains");
    EXPECT_DOUBLE_EQ(terrain.At(1).value, 1.25);
    EXPECT_EQ(terrain.TerrainName(8), "An unusually long terrain type ");  // cut to 31
    EXPECT_EQ(terrain.TerrainName(8).size(), kTerrainNameLimit);
    EXPECT_EQ(terrain.TerrainName(9), "Invalid");
    EXPECT_EQ(terrain.TerrainName(10), "");

    // The last number may end the file; a table of two rows keeps them.
    terrain.Load(dir.Write("t.csv", "h\n0;Steppe;2\n1;Tundra;3"));
    EXPECT_EQ(recorder.messages,
              std::vector<std::string>{"map\\terrain types.csv has only 2 of 10 terrain types\n"});
    // The same object is loaded again: row 0 changes from Plains to Steppe, and index 2, which the
    // short table lacks, reads as empty.
    EXPECT_EQ(terrain.TerrainName(0), "Steppe");
    EXPECT_DOUBLE_EQ(terrain.At(1).value, 3.0);
    EXPECT_EQ(terrain.TerrainName(2), "");
}

// The look-up tables' index answers as a walk through the list with
// EqualsNoCase would: ASCII letters fold, other bytes do not, the first of
// equal names wins, and a name that is only a prefix or longer is no match.
TEST(NameIndex, FindsAsTheWalkWithEqualsNoCase) {
    CNameIndex index;
    const char* const names[] = {"Sea", "SEA", "lake", "\xC9tang", "sea2"};
    // Values start at 10 so they cannot be mistaken for list positions: "Sea" gets 10 and its
    // duplicate "SEA" 11, hence "sea" must find 10.
    for (int i = 0; i < 5; ++i) index.Add(names[i], i + 10);
    // Bytes C9 and E9 differ by 0x20, just as ASCII capitals and small letters do, so folding by
    // that bit alone would wrongly match the two.
    const std::pair<const char*, int> cases[] = {
        {"sea", 10},     {"sEa", 10},     {"LAKE", 12}, {"\xC9TANG", 13}, {"\xE9tang", -1},
        {"se", -1},      {"sea ", -1},    {"", -1},     {"SEA2", 14},
    };
    for (const auto& [name, value] : cases) EXPECT_EQ(index.Find(name, -1), value) << name;
}
