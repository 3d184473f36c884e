#pragma once
// The province bounding boxes of "map\boundbox.tbl": left, top, right and bottom
// in world pixels for province ids 0 to 1614; the pseudo-provinces keep an empty
// box. A province that crosses the world's east-west seam may have a left edge
// below 0 or a right edge past the last column.
#include "model/BoundingBox.h"
#include <array>
#include <cstdint>
#include <string>

#include "map/MapGeometry.h"

class CBoundingBoxTable {
public:
    // False when the file is missing or short; the boxes not read stay empty.
    bool Load(const std::string& gameDir);
    bool LoadFile(const std::string& path);

    // The box of a province id; ids outside 0 to 1618 get an empty box.
    const BoundingBox& Box(int id) const;
    // The middle of the box, each halving rounded toward zero; never overflows.
    static void Centre(const BoundingBox& box, int32_t& x, int32_t& y);

private:
    std::array<BoundingBox, kProvinceSlots> boxes_{};
};
