#include "text/Convert.h"

#include <climits>
#include <cstdlib>

int TextToInt(const char* text) {
    long long value = std::strtoll(text, nullptr, 10);
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

double TextToDouble(const char* text) { return std::strtod(text, nullptr); }
