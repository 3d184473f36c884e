/*
 * Checks how fixed-size binary tables load from disk: province bounding boxes, and the
 * neighbourhood entries of the shading grid. Each test writes a table into a temporary folder,
 * loads it and reads single records back through the public accessors. A short file makes the load
 * return false, yet its whole records stay readable and the rest read as zero. Steps within a test
 * build on each other, since the same object is loaded repeatedly.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "gamedb/ProvinceDatabase.h"
#include "platform/CriticalError.h"
#include "map/ShadingGrid.h"
#include "support/TestSupport.h"

namespace {

// Shifting the unsigned form keeps negative values well defined: -10 becomes the bytes F6 FF FF
// FF.
std::string Le32(int32_t value) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    return out;
}

}  // namespace

TEST(BoundingBoxes, ReadRecordsAndKeepTheRestEmptyWhenShort) {
    TempDir dir;
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    std::string records;
    for (int id = 0; id < 20; ++id) records += Le32(id) + Le32(id * 2) + Le32(id + 100) + Le32(id * 2 + 50);
    CProvinceDatabase provinces;
    const std::string path = dir.Path() + "/boundbox.tbl";
    provinces.Open("", "", path);
    EXPECT_FALSE(provinces.LoadBoundingBoxes());  // missing
    // The two stray bytes begin a 21st record that must not count, so province 20 keeps its zero
    // box.
    dir.Write("boundbox.tbl", records + "\x01\x02");
    EXPECT_FALSE(provinces.LoadBoundingBoxes());  // short: 20 whole records
    // Comparing the whole list also proves that each failed load reported exactly one message, in
    // order.
    EXPECT_EQ(recorder.messages, (std::vector<std::string>{"Could not open file map\\boundbox.tbl!\n",
                                                           "map\\boundbox.tbl holds 20 of 1615 bounding boxes\n"}));
    EXPECT_EQ(provinces.ProvinceById(19).boundingBox.right, 119);
    EXPECT_EQ(provinces.ProvinceById(19).boundingBox.bottom, 88);
    EXPECT_EQ(provinces.ProvinceById(20).boundingBox.right, 0);

    std::string full;
    for (int id = 0; id < kProvinceRows; ++id) full += Le32(-10) + Le32(5) + Le32(id) + Le32(7);
    dir.Write("boundbox.tbl", full);
    ASSERT_TRUE(provinces.LoadBoundingBoxes());
    EXPECT_EQ(provinces.ProvinceById(1614).boundingBox.right, 1614);
    EXPECT_EQ(provinces.ProvinceById(1615).boundingBox.right, 0);  // pseudo-provinces keep an empty box
    EXPECT_EQ(provinces.ProvinceCentre(1), (WorldPoint{-5, 6}));  // -10 + 11 / 2, rounded toward zero
    // The width here is 4294967295, too large for an int; half of it, 2147483647, added to INT_MIN
    // gives -1.
    provinces.ProvinceById(1).boundingBox = BoundingBox{INT_MIN, INT_MIN, INT_MAX, INT_MAX};
    EXPECT_EQ(provinces.ProvinceCentre(1), (WorldPoint{-1, -1}));  // no overflow
}

TEST(ShadingGrid, ReadsNeighbourhoodEntriesWhenPresent) {
    TempDir dir;
    CShadingGrid grid;
    EXPECT_FALSE(grid.LoadNeighbourhood(dir.Path()));
    EXPECT_EQ(grid.Entry(0, 0).OwnLocal(), 0);

    std::string bytes(static_cast<size_t>(kCellCount) * 8, '\0');
    // Entries are stored row by row, eight bytes each, so this is the byte offset of the last one.
    size_t last = (static_cast<size_t>(kCellRows - 1) * kCellColumns + kCellColumns - 1) * 8;
    // Byte 0 is the own local, bytes 1 to 3 the nearby locals, and bytes 5 to 7 the distances for
    // slots 1 to 3.
    const char entry[8] = {7, 1, 2, 3, 0, 10, 20, 30};
    bytes.replace(last, 8, entry, 8);
    dir.Write("map/incgrid.tbl", bytes);
    ASSERT_TRUE(grid.LoadNeighbourhood(dir.Path()));
    const NeighbourhoodEntry& e = grid.Entry(-1, kCellRows - 1);  // column -1 wraps to 591
    EXPECT_EQ(e.OwnLocal(), 7);
    EXPECT_EQ(e.NearbyLocal(3), 3);
    EXPECT_EQ(e.NearbyDistance(1), 10);
    EXPECT_EQ(e.NearbyDistance(3), 30);
    // Rows do not wrap as columns do: one past the last reads as an empty entry.
    EXPECT_EQ(grid.Entry(0, kCellRows).OwnLocal(), 0);

    // 100 bytes hold twelve whole entries, so the 7 loaded earlier into the last cell must be
    // gone.
    dir.Write("map/incgrid.tbl", bytes.substr(0, 100));
    EXPECT_FALSE(grid.LoadNeighbourhood(dir.Path()));
    EXPECT_EQ(grid.Entry(kCellColumns - 1, kCellRows - 1).OwnLocal(), 0);

    grid.SetShading(-2, 3, 99);
    EXPECT_EQ(grid.Shading(kCellColumns - 2, 3), 99);
    // A write to a row outside the grid is dropped, while the column -2 above wrapped.
    grid.SetShading(0, -1, 5);
    EXPECT_EQ(grid.Shading(0, -1), 0);
}

TEST(ShadingGrid, ShortNeighbourhoodFileKeepsItsWholeEntries) {
    TempDir dir;
    std::string bytes;
    for (int i = 0; i < 5; ++i) bytes += std::string{static_cast<char>(i + 1), 1, 2, 3, 0, 10, 20, 30};
    dir.Write("map/incgrid.tbl", bytes.substr(0, 4 * 8 + 5));  // four entries and part of a fifth
    CShadingGrid grid;
    EXPECT_FALSE(grid.LoadNeighbourhood(dir.Path()));
    EXPECT_EQ(grid.Entry(3, 0).OwnLocal(), 4);
    EXPECT_EQ(grid.Entry(3, 0).NearbyDistance(3), 30);
    // The file does hold this entry's first five bytes, starting with 5, but a partial entry must
    // read as zero throughout.
    EXPECT_EQ(grid.Entry(4, 0).OwnLocal(), 0);
    EXPECT_EQ(grid.Entry(4, 0).NearbyLocal(1), 0);
    EXPECT_EQ(grid.Entry(5, 0).OwnLocal(), 0);

    // A file read again replaces every entry of the one before.
    dir.Write("map/incgrid.tbl", std::string(8, '\x09'));
    EXPECT_FALSE(grid.LoadNeighbourhood(dir.Path()));
    EXPECT_EQ(grid.Entry(0, 0).OwnLocal(), 9);
    EXPECT_EQ(grid.Entry(3, 0).OwnLocal(), 0);
}
