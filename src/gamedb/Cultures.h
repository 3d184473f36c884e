#pragma once
// The fixed culture table: 109 culture names, index 0 is "none". Provinces,
// countries and the panels translate culture names and indexes through it.
#include <string>

inline constexpr int kCultureCount = 109;

// The first index whose name equals the word ignoring ASCII case; 0 when none does.
int CultureIndex(const std::string& name);
// The table's name of the index; "none" for an index outside the table.
const char* CultureName(int index);
