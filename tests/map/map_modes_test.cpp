#include <gtest/gtest.h>

#include <string>

#include "map/MapTestSupport.h"
#include "map/MapThemes.h"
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
    map->SetMapMode(kOurs, 99);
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

TEST_F(MapModeTest, PoliticalModePaintsEachOwnedProvinceInItsOwnersFirstColour) {
    // Ours (RUS) red, theirs (SWE) dark blue.
    game.Countries().LoadCountryDatabase(
        dir.Write("country.csv", "h\nRUS;Red;Blue;latin;RUS;RUS;RUS;RUS;1;1;1;1;1;1;1;1;0;\n"
                                 "SWE;DarkBlue;Red;latin;SWE;SWE;SWE;SWE;1;1;1;1;1;1;1;1;0;\nEND\n"));
    map->SetMapMode(kOurs, kPoliticalMode);
    // Owners 7 7 9 9 - (sea) (water) - -: unowned land as in the owned mode.
    EXPECT_EQ(Colours(), (Codes{16, 16, 20, 20, 2, 23, 23, 2, 2}));
    EXPECT_EQ(map->Province(10).shade, 0);  // the selection is shaded as in the other modes
    EXPECT_NE(map->DisplayFlags() & CMap::kShowOwnerBorders, 0u);

    // The colour follows the owner and the owner's row of the country table.
    source.owners[1] = kTheirs;
    source.owners[5] = kOurs;
    map->SetMapMode(kOurs, kPoliticalMode);
    EXPECT_EQ(Colours(), (Codes{20, 16, 20, 20, 16, 23, 23, 2, 2}));
    game.Countries().LoadCountryDatabase(
        dir.Write("country2.csv", "h\nRUS;Green;Blue;latin;RUS;RUS;RUS;RUS;1;1;1;1;1;1;1;1;0;\nEND\n"));
    map->SetMapMode(0, kPoliticalMode);
    EXPECT_EQ(Colours(), (Codes{20, 1, 20, 20, 1, 23, 23, 2, 2}));
}

// Provinces 1 to 5 as a chain of land (1-2-3-4-5), 6 and 7 water.
class ThemeModeTest : public MapModeTest {
protected:
    void SetUp() override {
        MapModeTest::SetUp();
        for (int id = 1; id <= 4; ++id) {
            map->Province(id).neighbours.push_back(AdjacencyEntry{id + 1, 0, 0});
            map->Province(id + 1).neighbours.push_back(AdjacencyEntry{id, 0, 0});
        }
        map->Province(5).neighbours.push_back(AdjacencyEntry{6, 0, 0});
        map->Province(6).neighbours.push_back(AdjacencyEntry{5, 0, 0});
    }

    struct Theme {
        int mode;
        int32_t CProvince::*field;
    };
    static constexpr Theme kThemes[] = {
        {kReligionMode, &CProvince::religion}, {kCultureMode, &CProvince::culture},
        {kGoodsMode, &CProvince::goods},       {kAreaMode, &CProvince::area},
        {kRegionMode, &CProvince::region},     {kContinentMode, &CProvince::continent},
    };
    // Every world province gets the value; 1 to 9 then the ones given.
    void SetValues(int32_t CProvince::*field, const Codes& values) {
        for (int id = 1; id <= kLastWorldProvince; ++id) map->Province(id).*field = 0;
        for (size_t i = 0; i < values.size(); ++i) map->Province(static_cast<int>(i) + 1).*field = values[i];
    }
};

TEST_F(ThemeModeTest, EachThemePaintsAProvinceByItsValue) {
    const int32_t none = kThemePalette[0], first = kThemePalette[1], second = kThemePalette[2],
                  third = kThemePalette[3];
    for (const Theme& theme : kThemes) {
        SCOPED_TRACE(theme.mode);
        // Values of provinces 1 to 9; 6 and 7 are water whatever their value.
        SetValues(theme.field, {1, 1, 2, 3, 2, 2, 3, 0, 0});
        map->SetMapMode(kOurs, theme.mode);
        EXPECT_EQ(map->ShownMapMode(), theme.mode);
        EXPECT_EQ(Colours(), (Codes{first, first, second, third, second, 23, 23, none, none}));

        // The colour follows the value, whichever province has it.
        map->Province(1).*theme.field = 3;
        map->Province(4).*theme.field = 1;
        map->SetMapMode(kOurs, theme.mode);
        EXPECT_EQ(Colours(), (Codes{third, first, second, first, second, 23, 23, none, none}));
    }
}

TEST_F(ThemeModeTest, ValuesBeyondThePaletteShareColoursOnlyWhereTheyDoNotBorder) {
    const int32_t size = static_cast<int32_t>(kThemePalette.size());
    for (const Theme& theme : kThemes) {
        SCOPED_TRACE(theme.mode);
        // Value size wants the colour of value 0 and of value 2 * size; 1 and 2
        // border it. Province 4's value size + 2 wants the colour of 2 (province 5)
        // and borders it too. Province 9, apart, keeps its wanted colour.
        SetValues(theme.field, {size * 2, size, 0, size + 2, 2, 0, 0, 0, size * 3});
        map->SetMapMode(0, theme.mode);
        const Codes colours = Colours();
        EXPECT_NE(colours[0], colours[1]);
        EXPECT_NE(colours[1], colours[2]);
        EXPECT_NE(colours[2], colours[3]);
        EXPECT_NE(colours[3], colours[4]);
        EXPECT_EQ(colours[2], kThemePalette[0]);  // value 0 comes first and has its own
        EXPECT_EQ(colours[4], kThemePalette[2]);
        EXPECT_EQ(colours[8], kThemePalette[0]);  // value 3 * size borders nothing of its colour
        for (int32_t colour : colours) EXPECT_NE(colour, 0);  // black is left to the borders
    }
}

TEST_F(ThemeModeTest, ABorderingValueMovesAwayFromAColourThatLooksTheSame) {
    auto paint = [&](int code, double red, double green, double blue) {
        const ColourPoint point{red, green, blue, 0};
        map->ColourScales().SetScale(code, {point, point, point, point});
    };
    for (int code = 0; code < CColourScales::kScales; ++code) paint(code, 100, 100, 100);
    paint(kThemePalette[0], 255, 0, 0);
    paint(kThemePalette[5], 0, 0, 255);
    const int32_t beyond = static_cast<int32_t>(kThemePalette.size()) + 1;  // wants palette entry 1
    SetValues(&CProvince::area, {0, beyond});
    map->SetMapMode(0, kAreaMode);
    EXPECT_EQ(map->Province(2).colourCode, kThemePalette[1]);  // grey is clearly not red

    paint(kThemePalette[1], 250, 0, 0);  // now it looks like value 0's red
    map->SetMapMode(0, kAreaMode);
    EXPECT_EQ(map->Province(1).colourCode, kThemePalette[0]);
    EXPECT_EQ(map->Province(2).colourCode, kThemePalette[5]);  // the farthest from red
}

TEST_F(MapModeTest, AHeldModeShowsUntilReleasedAndThenThePanelsLastWish) {
    int repaints = 0;
    map->SetMapModeListener([&] { ++repaints; });
    map->SetMapMode(kOurs, kOwnedMode);
    const Codes owned = Colours();
    map->SetMapMode(0, kTerrainMode);
    const Codes terrain = Colours();
    map->SetMapMode(kTheirs, kControlledMode);
    const Codes theirsControlled = Colours();

    EXPECT_FALSE(map->HoldMapMode(99));
    EXPECT_FALSE(map->HoldMapMode(0));
    EXPECT_EQ(map->HeldMapMode(), 0);
    EXPECT_TRUE(map->HoldMapMode(kTerrainMode));
    EXPECT_EQ(map->HeldMapMode(), kTerrainMode);
    EXPECT_EQ(Colours(), terrain);
    // The panels go on asking; their wish is kept, the held mode shows.
    map->SetMapMode(kOurs, kOwnedMode);
    EXPECT_EQ(map->CurrentMapMode(), kOwnedMode);
    EXPECT_EQ(map->MapCountry(), kOurs);
    EXPECT_EQ(map->ShownMapMode(), kTerrainMode);
    EXPECT_EQ(Colours(), terrain);
    // Selecting repaints the held mode too.
    ASSERT_TRUE(map->SelectProvince(3));
    EXPECT_EQ(Colours(), terrain);
    EXPECT_EQ(map->Province(3).shade, 0);
    ASSERT_TRUE(map->SelectProvince(10));

    // A held mode that depends on a country sees the panels' country.
    map->SetMapMode(kTheirs, kTerrainMode);
    map->HoldMapMode(kControlledMode);
    EXPECT_EQ(Colours(), theirsControlled);

    map->SetMapMode(kOurs, kOwnedMode);
    map->RequestRedraw();
    Frame();
    EXPECT_FALSE(map->RedrawRequested());
    map->ReleaseHeldMapMode();
    EXPECT_EQ(map->HeldMapMode(), 0);
    EXPECT_EQ(map->ShownMapMode(), kOwnedMode);
    EXPECT_EQ(Colours(), owned);
    EXPECT_TRUE(map->RedrawRequested());
    EXPECT_EQ(repaints, 11);  // every SetMapMode, hold and release that painted
    map->ReleaseHeldMapMode();  // nothing held: nothing to repaint
    EXPECT_EQ(repaints, 11);
}
