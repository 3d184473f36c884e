/*
 * Loads a small game folder through GameData and checks what the province database makes of it:
 * columns, positions, neighbours, derived flags, groups and the spread of knowledge. Later tests
 * reload, load a second game, or feed in absent, short and damaged files. The fixture builds the
 * folder but leaves Load to the tests, because several of them change files first. Error messages
 * collect in recorder and trace lines in traces, and both are compared with exact texts.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "gamedb/GameData.h"
#include "gamedb/GameFixture.h"
#include "platform/CriticalError.h"
#include "platform/Trace.h"

namespace {

// The 9 rows are those used up for records 0 to 8. The row skipped for its id counts, while the
// one swallowed by a short row does not.
const std::string kShortTable = "db\\province.csv holds 9 of 1615 province rows\n";

// Counts the matches instead of looking for one, so a crossing added twice, for instance by a
// reload, shows up as 2.
int CrossingsTo(const CProvince& province, int neighbour) {
    return static_cast<int>(std::count_if(province.neighbours.begin(), province.neighbours.end(),
                                          [&](const AdjacencyEntry& e) {
                                              return e.neighbour == neighbour && e.kind == kCrossingKind;
                                          }));
}

// Loads the mini world with a recorder and a trace sink in place.
class ProvinceDatabaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetTraceSink([this](const std::string& line) { traces.push_back(line); });
    }
    // The sink holds a pointer to this fixture, so it must be taken out before the fixture and its
    // traces are destroyed.
    void TearDown() override { SetTraceSink(nullptr); }
    void Load() { game.Load(mini.Root()); }

    // The order of these members matters: scope takes the address of recorder, so recorder has to
    // be built before it and destroyed after it. The handler is thus in place before a test body
    // calls Load.
    MiniGame mini;
    GameData game;
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope{&recorder};
    std::vector<std::string> traces;
};

}  // namespace

TEST_F(ProvinceDatabaseTest, RowColumnsFillTheRecord) {
    Load();
    EXPECT_EQ(recorder.messages, std::vector<std::string>{kShortTable});
    const CProvince& wessex = game.ProvinceById(1);
    EXPECT_EQ(wessex.id, 1);
    EXPECT_EQ(wessex.typeCode, kProvinceTypeCode);
    EXPECT_EQ(wessex.typedId, 1u);
    EXPECT_EQ(wessex.name, "Wessex");
    // After a load each base field equals its current field; the same holds below for culture,
    // manpower, income and mine.
    EXPECT_EQ(wessex.religion, 3);
    EXPECT_EQ(wessex.baseReligion, 3);
    EXPECT_EQ(wessex.culture, 9);
    EXPECT_EQ(wessex.baseCulture, 9);
    EXPECT_EQ(wessex.manpower, 3);
    EXPECT_EQ(wessex.baseManpower, 3);
    EXPECT_EQ(wessex.income, 5);
    EXPECT_EQ(wessex.baseIncome, 5);
    EXPECT_EQ(wessex.terrain, 0);
    EXPECT_EQ(wessex.mine, 1);
    EXPECT_EQ(wessex.baseMine, 1);
    EXPECT_EQ(wessex.goods, 18);
    EXPECT_EQ(wessex.wilderness, 2);
    EXPECT_EQ(wessex.natives, 100);
    EXPECT_EQ(wessex.maxNatives, 100);
    EXPECT_FLOAT_EQ(wessex.ferocity, 1.5f);
    EXPECT_FLOAT_EQ(wessex.efficiency, 0.25f);
    EXPECT_EQ(wessex.negotiation, 3);
    EXPECT_EQ(wessex.tolerance, 4);
    EXPECT_EQ(wessex.cityName, "Wessex");  // "#n/a" takes the province name
    // These links are a list of their own, apart from the adjacency, and MarkKnown follows them; 0
    // marks an unused place.
    EXPECT_EQ(wessex.linkedProvinces, (std::array<int32_t, 3>{4, 2, 0}));
    EXPECT_EQ(wessex.area, 44);
    EXPECT_EQ(wessex.region, 5);
    EXPECT_EQ(wessex.continent, 2);

    const CProvince& lothian = game.ProvinceById(2);
    EXPECT_EQ(lothian.religion, 5);
    EXPECT_EQ(lothian.culture, 0);  // unknown culture
    EXPECT_EQ(lothian.goods, 0);    // "Nothing"
    EXPECT_EQ(lothian.cityName, "Edinburgh");
    EXPECT_EQ(game.ProvinceById(3).cityName, "");  // an empty city name is kept
    EXPECT_EQ(game.ProvinceById(3).area, kSeaArea);
    EXPECT_EQ(game.ProvinceById(0).terrain, 8);

    // Linked ids that name no province slot are dropped.
    EXPECT_EQ(game.ProvinceById(5).linkedProvinces, (std::array<int32_t, 3>{0, 0, 0}));
}

TEST_F(ProvinceDatabaseTest, RowsFillRecordsInTableOrder) {
    Load();
    // A row whose id is 1615 or more is skipped: its record keeps the reset state.
    const CProvince& skipped = game.ProvinceById(6);
    // "Drawable" is the name a record has after a reset, so the tests below use it as the sign
    // that no row filled the slot.
    EXPECT_EQ(skipped.name, "Drawable");
    EXPECT_EQ(skipped.typeCode, 0);
    EXPECT_EQ(skipped.area, 0);
    EXPECT_EQ(game.ProvinceById(7).name, "Short Row");
    // Row 7 ends after its last linked id with no further field, so the skip
    // to the next row swallows row 8: record 8 is filled from row 9.
    EXPECT_EQ(game.ProvinceById(8).name, "Ninth");
    // ProvinceById goes by slot, not by the id column, and the two can drift apart: slot 8 holds
    // the row whose id is 9.
    EXPECT_EQ(game.ProvinceById(8).id, 9);
    EXPECT_EQ(game.ProvinceById(8).goods, 20);
    EXPECT_EQ(game.ProvinceById(9).name, "Drawable");  // the table has ended
    // Unknown group names give 0.
    EXPECT_EQ(game.ProvinceById(8).area, 0);
    EXPECT_EQ(game.ProvinceById(8).region, 0);
    EXPECT_EQ(game.ProvinceById(8).continent, 0);
}

TEST_F(ProvinceDatabaseTest, PositionsAndLandscapePictures) {
    Load();
    const CProvinceDatabase& provinces = game.Provinces();
    // The box is (100, 200) to (201, 301), and 100 + 101 / 2 = 150, 200 + 101 / 2 = 250 in whole
    // numbers. The next line shows that a negative id is looked up by its absolute value.
    EXPECT_EQ(provinces.ProvinceCentre(1), (WorldPoint{150, 250}));
    EXPECT_EQ(provinces.ProvinceCentre(-1), (WorldPoint{150, 250}));
    // The box runs from -7 to 0 on both axes. Half of the size is cut to 3 and added to the near
    // edge: -7 + 3 = -4. Halving the sum of the edges would give -3 instead, so the two ways are
    // not interchangeable.
    EXPECT_EQ(provinces.ProvinceCentre(2), (WorldPoint{-4, -4}));  // halves round toward zero
    EXPECT_EQ(provinces.ProvinceCentre(3), (WorldPoint{0, 0}));    // empty box
    EXPECT_EQ(provinces.ProvinceCentre(5000), (WorldPoint{0, 0}));

    const CProvince& wessex = game.ProvinceById(1);
    EXPECT_EQ(wessex.centrePosition, (WorldPoint{150, 250}));
    EXPECT_EQ(wessex.armyPosition, (WorldPoint{110, 120}));
    EXPECT_EQ(wessex.fleetPosition, (WorldPoint{130, 140}));
    // This is the centre of the box, put in place of the port's zero coordinates. The case is
    // reported through the trace sink, not the error handler, which is why the search below runs
    // over traces.
    EXPECT_EQ(wessex.portPosition, (WorldPoint{150, 250}));  // a port at (0, 0) still loads
    EXPECT_EQ(wessex.portSeaZone, 3);
    EXPECT_NE(std::find(traces.begin(), traces.end(),
                        "Missing coordinates for port in 1 (Wessex)  Seazone should be in 3\n"),
              traces.end());

    const CProvince& lothian = game.ProvinceById(2);
    EXPECT_EQ(lothian.centrePosition, (WorldPoint{210, 220}));
    EXPECT_EQ(lothian.armyPosition, (WorldPoint{-4, -4}));
    // Unlike the port and army positions, a fleet position of (0, 0) is not replaced by the centre
    // of the box.
    EXPECT_EQ(lothian.fleetPosition, (WorldPoint{0, 0}));  // stored as read
    EXPECT_EQ(lothian.portPosition, (WorldPoint{230, 240}));

    // Triples with x = -1 and x = -5 make no picture; x = 0 does.
    ASSERT_EQ(wessex.landscapePictures.size(), 2u);
    EXPECT_EQ(wessex.landscapePictures[0].x, 0);
    EXPECT_EQ(wessex.landscapePictures[0].number, 2);
    EXPECT_EQ(wessex.landscapePictures[1].y, 60);
    EXPECT_EQ(LandscapePictureFile(wessex.landscapePictures[1].terrain, 3),
              "gfx\\map\\landscape\\Plains3.bmp");
    EXPECT_EQ(LandscapePictureFile(5, 1), "gfx\\map\\landscape\\Sea1.bmp");
    // Terrain 6, the inland water of the knowledge test, has no landscape file, so the name comes
    // back empty.
    EXPECT_EQ(LandscapePictureFile(6, 1), "");
}

TEST_F(ProvinceDatabaseTest, AdjacencyCountsAndDerivedFlags) {
    Load();
    const CProvince& wessex = game.ProvinceById(1);
    ASSERT_EQ(wessex.NeighbourCount(), 3);
    // The count is the length of a leading stretch of the list, not a separate list. Wessex lists
    // 2, 3 and 4, and the stretch stops before 4, so code that loops up to this count relies on
    // inland water standing last.
    EXPECT_EQ(wessex.passableNeighbourCount, 2);  // ends before the inland water
    EXPECT_EQ(wessex.neighbours[1].extra, 77);    // carried unchanged
    EXPECT_TRUE(wessex.isCoastal);
    // Crossing flags follow the province's own entries. Lothian's entry for Wessex has kind 1, but
    // the entry in the other direction has kind 0, so just Lothian gets the flag.
    EXPECT_FALSE(wessex.hasCrossing);
    EXPECT_FALSE(wessex.seaTouchesLand);

    const CProvince& lothian = game.ProvinceById(2);
    EXPECT_TRUE(lothian.hasCrossing);
    EXPECT_FALSE(lothian.isCoastal);
    EXPECT_TRUE(game.ProvinceById(3).seaTouchesLand);
    EXPECT_FALSE(game.ProvinceById(3).isCoastal);  // sea is not land
    EXPECT_EQ(game.ProvinceById(4).passableNeighbourCount, 1);
    EXPECT_EQ(game.ProvinceById(0).NeighbourCount(), 0);

    // Area neighbours over land, without doubles; sea and lake areas have none.
    EXPECT_EQ(game.Provinces().AreaNeighbours(44), std::vector<int32_t>{43});
    EXPECT_EQ(game.Provinces().AreaNeighbours(43), std::vector<int32_t>{44});
    // The relation need not be mutual: province 7 lists Lothian, so area 42 reaches 43, but
    // Lothian does not list 7 and area 43 above does not name 42.
    EXPECT_EQ(game.Provinces().AreaNeighbours(42), std::vector<int32_t>{43});
    EXPECT_TRUE(game.Provinces().AreaNeighbours(kSeaArea).empty());
}

TEST_F(ProvinceDatabaseTest, PseudoProvincesAndGroups) {
    Load();
    struct Pseudo {
        int id;
        int colourCode;
        bool lit;
    };
    // Slot 0 and the slots from 1615 up get a fixed colour code and lit flag. Slot 0 has a table
    // row as well, and the row does not change these two.
    for (const Pseudo& p : {Pseudo{0, 32, false}, {1615, 24, true}, {1616, 25, true}, {1617, 56, false},
                            {1618, 57, false}}) {
        EXPECT_EQ(game.ProvinceById(p.id).colourCode, p.colourCode) << p.id;
        EXPECT_EQ(game.ProvinceById(p.id).lit, p.lit) << p.id;
    }
    EXPECT_EQ(game.ProvinceById(1617).typeCode, kProvinceTypeCode);
    EXPECT_EQ(game.ProvinceById(1617).typedId, 1617u);

    const CProvinceDatabase& provinces = game.Provinces();
    ASSERT_EQ(provinces.RegionMembers(5).size(), 2u);
    // The groups hold pointers to the records themselves, in slot order, so a change made through
    // a group is seen by ProvinceById too.
    EXPECT_EQ(provinces.RegionMembers(5)[0], &game.ProvinceById(1));
    EXPECT_EQ(provinces.RegionMembers(5)[1], &game.ProvinceById(2));
    EXPECT_EQ(provinces.AreaMembers(149).size(), 2u);  // "Lake" and "lake"
    EXPECT_EQ(provinces.ContinentMembers(2).size(), 2u);
    EXPECT_EQ(provinces.FindProvince(1618), &game.ProvinceById(1618));
    // Slots run from 0 to 1618; FindProvince answers null on either side of that range.
    EXPECT_EQ(provinces.FindProvince(1619), nullptr);
    EXPECT_EQ(provinces.FindProvince(-1), nullptr);
}

TEST_F(ProvinceDatabaseTest, KnowledgeSpreadsThroughLinkedInlandWater) {
    Load();
    // Knowledge passes from a province to its linked provinces of terrain 6 and on from there: 1
    // to 4, then 4 to 5. Land stops it, so Lothian stays unknown although Wessex links to it.
    game.Provinces().MarkKnown(1, 5);
    EXPECT_TRUE(game.ProvinceById(1).knownBy[5]);
    EXPECT_TRUE(game.ProvinceById(1).knownByAnyone);
    EXPECT_TRUE(game.ProvinceById(4).knownBy[5]);  // linked, terrain 6
    EXPECT_TRUE(game.ProvinceById(5).knownBy[5]);  // linked from 4, terrain 6
    EXPECT_FALSE(game.ProvinceById(2).knownBy[5]);  // linked, but land
    EXPECT_FALSE(game.ProvinceById(4).knownBy[6]);
    // Country ids end at 237, so 238 is the first one past the end, just as 1619 is the first id
    // past the province slots.
    game.Provinces().MarkKnown(1, 238);  // no such country: ignored
    game.Provinces().MarkKnown(1619, 0);
    EXPECT_FALSE(game.ProvinceById(1).knownBy[0]);
}

TEST_F(ProvinceDatabaseTest, CrossingsAndReloads) {
    Load();
    // None of these pairs is in the adjacency file of the mini world; the database adds them
    // itself, in both directions. 357 occurs twice, hence its two neighbours below, and both count
    // as passable.
    for (auto [a, b] : {std::pair{307, 309}, {93, 95}, {357, 477}, {357, 478}, {479, 359}, {337, 339}}) {
        EXPECT_EQ(CrossingsTo(game.ProvinceById(a), b), 1) << a;
        EXPECT_EQ(CrossingsTo(game.ProvinceById(b), a), 1) << b;
        EXPECT_TRUE(game.ProvinceById(a).hasCrossing);
    }
    EXPECT_EQ(game.ProvinceById(357).NeighbourCount(), 2);
    EXPECT_EQ(game.ProvinceById(357).passableNeighbourCount, 2);

    // A reset starts every province from the database again.
    CProvince& wessex = game.ProvinceById(1);
    game.Provinces().MarkKnown(1, 3);
    wessex.shade = 0;
    wessex.revealed = true;
    game.Religions().SetReligionHead(3, 1);
    // The reset works on the records in place, so the reference taken above still names the same
    // province afterwards and can be checked directly.
    game.ReloadScenarioTables();
    EXPECT_FALSE(wessex.knownBy[3]);
    EXPECT_FALSE(wessex.knownByAnyone);
    EXPECT_FALSE(wessex.revealed);
    EXPECT_EQ(wessex.shade, 15);
    // Lists must be emptied before they are filled again. Appending to the old ones would give 4
    // pictures here, 6 neighbours on the next line and a second crossing from 307 to 309.
    EXPECT_EQ(wessex.landscapePictures.size(), 2u);
    EXPECT_EQ(wessex.NeighbourCount(), 3);
    EXPECT_TRUE(wessex.isCoastal);
    EXPECT_EQ(game.Religions().ReligionHead(3), 0);
    EXPECT_EQ(CrossingsTo(game.ProvinceById(307), 309), 1);
    EXPECT_EQ(game.Provinces().AreaMembers(44).size(), 1u);
    EXPECT_EQ(game.Provinces().AreaNeighbours(44), std::vector<int32_t>{43});
    EXPECT_EQ(game.ProvinceById(1615).colourCode, 24);
    // The short table is reported at every load.
    EXPECT_EQ(recorder.messages, (std::vector<std::string>{kShortTable, kShortTable}));
}

TEST_F(ProvinceDatabaseTest, MissingTablesAreReportedAndLoadingGoesOn) {
    mini.Remove("db/province.csv");
    mini.Remove("map/adjacent.tbl");
    mini.Remove("map/boundbox.tbl");
    mini.Remove("db/tax_stab.csv");
    Load();
    // Tax table, the boxes, the adjacency before the load, the province table
    // once (the first load opens the reader that stays open), the adjacency
    // again within the load.
    EXPECT_EQ(recorder.messages,
              (std::vector<std::string>{"excel file not found\n",
                                        "Could not open file map\\boundbox.tbl!\n",
                                        "Could not open file map\\adjacent.tbl!\n",
                                        "excel file not found\n",
                                        "Could not open file map\\adjacent.tbl!\n"}));
    // Every later load shows a missing province table once more.
    recorder.messages.clear();
    game.ReloadScenarioTables();
    // Counts this one text instead of comparing the whole list, because the other removed files
    // can add messages of their own.
    EXPECT_EQ(std::count(recorder.messages.begin(), recorder.messages.end(), "excel file not found\n"), 1);
    EXPECT_EQ(game.ProvinceById(1).name, "Drawable");
    EXPECT_EQ(game.ProvinceById(1).NeighbourCount(), 0);
    EXPECT_EQ(game.ProvinceById(307).NeighbourCount(), 1);  // the crossings still come
    // The country tables load even though the province tables are gone.
    EXPECT_EQ(game.TagToId("SWE"), 9);
    EXPECT_EQ(game.Countries().CountryData(9)->technologyGroup, kOrthodox);
}

TEST_F(ProvinceDatabaseTest, BadAdjacencyFilesNeverReadOutside) {
    // Each index word holds the number of entries before that province, so province p owns the
    // entries from index[p] up to index[p + 1]. The last word, 1615, is therefore the total, which
    // is 8 in the mini world.
    auto withTotal = [](std::string bytes, int32_t total) {
        std::string word;
        AppendInt32(word, total);
        bytes.replace(1615 * 4, 4, word);
        return bytes;
    };
    std::string good = AdjacencyBytes(MiniAdjacency());
    std::string index = good.substr(0, 1616 * 4);
    struct Case {
        const char* what;
        std::string bytes;
        std::string message;
        int wessexNeighbours;
    };
    std::string badNeighbour = good;
    // Replaces the neighbour id in the first entry, which belongs to Wessex: 0x1388 = 5000. The
    // length 4 must be given because the literal contains zero bytes, at which a plain conversion
    // to a string would stop.
    badNeighbour.replace(1616 * 4, 4, std::string("\x88\x13\0\0", 4));  // 5000
    std::string backwards = good;
    // index[2] is both the end of province 1 and the start of province 2. One bad word therefore
    // spoils two ranges, and Wessex loses its neighbours.
    backwards.replace(2 * 4, 4, std::string("\xff\xff\xff\x7f", 4));  // index[2] huge
    // Cutting 20 bytes from the 96 bytes of entries leaves 6 whole ones, and Wessex owns the first
    // 3, so its list survives. With a negative total no entry can be used: province 0, whose range
    // is 0 to 0, still fits, and the other 1614 do not.
    const Case cases[] = {
        {"empty", "", " Error reading file map\\adjacent.tbl (end of file)!\n", 0},
        {"index cut short", index.substr(0, 100), " Error reading file map\\adjacent.tbl (end of file)!\n", 0},
        {"entries cut short", good.substr(0, good.size() - 20),
         " Error reading file map\\adjacent.tbl (end of file)!\n", 3},
        {"total far beyond the file", withTotal(good, 0x7fffffff),
         " Error reading file map\\adjacent.tbl (end of file)!\n", 3},
        {"negative total", withTotal(good, -5),
         "map\\adjacent.tbl: the index of 1614 provinces is out of range\n", 0},
        {"neighbour beyond the slots", badNeighbour,
         "map\\adjacent.tbl: 1 entries name no province and were skipped\n", 2},
        {"index out of order", backwards, "map\\adjacent.tbl: the index of 2 provinces is out of range\n", 0},
    };
    for (const Case& c : cases) {
        mini.Write("map/adjacent.tbl", c.bytes);
        recorder.messages.clear();
        // The same game object serves all the cases, without a full Load, so a count of 0 after a
        // case with 3 also shows that the old lists were dropped.
        game.Provinces().Open(mini.Root() + "/db/province.csv", mini.Root() + "/map/adjacent.tbl",
                              mini.Root() + "/map/boundbox.tbl");
        game.Provinces().LoadAdjacency();
        std::vector<std::string> expected;
        if (!c.message.empty()) expected.push_back(c.message);
        EXPECT_EQ(recorder.messages, expected) << c.what;
        EXPECT_EQ(game.ProvinceById(1).NeighbourCount(), c.wessexNeighbours) << c.what;
        for (int id = 0; id < kProvinceSlotCount; ++id) {
            for (const AdjacencyEntry& entry : game.ProvinceById(id).neighbours) {
                // Neighbour ids must be valid slots after any load, whatever the file held, so
                // that other code can use them as indexes.
                ASSERT_TRUE(CProvinceDatabase::IsSlot(entry.neighbour)) << c.what;
            }
        }
    }
}

TEST_F(ProvinceDatabaseTest, ShortAndEmptyProvinceTables) {
    // These tables hold two rows at most, so record 2 stays in its reset state in each case. The
    // short-table message must come first in the list.
    for (const char* text : {"", "header only", "header\n1;Cut", "header\n1615;x\n1616\n"}) {
        mini.Write("db/province.csv", text);
        recorder.messages.clear();
        GameData fresh;
        fresh.Load(mini.Root());
        ASSERT_FALSE(recorder.messages.empty()) << text;
        EXPECT_NE(recorder.messages[0].find("province rows"), std::string::npos) << text;
        EXPECT_EQ(fresh.ProvinceById(2).name, "Drawable") << text;
    }
    // A row cut short keeps the columns read before the end.
    GameData cut;
    mini.Write("db/province.csv", "header\n1;Cut");
    cut.Load(mini.Root());
    EXPECT_EQ(cut.ProvinceById(0).name, "Cut");
    // The row goes into slot 0 because it is the first one, while its id column says 1.
    EXPECT_EQ(cut.ProvinceById(0).id, 1);
    EXPECT_EQ(cut.ProvinceById(0).area, 0);
}

TEST_F(ProvinceDatabaseTest, LoadAgainForgetsTheFormerGame) {
    Load();
    game.Provinces().MarkKnown(2, 1);
    // The second game has one row and an empty adjacency. Names, neighbours, pictures, knowledge
    // and the area lists of the first game would show through below if Load kept them.
    mini.Write("db/province.csv", "header\n0;Only;x;sunni\n");
    mini.Write("map/adjacent.tbl", AdjacencyBytes({}));
    Load();
    EXPECT_EQ(game.ProvinceById(0).name, "Only");
    EXPECT_EQ(game.ProvinceById(1).name, "Drawable");
    EXPECT_EQ(game.ProvinceById(1).NeighbourCount(), 0);
    EXPECT_TRUE(game.ProvinceById(1).landscapePictures.empty());
    EXPECT_FALSE(game.ProvinceById(2).knownBy[1]);
    EXPECT_TRUE(game.Provinces().AreaMembers(44).empty());
    EXPECT_TRUE(game.Provinces().AreaNeighbours(44).empty());
}
