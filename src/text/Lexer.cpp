#include "text/Lexer.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "platform/CriticalError.h"
#include "platform/TextFile.h"
#include "text/Keywords.h"

namespace {

// Character kinds: 0 a word character, 1 to 10 punctuation, quote, comment and
// directive starts (the character classes), kWhitespace the standard blanks.
constexpr unsigned char kWhitespace = 11;

constexpr std::array<unsigned char, 256> kKinds = [] {
    std::array<unsigned char, 256> kinds{};
    kinds['='] = TOKEN_EQUALS;
    kinds['"'] = TOKEN_QUOTE;
    kinds['{'] = TOKEN_LBRACE;
    kinds['}'] = TOKEN_RBRACE;
    kinds['('] = TOKEN_LPAREN;
    kinds[')'] = TOKEN_RPAREN;
    kinds[','] = TOKEN_COMMA;
    kinds['#'] = kinds['!'] = kinds[';'] = TOKEN_COMMENT;
    kinds[0xA4] = TOKEN_DIRECTIVE;
    for (unsigned char c : {' ', '\t', '\n', '\v', '\f', '\r'}) kinds[c] = kWhitespace;
    return kinds;
}();

constexpr std::array<bool, 256> kNumberChars = [] {
    std::array<bool, 256> number{};
    for (int c = '0'; c <= '9'; ++c) number[c] = true;
    number['.'] = number['-'] = true;
    return number;
}();

constexpr unsigned char kDirectiveByte = 0xA4;

inline unsigned char Kind(char c) { return kKinds[static_cast<unsigned char>(c)]; }

// A control byte that is not one of the blanks (tab to carriage return), by
// arithmetic so that a block of bytes is tested without a branch per byte.
constexpr bool IsForeign(unsigned char c) { return (c < '\t') | (static_cast<unsigned char>(c - '\r' - 1) < 0x20 - '\r' - 1); }

constexpr bool ForeignBytesAreTheControlsThatAreNoBlanks() {
    for (int c = 0; c < 256; ++c) {
        if (IsForeign(static_cast<unsigned char>(c)) != (c < 0x20 && kKinds[c] != kWhitespace)) return false;
    }
    return true;
}
static_assert(ForeignBytesAreTheControlsThatAreNoBlanks());

int CountLineFeeds(const char* begin, const char* end) {
    return static_cast<int>(std::count(begin, end, '\n'));
}

}  // namespace

CLexer::CLexer(const std::string& path) {
    SetFileName(path);
    open_ = ReadTextFile(path, text_);
    if (!open_) {
        text_.clear();
        CriticalError("Couldn't open file:%s\n", path.c_str());
    }
}

CLexer::CLexer(FromMemory, const std::string& name, std::string text) : text_(std::move(text)), open_(true) {
    SetFileName(name);
}

std::unique_ptr<CLexer> CLexer::FromText(const std::string& name, std::string text) {
    return std::unique_ptr<CLexer>(new CLexer(FromMemory{}, name, std::move(text)));
}

void CLexer::SetFileName(const std::string& name) { fileName_.assign(name, 0, kMaxFileName); }

int CLexer::CharClass(unsigned char c) {
    unsigned char kind = kKinds[c];
    return kind == kWhitespace ? 0 : kind;
}

int CLexer::ClassifyWord(const char* text, size_t length) {
    if (length == 0) return TOKEN_NAME;
    // No keyword is made of number characters only, so this test may come first.
    if (kNumberChars[static_cast<unsigned char>(text[0])]) {
        size_t i = 1;
        while (i < length && kNumberChars[static_cast<unsigned char>(text[i])]) ++i;
        if (i == length) return TOKEN_NUMBER;
    }
    int keyword = KeywordId(text, length);
    return keyword >= 0 ? keyword : TOKEN_NAME;
}

const char* CLexer::TokenText(int id) const { return ::TokenText(id); }

size_t CLexer::FindForeignByte(const std::string& text) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t size = text.size();
    constexpr size_t kBlock = 64;
    size_t i = 0;
    // Whole blocks first; the first block that holds one is searched byte by byte.
    for (; i + kBlock <= size; i += kBlock) {
        unsigned char found = 0;
        for (size_t k = 0; k < kBlock; ++k) found |= static_cast<unsigned char>(IsForeign(bytes[i + k]));
        if (found) break;
    }
    for (; i < size; ++i) {
        if (IsForeign(bytes[i])) return i;
    }
    return std::string::npos;
}

int CLexer::ReadOne() {
    const char* const begin = text_.data();
    const char* const end = begin + text_.size();
    const char* p = begin + pos_;
    for (;;) {
        while (p < end && Kind(*p) == kWhitespace) {
            if (*p == '\n') ++lineCount_;
            ++p;
        }
        if (p == end) {
            pos_ = text_.size();
            return 0;
        }
        const unsigned char kind = Kind(*p);
        if (kind == 0) {
            const char* start = p;
            while (p < end && Kind(*p) == 0) ++p;
            // An over-long word is cut to the token limit; the rest is dropped.
            size_t length = std::min(static_cast<size_t>(p - start), kMaxTokenText);
            current_.text.assign(start, length);
            current_.id = ClassifyWord(start, length);
            // Whitespace ending the word is consumed; punctuation is read again
            // as the next token. A word ended by the end of the text is still
            // delivered, and the next read reports the end.
            if (p < end && Kind(*p) == kWhitespace) {
                if (*p == '\n') ++lineCount_;
                ++p;
            }
            pos_ = p - begin;
            return 1;
        }
        switch (kind) {
        case TOKEN_QUOTE: {
            const char* start = p + 1;
            const char* close = static_cast<const char*>(std::memchr(start, '"', end - start));
            const char* stop = close ? close : end;
            lineCount_ += CountLineFeeds(start, stop);
            current_.text.assign(start, std::min(static_cast<size_t>(stop - start), kMaxTokenText));
            current_.id = TOKEN_NAME;
            p = close ? close + 1 : end;
            pos_ = p - begin;
            return 1;
        }
        case TOKEN_COMMENT: {
            const char* lineFeed = static_cast<const char*>(std::memchr(p, '\n', end - p));
            if (!lineFeed) {
                pos_ = text_.size();
                return 0;
            }
            ++lineCount_;
            p = lineFeed + 1;
            continue;
        }
        case TOKEN_DIRECTIVE: {
            size_t pos = p - begin;
            if (!ReadDirective(pos)) {
                pos_ = text_.size();  // the input ends here for good
                return 0;
            }
            p = begin + pos;
            continue;
        }
        default:
            current_.text.assign(1, *p);
            current_.id = kind;
            pos_ = p + 1 - begin;
            return 1;
        }
    }
}

bool CLexer::ReadDirective(size_t& pos) {
    const char* const begin = text_.data();
    const char* const end = begin + text_.size();
    const char* line = begin + pos + 1;
    const char* lineFeed = static_cast<const char*>(std::memchr(line, '\n', end - line));
    if (!lineFeed) return false;
    // The directive text is held to its limit; the rest of the line is dropped.
    size_t length = std::min(static_cast<size_t>(lineFeed - line), kMaxDirective);
    const char* p = lineFeed + 1;
    if (length < 2) return false;
    ++lineCount_;

    if (line[0] == 'I') {
        // Only an "I" line with a blank from its eleventh character on turns
        // skipping off; any other "I" line ends the input.
        if (length <= 10 || !std::memchr(line + 10, ' ', length - 10)) return false;
        skipping_ = false;
    } else if (line[0] == 'E' || line[1] == 'L') {
        skipping_ = !skipping_;
    }

    if (skipping_) {
        const char* stop = static_cast<const char*>(std::memchr(p, kDirectiveByte, end - p));
        if (!stop) return false;
        lineCount_ += CountLineFeeds(p, stop);
        p = stop + 1;  // the closing 0xA4 is not a new directive
    }
    pos = p - begin;
    return true;
}
