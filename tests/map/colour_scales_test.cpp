#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "map/ColourScales.h"
#include "platform/CriticalError.h"
#include "support/TestSupport.h"

namespace {

// A colour-scale file in the layout the reader walks: a header, then per scale a
// title line and one row of four control points.
std::string ScaleFile(const std::string& firstRow, int scales = CColourScales::kScales) {
    std::string text = "Scale;R;G;B;N\r\n";
    for (int s = 0; s < scales; ++s) {
        text += "scale " + std::to_string(s) + "\r\n";
        text += (s == 0 ? firstRow : std::string("0;0;0;0;0;0;0;20;0;0;0;40;0;0;0;63;")) + "\r\n";
    }
    return text;
}

// Packs only the red component, so the table shows the colours as computed.
uint16_t RedOnly(int red, int, int) { return static_cast<uint16_t>(red); }

}  // namespace

TEST(ColourScales, TransformAndPacking) {
    EXPECT_DOUBLE_EQ(CColourScales::TransformComponent(100), 0.9 * (0.00234375 * 10000 + 50));
    EXPECT_DOUBLE_EQ(CColourScales::TransformComponent(0), 0);
    EXPECT_DOUBLE_EQ(CColourScales::TransformComponent(255), 251.912109375);
    EXPECT_DOUBLE_EQ(CColourScales::TransformComponent(300), 255);
    EXPECT_EQ(CColourScales::PackRgb555(255, 255, 255), 0x7FFF);
    EXPECT_EQ(CColourScales::PackRgb565(255, 255, 255), 0xFFFF);
    EXPECT_EQ(CColourScales::PackRgb555(8, 16, 24), 0x0443);
    EXPECT_EQ(CColourScales::PackRgb565(8, 16, 24), 0x0883);
    EXPECT_EQ(CColourScales::PackRgb565(400, -20, 0), 0xF800);
}

TEST(ColourScales, BuildsSegmentsAndFixedRamps) {
    TempDir dir;
    // Black at 0, white (258 reads as 255) at 4 and again at 4, white at 63.
    CColourScales scales;
    ASSERT_TRUE(scales.LoadFile(dir.Write("c.csv", ScaleFile("0;0;0;0;258;258;258;4;258;258;258;4;258;258;258;63;"))));
    EXPECT_EQ(scales.GetScale(0)[1].red, 255);
    EXPECT_EQ(scales.GetScale(0)[3].position, 63);
    scales.BuildColourTable(RedOnly);
    const int dark = CColourScales::kDarkHalf;
    // Segment 0 advances before storing: position 0 (level 32) already holds one step.
    EXPECT_EQ(scales.Pixel(32, 0), 63);
    EXPECT_EQ(scales.Pixel(33, 0), 127);
    EXPECT_EQ(scales.Pixel(35, 0), 255);  // the segment's last level carries P1
    EXPECT_EQ(scales.Pixel(32, dark), 31);
    // The equal positions make no levels; segment 2 runs from position 4 to 62.
    EXPECT_EQ(scales.Pixel(36, 0), 255);
    EXPECT_EQ(scales.Pixel(94, 0), 255);
    EXPECT_EQ(scales.Pixel(95, 0), 0);  // no step reaches level 95
    // Fixed ramps.
    EXPECT_EQ(scales.Pixel(0, 0), 226);
    EXPECT_EQ(scales.Pixel(3, dark), 247);
    EXPECT_EQ(scales.Pixel(4, 0), 255);
    EXPECT_EQ(scales.Pixel(31, 0), 9);  // 255 - 27 * 255 / 28, towards black
    EXPECT_EQ(scales.Pixel(96, 0), 255);
    EXPECT_EQ(scales.Pixel(127, 0), 56);  // towards grey 50
    EXPECT_EQ(scales.Pixel(127, dark), 28);
    // Unused colours stay empty; lookups outside the table give 0.
    EXPECT_EQ(scales.Pixel(40, 26), 0);
    EXPECT_EQ(scales.Pixel(128, 0), 0);
    EXPECT_EQ(scales.Pixel(-1, 0), 0);
}

TEST(ColourScales, PositionsOutsideTheTableAreSkippedQuickly) {
    TempDir dir;
    CColourScales scales;
    ASSERT_TRUE(scales.LoadFile(dir.Write(
        "c.csv", ScaleFile("0;0;0;-2147483648;100;100;100;-40;100;100;100;5000;0;0;0;2147483647;"))));
    auto start = std::chrono::steady_clock::now();
    scales.BuildColourTable(RedOnly);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    // Segment 1 runs from -40 to 4999 in steps of 0; segment 2 fades to black and
    // starts at position 5000, beyond the table.
    double red = CColourScales::TransformComponent(100);
    EXPECT_EQ(scales.Pixel(32, 0), static_cast<int>(red));
    EXPECT_EQ(scales.Pixel(95, 0), static_cast<int>(red));
}

TEST(ColourScales, MissingOrShortFileLeavesBlackScales) {
    TempDir dir;
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    CColourScales missing;
    EXPECT_FALSE(missing.Load(dir.Path()));
    ASSERT_EQ(recorder.messages.size(), 1u);
    EXPECT_EQ(recorder.messages[0], "excel file not found\n");
    missing.BuildColourTable(RedOnly);
    EXPECT_EQ(missing.Pixel(50, 3), 0);

    CColourScales cut;
    EXPECT_FALSE(cut.LoadFile(dir.Write("c.csv", ScaleFile("10;10;10;0;20;20;20;20;30;30;30;40;40;40;40;63;", 3))));
    EXPECT_GT(cut.GetScale(0)[3].red, 0);
    EXPECT_EQ(cut.GetScale(3)[3].red, 0);
    EXPECT_EQ(cut.GetScale(3)[3].position, 0);
}
