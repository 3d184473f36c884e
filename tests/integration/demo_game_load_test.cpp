// Start-up on the demo game that the build writes: every table loads without a
// message, and every name the editor shows has its text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gamedb/CountryTable.h"
#include "gamedb/Cultures.h"
#include "gamedb/GameData.h"
#include "gamedb/Goods.h"
#include "gamedb/Religions.h"
#include "map/ColourScales.h"
#include "map/ShadingGrid.h"
#include "map/TileDecoder.h"
#include "platform/CriticalError.h"
#include "platform/Trace.h"
#include "text/EditorTexts.h"
#include "text/StringTree.h"
#include "text/TextDatabase.h"

namespace {

const std::string kGame = TESSARION_DEMO_GAME;

TEST(DemoGameLoad, EveryTableLoadsWithoutAMessageOrTrace) {
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    std::vector<std::string> traces;
    // The sink holds a reference to the local vector, so it has to be cleared before the test
    // returns. The checks up to that point are EXPECTs, because a failed ASSERT would leave the
    // function with the sink still set.
    SetTraceSink([&](const std::string& message) { traces.push_back(message); });

    CTextDatabase texts;
    EXPECT_TRUE(texts.Load(kGame, 0));
    CStringTree editorTexts;
    EXPECT_TRUE(LoadEditorTexts(editorTexts, kGame));
    GameData game;
    game.Load(kGame);
    game.ReloadScenarioTables();
    CShadingGrid shading;
    EXPECT_TRUE(shading.LoadNeighbourhood(kGame));
    CTileDecoder decoder;
    EXPECT_TRUE(decoder.LoadIdGrid(kGame));
    EXPECT_TRUE(decoder.LoadLightmaps(kGame));
    CColourScales scales;
    EXPECT_TRUE(scales.Load(kGame));
    scales.BuildColourTable();
    SetTraceSink(nullptr);

    // The streamed text is evaluated just when the check fails, so front() is not called on an
    // empty vector.
    EXPECT_TRUE(recorder.messages.empty()) << recorder.messages.front();
    EXPECT_TRUE(traces.empty()) << traces.front();
}

TEST(DemoGameLoad, EveryNameTheEditorShowsHasItsText) {
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    CTextDatabase texts;
    ASSERT_TRUE(texts.Load(kGame, 0));
    GameData game;
    game.Load(kGame);
    auto lookup = [&](const std::string& key) { return texts.GetText(key); };
    // A missing text is recognised by its placeholder, not by an empty string.
    auto known = [&](const std::string& text) { return text != kUnknownString; };

    for (int id = 1; id < kCountrySlotCount; ++id) {
        // More than one slot may carry the tag MIN; the one that TagToId returns is checked and
        // the others are passed over.
        if (game.IdToTag(id) == "MIN" && id != game.TagToId("MIN")) continue;
        EXPECT_TRUE(known(game.Countries().CountryName(id, lookup))) << game.IdToTag(id);
    }
    for (int code = 0; code < kGoodsCount; ++code)
        EXPECT_TRUE(known(GoodsText(code, lookup))) << GoodsKey(code);
    for (int code = 0; code <= 10; ++code)
        EXPECT_TRUE(known(ReligionText(code, lookup))) << ReligionKey(code);
    // Province names are read from the loaded records, not through the text lookup, so here the
    // check is for an empty string.
    for (int id = 1; id <= 1614; ++id) {
        const CProvince& province = game.ProvinceById(id);
        EXPECT_FALSE(province.name.empty()) << id;
    }
    EXPECT_TRUE(recorder.messages.empty());
}

}  // namespace
