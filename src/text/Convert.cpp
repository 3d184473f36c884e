#include "text/Convert.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <system_error>

namespace {

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHexDigit(char c) { return IsDigit(c) || ((c | 0x20) >= 'a' && (c | 0x20) <= 'f'); }

// Whether a number that does not fit a double is too large (rather than too
// small): the position of its first significant digit plus its exponent.
bool TooLarge(const char* begin, const char* end, bool hex) {
    const int digitSize = hex ? 4 : 1;  // hexadecimal exponents count bits
    const char exponentMark = hex ? 'p' : 'e';
    auto isDigit = [hex](char c) { return hex ? IsHexDigit(c) : IsDigit(c); };
    long long magnitude = 0;
    const char* p = begin;
    while (p < end && *p == '0') ++p;
    if (p < end && isDigit(*p)) {
        for (; p < end && isDigit(*p); ++p) magnitude += digitSize;
    } else if (p < end && *p == '.') {
        for (++p; p < end && *p == '0'; ++p) magnitude -= digitSize;
    }
    while (p < end && (*p | 0x20) != exponentMark) ++p;
    if (p < end) {
        ++p;
        const bool negative = p < end && *p == '-';
        if (p < end && (*p == '-' || *p == '+')) ++p;
        long long exponent = 0;
        for (; p < end && IsDigit(*p) && exponent < LLONG_MAX / 20; ++p) exponent = exponent * 10 + (*p - '0');
        magnitude += negative ? -exponent : exponent;
    }
    return magnitude > 0;
}

}  // namespace

int TextToInt(const char* text) {
    // The standard conversion (leading blanks, an optional sign, the leading
    // digits), written out because it runs for every number read.
    const char* p = text;
    while (IsBlank(*p)) ++p;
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

double TextToDouble(const char* text) {
    // What the C library's conversion reads in the "C" locale, whatever the
    // process locale is: leading blanks, one sign, then a decimal number with
    // a point, a hexadecimal one after "0x", or inf / nan.
    const char* p = text;
    while (IsBlank(*p)) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    if (*p == '+' || *p == '-') return 0.0;  // a second sign: no number
    const char* end = p;
    while (*end) ++end;
    std::chars_format format = std::chars_format::general;
    if (p[0] == '0' && (p[1] | 0x20) == 'x' && (IsHexDigit(p[2]) || (p[2] == '.' && IsHexDigit(p[3])))) {
        format = std::chars_format::hex;
        p += 2;
    }
    double value = 0.0;
    const std::from_chars_result result = std::from_chars(p, end, value, format);
    if (result.ec == std::errc::result_out_of_range) {
        value = TooLarge(p, result.ptr, format == std::chars_format::hex) ? HUGE_VAL : 0.0;
    } else if (result.ec != std::errc()) {
        value = 0.0;
    }
    return negative ? -value : value;
}
