/*
 * Checks the project's text-to-number functions against the C library, with reference values
 * computed at run time instead of written by hand. The integer test narrows strtoll's result to
 * the range of int. The floating-point test collects its references first and then compares them
 * twice, before and after the switch to a comma-decimal locale.
 */
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "support/TestSupport.h"
#include "text/Convert.h"

TEST(Convert, TextToIntMatchesTheStandardConversion) {
    for (const char* text : {"0", "12", "-12x", "+7", " \t\n 42", "1.5", "-", "+", "", "x1", "- 5",
                             "2147483647", "2147483648", "-2147483648", "-2147483649",
                             "99999999999999999999999", "-99999999999999999999999", "007", "1492.1.1"}) {
        long long reference = std::strtoll(text, nullptr, 10);
        // strtoll stops at the limits of long long, and these lines narrow that further to int. So
        // 2147483648 and the 23-digit number are both expected as 2147483647.
        if (reference > INT_MAX) reference = INT_MAX;
        if (reference < INT_MIN) reference = INT_MIN;
        EXPECT_EQ(TextToInt(text), reference) << '"' << text << '"';
    }
}

// The C library's conversion in the "C" locale is the reference; the result
// must not change under a comma-decimal locale ("3,5" stays 3).
TEST(Convert, TextToDoubleReadsThePointInEveryLocale) {
    const std::vector<const char*> texts = {"0", "1.5", "-2.25", "+3.5", " \t 7.125", "100.500", "1e3", "1.5E-2",
                                            ".5", "5.", "-.5", "1.2.3", "12abc", "3,5", "-", "+", "", "x",
                                            "--1", "+-1", "- 1", "0x1A", "0x.8p1", "0x", "1e", "1e+", "inf",
                                            "-Infinity", "nan", "1e999", "-1e999", "1e-999", "0.0000001",
                                            "123456789012345678901234567890"};
    std::vector<double> reference;
    // strtod follows the current locale, so the references must be taken before the switch below;
    // afterwards it would read "1.5" as 1.
    for (const char* text : texts) reference.push_back(std::strtod(text, nullptr));
    auto expectReference = [&](const char* where) {
        for (size_t i = 0; i < texts.size(); ++i) {
            const double value = TextToDouble(texts[i]);
            // NaN is unequal even to itself, so EXPECT_EQ would fail on a correct result.
            if (std::isnan(reference[i])) EXPECT_TRUE(std::isnan(value)) << where << " \"" << texts[i] << '"';
            else EXPECT_EQ(value, reference[i]) << where << " \"" << texts[i] << '"';
        }
    };
    expectReference("C locale");
    ScopedCommaLocale comma;
    // Without this check the second pass could run in the old locale and succeed without testing
    // anything.
    ASSERT_TRUE(comma.Active()) << "no de_DE.UTF-8 locale and none generated (localedef, package locales)";
    expectReference("de_DE locale");
}
