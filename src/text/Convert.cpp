#include "text/Convert.h"

#include <climits>
#include <cstdlib>

int TextToInt(const char* text) {
    // The standard conversion (leading blanks, an optional sign, the leading
    // digits), written out because it runs for every number read.
    const char* p = text;
    while (*p == ' ' || (*p >= '\t' && *p <= '\r')) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    constexpr long long kBeyond = static_cast<long long>(INT_MAX) + 1;
    long long value = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        value = value * 10 + (*p - '0');
        if (value >= kBeyond) {
            value = kBeyond;  // held here: the result is clamped anyway
            break;
        }
    }
    if (negative) return value >= kBeyond ? INT_MIN : static_cast<int>(-value);
    return value > INT_MAX ? INT_MAX : static_cast<int>(value);
}

double TextToDouble(const char* text) { return std::strtod(text, nullptr); }
