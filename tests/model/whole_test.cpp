/*
 * Checks TruncToInt against a table of doubles: fractions are cut toward zero, values beyond the
 * 32-bit range come back as the nearer limit, and NaN of either sign gives 0.
 */
#include "model/Whole.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

TEST(TruncToInt, CutsTowardZeroAndHoldsToTheRange) {
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        double value;
        // The lowest expected value is written -2147483647 - 1, since the literal 2147483648 does
        // not fit in an int32_t.
        int32_t expected;
    } cases[] = {
        {0.0, 0},
        {-0.0, 0},
        {2.99, 2},
        {-2.99, -2},
        {0.5f, 0},
        {2147483646.9, 2147483646},
        {2147483647.0, 2147483647},
        {2147483647.5, 2147483647},
        {2147483648.0, 2147483647},
        {-2147483648.0, -2147483647 - 1},
        {-2147483648.9, -2147483647 - 1},
        {-2147483649.0, -2147483647 - 1},
        {1e30, 2147483647},
        {-1e40, -2147483647 - 1},
        {FLT_MAX, 2147483647},
        {-DBL_MAX, -2147483647 - 1},
        {kInf, 2147483647},
        {-kInf, -2147483647 - 1},
        {std::nan(""), 0},
        {-std::nan(""), 0},
        {std::numeric_limits<double>::denorm_min(), 0},
    };
    for (const auto& c : cases) EXPECT_EQ(TruncToInt(c.value), c.expected) << c.value;
}

}  // namespace
