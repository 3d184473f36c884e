#pragma once
// Reals from a file or from arithmetic on them may be far beyond what an
// integer holds, or not a number at all; every real that becomes a whole
// number goes through here.
#include <cstdint>

// A real cut toward zero and held to the 32-bit range: beyond it gives the
// nearest limit, NaN gives 0.
constexpr int32_t TruncToInt(double value) {
    if (!(value == value)) return 0;
    if (value >= 2147483647.0) return 2147483647;
    if (value <= -2147483648.0) return -2147483647 - 1;
    return static_cast<int32_t>(value);
}
