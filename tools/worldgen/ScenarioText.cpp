/*
 * Turns a scenario held as nested key and value entries into the one text string of a scenario
 * file. The building methods of CTextBlock store plain values already formatted, with their
 * closing blank, so that writing only joins strings and chooses line breaks. Three helpers emit
 * head, body and tail in a fixed order. The whole document and the split pair both go through
 * them, which keeps the two forms in step.
 */
#include "ScenarioText.h"

#include <cstdio>

namespace {

// Indexed by a month counted from 0, so 0 gives january and 11 december.
const char* const kMonths[12] = {"january", "february", "march",     "april",   "may",      "june",
                                 "july",    "august",   "september", "october", "november", "december"};

void LineBreak(std::string& out, int indent) {
    out += '\n';
    out.append(static_cast<size_t>(indent) * 4, ' ');
}

// Top-level blocks start at depth 0, so their entries are indented by one level.
void WritePair(std::string& out, const char* key, const CTextBlock& value) {
    out += key;
    out += " = ";
    value.Write(out, 0);
}

void WriteHead(std::string& out, const ScenarioDocument& document) {
    WritePair(out, "header", document.header);
    out += "\n\n";
    WritePair(out, "globaldata", document.globalData);
    for (const CTextBlock& province : document.provinces) {
        out += "\n\n";
        WritePair(out, "province", province);
    }
}

// The centres of trade and the countries, each after its line breaks.
void WriteBody(std::string& out, const ScenarioDocument& document) {
    for (const CTextBlock& centre : document.tradeCentres) {
        out += "\n\n";
        WritePair(out, "cot", centre);
    }
    // This extra break comes even without centres or countries. Between the last centre and the
    // first country there are thus three line breaks, elsewhere two.
    out += "\n";
    for (const CTextBlock& country : document.countries) {
        out += "\n\n";
        WritePair(out, "country", country);
    }
}

void WriteTail(std::string& out, const ScenarioDocument& document) {
    out += "\n\n";
    CTextBlock history;
    // Items have no key, so the list stays on one line however long it grows. An empty history
    // still writes its braces.
    for (long long entry : document.history) history.ItemInt(entry);
    WritePair(out, "history", history);
    // Events follow the history on the same line, parted by the blank that ends each value.
    for (const std::string& event : document.events) out += "event = \"" + event + "\" ";
}

}  // namespace

std::string FormatReal(double value) {
    char buffer[64];
    // The detour through float rounds as a 32-bit holder would: 16777217 comes out as
    // 16777216.000. Even the largest float, with 39 digits before the point, fits the buffer.
    std::snprintf(buffer, sizeof buffer, "%.3f", static_cast<double>(static_cast<float>(value)));
    return buffer;
}

std::string IdText(int type, long long id) {
    return "{ type = " + std::to_string(type) + " id = " + std::to_string(id) + " } ";
}

// The value must already end in its blank, since Write adds none. The null block marks the entry
// as a plain value.
CTextBlock& CTextBlock::Add(std::string_view key, std::string value) {
    entries_.push_back(Entry{std::string(key), std::move(value), nullptr});
    return *this;
}

CTextBlock& CTextBlock::Int(std::string_view key, long long value) { return Add(key, std::to_string(value) + " "); }
CTextBlock& CTextBlock::Real(std::string_view key, double value) { return Add(key, FormatReal(value) + " "); }
CTextBlock& CTextBlock::Flag(std::string_view key, bool value) { return Add(key, value ? "yes " : "no "); }
CTextBlock& CTextBlock::Text(std::string_view key, std::string_view text) {
    return Add(key, "\"" + std::string(text) + "\" ");
}
CTextBlock& CTextBlock::Word(std::string_view key, std::string_view word) { return Add(key, std::string(word) + " "); }
CTextBlock& CTextBlock::Id(std::string_view key, int type, long long id) { return Add(key, IdText(type, id)); }

CTextBlock& CTextBlock::Date(std::string_view key, const DemoDate& date) {
    CTextBlock block;
    block.Int("year", date.year);
    // A month outside 0 to 11 falls back to january rather than reading past the table.
    block.Word("month", kMonths[date.month >= 0 && date.month < 12 ? date.month : 0]);
    block.Int("day", date.day);
    return Block(key, std::move(block));
}

CTextBlock& CTextBlock::Block(std::string_view key, CTextBlock block) {
    // The nested block is shared and const, so copying a parent copies only pointers and no copy
    // can alter another's content.
    entries_.push_back(Entry{std::string(key), std::string(), std::make_shared<const CTextBlock>(std::move(block))});
    return *this;
}

CTextBlock& CTextBlock::Item(std::string_view word) { return Add({}, std::string(word) + " "); }
CTextBlock& CTextBlock::ItemInt(long long value) { return Add({}, std::to_string(value) + " "); }
CTextBlock& CTextBlock::ItemReal(double value) { return Add({}, FormatReal(value) + " "); }

void CTextBlock::Write(std::string& out, int depth) const {
    // The size test also guards front(), which must not be called on an empty block. A date has
    // exactly three entries and so stays on one line at any depth.
    const bool multiLine = depth < 3 && entries_.size() > 3 && !entries_.front().key.empty();
    const int indent = depth + 1;
    out += "{ ";
    if (multiLine) LineBreak(out, indent);
    for (const Entry& entry : entries_) {
        if (!entry.key.empty()) {
            out += entry.key;
            out += " = ";
        }
        if (entry.block) {
            entry.block->Write(out, indent);
        } else {
            out += entry.value;
        }
        // The break after the last entry indents to the entries' level, so the closing brace lines
        // up with them and not with the parent.
        if (multiLine) LineBreak(out, indent);
    }
    out += "} ";
}

std::string WriteScenario(const ScenarioDocument& document) {
    std::string out;
    WriteHead(out, document);
    WriteBody(out, document);
    WriteTail(out, document);
    return out;
}

// Builds both texts in memory only; storing the second one under includedPath is left to the
// caller.
IncludePair WriteIncludePair(const ScenarioDocument& document, const std::string& includedPath) {
    IncludePair pair;
    WriteHead(pair.mainText, document);
    pair.mainText += "\n\ninclude = \"" + includedPath + "\" ";
    WriteTail(pair.mainText, document);
    WriteBody(pair.includedText, document);
    // The included file starts with its first centre of trade: the line breaks
    // before it stand in the including file.
    if (pair.includedText.compare(0, 2, "\n\n") == 0) pair.includedText.erase(0, 2);
    return pair;
}
