#include "text/Writer.h"

#include <charconv>
#include <cstring>

#include "model/Value.h"
#include "platform/CriticalError.h"
#include "text/Keywords.h"

namespace {
constexpr size_t kFlushSize = 1 << 16;

bool IsWrittenBare(int id) {
    return id == TOKEN_QUOTE || id == TOKEN_NAME || id == TOKEN_NEWLINE || id == TOKEN_INDENT ||
           id == TOKEN_SPACE;
}

// "%.3f" of the value widened to double.
std::string_view FormatFloat(float value, char (&buffer)[64]) {
    auto result = std::to_chars(buffer, buffer + sizeof buffer, static_cast<double>(value),
                                std::chars_format::fixed, 3);
    if (result.ec != std::errc()) return "0.000";
    return std::string_view(buffer, result.ptr - buffer);
}

std::string_view FormatInt(int value, char (&buffer)[16]) {
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string_view(buffer, result.ptr - buffer);
}
}  // namespace

CWriter::CWriter(const std::string& path) : CWriter(path, path) {}

CWriter::CWriter(const std::string& path, const std::string& reportName) {
    if (!output_.Open(path)) {
        failed_ = true;
        CriticalError("Couldn't open file:%s\n", reportName.c_str());
    }
    buffer_.reserve(kFlushSize + 1024);
}

CWriter::CWriter(std::string* fileBytes) : memory_(fileBytes) { buffer_.reserve(kFlushSize + 1024); }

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

int CWriter::WriteToken(int id, std::string_view text) {
    if (failed_ || closed_) return -2;
    buffer_.append(text);
    if (!IsWrittenBare(id)) buffer_.push_back(' ');
    if (buffer_.size() >= kFlushSize && unsettledLists_ == 0 && !Flush()) return -2;
    return 0;
}

int CWriter::WriteToken(int id) { return WriteToken(id, TokenTextView(id)); }

int CWriter::WriteInt(int value) {
    char buffer[16];
    return WriteToken(TOKEN_NUMBER, FormatInt(value, buffer));
}

int CWriter::WriteFloat(float value) {
    char buffer[64];
    return WriteToken(TOKEN_FLOAT, FormatFloat(value, buffer));
}

int CWriter::WriteTokenRepeated(const Token& token, int count) {
    int status = 0;
    for (int i = 0; i < count && status == 0; ++i) status = WriteToken(token);
    return status;
}

int CWriter::WriteTokenRepeated(int id, int count) {
    int status = 0;
    for (int i = 0; i < count && status == 0; ++i) status = WriteToken(id);
    return status;
}

int CWriter::WriteValue(const CValue& value) { return value.Write(*this, 0); }

void CWriter::OpenList(int depth) {
    WriteToken(TOKEN_LBRACE);
    OpenListState& list = lists_.emplace_back();
    list.depth = depth;
    list.layout = depth < 3 ? OpenListState::kUnsettled : OpenListState::kOneLine;
    if (list.layout == OpenListState::kUnsettled) {
        ++unsettledLists_;
        list.marks[0] = buffer_.size();
    }
}

void CWriter::StartElement(bool plain) {
    OpenListState& list = lists_.back();
    if (list.layout != OpenListState::kUnsettled) return;
    if (list.count == 0 && plain) {
        list.layout = OpenListState::kOneLine;
        --unsettledLists_;
    } else if (list.count == 3) {
        SettleLines(list);
        list.layout = OpenListState::kLines;
        --unsettledLists_;
    }
}

void CWriter::EndElement() {
    OpenListState& list = lists_.back();
    ++list.count;
    if (list.layout == OpenListState::kUnsettled) {
        list.marks[list.count] = buffer_.size();
    } else if (list.layout == OpenListState::kLines) {
        AppendLineBreak(list.depth + 1);
    }
}

void CWriter::CloseList() {
    if (lists_.back().layout == OpenListState::kUnsettled) --unsettledLists_;
    lists_.pop_back();
    WriteToken(TOKEN_RBRACE);
}

void CWriter::SettleLines(OpenListState& list) {
    std::string lineBreak(TokenTextView(TOKEN_NEWLINE));
    for (int i = 0; i <= list.depth; ++i) lineBreak += TokenTextView(TOKEN_INDENT);
    const size_t length = lineBreak.size();
    const size_t end = buffer_.size();
    buffer_.resize(end + 4 * length);
    char* data = buffer_.data();
    // From the last mark back, each stretch moves right past the breaks before it.
    for (int i = 3; i >= 0; --i) {
        const size_t from = list.marks[i];
        const size_t to = i == 3 ? end : list.marks[i + 1];
        std::memmove(data + from + (i + 1) * length, data + from, to - from);
        std::memcpy(data + from + i * length, lineBreak.data(), length);
    }
}

void CWriter::AppendLineBreak(int indent) {
    WriteToken(TOKEN_NEWLINE);
    WriteTokenRepeated(TOKEN_INDENT, indent);
}

bool CWriter::Flush() {
    if (failed_) return false;
    if (memory_) {
        AppendFileBytes(*memory_, buffer_.data(), buffer_.size());
    } else if (!buffer_.empty() && !output_.Write(buffer_)) {
        failed_ = true;
    }
    buffer_.clear();
    return !failed_;
}

bool CWriter::Close() {
    if (closed_) return !failed_;
    bool ok = Flush();
    closed_ = true;
    if (output_.IsOpen() && !output_.Close()) ok = false;
    if (!ok) failed_ = true;
    return ok;
}

const char* CWriter::TokenText(int id) const { return ::TokenText(id); }

std::string_view CWriter::TokenTextView(int id) const { return ::TokenTextView(id); }

std::string CWriter::IdToTag(int id) const { return tagResolver_ ? tagResolver_->IdToTag(id) : std::string(); }
