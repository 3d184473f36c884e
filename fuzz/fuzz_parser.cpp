// Drives the lexer and the statement reader over arbitrary bytes: a small
// generic reader follows the block convention (known fields, unknown fields
// reported and abandoned, nested blocks up to a depth limit) and reads the
// brace lists of numbers, reals, tags and kinds.
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/CriticalError.h"
#include "platform/TextFile.h"
#include "text/Parser.h"

namespace {

// The outermost block has depth 1, so one at depth 32 may still hold fields and lists, but a block
// opened inside it is reported and ends it with -2. This bounds the recursion of ReadBlock however
// deep the input nests.
constexpr int kMaxDepth = 32;

// Keeps the conversions from being optimised away.
volatile double g_sink = 0;

enum Keyword {
    kHistory = 23, kName = 25, kCountry = 29, kGlobalData = 46, kYear = 48, kMonarch = 78,
    kControlledProvinces = 84, kOwnedProvinces = 86, kTreasury = 88, kSelectableNations = 226,
    kHeader = 227, kProvince = 316, kBaseVp = 320, kDiscoveries = 321, kCot = 218,
};

class CFuzzTags : public CTagResolver {
public:
    // "SWE" gives 83, the code of its first letter; a tag of another length gives 0. IdToTag is no
    // inverse: 83 % 26 is 5, which gives "FFF".
    int TagToId(const std::string& tag) const override { return tag.size() == 3 ? tag[0] & 0x7f : 0; }
    std::string IdToTag(int id) const override { return std::string(3, static_cast<char>('A' + id % 26)); }
};

// Consumes a list whose "{" was the right token; a missing "{" is reported.
template <class Read>
void ReadList(CParser& parser, Read read) {
    // The brace was already taken as the statement's right value, so read starts at the first
    // item. Without it the list stays empty and the block goes on with its next statement.
    if (parser.Right().id != TOKEN_LBRACE) {
        parser.ReportError("No left curly");
        return;
    }
    read();
}

// Returns 0 at the closing brace, -1 at the end of the input and -2 when the block is abandoned.
// Only -1 is passed up through the nested calls; after 0 or -2 the caller reads on from where the
// lexer stands, so the rest of an abandoned block is read as statements of the level above.
int ReadBlock(CParser& parser, const std::string& name, int depth) {
    for (;;) {
        int result = parser.ReadStatement();
        if (result == 1) {
            const Token& right = parser.Right();
            switch (parser.Left().id) {
            case kCountry:
            case kProvince:
            case kMonarch:
            case kGlobalData:
            case kHeader:
            case kCot:
                if (right.id != TOKEN_LBRACE) {
                    parser.ReportError("No left curly");
                } else if (depth >= kMaxDepth) {
                    parser.ReportError(name + " : Too deep");
                    return -2;
                } else if (ReadBlock(parser, parser.Left().text, depth + 1) == -1) {
                    return -1;
                }
                break;
            case kName:
                g_sink = g_sink + static_cast<double>(right.text.size());
                break;
            case kYear:
                g_sink = g_sink + CParser::AsInt(right);
                break;
            case kTreasury:
                // One token goes through all three conversions, whatever its kind.
                g_sink = g_sink + CParser::AsFloat(right) + CParser::AsDouble(right) + CParser::AsBool(right);
                break;
            case kControlledProvinces:
            case kOwnedProvinces: {
                CIntList list;
                ReadList(parser, [&] { parser.ReadIntList(list); });
                break;
            }
            case kBaseVp: {
                CFloatList list;
                ReadList(parser, [&] { parser.ReadFloatList(list); });
                break;
            }
            case kSelectableNations: {
                CIntList list;
                ReadList(parser, [&] { parser.ReadTagList(list); });
                break;
            }
            case kDiscoveries:
            case kHistory: {
                CKindList list;
                ReadList(parser, [&] { parser.ReadKindList(list, 7); });
                break;
            }
            default:
                parser.ReportError(name + " : Unexpected field");
                return -2;
            }
            continue;
        }
        // Peeking leaves a token that is neither a closing brace nor the end for the next
        // ReadStatement.
        const Token& next = parser.Lexer().PeekToken();
        if (next.id == TOKEN_RBRACE) {
            parser.Lexer().ReadToken();
            return 0;
        }
        if (next.id == TOKEN_EOF) return -1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CRecordingErrorHandler recorder;
    CScopedErrorHandler scope(&recorder);
    // Declared before the parser, which is given its address, and so destroyed after it.
    CFuzzTags tags;
    std::string text = TextModeFromBytes(reinterpret_cast<const char*>(data), size);
    CParser parser(CLexer::FromText("Scenarios\\fuzz", std::move(text)));
    parser.SetTagResolver(&tags);
    for (;;) {
        int result = parser.ReadStatement();
        if (result == -1 || result == -2) break;
        // Dropping one token moves the loop on when no statement was read.
        if (result == 0) {
            parser.Lexer().ReadToken();
            continue;
        }
        if (parser.Right().id != TOKEN_LBRACE) {
            parser.ReportError("No left curly");
            continue;
        }
        // At this level the name is not checked: whatever stands before a "{" opens a block.
        if (ReadBlock(parser, parser.Left().text, 1) == -1) break;
    }
    return 0;
}
