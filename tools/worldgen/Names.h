#pragma once
// CNameGenerator: pronounceable place names in a handful of styles, one per
// part of the world, never the same name twice.
#include <set>
#include <string>

#include "Noise.h"

enum class NameStyle { Latin, Northern, Slavic, Desert, Indic, EastAsian, Southern, African, American, Oceanic };

class CNameGenerator {
public:
    explicit CNameGenerator(uint64_t seed) : random_(seed) {}
    std::string Make(NameStyle style);
    // A name for a sea zone or a lake built on a fresh name.
    std::string MakeSea(NameStyle style, bool openOcean);
    std::string MakeLake(NameStyle style);

private:
    std::string Word(NameStyle style);
    std::string Unique(NameStyle style, const char* pattern);
    CRandom random_;
    std::set<std::string> used_;
};

// The style of a region of the fixed region table.
NameStyle StyleOfRegion(int region);
