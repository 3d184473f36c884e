/*
 * Reads the box file as records of four little-endian 32-bit numbers, one record per province id
 * from 0, and answers lookups by id.
 */
#include "map/BoundingBoxTable.h"

#include <vector>

#include "platform/GamePath.h"
#include "text/BinaryFile.h"

namespace {

int32_t Le32(const uint8_t* p) {
    // The top byte is made unsigned first, since shifting it as an int could run into the sign
    // bit.
    return static_cast<int32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24));
}

}  // namespace

bool CBoundingBoxTable::Load(const std::string& gameDir) {
    return LoadFile(ResolveGamePath(gameDir, "map\\boundbox.tbl"));
}

bool CBoundingBoxTable::LoadFile(const std::string& path) {
    boxes_.fill(BoundingBox{});
    CBinaryFile file(path);
    std::vector<uint8_t> bytes(static_cast<size_t>(kProvinceRows) * 16);
    size_t got = 0;
    if (!file.Failed()) {
        got = std::min<size_t>(bytes.size(), static_cast<size_t>(file.Size()));
        if (!file.Read(bytes.data(), got)) got = 0;
    }
    // Only whole records count: a file of 40 bytes fills boxes 0 and 1, its last 8 bytes are
    // dropped and the result is false.
    for (size_t id = 0; id < got / 16; ++id) {
        const uint8_t* p = bytes.data() + id * 16;
        boxes_[id] = BoundingBox{Le32(p), Le32(p + 4), Le32(p + 8), Le32(p + 12)};
    }
    return got == bytes.size();
}

const BoundingBox& CBoundingBoxTable::Box(int id) const {
    static const BoundingBox kEmpty{};
    return id >= 0 && id < kProvinceSlots ? boxes_[id] : kEmpty;
}

void CBoundingBoxTable::Centre(const BoundingBox& box, int32_t& x, int32_t& y) {
    // 64 bits hold the difference of any two edges; edges 10 and 15 give 10 + 5 / 2 = 12.
    x = static_cast<int32_t>(box.left + (static_cast<int64_t>(box.right) - box.left) / 2);
    y = static_cast<int32_t>(box.top + (static_cast<int64_t>(box.bottom) - box.top) / 2);
}
