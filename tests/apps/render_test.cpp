/*
 * Checks the map renderer from three sides: how command-line words become RenderOptions, what
 * RunRender returns and writes, and what OpenScenarioForMap reports about provinces. The parser
 * tests send word lists through Parse and look at the options or the error text. The run tests
 * write into a temporary folder and read the picture's size back with PngSize. Where the demo game
 * is loaded, a recording error handler is installed first, so that messages land in a list the
 * test can inspect.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "Render.h"
#include "gamedb/GameData.h"
#include "map/Map.h"
#include "platform/CriticalError.h"
#include "support/TestSupport.h"

namespace {

// The words are taken by value because argv needs writable char pointers; they point into this
// copy, which lives until the call returns. The list holds no program name and no closing null
// entry, so the parser must treat argv[0] as a real argument and stop at argc.
bool Parse(std::vector<std::string> words, RenderOptions& options, std::string& error) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    return ParseRenderArgs(static_cast<int>(argv.size()), argv.data(), options, error);
}

// Width and height from a PNG file's header.
bool PngSize(const std::string& path, uint32_t& width, uint32_t& height) {
    const std::string bytes = ReadBytes(path);
    // The size test comes first because the code below reads up to byte 23: the width sits in
    // bytes 16 to 19 and the height in 20 to 23. A file that does not exist reads as empty here
    // and so fails too.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return false;
    auto be32 = [&](size_t at) {
        uint32_t value = 0;
        // The most significant byte comes first: 00 00 02 60 gives 0x260 = 608. Without the cast
        // to an unsigned byte, a value of 0x80 or more could be sign-extended and spoil the higher
        // bits.
        for (size_t i = 0; i < 4; ++i) value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
        return value;
    };
    width = be32(16);
    height = be32(20);
    return true;
}

}  // namespace

TEST(RenderArgs, ReadsEveryOption) {
    RenderOptions options;
    std::string error;
    ASSERT_TRUE(Parse({"demo.kst", "-o", "out.png", "--mode", "owned", "--country", "eng", "--zoom", "2",
                       "--centre", "-40,7000", "--game", "g"},
                      options, error))
        << error;
    EXPECT_EQ(options.scenarioFile, "demo.kst");
    EXPECT_EQ(options.output, "out.png");
    EXPECT_EQ(options.mode, kOwnedMode);
    EXPECT_EQ(options.countryTag, "eng");
    EXPECT_EQ(options.zoom, 2);
    EXPECT_TRUE(options.hasCentre);
    EXPECT_EQ(options.centreX, -40);
    EXPECT_EQ(options.centreY, 7000);
    EXPECT_EQ(options.gameDir, "g");
    EXPECT_FALSE(options.world);

    const std::pair<const char*, int> modes[] = {
        {"terrain", kTerrainMode},   {"known", kKnownMode},     {"controlled", kControlledMode},
        {"owned", kOwnedMode},       {"national", kNationalMode}, {"political", kPoliticalMode},
        {"religion", kReligionMode}, {"culture", kCultureMode}, {"goods", kGoodsMode},
        {"area", kAreaMode},         {"region", kRegionMode},   {"continent", kContinentMode},
    };
    // Each word gets fresh options, so a mode left by the former word cannot pass for the new one.
    for (const auto& [word, mode] : modes) {
        RenderOptions chosen;
        ASSERT_TRUE(Parse({"-o", "x.png", "--mode", word}, chosen, error)) << error;
        EXPECT_EQ(chosen.mode, mode) << word;
    }

    RenderOptions defaults;
    ASSERT_TRUE(Parse({"-o", "x.png", "--world"}, defaults, error));
    EXPECT_EQ(defaults.mode, kTerrainMode);
    EXPECT_EQ(defaults.zoom, 0);
    EXPECT_TRUE(defaults.world);
    EXPECT_TRUE(defaults.scenarioFile.empty());
    EXPECT_EQ(defaults.gameDir, ".");
}

TEST(RenderArgs, RefusesWhatItCannotRead) {
    // From the third row on, the lists name an output, so the refusal must come from the fault
    // noted beside them and not from a lacking "-o".
    const std::vector<std::vector<std::string>> bad = {
        {"demo.kst"},                                   // no output
        {"-o"},                                         // no value
        {"-o", "x.png", "--mode", "politics"},          // no such mode
        {"-o", "x.png", "--mode", "Political"},         // words are lower case
        {"-o", "x.png", "--zoom", "3"},                 // zoom out of range
        {"-o", "x.png", "--zoom", "1x"},
        {"-o", "x.png", "--centre", "100"},             // no comma
        {"-o", "x.png", "--centre", "1,2,3"},
        {"-o", "x.png", "--centre", "5,5", "--world"},  // both
        {"-o", "x.png", "--colour"},                    // unknown option
        {"a.kst", "b.kst", "-o", "x.png"},              // two scenarios
    };
    for (const auto& words : bad) {
        RenderOptions options;
        std::string error;
        EXPECT_FALSE(Parse(words, options, error)) << words.back();
        EXPECT_FALSE(error.empty()) << words.back();
        // The error must fit on one line; the caller's own line feed is not part of it.
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

TEST(RenderRun, MissingGameFolderFailsWithStatusTwo) {
    TempDir dir;
    RenderOptions options;
    options.gameDir = dir.Path() + "/nowhere";
    options.output = dir.Path() + "/out.png";
    EXPECT_EQ(RunRender(options), 2);
    // ReadBytes gives an empty string for a file that is not there, which is how the tests see
    // that no picture was written.
    EXPECT_TRUE(ReadBytes(options.output).empty());
}

TEST(RenderOnDemoGame, WritesTheViewAndTheWholeWorld) {
    CRecordingErrorHandler errors;
    CScopedErrorHandler scope(&errors);
    TempDir dir;
    RenderOptions options;
    options.gameDir = TESSARION_DEMO_GAME;
    options.output = dir.Path() + "/view.png";
    ASSERT_EQ(RunRender(options), 0);
    uint32_t width = 0, height = 0;
    ASSERT_TRUE(PngSize(options.output, width, height));
    EXPECT_EQ(width, 608u);
    EXPECT_EQ(height, 544u);

    options.output = dir.Path() + "/world.png";
    options.world = true;
    options.zoom = 2;
    options.mode = kOwnedMode;
    ASSERT_EQ(RunRender(options), 0);
    ASSERT_TRUE(PngSize(options.output, width, height));
    // Zoom 2 divides each side by 4, so the world of 18944 by 7296 becomes 4736 by 1824.
    EXPECT_EQ(width, 18944u / 4);
    EXPECT_EQ(height, 7296u / 4);
    EXPECT_TRUE(errors.messages.empty());

    // What cannot be used is refused without a picture.
    options.output = dir.Path() + "/refused.png";
    // The options still carry the world, zoom and mode that just worked, so the tag alone causes
    // this refusal. It is cleared again before the scenario file is tried, and one look at the
    // shared output path covers both runs.
    options.countryTag = "XQZ";
    EXPECT_EQ(RunRender(options), 2);
    options.countryTag.clear();
    options.scenarioFile = "anything.kst";
    EXPECT_EQ(RunRender(options), 2);
    EXPECT_TRUE(ReadBytes(options.output).empty());
}

TEST(RenderOnDemoGame, ScenarioFileGivesOwnersControllersAndNationalProvinces) {
    CRecordingErrorHandler errors;
    CScopedErrorHandler scope(&errors);
    GameData game;
    game.Load(TESSARION_DEMO_GAME);
    std::string error;
    EXPECT_EQ(OpenScenarioForMap(game, FixturePath("scenario/missing.kst"), error), nullptr);
    EXPECT_FALSE(error.empty());

    std::unique_ptr<CMapModeSource> source = OpenScenarioForMap(game, FixturePath("scenario/good.kst"), error);
    ASSERT_NE(source, nullptr);
    const int swe = game.TagToId("SWE");
    EXPECT_TRUE(source->HasCountry(swe));
    EXPECT_TRUE(source->HasCountry(game.TagToId("DAN")));
    // The tag is known to the country table, but the scenario does not bring the country into
    // play.
    EXPECT_FALSE(source->HasCountry(game.TagToId("ENG")));
    EXPECT_EQ(source->OwnerOf(1), swe);
    EXPECT_EQ(source->ControllerOf(1), swe);
    EXPECT_EQ(source->OwnerOf(2), 0);
    // An id beyond the province slots answers 0, the same as a province without an owner.
    EXPECT_EQ(source->OwnerOf(5000), 0);
    EXPECT_FALSE(source->IsNational(1, swe));
    EXPECT_FALSE(source->HasWinter(1));
}
