// The demo game that the build writes, read back through the editor's readers
// and checked against the generator's own definition of the world.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "GameTables.h"
#include "WorldLayout.h"
#include "WorldModel.h"
#include "gamedb/ProvinceDatabase.h"
#include "map/ColourScales.h"
#include "map/ShadingGrid.h"
#include "map/TileDecoder.h"
#include "platform/GamePath.h"
#include "support/TestSupport.h"
#include "text/CsvReader.h"

namespace {

// Takes paths written the game's way, with backslashes, and resolves them under the demo game's
// folder.
std::string GamePath(const std::string& gamePath) { return ResolveGamePath(TESSARION_DEMO_GAME, gamePath); }

// Assembles four bytes, lowest first, so the result doesn't depend on the host's byte order: 10 27
// 00 00 gives 0x2710, or 10000. The cast through uint8_t keeps a byte of 0x80 or more from being
// sign-extended over the higher ones. The caller must make sure that at + 4 bytes exist.
int32_t Le32(const std::string& bytes, size_t at) {
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(static_cast<uint8_t>(bytes[at + i])) << (8 * i);
    return static_cast<int32_t>(v);
}

// One row of db\province.csv, read column by column as the province reader does.
struct Row {
    // The tests sort provinces by terrain: below 5 is land, 5 is sea, 6 is inland water. A
    // portSeaZone of 0 means the province has no port.
    int id = 0, terrain = 0, portSeaZone = 0;
    std::string name, religion, culture, goods, area, region, continent, city;
    // Each pair is an x and a y in world pixels.
    int centre[2] = {}, army[2] = {}, fleet[2] = {}, port[2] = {};
    // Per picture: x, y and the variant number that completes the file name. A negative x marks an
    // unused slot.
    int pictures[4][3] = {};
    // Ids of inland waters linked to the province; 0 fills an unused slot.
    int linked[3] = {};
};

// Takes 53 columns strictly in file order, so unwanted ones are still read, into throwaway
// variables, to keep the later ones aligned. The first failure stops all further reading and
// returns false, with the row filled only up to that column.
bool ReadRow(CCsvReader& csv, Row& row) {
    std::string ignored;
    int32_t number = 0;
    double real = 0;
    bool ok = csv.ReadInt(row.id) && csv.ReadField(row.name) && csv.ReadField(ignored) &&
              csv.ReadField(row.religion) && csv.ReadField(row.culture);
    // Columns 6 to 13 are read and dropped; terrain is column 14 and goods column 17.
    for (int i = 6; i <= 13 && ok; ++i) ok = csv.ReadInt(number);
    ok = ok && csv.ReadInt(row.terrain) && csv.ReadInt(number) && csv.ReadInt(number) && csv.ReadField(row.goods);
    for (int i = 18; i <= 21 && ok; ++i) ok = csv.ReadInt(number);
    ok = ok && csv.ReadDouble(real) && csv.ReadDouble(real) && csv.ReadInt(number) && csv.ReadInt(number);
    // Columns 26 to 33, four x,y pairs in this order.
    for (int* pair : {row.centre, row.army, row.fleet, row.port})
        ok = ok && csv.ReadInt(pair[0]) && csv.ReadInt(pair[1]);
    ok = ok && csv.ReadInt(row.portSeaZone);
    // Columns 35 to 46, three numbers for each of the four pictures.
    for (auto& picture : row.pictures)
        for (int& value : picture) ok = ok && csv.ReadInt(value);
    ok = ok && csv.ReadField(row.area) && csv.ReadField(row.region) && csv.ReadField(row.continent) &&
         csv.ReadField(row.city);
    for (int& link : row.linked) ok = ok && csv.ReadInt(link);
    // Moves past the rest of the record to the start of the next one. After a failed field this is
    // not reached, and the reader stays inside the broken row.
    return ok && csv.SkipLines(1);
}

// The adjacency lists of map\adjacent.tbl.
std::vector<std::vector<int>> ReadAdjacency() {
    // The file begins with an index of 1616 offsets of four bytes, followed by entries of 12 bytes
    // whose first number is the neighbour's id.
    std::string bytes = ReadBytes(GamePath("map\\adjacent.tbl"));
    std::vector<std::vector<int>> lists(kProvinceSlots);
    // A file too short to hold the index leaves every list empty, which the adjacency test then
    // reports for each province.
    if (bytes.size() < 1616 * 4) return lists;
    for (int id = 1; id < kProvinceRows; ++id)
        for (int e = Le32(bytes, id * 4); e < Le32(bytes, (id + 1) * 4); ++e)
            lists[id].push_back(Le32(bytes, 1616 * 4 + static_cast<size_t>(e) * 12));
    return lists;
}

// Every land province is owned by a country of its own, so every land border shows.
class OwnCountryEach : public CProvinceBorderSource {
public:
    // Keeps references, so both vectors must outlive this object; the suite's shared tables do.
    OwnCountryEach(const std::vector<int>& terrain, const std::vector<std::vector<int>>& lists)
        : terrain_(terrain), lists_(lists) {}
    bool OwnerBordersShown() const override { return shown; }
    // A land province's owner is its own id, so two different land provinces cannot share one.
    // Everything else has owner 0.
    int OwnerOf(int p) const override { return terrain_[p] < 5 ? p : 0; }
    // Lighting goes by parity, which lets the border test predict lit or dark from the province id
    // alone.
    bool IsLit(int p) const override { return p % 2 == 0; }
    // A slot outside the province's list answers -1 instead of reading past its end.
    int NeighbourAt(int p, int slot) const override {
        return slot >= 0 && slot < static_cast<int>(lists_[p].size()) ? lists_[p][slot] : -1;
    }
    // Switched by the test between two decodes of the same tile.
    bool shown = false;

private:
    const std::vector<int>& terrain_;
    const std::vector<std::vector<int>>& lists_;
};

// Splits at CR LF only, so a lone LF stays inside its line. A final line end adds no empty line,
// and a last line without one is kept: "a\r\nb\r\n" and "a\r\nb" both give two lines.
std::vector<std::string> Lines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        if (end == std::string::npos) end = bytes.size();
        lines.push_back(bytes.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

// The parsed tables are static and shared by all tests of the suite, so the files are read once.
// Tests must treat them as read-only, or the result would depend on the order they run in.
class DemoGame : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        CCsvReader csv(GamePath("db\\province.csv"));
        csv.SkipLines(1);
        rows_ = new std::vector<Row>(kProvinceRows);
        // Terrain 8 is the default, so a slot that no row fills counts as neither land, sea nor
        // inland water.
        terrain_ = new std::vector<int>(kProvinceSlots, 8);
        for (int i = 0; i < kProvinceRows; ++i) {
            // A broken row ends the reading without failing here. The rows after it keep id 0, and
            // the province table test stops at the first id that doesn't match its position.
            if (!ReadRow(csv, (*rows_)[i])) break;
            (*terrain_)[i] = (*rows_)[i].terrain;
        }
        adjacency_ = new std::vector<std::vector<int>>(ReadAdjacency());
    }
    static void TearDownTestSuite() {
        delete rows_;
        delete terrain_;
        delete adjacency_;
    }
    // The generator's world for the default seed, built once for the tests that need it.
    static const CWorldModel& Model() {
        // The comparison with the decoded map holds only while the demo game is generated with
        // these same default options.
        static const CWorldModel model{WorldOptions{}};
        return model;
    }
    static std::vector<Row>* rows_;
    static std::vector<int>* terrain_;
    static std::vector<std::vector<int>>* adjacency_;
};

std::vector<Row>* DemoGame::rows_ = nullptr;
std::vector<int>* DemoGame::terrain_ = nullptr;
std::vector<std::vector<int>>* DemoGame::adjacency_ = nullptr;

}  // namespace

// Asks the decoder, which reads the shipped map files, and the generator's model the same question
// at random points and counts the differences.
TEST_F(DemoGame, ProvinceAtMatchesTheRasterisedWorldAtEveryZoom) {
    CTileDecoder decoder;
    ASSERT_TRUE(decoder.LoadLightmaps(TESSARION_DEMO_GAME));
    // A fixed seed, so a failure comes back at the same points on every run.
    CRandom random(12345);
    for (int zoom = 0; zoom < kZoomLevels; ++zoom) {
        int mismatches = 0;
        // World pixels along a tile's side; it doubles with each zoom level.
        const int tile = kTileSize << zoom;
        for (int t = 0; t < 400; ++t) {
            // A random tile, then pixels spread over it (the first decodes, the rest hit the cache).
            int tx = random.Below(kWorldWidth / tile) * tile;
            int ty = random.Below(kWorldHeight / tile) * tile;
            for (int k = 0; k < 12; ++k) {
                int x = tx + random.Below(tile);
                int y = ty + random.Below(tile);
                // At a zoom level one map pixel stands for a square of world pixels, and it
                // carries the province at the square's top-left corner. At zoom 2, x = 1003 is
                // therefore looked up in the model at 1000.
                int expected = Model().ProvinceAt((x >> zoom) << zoom, (y >> zoom) << zoom);
                int found = decoder.ProvinceAt(x, y, zoom);
                // The count goes up only on a mismatch, and only the first five of each zoom level
                // are printed, so a broken map doesn't flood the log.
                if (found != expected && ++mismatches <= 5)
                    ADD_FAILURE() << "zoom " << zoom << " at " << x << "," << y << ": " << found << " != " << expected;
            }
        }
        EXPECT_EQ(mismatches, 0) << "zoom " << zoom;
    }
    // Every province id is in use, and the seeds lie in their own provinces.
    std::set<int> ids;
    // Collecting the seeds' ids in a set exposes a duplicate: the set would end up smaller than
    // the number of provinces.
    for (int id = 1; id <= CWorldModel::kProvinces; ++id) {
        const WorldSeed& seed = Model().ProvinceSeed(id);
        ids.insert(seed.id);
        EXPECT_EQ(decoder.ProvinceAt(seed.x, seed.y, 0), id);
    }
    EXPECT_EQ(ids.size(), 1614u);
}

// Decodes each tile twice, with borders off and then on, and unpacks the raw border entries by
// hand to check what both decodes made of them.
TEST_F(DemoGame, OwnerBorderEntriesResolveToTheirBaseWhileBordersAreOff) {
    CTileDecoder decoder;
    ASSERT_TRUE(decoder.LoadLightmaps(TESSARION_DEMO_GAME));
    OwnCountryEach provinces(*terrain_, *adjacency_);
    decoder.SetBorderSource(&provinces);
    // Counted so that the test cannot pass merely because no border entry was met.
    int borderEntries = 0;
    for (int zoom = 0; zoom < kZoomLevels; ++zoom) {
        const int tile = kTileSize << zoom;
        // Zoom 0 has the most tiles, so only every third row and column is taken there, about one
        // tile in nine. The other levels are covered in full.
        for (int row = 0; row < TileRows(zoom); row += zoom == 0 ? 3 : 1)
            for (int column = 0; column < TilesPerRow(zoom); column += zoom == 0 ? 3 : 1) {
                provinces.shown = false;
                ASSERT_TRUE(decoder.DecodeTile(column * tile, row * tile, zoom));
                // The list is copied before the second decode, which replaces the decoder's own.
                std::vector<int> off;
                for (int i = 0; i < decoder.ListLength(); ++i) off.push_back(decoder.ListEntry(i));
                provinces.shown = true;
                ASSERT_TRUE(decoder.DecodeTile(column * tile, row * tile, zoom));
                for (int i = 0; i < decoder.ListLength(); ++i) {
                    // A raw value up to kNoProvince is a plain province id and must come back
                    // unchanged; a larger one is a border entry.
                    uint16_t raw = decoder.RawListEntry(i);
                    if (raw <= kNoProvince) {
                        EXPECT_EQ(decoder.ListEntry(i), raw);
                        continue;
                    }
                    ++borderEntries;
                    // Bits 9 to 14 hold the position of the base entry plus 4, and bits 1 to 4 the
                    // slot of the compared neighbour. For 0x8A06 the first field is 5, so the base
                    // is entry 1, and the slot is 3.
                    int base = ((raw >> 9) & 0x3F) - 4;
                    // The base must come earlier in the same list, so that it is already resolved
                    // when this entry is reached. A failure has to stop the test, since base
                    // indexes off just below.
                    ASSERT_TRUE(base >= 0 && base < i);
                    ASSERT_LT(static_cast<size_t>((raw >> 1) & 0xF), (*adjacency_)[off[base]].size());
                    int compared = (*adjacency_)[off[base]][(raw >> 1) & 0xF];
                    // With borders off the entry reads as the base's province, so the border
                    // pixels blend into it.
                    EXPECT_EQ(off[i], off[base]);
                    EXPECT_LT((*terrain_)[off[base]], 5);
                    EXPECT_LT((*terrain_)[compared], 5);
                    // With borders on it becomes a border shade instead, chosen by the parity rule
                    // of OwnCountryEach.
                    EXPECT_EQ(decoder.ListEntry(i), off[base] % 2 == 0 ? kBorderLit : kBorderDark);
                }
            }
    }
    EXPECT_GT(borderEntries, 1000);
}

TEST_F(DemoGame, ProvinceTableIsConsistentWithTheMap) {
    CTileDecoder decoder;
    ASSERT_TRUE(decoder.LoadLightmaps(TESSARION_DEMO_GAME));
    // The allowed names come from the generator's own tables, so a name added there is accepted
    // here without a change.
    std::set<std::string> areas, regions, continents;
    for (const AreaInfo& a : kAreas) areas.insert(a.name);
    for (const RegionInfo& r : kRegions) regions.insert(r.name);
    for (const char* c : kContinentNames) continents.insert(c);
    const std::set<std::string> religions = {"protestant", "reformed", "catholic", "orthodox", "sunni", "shiite",
                                             "exotic", "confucianism", "buddhism", "hinduism"};
    const std::set<std::string> goods = {"CLO", "GOLD", "COT",  "FISH", "FURS", "GRAI", "IVOR",
                                         "METAL", "MINERAL", "ORIENT", "NAVS", "SALT", "SLAV", "SPIC",
                                         "SUG", "TOB", "WINE", "WOOL", "TEA", "COFFEE", "NOTHING"};
    int ports = 0;
    for (int id = 0; id < kProvinceRows; ++id) {
        const Row& row = (*rows_)[id];
        SCOPED_TRACE("province " + std::to_string(id));
        ASSERT_EQ(row.id, id);
        EXPECT_TRUE(areas.count(row.area) && regions.count(row.region) && continents.count(row.continent));
        EXPECT_TRUE(religions.count(row.religion)) << row.religion;
        EXPECT_TRUE(goods.count(row.goods)) << row.goods;
        EXPECT_FALSE(row.name.empty());
        // Row 0 stands for no province on the map, so only its texts are checked.
        if (id == 0) continue;
        EXPECT_EQ(decoder.ProvinceAt(row.centre[0], row.centre[1], 0), id);
        EXPECT_EQ(decoder.ProvinceAt(row.army[0], row.army[1], 0), id);
        if (row.terrain < 5) {
            EXPECT_NE(row.area, "-");
            EXPECT_NE(row.continent, "-");
        }
        // A sea province keeps its fleets within itself, whereas a province with a port, below,
        // has its fleet position out in the port's sea zone.
        if (row.terrain == 5) {
            EXPECT_EQ(row.area, "Sea");
            EXPECT_EQ(decoder.ProvinceAt(row.fleet[0], row.fleet[1], 0), id);
        }
        if (row.terrain == 6) {
            EXPECT_EQ(row.area, "Lake");
        }
        if (row.portSeaZone != 0) {
            ++ports;
            EXPECT_EQ((*terrain_)[row.portSeaZone], 5);
            EXPECT_EQ(decoder.ProvinceAt(row.port[0], row.port[1], 0), id);
            EXPECT_EQ(decoder.ProvinceAt(row.fleet[0], row.fleet[1], 0), row.portSeaZone);
        }
        for (const auto& picture : row.pictures) {
            if (picture[0] < 0) continue;
            EXPECT_EQ(decoder.ProvinceAt(picture[0], picture[1], 0), id);
            // Must stop the test on failure, because terrain picks the file name's family from a
            // table on the next line.
            ASSERT_LT(row.terrain, 6);
            std::string file = std::string("gfx\\map\\landscape\\") + kLandscapeFamilies[row.terrain] +
                               std::to_string(picture[2]) + ".bmp";
            EXPECT_EQ(ReadBytes(GamePath(file)).substr(0, 2), "BM") << file;
        }
        for (int link : row.linked) EXPECT_TRUE(link == 0 || (*terrain_)[link] == 6) << link;
    }
    EXPECT_GT(ports, 300);
    // Every record keeps one field after the last column the reader takes.
    std::vector<std::string> lines = Lines(ReadBytes(GamePath("db\\province.csv")));
    // The extra line is the header.
    ASSERT_EQ(lines.size(), 1u + kProvinceRows);
    // The reader takes 53 columns, so 53 semicolons mean that at least a 54th field follows.
    for (const std::string& line : lines) EXPECT_GE(std::count(line.begin(), line.end(), ';'), 53);
}

TEST_F(DemoGame, AdjacencyIsSymmetricWithInlandWatersLast) {
    const std::vector<std::vector<int>>& lists = *adjacency_;
    EXPECT_TRUE(lists[0].empty());
    int landBorders = 0;
    for (int id = 1; id < kProvinceRows; ++id) {
        SCOPED_TRACE("province " + std::to_string(id));
        const std::vector<int>& list = lists[id];
        EXPECT_FALSE(list.empty());
        // A set drops repeats, so equal sizes prove that no neighbour is listed twice.
        std::set<int> unique(list.begin(), list.end());
        EXPECT_EQ(unique.size(), list.size());
        bool inlandWater = false;
        for (size_t slot = 0; slot < list.size(); ++slot) {
            int n = list[slot];
            ASSERT_TRUE(n >= 1 && n < kProvinceRows && n != id);
            // If A lists B, B must list A.
            EXPECT_NE(std::find(lists[n].begin(), lists[n].end(), id), lists[n].end());
            if ((*terrain_)[n] == 6) {
                // Once an inland water has been seen, any other kind of neighbour in a later slot
                // breaks the order.
                inlandWater = true;
            } else {
                EXPECT_FALSE(inlandWater) << "a neighbour after the inland waters";
            }
            // Land borders lie in the slots a border entry can name.
            if ((*terrain_)[id] < 5 && (*terrain_)[n] < 5) {
                // Each border is counted from both sides, so 4000 here means 2000 pairs of land
                // provinces.
                ++landBorders;
                // The slot field of a border entry has four bits and reaches only 0 to 15.
                EXPECT_LT(slot, 16u);
            }
        }
    }
    EXPECT_GT(landBorders, 4000);
    // The fixed crossings that the province database adds join coastal land
    // provinces close to each other.
    const int crossings[9][2] = {{307, 309}, {93, 95},   {357, 477}, {357, 478}, {394, 395},
                                 {479, 359}, {464, 465}, {686, 687}, {337, 339}};
    // Only sea counts as coast; a province bordering just inland waters doesn't qualify.
    auto coastal = [&](int id) {
        return std::any_of(lists[id].begin(), lists[id].end(), [&](int n) { return (*terrain_)[n] == 5; });
    };
    for (const auto& [a, b] : crossings) {
        EXPECT_TRUE((*terrain_)[a] < 5 && coastal(a)) << a;
        EXPECT_TRUE((*terrain_)[b] < 5 && coastal(b)) << b;
        const Row& p = (*rows_)[a];
        const Row& q = (*rows_)[b];
        int dx = std::abs(p.centre[0] - q.centre[0]);
        // The world wraps from east to west, so the shorter way round is measured: centres at x =
        // 10 and x = kWorldWidth - 20 are 30 apart. There is no wrap from north to south.
        EXPECT_LT(std::hypot(std::min(dx, kWorldWidth - dx), p.centre[1] - q.centre[1]), 450) << a << "-" << b;
    }
}

TEST_F(DemoGame, BoundingBoxesIdGridAndNeighbourhoodAgree) {
    CProvinceDatabase boxes;
    boxes.Open("", "", GamePath(kBoundingBoxFile));
    ASSERT_TRUE(boxes.LoadBoundingBoxes());
    for (int id = 1; id < kProvinceRows; ++id) {
        const BoundingBox& box = boxes.ProvinceById(id).boundingBox;
        const Row& row = (*rows_)[id];
        int x = row.centre[0];
        // A box across the wrap runs past one end of the world, so the centre may need shifting by
        // a whole width to meet it. For a box from kWorldWidth - 20 to kWorldWidth + 40, a centre
        // at 15 becomes kWorldWidth + 15; for one from -20 to 30, kWorldWidth - 5 becomes -5.
        if (x < box.left) x += kWorldWidth;
        if (x > box.right) x -= kWorldWidth;
        EXPECT_TRUE(x >= box.left && x <= box.right && row.centre[1] >= box.top && row.centre[1] <= box.bottom)
            << "province " << id;
        // Catches a province on the wrap whose box was stretched over the whole map instead of
        // running past its end.
        EXPECT_LT(box.right - box.left, kWorldWidth / 2);
    }
    CTileDecoder decoder;
    CShadingGrid grid;
    ASSERT_TRUE(decoder.LoadIdGrid(TESSARION_DEMO_GAME));
    ASSERT_TRUE(decoder.LoadLightmaps(TESSARION_DEMO_GAME));
    ASSERT_TRUE(grid.LoadNeighbourhood(TESSARION_DEMO_GAME));
    for (int row = 0; row < kCellRows; row += 3)
        for (int column = 0; column < kCellColumns; column += 3) {
            const NeighbourhoodEntry& entry = grid.Entry(column, row);
            int x = column * kCellSize, y = row * kCellSize;
            // The entry holds a number local to its block, which the decoder's id grid turns into
            // a province id.
            int own = decoder.BlockProvince(x, y, entry.OwnLocal());
            ASSERT_NE(own, 0) << column << "," << row;
            // The cell's own province covers a sample of the cell.
            bool present = false;
            // Sampling every fourth pixel is enough to find the province, and the search stops at
            // the first hit.
            for (int sy = 0; sy < kCellSize && !present; sy += 4)
                for (int sx = 0; sx < kCellSize && !present; sx += 4) present = decoder.ProvinceAt(x + sx, y + sy, 0) == own;
            EXPECT_TRUE(present) << column << "," << row;
            int previous = 0;
            for (int n = 1; n <= 3; ++n) {
                // Local number 0 marks an unused slot; it is passed over without touching the
                // distance order.
                if (entry.NearbyLocal(n) == 0) continue;
                int near = decoder.BlockProvince(x, y, entry.NearbyLocal(n));
                EXPECT_TRUE(near != 0 && near != own);
                // The used slots go from nearest to farthest, and equal distances are allowed.
                EXPECT_GE(entry.NearbyDistance(n), previous);
                previous = entry.NearbyDistance(n);
            }
        }
}

TEST_F(DemoGame, TextTablesKeepTheLayoutsTheirReadersWalk) {
    // config\text.csv: at least 12 fields per record, every key the editor asks for.
    std::vector<std::string> lines = Lines(ReadBytes(GamePath("config\\text.csv")));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back().substr(0, 5), "#EOF;");
    std::set<std::string> keys;
    for (const std::string& line : lines) {
        // Eleven semicolons make twelve fields. The closing #EOF line has to meet this too.
        EXPECT_GE(std::count(line.begin(), line.end(), ';'), 11) << line;
        std::string key = line.substr(0, line.find(';'));
        EXPECT_EQ(key.find(' '), std::string::npos) << key;
        keys.insert(key);
    }
    for (const TagRegistration& reg : TagRegistrations()) EXPECT_TRUE(keys.count(reg.tag)) << reg.tag;
    for (const char* key : {"PROTESTANT", "REFORMED", "CREFCATHOLIC", "CATHOLIC", "ORTHODOX", "SUNNI", "SHIITE",
                            "PAGAN", "KONFUCIAN", "BUDDHIST", "HINDU", "GRAI", "COFFEE", "MINERAL", "PROV1", "PROV1614"})
        EXPECT_TRUE(keys.count(key)) << key;

    // db\country.csv: one row per registered id, read as the country reader does.
    CCsvReader countries(GamePath("db\\country.csv"));
    // Several tags may share one id, so tags and ids are gathered separately: the tags check the
    // columns, the ids give the number of rows.
    std::set<std::string> registered;
    std::set<int> ids;
    for (const TagRegistration& reg : TagRegistrations()) {
        registered.insert(reg.tag);
        ids.insert(reg.id);
    }
    std::set<std::string> tags;
    std::string field;
    // The first skip drops the header, and each later one drops what is left of the row just read.
    // The loop also ends if reading fails, so the check for END after it tells a complete table
    // from a cut one.
    while (countries.SkipLines(1) && countries.ReadField(field) && field != "END") {
        tags.insert(field);
        for (int column = 2; column <= 8; ++column) {
            ASSERT_TRUE(countries.ReadField(field));
            // Columns 5 to 8 name other tags, which must all be registered.
            if (column >= 5) {
                EXPECT_TRUE(registered.count(field)) << field;
            }
        }
        int32_t value = -1;
        for (int column = 9; column <= 17; ++column) ASSERT_TRUE(countries.ReadInt(value));
    }
    EXPECT_EQ(field, "END");
    EXPECT_EQ(tags.size(), ids.size());

    // map\terrain types.csv: exactly three fields per row, nothing skipped between rows.
    CCsvReader terrain(GamePath("map\\terrain types.csv"));
    ASSERT_TRUE(terrain.SkipLines(1));
    const char* names[10] = {"Plains", "Forest", "Mountains", "Desert", "Marsh", "Sea", "Inland water", "Unused",
                             "Wasteland", "Unused"};
    for (const char* name : names) {
        double cost = 0;
        // No line is skipped between rows, so a fourth field would push every later read one
        // column on, and the next row's first column would be taken for its name.
        ASSERT_TRUE(terrain.SkipFields(1) && terrain.ReadField(field) && terrain.ReadDouble(cost));
        EXPECT_EQ(field, name);
        EXPECT_GT(cost, 0);
    }

    // db\religion.csv: nine numbers per religion, then END; every text file ends its lines with CR LF.
    std::vector<std::string> religion = Lines(ReadBytes(GamePath("db\\religion.csv")));
    ASSERT_EQ(religion.size(), 13u);
    EXPECT_EQ(religion.back(), "END;");
    for (const char* file : {"config\\text.csv", "db\\province.csv", "db\\country.csv", "db\\religion.csv",
                             "db\\tax_stab.csv", "map\\terrain types.csv", "map\\colorscales.csv",
                             "Scenarios\\Scenario Template"}) {
        std::string bytes = ReadBytes(GamePath(file));
        ASSERT_FALSE(bytes.empty()) << file;
        // Every LF must follow a CR; testing i > 0 first keeps a leading LF from reading before
        // the start.
        for (size_t i = bytes.find('\n'); i != std::string::npos; i = bytes.find('\n', i + 1))
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << file;
    }
    // The build runs the generator without --editor-texts: the table it ships is built in.
    const std::string shipped = ReadBytes(std::string(TESSARION_SOURCE_DIR) + "/data/editor.csv");
    ASSERT_FALSE(shipped.empty());
    // Compared as a plain bool, so a mismatch doesn't print both files in full.
    EXPECT_TRUE(ReadBytes(GamePath("config\\editor.csv")) == shipped);
}

TEST_F(DemoGame, ColourScalesCoverTheReliefRange) {
    CColourScales scales;
    ASSERT_TRUE(scales.Load(TESSARION_DEMO_GAME));
    // The table has to be built from the loaded scales before the Pixel calls below.
    scales.BuildColourTable();
    for (int s = 0; s < CColourScales::kScales; ++s) {
        const CColourScales::Scale& scale = scales.GetScale(s);
        // A scale has its first stop at 0 and its fourth at 64.
        EXPECT_EQ(scale[0].position, 0);
        EXPECT_EQ(scale[3].position, 64);
        // Relief 0 to 63 at the default shade gives levels 32 to 95.
        for (int level = 32; level <= 95; ++level) EXPECT_NE(scales.Pixel(level, s), 0) << s << "/" << level;
    }
    // The sea is blue, the border dark.
    uint16_t sea = scales.Pixel(64, 23);
    // The lowest five bits are blue and the top five red. Both have the same width, so they
    // compare directly.
    EXPECT_GT(sea & 0x1F, (sea >> 11) & 0x1F);
    // Below 0x4000 the red part is under 8 of 31.
    EXPECT_LT(scales.Pixel(64, 24), 0x4000);
}

TEST_F(DemoGame, PicturesAreEightBitStripsAndPalettes) {
    // Reads the fields of a BMP header by offset and returns false for a wrong signature, a file
    // shorter than the 54-byte header or missing pixel data. The outputs are set only once the
    // signature and length have passed.
    auto header = [](const std::string& bytes, int& width, int& height, int& bits, int& compression) {
        if (bytes.size() < 54 || bytes.substr(0, 2) != "BM") return false;
        width = Le32(bytes, 18);
        height = Le32(bytes, 22);
        bits = static_cast<uint8_t>(bytes[28]) | static_cast<uint8_t>(bytes[29]) << 8;
        compression = Le32(bytes, 30);
        // Each pixel row is padded to a multiple of four bytes, so a width of 45 takes 48. Bytes
        // beyond the pixel data are allowed.
        return static_cast<size_t>(Le32(bytes, 10)) + static_cast<size_t>((width + 3) & ~3) * height <= bytes.size();
    };
    int width, height, bits, compression;
    for (int family = 0; family < 6; ++family)
        for (int variant = 1; variant <= kLandscapeVariants; ++variant) {
            std::string file =
                std::string("gfx\\map\\landscape\\") + kLandscapeFamilies[family] + std::to_string(variant) + ".bmp";
            std::string bytes = ReadBytes(GamePath(file));
            ASSERT_TRUE(header(bytes, width, height, bits, compression)) << file;
            EXPECT_EQ(bits, 8);
            EXPECT_EQ(compression, 0);
            EXPECT_EQ(width % 2, 0) << "two frames of equal width";
            // Both frames show something, and the winter frame differs from summer.
            std::string pixels = bytes.substr(Le32(bytes, 10));
            int stride = (width + 3) & ~3;
            int summer = 0, winter = 0, differ = 0;
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width / 2; ++x) {
                    // The left half is summer and the right half winter. In a picture 90 wide, x =
                    // 10 is compared with x = 55 of the same row, so the order in which rows are
                    // stored doesn't matter. Index 0 counts as empty.
                    char a = pixels[y * stride + x], b = pixels[y * stride + x + width / 2];
                    summer += a != 0;
                    winter += b != 0;
                    differ += a != b;
                }
            EXPECT_GT(summer, 30) << file;
            EXPECT_GT(winter, 30) << file;
            EXPECT_GT(differ, 0) << file;
        }
    for (const char* file : {"gfx\\infantry.bmp", "gfx\\boat.bmp", "gfx\\dummy.bmp", "no image.bmp",
                             "gfx\\palette\\landscape_palette.bmp"}) {
        // Only the header and the depth are checked for these files; they have no second frame to
        // compare.
        ASSERT_TRUE(header(ReadBytes(GamePath(file)), width, height, bits, compression)) << file;
        EXPECT_EQ(bits, 8) << file;
    }
    std::string act = ReadBytes(GamePath("gfx\\palette\\palette.act"));
    // 256 colours of three bytes each.
    ASSERT_EQ(act.size(), 768u);
    // The length is given explicitly because the string starts with a zero byte, which would
    // otherwise end it at once.
    EXPECT_EQ(act.substr(0, 3), std::string("\x00\xFF\x00", 3));  // index 0 is the transparent key
}
