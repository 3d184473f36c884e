#pragma once
// The generator's own scenario text output. A scenario is put together as
// blocks of key = value entries and plain items, and written in the layout
// that the editor's Save gives a file: every word followed by one blank, a
// quoted text by one blank after its closing quote, a block laid out one entry
// a line (indented four blanks a level, the closing brace after the last
// indentation) when it is less than three levels deep, holds more than three
// entries and starts with a key = value entry; every other block stays on one
// line. Reals are 32-bit values written with three decimals.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct DemoDate {
    int year = 0;
    int month = 0;  // 0 = January
    int day = 0;    // 0 to 29
};

// A real as the editor holds it (32-bit) and writes it ("%.3f").
std::string FormatReal(double value);

class CTextBlock {
public:
    CTextBlock& Int(std::string_view key, long long value);
    CTextBlock& Real(std::string_view key, double value);
    CTextBlock& Flag(std::string_view key, bool value);
    // A quoted text.
    CTextBlock& Text(std::string_view key, std::string_view text);
    // A bare word: a keyword or a country tag.
    CTextBlock& Word(std::string_view key, std::string_view word);
    // A typed id of a type other than a country: { type = T id = N }.
    CTextBlock& Id(std::string_view key, int type, long long id);
    CTextBlock& Date(std::string_view key, const DemoDate& date);
    CTextBlock& Block(std::string_view key, CTextBlock block);

    // Plain items, for lists of numbers, reals and tags.
    CTextBlock& Item(std::string_view word);
    CTextBlock& ItemInt(long long value);
    CTextBlock& ItemReal(double value);

    size_t Size() const { return entries_.size(); }
    bool Empty() const { return entries_.empty(); }
    // Writes the block (its braces included) at a nesting depth.
    void Write(std::string& out, int depth) const;

private:
    struct Entry {
        std::string key;    // empty for a plain item
        std::string value;  // written form of a plain value, with its blank
        std::shared_ptr<const CTextBlock> block;
    };
    CTextBlock& Add(std::string_view key, std::string value);

    std::vector<Entry> entries_;
};

std::string IdText(int type, long long id);

// A whole scenario in the order in which the editor saves one.
struct ScenarioDocument {
    CTextBlock header;
    CTextBlock globalData;
    std::vector<CTextBlock> provinces;  // by ascending province id
    std::vector<CTextBlock> tradeCentres;
    std::vector<CTextBlock> countries;  // by ascending country number
    std::vector<long long> history;
    std::vector<std::string> events;
};

// The file as Save writes it: no line break at its end.
std::string WriteScenario(const ScenarioDocument& document);

// A document split into a file that includes a second one in the place of its
// centres of trade and countries, and that second file. Reading the first
// reads the same model as the whole document; saving it writes the whole
// document. The document needs at least one centre of trade.
struct IncludePair {
    std::string mainText;
    std::string includedText;
};
IncludePair WriteIncludePair(const ScenarioDocument& document, const std::string& includedPath);
