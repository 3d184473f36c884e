#pragma once
// The standard conversions of token and field texts to numbers.
#include <string>

// Optional sign and the leading digits; stops at the first other character
// ("1.5" gives 1, "-" and "x" give 0). Values beyond 32 bits are clamped.
int TextToInt(const char* text);
inline int TextToInt(const std::string& text) { return TextToInt(text.c_str()); }

// The standard conversion to a real number in the "C" locale, whatever the
// process locale is (0 when the text is no number).
double TextToDouble(const char* text);
inline double TextToDouble(const std::string& text) { return TextToDouble(text.c_str()); }
