#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>

#include "text/Convert.h"

TEST(Convert, TextToIntMatchesTheStandardConversion) {
    for (const char* text : {"0", "12", "-12x", "+7", " \t\n 42", "1.5", "-", "+", "", "x1", "- 5",
                             "2147483647", "2147483648", "-2147483648", "-2147483649",
                             "99999999999999999999999", "-99999999999999999999999", "007", "1492.1.1"}) {
        long long reference = std::strtoll(text, nullptr, 10);
        if (reference > INT_MAX) reference = INT_MAX;
        if (reference < INT_MIN) reference = INT_MIN;
        EXPECT_EQ(TextToInt(text), reference) << '"' << text << '"';
    }
}
