#pragma once
// The extent of a province in world pixels, as map\boundbox.tbl stores it.
#include <cstdint>

struct BoundingBox {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
};
