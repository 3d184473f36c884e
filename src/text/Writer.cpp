/*
 * Turns tokens, numbers and lists into file text, gathered in one buffer that goes to a file or
 * into a caller's string. The layout of a shallow list is open at first: the ends of its elements
 * are kept as offsets into the buffer, so flushing is held back until the list is closed, goes on
 * one line or gets its line breaks put in afterwards. A failed open or write sets failed_, after
 * which the write calls do nothing and return -2. Close hands over what is left and gives the
 * final result.
 */
#include "text/Writer.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "model/Value.h"
#include "platform/CriticalError.h"
#include "text/Keywords.h"

namespace {
constexpr size_t kFlushSize = 1 << 18;
constexpr size_t kNoFlush = std::numeric_limits<size_t>::max();
constexpr std::string_view kFileLineBreak = "\r\n";

// "%.3f" of the value widened to double.
std::string_view FormatFloat(float value, char (&buffer)[64]) {
    // The largest float has 39 digits before the point; with sign, point and three decimals that
    // is 44 characters, so 64 are enough. 2.5 becomes "2.500".
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                std::chars_format::fixed, 3);
    if (result.ec != std::errc()) return "0.000";
    // The view points into the caller's buffer and is valid no longer than that buffer.
    return std::string_view(buffer, result.ptr - buffer);
}

std::string_view FormatInt(int value, char (&buffer)[16]) {
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string_view(buffer, result.ptr - buffer);
}

// What the writer puts in the file for each token id, made once: the token
// as written alone, as a word and as the key of a pair; and the line breaks
// of the shallow indents.
struct WrittenTexts {
    static constexpr int kIds = TOKEN_EOF + 1;
    static constexpr int kIndents = 8;
    std::string token[kIds];
    std::string word[kIds];
    std::string key[kIds];
    std::string lineBreak[kIndents];

    WrittenTexts() {
        for (int id = 0; id < kIds; ++id) {
            const std::string_view text = TokenTextView(id);
            std::string bytes;
            AppendFileBytes(bytes, text.data(), text.size());
            // These ids get no space after them; the other tokens carry their own separator, so
            // callers add none.
            const bool bare = id == TOKEN_QUOTE || id == TOKEN_NAME || id == TOKEN_NEWLINE || id == TOKEN_INDENT ||
                              id == TOKEN_SPACE;
            token[id] = bare ? bytes : bytes + " ";
            // An id without text is written as "identifier", so a pair never lacks its left side.
            word[id] = (text.empty() ? std::string("identifier") : bytes) + " ";
            key[id] = word[id] + std::string(TokenTextView(TOKEN_EQUALS)) + " ";
        }
        for (int indent = 0; indent < kIndents; ++indent) {
            lineBreak[indent] = token[TOKEN_NEWLINE];
            for (int i = 0; i < indent; ++i) lineBreak[indent] += token[TOKEN_INDENT];
        }
    }
};

const WrittenTexts& Texts() {
    // Built at the first call, then shared by all writers.
    static const WrittenTexts texts;
    return texts;
}
}  // namespace

CWriter::CWriter(const std::string& path) : CWriter(path, path) {}

// The buffer is 1024 bytes larger than the flush size, so a write that passes the mark by a little
// needs no growth. path is opened, while reportName is what the error box shows.
CWriter::CWriter(const std::string& path, const std::string& reportName)
    : buffer_(kFlushSize + 1024, '\0'), flushSize_(kFlushSize), flushAt_(kFlushSize) {
    if (!output_.Open(path)) {
        failed_ = true;
        CriticalError("Couldn't open file:%s\n", reportName.c_str());
    }
}

// In memory the text is gathered whole and handed over at the close.
CWriter::CWriter(std::string* fileBytes) : memory_(fileBytes), buffer_(1024, '\0'), flushSize_(kNoFlush), flushAt_(kNoFlush) {}

CWriter::~CWriter() {
    if (!closed_) Close();
}

Token CWriter::IntToken(int value) {
    char buffer[16];
    return Token{TOKEN_NUMBER, std::string(FormatInt(value, buffer))};
}

Token CWriter::FloatToken(float value) {
    char buffer[64];
    return Token{TOKEN_FLOAT, std::string(FormatFloat(value, buffer))};
}

Token CWriter::BoolToken(bool value) { return Token{TOKEN_BOOL, value ? "yes" : "no"}; }

Token CWriter::TextToken(std::string_view text) { return Token{TOKEN_NAME, std::string(text)}; }

Token CWriter::IdToken(int id, std::string_view text) { return Token{id, std::string(text)}; }

// At least doubles, so many small appends cost few copies; a single large text gets the exact size
// it needs. With 1024 bytes, 1000 used and 3000 wanted, the new size is 4000.
void CWriter::Grow(size_t length) { buffer_.resize(std::max(2 * buffer_.size(), used_ + length)); }

// "a\nb" is appended as "a", CR LF, "b"; a text without a line feed goes out in one piece.
void CWriter::AppendLines(std::string_view text) {
    for (size_t feed; (feed = text.find('\n')) != std::string_view::npos; text.remove_prefix(feed + 1)) {
        AppendBytes(text.substr(0, feed));
        AppendBytes(kFileLineBreak);
    }
    AppendBytes(text);
}

int CWriter::WriteToken(int id) {
    // The prepared table covers the ids 0 to 564; any other id takes the general path.
    if (id < 0 || id >= WrittenTexts::kIds) return WriteToken(id, TokenTextView(id));
    if (failed_ || closed_) return -2;
    AppendBytes(Texts().token[id]);
    return AfterWrite();
}

int CWriter::WriteKeyword(int keywordId) {
    if (keywordId < 0 || keywordId >= WrittenTexts::kIds) return WriteWord("identifier");
    if (failed_ || closed_) return -2;
    AppendBytes(Texts().word[keywordId]);
    return AfterWrite();
}

int CWriter::WriteKey(int keywordId) {
    if (keywordId < 0 || keywordId >= WrittenTexts::kIds) {
        WriteWord("identifier");
        return WriteToken(TOKEN_EQUALS);
    }
    if (failed_ || closed_) return -2;
    AppendBytes(Texts().key[keywordId]);
    return AfterWrite();
}

int CWriter::WriteInt(int value) {
    if (failed_ || closed_) return -2;
    char* at = Room(16);
    // The limit of 15 keeps one byte of the 16 for the space. The longest value, -2147483648,
    // takes 11.
    char* end = std::to_chars(at, at + 15, value).ptr;
    *end++ = ' ';
    used_ += static_cast<size_t>(end - at);
    return AfterWrite();
}

int CWriter::WriteFloat(float value) {
    char buffer[64];
    return WriteToken(TOKEN_FLOAT, FormatFloat(value, buffer));
}

int CWriter::WriteLineBreak(int indent) {
    if (failed_ || closed_) return -2;
    const WrittenTexts& texts = Texts();
    if (indent >= 0 && indent < WrittenTexts::kIndents) {
        AppendBytes(texts.lineBreak[indent]);
    } else {
        AppendBytes(texts.token[TOKEN_NEWLINE]);
        for (int i = 0; i < indent; ++i) AppendBytes(texts.token[TOKEN_INDENT]);
    }
    return AfterWrite();
}

int CWriter::WriteTokenRepeated(const Token& token, int count) {
    int status = 0;
    // Stops at the first status other than 0 and returns it; a count of 0 or less writes nothing
    // and gives 0.
    for (int i = 0; i < count && status == 0; ++i) status = WriteToken(token);
    return status;
}

int CWriter::WriteTokenRepeated(int id, int count) {
    int status = 0;
    for (int i = 0; i < count && status == 0; ++i) status = WriteToken(id);
    return status;
}

int CWriter::WriteValue(const CValue& value) { return value.Write(*this, 0); }

// Call order for a list: OpenList, then StartElement and EndElement around each element, then
// CloseList. Lists may nest, the innermost being the last in lists_. From depth 3 on a list stays
// on one line.
void CWriter::OpenList(int depth) {
    WriteToken(TOKEN_LBRACE);
    OpenListState& list = lists_.emplace_back();
    list.depth = depth;
    list.layout = depth < 3 ? OpenListState::kUnsettled : OpenListState::kOneLine;
    if (list.layout == OpenListState::kUnsettled) {
        ++unsettledLists_;
        // The marks are offsets into buffer_, and a flush would set used_ back to 0 and make them
        // meaningless.
        flushAt_ = kNoFlush;
        list.marks[0] = used_;
    }
}

void CWriter::StartElement(bool plain) {
    OpenListState& list = lists_.back();
    if (list.layout != OpenListState::kUnsettled) return;
    // A plain first element fixes the list to one line. Otherwise the choice waits for a fourth
    // element: up to three stay on one line, four or more get a line each.
    if (list.count == 0 && plain) {
        list.layout = OpenListState::kOneLine;
        Settled();
    } else if (list.count == 3) {
        SettleLines(list);
        list.layout = OpenListState::kLines;
        Settled();
    }
}

void CWriter::EndElement() {
    OpenListState& list = lists_.back();
    ++list.count;
    if (list.layout == OpenListState::kUnsettled) {
        // marks[n] is the end of element n and the start of the next. StartElement settles the
        // list at count 3, so the index does not pass 3.
        list.marks[list.count] = used_;
    } else if (list.layout == OpenListState::kLines) {
        WriteLineBreak(list.depth + 1);
    }
}

void CWriter::CloseList() {
    // Closed with three elements or fewer, the list keeps the one-line form it already has in the
    // buffer.
    if (lists_.back().layout == OpenListState::kUnsettled) Settled();
    lists_.pop_back();
    WriteToken(TOKEN_RBRACE);
}

void CWriter::Settled() {
    // Nested lists can be open in layout together, so flushing resumes when the last of them is
    // settled. In memory flushSize_ is itself kNoFlush.
    if (--unsettledLists_ == 0) flushAt_ = flushSize_;
}

// Puts a line break before each of the first three elements and before the fourth, about to be
// written. With marks 10, 14, 18, 22 and a break of 3 bytes, the elements move to 13, 20 and 27,
// the breaks land at 10, 17, 24 and 31, and used_ becomes 34. Marks of enclosing lists lie before
// marks[0] and stay valid.
void CWriter::SettleLines(OpenListState& list) {
    const WrittenTexts& texts = Texts();
    std::string lineBreak = texts.token[TOKEN_NEWLINE];
    for (int i = 0; i <= list.depth; ++i) lineBreak += texts.token[TOKEN_INDENT];
    const size_t length = lineBreak.size();
    const size_t end = used_;
    Room(4 * length);
    used_ += 4 * length;
    // Taken after Room, since growing the buffer can move its storage.
    char* data = buffer_.data();
    // From the last mark back, each stretch moves right past the breaks before it.
    for (size_t i = 4; i-- > 0;) {
        const size_t from = list.marks[i];
        const size_t to = i == 3 ? end : list.marks[i + 1];
        std::memmove(data + from + (i + 1) * length, data + from, to - from);
        std::memcpy(data + from + i * length, lineBreak.data(), length);
    }
}

bool CWriter::Flush() {
    if (failed_) return false;
    // An empty target takes over the buffer by swap, without a copy, once the unused tail is cut
    // off; a target that already holds bytes is appended to.
    if (memory_ && memory_->empty()) {
        buffer_.resize(used_);
        memory_->swap(buffer_);
    } else if (memory_) {
        memory_->append(buffer_.data(), used_);
    } else if (used_ > 0 && !output_.WriteBytes(buffer_.data(), used_)) {
        failed_ = true;
    }
    used_ = 0;
    return !failed_;
}

bool CWriter::Close() {
    // A repeated Close writes nothing and repeats the earlier result, which also lets the
    // destructor skip a closed writer.
    if (closed_) return !failed_;
    // Flush comes before the file is closed, and the file is closed even if the flush failed.
    bool ok = Flush();
    closed_ = true;
    if (output_.IsOpen() && !output_.Close()) ok = false;
    if (!ok) failed_ = true;
    return ok;
}

const char* CWriter::TokenText(int id) const { return ::TokenText(id); }

std::string_view CWriter::TokenTextView(int id) const { return ::TokenTextView(id); }

std::string CWriter::IdToTag(int id) const { return tagResolver_ ? tagResolver_->IdToTag(id) : std::string(); }
