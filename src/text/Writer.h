#pragma once
// CWriter: writes scenario text as a stream of tokens. Every token's text is
// followed by one blank, except the quote, names and the layout tokens (line
// break, indent, space), which are written bare. Line feeds reach the file as
// CR LF. The text is gathered in a buffer, in the form the file gets, and
// written out in large pieces. After the first failure nothing more is written
// and every write answers -2.
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "platform/TextFile.h"
#include "text/TagResolver.h"
#include "text/Token.h"

class CValue;

class CWriter {
public:
    // Creates or truncates the file. A file that cannot be created shows
    // "Couldn't open file:%s\n"; every write then answers -2.
    explicit CWriter(const std::string& path);
    // Writes to path; a failure to create it is reported under reportName
    // (the file the user asked for, when path is a temporary file beside it).
    CWriter(const std::string& path, const std::string& reportName);
    // Appends to fileBytes (not owned) exactly the bytes a file would get.
    explicit CWriter(std::string* fileBytes);
    ~CWriter();
    CWriter(const CWriter&) = delete;
    CWriter& operator=(const CWriter&) = delete;

    // Tokens made for writing.
    static Token IntToken(int value);              // TOKEN_NUMBER, "%d"
    static Token FloatToken(float value);          // TOKEN_FLOAT, "%.3f"
    static Token BoolToken(bool value);            // TOKEN_BOOL, yes or no
    static Token TextToken(std::string_view text);  // TOKEN_NAME
    static Token IdToken(int id, std::string_view text);

    // 0, or -2 when there is no open file or the output has failed.
    int WriteToken(const Token& token) { return WriteToken(token.id, token.text); }
    int WriteToken(int id, std::string_view text) {
        if (failed_ || closed_) return -2;
        AppendText(text);
        if (!IsWrittenBare(id)) AppendByte(' ');
        return AfterWrite();
    }
    // The token with the text of its id (TokenText): keywords, punctuation, layout.
    int WriteToken(int id);
    int WriteInt(int value);
    int WriteFloat(float value);
    // A keyword as a word of the language: its text and a blank; an id
    // without text is written "identifier", as an identifier value without a
    // keyword writes itself.
    int WriteKeyword(int keywordId);
    // The key of a pair: the keyword as a word, then "= ".
    int WriteKey(int keywordId);
    // A name and the blank after it, as a word of the language is written.
    int WriteWord(std::string_view word) {
        if (failed_ || closed_) return -2;
        AppendText(word);
        AppendByte(' ');
        return AfterWrite();
    }
    // A line break and indent times the indent token.
    int WriteLineBreak(int indent);
    // Writes the token count times, stopping at the first failure; 0 for count 0.
    int WriteTokenRepeated(const Token& token, int count);
    int WriteTokenRepeated(int id, int count);
    // Writes a value tree at depth 0.
    int WriteValue(const CValue& value);

    // A brace list written element by element, without a value tree, laid out
    // as a list value of that depth lays out its elements (see CListValue):
    // on several lines when the depth is below 3, there are more than 3
    // elements and the first is not a plain value. The layout is settled when
    // the fourth element starts or the list closes; until then the places of
    // the line breaks it may need are only marked and nothing reaches the file.
    // Lists nest: each call works on the innermost open list.
    void OpenList(int depth);  // "{ "
    void StartElement(bool plain);
    void EndElement();
    void CloseList();  // "} "
    // 0, or -2 once the output has failed or the writer is closed.
    int Status() const { return failed_ || closed_ ? -2 : 0; }

    // Flushes and closes; true when the file was open and every write, the
    // flush and the close succeeded.
    bool Close();
    bool IsOpen() const { return memory_ || output_.IsOpen(); }

    const char* TokenText(int id) const;
    std::string_view TokenTextView(int id) const;
    std::string IdToTag(int id) const;  // "" without a tag resolver
    void SetTagResolver(const CTagResolver* resolver) { tagResolver_ = resolver; }

private:
    static bool IsWrittenBare(int id) {
        return id == TOKEN_QUOTE || id == TOKEN_NAME || id == TOKEN_NEWLINE || id == TOKEN_INDENT || id == TOKEN_SPACE;
    }
    // The bytes go into the buffer in their file form: a line feed as CR LF.
    // Room gives space for length more bytes at the end (valid until the next call).
    char* Room(size_t length) {
        if (buffer_.size() - used_ < length) Grow(length);
        return buffer_.data() + used_;
    }
    void Grow(size_t length);
    void AppendByte(char c) {
        *Room(1) = c;
        ++used_;
    }
    // Bytes that hold no line feed.
    void AppendBytes(std::string_view bytes) {
        char* at = Room(bytes.size());
        if (!bytes.empty()) std::memcpy(at, bytes.data(), bytes.size());
        used_ += bytes.size();
    }
    static bool HoldsLineFeed(std::string_view text) {
        if (text.size() > 32) return text.find('\n') != std::string_view::npos;
        for (char c : text) {
            if (c == '\n') return true;
        }
        return false;
    }
    void AppendText(std::string_view text) {
        if (!HoldsLineFeed(text)) {
            AppendBytes(text);
        } else {
            AppendLines(text);
        }
    }
    void AppendLines(std::string_view text);
    int AfterWrite() { return used_ >= flushAt_ && !Flush() ? -2 : 0; }
    bool Flush();

    struct OpenListState {
        int depth;
        int count = 0;
        enum Layout { kUnsettled, kOneLine, kLines } layout;
        size_t marks[4] = {};  // buffer offsets after the brace and each of the first three elements
    };
    // Puts the line break and indent of a list of several lines at the marks
    // of its first elements.
    void SettleLines(OpenListState& list);
    void Settled();

    CTextOutput output_;
    std::string* memory_ = nullptr;
    std::string buffer_;  // its size is the room; the text is the first used_ bytes
    size_t used_ = 0;
    size_t flushSize_;    // how full the buffer gets before it is written out
    size_t flushAt_;      // flushSize_, or never while a list is unsettled
    bool failed_ = false;
    bool closed_ = false;
    const CTagResolver* tagResolver_ = nullptr;
    std::vector<OpenListState> lists_;
    int unsettledLists_ = 0;
};
