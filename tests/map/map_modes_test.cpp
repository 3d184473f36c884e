#include <gtest/gtest.h>

#include <string>

#include "map/MapTestSupport.h"
#include "platform/Trace.h"

namespace {

constexpr int kOurs = FakeModeSource::kOurs;
constexpr int kTheirs = FakeModeSource::kTheirs;

class MapModeTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        SetTraceSink([this](const std::string& text) { trace += text; });
        // id: terrain, owner, controller, known by us, national
        struct Row {
            int id, terrain, owner, controller;
            bool known, national;
        } rows[] = {
            {1, 0, kOurs, kOurs, true, true},     {2, 1, kOurs, kTheirs, false, false},
            {3, 2, kTheirs, kOurs, false, false}, {4, 3, kTheirs, kTheirs, false, false},
            {5, 4, 0, 0, false, false},           {6, 5, 0, 0, true, false},
            {7, 6, 0, 0, false, false},           {8, 8, 0, 0, false, false},
            {9, 7, 0, 0, false, false},           {10, 0, kOurs, kOurs, true, false},
        };
        for (const Row& row : rows) {
            CProvince& province = map->Province(row.id);
            province.id = 1000 + row.id;  // the slot, not the row's id, names the province
            province.terrain = row.terrain;
            province.knownBy[kOurs] = row.known;
            source.owners[row.id] = row.owner;
            source.controllers[row.id] = row.controller;
            source.national[row.id] = row.national;
        }
        map->SetModeSource(&source);
        ASSERT_TRUE(map->SelectProvince(10));
        trace.clear();
    }
    void TearDown() override { SetTraceSink(nullptr); }

    std::vector<int> Colours() {
        std::vector<int> colours;
        for (int id = 1; id <= 9; ++id) colours.push_back(map->Province(id).colourCode);
        return colours;
    }
    std::vector<int> Shades() {
        std::vector<int> shades;
        for (int id = 1; id <= 10; ++id) shades.push_back(map->Province(id).shade);
        return shades;
    }

    FakeModeSource source;
    std::string trace;
};

using Codes = std::vector<int>;

}  // namespace

TEST_F(MapModeTest, EveryModePaintsItsColourCodes) {
    struct Case {
        int mode, country;
        Codes colours;  // provinces 1 to 9
    } cases[] = {
        {kTerrainMode, 0, {2, 1, 22, 7, 17, 23, 23, 0, 0}},
        {kKnownMode, kOurs, {2, 10, 10, 10, 10, 23, 10, 10, 10}},
        {kControlledMode, kOurs, {1, 11, 1, 10, 2, 23, 23, 2, 2}},
        {kOwnedMode, kOurs, {1, 1, 11, 10, 2, 23, 23, 2, 2}},
        {kNationalMode, kOurs, {1, 2, 2, 2, 2, 23, 23, 2, 2}},
        // A country the scenario does not have owns and controls nothing.
        {kOwnedMode, 20, {10, 10, 10, 10, 2, 23, 23, 2, 2}},
        {kControlledMode, 20, {10, 10, 10, 10, 2, 23, 23, 2, 2}},
        {kKnownMode, 20, {10, 10, 10, 10, 10, 10, 10, 10, 10}},
    };
    for (const Case& c : cases) {
        map->SetMapMode(c.country, c.mode);
        EXPECT_EQ(Colours(), c.colours) << "mode " << c.mode << " country " << c.country;
        EXPECT_EQ(map->CurrentMapMode(), c.mode);
        EXPECT_EQ(map->MapCountry(), c.country);
        EXPECT_TRUE(map->RedrawRequested());
    }
}

TEST_F(MapModeTest, SelectionIsDarkenedExceptInTheKnownModeWhereTheUnknownAre) {
    map->SetMapMode(kOurs, kOwnedMode);
    EXPECT_EQ(Shades(), (Codes{15, 15, 15, 15, 15, 15, 15, 15, 15, 0}));
    map->SetMapMode(kOurs, kKnownMode);
    EXPECT_EQ(Shades(), (Codes{15, 0, 0, 0, 0, 15, 0, 0, 0, 15}));
    map->SetMapMode(0, kTerrainMode);
    EXPECT_EQ(Shades(), (Codes{15, 15, 15, 15, 15, 15, 15, 15, 15, 0}));
}

TEST_F(MapModeTest, TerrainModeSetsTheDisplayFlagsAndReportsBadTerrains) {
    EXPECT_EQ(map->DisplayFlags(), 0u);
    map->SetMapMode(0, kTerrainMode);
    EXPECT_EQ(map->DisplayFlags(), 0x243FFu);
    EXPECT_NE(trace.find("Invalid terrain type!"), std::string::npos);  // province 9
    // Other modes keep the flags.
    map->SetMapMode(kOurs, kOwnedMode);
    EXPECT_EQ(map->DisplayFlags(), 0x243FFu);
}

TEST_F(MapModeTest, DarkProvincesAreLitAgainAndPseudoProvincesKeepTheirColours) {
    CProvince& none = map->Province(0);
    none.lit = false;
    none.colourCode = 32;
    map->Province(1617).lit = false;
    map->Province(1617).colourCode = 24 + 32;
    map->SetMapMode(0, kTerrainMode);
    EXPECT_TRUE(none.lit);
    EXPECT_EQ(none.colourCode, 2);  // terrain 0
    EXPECT_EQ(map->Province(1617).colourCode, 56);
    EXPECT_FALSE(map->Province(1617).lit);
}

TEST_F(MapModeTest, AnUnknownModeKeepsTheColoursButResetsTheShades) {
    map->SetMapMode(kOurs, kControlledMode);
    const Codes before = Colours();
    map->Province(4).shade = 3;
    map->SetMapMode(kOurs, 9);
    EXPECT_EQ(Colours(), before);
    EXPECT_EQ(map->Province(4).shade, 15);
    EXPECT_EQ(map->Province(10).shade, 0);
    EXPECT_NE(trace.find("Illegal color code!"), std::string::npos);
}

TEST_F(MapModeTest, OwnerBordersResolveWhereOwnersDiffer) {
    // A tile of province 2 and a border entry: base slot 0 (province 2),
    // neighbour slot 15 (the base itself), comparison slot 0 of province 2's
    // adjacency list (province 3).
    map->Province(2).neighbours = {AdjacencyEntry{3, 0, 0}};
    const uint16_t border = static_cast<uint16_t>(((0 + 4) << 9) | (15 << 5) | (0 << 1));
    TileBits tile{{2, border}, {1, 0, 0, 0, 0}, {1, 1, 1, 0}, {0, 0, 0, 0}};
    map->Decoder().SetLightmap(0, MakeLightmap(0, {tile}, [](int, int) { return size_t{0}; }));

    // Before the terrain mode the borders are off: the entry is province 2.
    EXPECT_EQ(map->ProvinceAtWorld(20, 20), 2);
    map->SetMapMode(0, kTerrainMode);
    map->Decoder().InvalidateCache();
    EXPECT_EQ(map->ProvinceAtWorld(20, 20), 1615);  // owners 7 and 9 differ
    EXPECT_EQ(map->ProvinceAtWorld(5, 5), 2);       // the top-left quarter is province 2 itself
    source.owners[3] = kOurs;
    map->Decoder().InvalidateCache();
    EXPECT_EQ(map->ProvinceAtWorld(20, 20), 2);
}
