// Reading and writing speed of the scenario language: a deterministic,
// scenario-like text of about 10 MB read through the statement reader and the
// list readers, and a value tree of similar shape written through the writer.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "model/Value.h"
#include "text/Keywords.h"
#include "text/Parser.h"
#include "text/Writer.h"

namespace {

// Measures the scenario language in both directions. MakeScenarioText builds a text from a fixed
// seed, ScenarioPath writes it to a temporary file, and the two reading benchmarks share that
// file: one walks it with ReadBlock through CParser, the other only pulls tokens from CLexer. For
// writing, MakeTree builds values in memory and CWriter puts them into a second file. Keywords are
// registered before reading, because the walk tells lists from blocks by keyword id.
constexpr size_t kTargetSize = 10 * 1024 * 1024;

// A linear congruential generator modulo 2^64 that relies on unsigned wrap-around. The fixed seed
// gives each new object the same sequence, so results of different runs can be compared.
class CRandom {
public:
    uint32_t Next() {
        state_ = state_ * 6364136223846793005ull + 1442695040888963407ull;
        // The low bits of such a generator repeat after short periods, so the top 31 bits are
        // used.
        return static_cast<uint32_t>(state_ >> 33);
    }
    // Gives 0 to limit - 1; limit must not be zero.
    uint32_t Below(uint32_t limit) { return Next() % limit; }
private:
    uint64_t state_ = 0x5eed;
};

const char* const kNames[] = {"Castile", "Aragon", "New Granada", "Portugal", "Burgundy", "Bohemia",
                              "Novgorod", "Granada", "Saxony", "Hungary"};
const char* const kTags[] = {"SPA", "POR", "FRA", "ENG", "HOL", "SWE", "DAN", "RUS", "TUR", "VEN"};

void AppendProvinceList(std::string& text, const char* key, CRandom& random) {
    text += "    ";
    text += key;
    text += " = { ";
    // The count is drawn once, in the initialiser, and gives 4 to 43 entries. Ids run from 1 to
    // 1614 and may repeat.
    for (uint32_t i = 0, n = 4 + random.Below(40); i < n; ++i) text += std::to_string(1 + random.Below(1614)) + " ";
    text += "}\n";
}

std::string MakeScenarioText() {
    CRandom random;
    std::string text;
    // The loop tests the size before it adds a country, so the text can pass the target by up to
    // one block. A block stays well below the 4096 spare bytes, so the buffer does not have to
    // grow.
    text.reserve(kTargetSize + 4096);
    text += "# generated scenario\nheader = {\n    name = \"Benchmark\"\n"
            "    selectablenations = { SPA FRA ENG TUR }\n}\n";
    for (int country = 0; text.size() < kTargetSize; ++country) {
        text += "country = {\n";
        text += "    tag = " + std::string(kTags[country % 10]) + "\n";
        text += "    name = \"" + std::string(kNames[random.Below(10)]) + "\"\n";
        text += "    treasury = " + std::to_string(random.Below(100000)) + ".250\n";
        // The cast comes before the subtraction because the draw is unsigned: 0 has to become -3
        // and not a huge number. The relation value below does the same for -200 to 199.
        text += "    stability = " + std::to_string(static_cast<int>(random.Below(7)) - 3) + "\n";
        text += "    ; the country's provinces\n";
        AppendProvinceList(text, "ownedprovinces", random);
        AppendProvinceList(text, "controlledprovinces", random);
        AppendProvinceList(text, "knownprovinces", random);
        text += "    basevp = { 1.000 2.500 3.000 4.000 5.000 6.000 7.000 }\n";
        for (uint32_t m = 0, n = 1 + random.Below(4); m < n; ++m) {
            text += "    monarch = {\n        name = \"" + std::string(kNames[random.Below(10)]) +
                    " " + std::to_string(m + 1) + "\"\n        startdate = { day = " +
                    std::to_string(random.Below(30)) + " month = march year = " +
                    std::to_string(1400 + random.Below(400)) + " }\n        ADM = " +
                    std::to_string(random.Below(9)) + " DIP = " + std::to_string(random.Below(9)) +
                    " MIL = " + std::to_string(random.Below(9)) + "\n    }\n";
        }
        for (uint32_t l = 0, n = random.Below(3); l < n; ++l) {
            text += "    leader = { name = \"General " + std::to_string(l) + "\" rank = " +
                    std::to_string(random.Below(6)) + " fire = 2 shock = 3 manuever = 4 siege = 1 }\n";
        }
        text += "    landunit = { id = { type = 4712 id = " + std::to_string(country) +
                " } location = " + std::to_string(random.Below(1614)) + " infantry = 12000 cavalry = 4000 }\n";
        text += "    diplomacy = { relation = { tag = " + std::string(kTags[random.Below(10)]) +
                " value = " + std::to_string(static_cast<int>(random.Below(400)) - 200) + " } }\n";
        text += "}\n";
    }
    return text;
}

const std::string& ScenarioPath() {
    // The lambda runs on the first call only, so both reading benchmarks use one file. They ask
    // for the path before their timed loops, which keeps the generation out of the results.
    static const std::string path = [] {
        std::string file = (std::filesystem::temp_directory_path() / "tessarion-bench-scenario.txt").string();
        std::string text = MakeScenarioText();
        // Binary mode leaves line ends as they are, so the file is as long as the text.
        FILE* out = std::fopen(file.c_str(), "wb");
        if (out) {
            std::fwrite(text.data(), 1, text.size(), out);
            std::fclose(out);
        }
        return file;
    }();
    return path;
}

// Tells lists of bare values from blocks of statements. The numbers are keyword ids and have to
// agree with the registered table; a list key left out here would be walked by ReadBlock as if it
// held statements. ReadBlock tests for 320 before it asks, as that list is read as floats.
bool IsListKeyword(int id) {
    switch (id) {
    case 84: case 85: case 86: case 87:  // province sets
    case 226:                            // selectable nations
    case 320:                            // base victory points
        return true;
    default:
        return false;
    }
}

// Totals of one pass: statements at all depths, and the elements of the lists.
struct ReadCounts {
    long statements = 0;
    long items = 0;
};

// Reads a block to its closing brace (or the end of input). Each list is read
// into a list of its own, as a record's reader does.
int ReadBlock(CParser& parser, ReadCounts& counts) {
    // Returns 0 once the closing brace is consumed and -1 at the end of input. A landunit holding
    // id = { type id }, location, infantry and cavalry adds seven statements and no items;
    // selectablenations = { SPA FRA ENG TUR } adds one statement and four items.
    for (;;) {
        int result = parser.ReadStatement();
        if (result == 1) {
            ++counts.statements;
            if (parser.Right().id != TOKEN_LBRACE) {
                benchmark::DoNotOptimize(CParser::AsInt(parser.Right()));
                continue;
            }
            // Copied now, before a list reader or the recursion moves the parser on.
            int left = parser.Left().id;
            if (left == 320) {
                CFloatList floats;
                parser.ReadFloatList(floats);
                counts.items += floats.Count();
            } else if (IsListKeyword(left)) {
                CIntList ints;
                if (left == 226) {
                    parser.ReadTagList(ints);
                } else {
                    parser.ReadIntList(ints);
                }
                counts.items += ints.Count();
            } else if (ReadBlock(parser, counts) == -1) {
                // The end of input inside a nested block has to end the outer levels as well.
                return -1;
            }
            continue;
        }
        // Peeking leaves a token that is neither a brace nor the end in place for the next
        // ReadStatement.
        const Token& next = parser.Lexer().PeekToken();
        if (next.id == TOKEN_RBRACE) {
            parser.Lexer().ReadToken();
            return 0;
        }
        if (next.id == TOKEN_EOF) return -1;
    }
}

void BM_ReadScenario(benchmark::State& state) {
    RegisterKeywords();
    const std::string& path = ScenarioPath();
    const auto size = static_cast<int64_t>(std::filesystem::file_size(path));
    ReadCounts counts;
    for (auto _ : state) {
        CParser parser(path);
        // Reset so that the counters show one pass and not the sum of all iterations.
        counts = ReadCounts();
        // At the top level the end of the file is the normal way out, so the result is not looked
        // at.
        ReadBlock(parser, counts);
        benchmark::DoNotOptimize(counts);
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["statements"] = static_cast<double>(counts.statements);
    state.counters["list_items"] = static_cast<double>(counts.items);
}
BENCHMARK(BM_ReadScenario)->Unit(benchmark::kMillisecond);

// The lexer alone: every token of the file, including reading the file.
void BM_LexScenario(benchmark::State& state) {
    RegisterKeywords();
    const std::string& path = ScenarioPath();
    const auto size = static_cast<int64_t>(std::filesystem::file_size(path));
    long tokens = 0;
    for (auto _ : state) {
        CLexer lexer(path);
        tokens = 0;
        while (lexer.ReadToken()) ++tokens;
        benchmark::DoNotOptimize(tokens);
    }
    state.SetBytesProcessed(state.iterations() * size);
    state.counters["tokens"] = static_cast<double>(tokens);
}
BENCHMARK(BM_LexScenario)->Unit(benchmark::kMillisecond);

// A tree of countries, each a pair of lists of pairs, texts and numbers.
CValueRef<CListValue> MakeTree(int countries) {
    // Nested values are handed on as raw pointers and none is deleted here; only the root sits in
    // a CValueRef. The first argument of a pair is a key id in the numbering that IsListKeyword
    // uses, such as 86 for a province set.
    CRandom random;
    auto root = MakeValue<CListValue>();
    for (int c = 0; c < countries; ++c) {
        auto* country = new CListValue;
        country->Append(new CPairValue(64, new CIdentifierValue(std::string(kTags[c % 10]))));
        country->Append(new CPairValue(25, new CTextValue(kNames[random.Below(10)])));
        // The fraction is a quarter, which a float still holds exactly at 99999.25.
        country->Append(new CPairValue(88, new CNumberValue(static_cast<float>(random.Below(100000)) + 0.25f)));
        auto* owned = new CListValue;
        for (uint32_t i = 0, n = 4 + random.Below(40); i < n; ++i) owned->Append(new CIntegerValue(random.Below(1614)));
        country->Append(new CPairValue(86, owned));
        auto* monarch = new CListValue;
        monarch->Append(new CPairValue(25, new CTextValue("Juan")));
        monarch->Append(new CPairValue(11, new CIntegerValue(random.Below(9))));
        monarch->Append(new CPairValue(12, new CIntegerValue(random.Below(9))));
        monarch->Append(new CPairValue(13, new CIntegerValue(random.Below(9))));
        country->Append(new CPairValue(78, monarch));
        // Uses the same type number as the id blocks of the text, with the country's index as id,
        // so no two countries share a reference.
        country->Append(new CPairValue(556, new CReferenceValue({4712, static_cast<uint32_t>(c)})));
        root->Append(new CPairValue(29, country));
    }
    return root;
}

void BM_WriteTree(benchmark::State& state) {
    CValueRef<CListValue> tree = MakeTree(static_cast<int>(state.range(0)));
    std::string path = (std::filesystem::temp_directory_path() / "tessarion-bench-write.txt").string();
    int64_t bytes = 0;
    for (auto _ : state) {
        CWriter writer(path);
        writer.WriteValue(*tree);
        // Closed before the size is taken, since output still in a buffer would be missing from
        // it.
        writer.Close();
        bytes = static_cast<int64_t>(std::filesystem::file_size(path));
    }
    state.SetBytesProcessed(state.iterations() * bytes);
    std::filesystem::remove(path);
}
BENCHMARK(BM_WriteTree)->Arg(20000)->Unit(benchmark::kMillisecond);

}  // namespace
