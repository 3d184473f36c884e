#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "map/BoundingBoxTable.h"
#include "map/ShadingGrid.h"
#include "support/TestSupport.h"

namespace {

std::string Le32(int32_t value) {
    std::string out(4, '\0');
    for (int i = 0; i < 4; ++i) out[i] = static_cast<char>((static_cast<uint32_t>(value) >> (8 * i)) & 0xFF);
    return out;
}

}  // namespace

TEST(BoundingBoxTable, ReadsRecordsAndKeepsTheRestEmptyWhenShort) {
    TempDir dir;
    std::string records;
    for (int id = 0; id < 20; ++id) records += Le32(id) + Le32(id * 2) + Le32(id + 100) + Le32(id * 2 + 50);
    CBoundingBoxTable boxes;
    EXPECT_FALSE(boxes.Load(dir.Path()));  // missing
    dir.Write("map/boundbox.tbl", records + "\x01\x02");
    EXPECT_FALSE(boxes.Load(dir.Path()));  // short: 20 whole records
    EXPECT_EQ(boxes.Box(19).right, 119);
    EXPECT_EQ(boxes.Box(19).bottom, 88);
    EXPECT_EQ(boxes.Box(20).right, 0);
    EXPECT_EQ(boxes.Box(-1).left, 0);
    EXPECT_EQ(boxes.Box(kProvinceSlots).left, 0);

    std::string full;
    for (int id = 0; id < kProvinceRows; ++id) full += Le32(-10) + Le32(5) + Le32(id) + Le32(7);
    dir.Write("map/boundbox.tbl", full);
    ASSERT_TRUE(boxes.Load(dir.Path()));
    EXPECT_EQ(boxes.Box(1614).right, 1614);
    EXPECT_EQ(boxes.Box(1615).right, 0);  // pseudo-provinces keep an empty box
    int32_t x, y;
    CBoundingBoxTable::Centre(boxes.Box(1), x, y);
    EXPECT_EQ(x, -5);  // -10 + 11 / 2, rounded toward zero
    EXPECT_EQ(y, 6);
    CBoundingBoxTable::Centre(BoundingBox{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, x, y);
    EXPECT_EQ(x, -1);
    CBoundingBoxTable::Centre(BoundingBox{}, x, y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

TEST(ShadingGrid, ReadsNeighbourhoodEntriesWhenPresent) {
    TempDir dir;
    CShadingGrid grid;
    EXPECT_FALSE(grid.LoadNeighbourhood(dir.Path()));
    EXPECT_EQ(grid.Entry(0, 0).OwnLocal(), 0);

    std::string bytes(static_cast<size_t>(kCellCount) * 8, '\0');
    size_t last = (static_cast<size_t>(kCellRows - 1) * kCellColumns + kCellColumns - 1) * 8;
    const char entry[8] = {7, 1, 2, 3, 0, 10, 20, 30};
    bytes.replace(last, 8, entry, 8);
    dir.Write("map/incgrid.tbl", bytes);
    ASSERT_TRUE(grid.LoadNeighbourhood(dir.Path()));
    const NeighbourhoodEntry& e = grid.Entry(-1, kCellRows - 1);  // column -1 wraps to 591
    EXPECT_EQ(e.OwnLocal(), 7);
    EXPECT_EQ(e.NearbyLocal(3), 3);
    EXPECT_EQ(e.NearbyDistance(1), 10);
    EXPECT_EQ(e.NearbyDistance(3), 30);
    EXPECT_EQ(grid.Entry(0, kCellRows).OwnLocal(), 0);

    dir.Write("map/incgrid.tbl", bytes.substr(0, 100));
    EXPECT_FALSE(grid.LoadNeighbourhood(dir.Path()));
    EXPECT_EQ(grid.Entry(kCellColumns - 1, kCellRows - 1).OwnLocal(), 0);

    grid.SetShading(-2, 3, 99);
    EXPECT_EQ(grid.Shading(kCellColumns - 2, 3), 99);
    grid.SetShading(0, -1, 5);
    EXPECT_EQ(grid.Shading(0, -1), 0);
}
