#pragma once
// Three small fixed-size records: the global discoveries and establishments
// (yes/no facts named by their own keywords, always written whole) and a
// country's seven base victory points.
#include <array>
#include <string>

class CParser;
class CListValue;

// A set of flags whose keywords are consecutive keyword ids.
template <int FirstKeyword, int Count>
class CFlagSet {
public:
    static constexpr int kCount = Count;

    // A flag's statement sets it for "yes" and clears it for anything else.
    int Read(CParser& parser, const char* unexpectedMessage);
    CListValue* ToValue() const;

    bool Flag(int index) const { return flags_.at(index); }
    void SetFlag(int index, bool value) { flags_.at(index) = value; }

private:
    std::array<bool, Count> flags_{};
};

class CDiscoveries : public CFlagSet<322, 17> {  // "america" to "australia"
public:
    int Read(CParser& parser) { return CFlagSet::Read(parser, "Discoveries : Unexpected field"); }
};

class CEstablishments : public CFlagSet<348, 7> {  // "colonyamerica" to "tpjapan"
public:
    int Read(CParser& parser) { return CFlagSet::Read(parser, "Establishments : Unexpected field"); }
};

class CBaseVp {
public:
    static constexpr int kCount = 7;

    // Reads numbers (commas allowed) after basevp = {. An eighth number, or a
    // token that is no number, comma or "}", ends the reading with a report;
    // the rest of the list is left to the caller. Always 0.
    int Read(CParser& parser);
    // The seven numbers, on one line.
    CListValue* ToValue() const;

    std::array<float, kCount> values{};
};
