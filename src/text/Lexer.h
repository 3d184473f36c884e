#pragma once
// CLexer: turns scenario text into tokens, with one token of look-ahead and a
// count of the line feeds consumed.
//
// The whole file is read at construction (text mode: CR LF becomes LF, 0x1A
// ends the input) and lexed from memory; reading a token reuses the current
// token's storage, so lexing allocates nothing per token.
//
// Comments run from "#", "!" or ";" to the end of the line. The byte 0xA4 starts
// a directive line that can switch a skipped section on or off; the section
// ends at the next 0xA4, after which the text is read as ordinary text.
#include <cstddef>
#include <memory>
#include <string>

#include "text/Token.h"

class CLexer {
public:
    static constexpr size_t kMaxDirective = 8191;
    static constexpr size_t kMaxFileName = 255;

    // Reads the file at path. A file that cannot be read shows
    // "Couldn't open file:%s\n"; the lexer then reports end of input at once.
    explicit CLexer(const std::string& path);

    // Lexes text already in memory, which must be in its text-mode form (line
    // feeds only); name stands for the file name in reports.
    static std::unique_ptr<CLexer> FromText(const std::string& name, std::string text);

    CLexer(const CLexer&) = delete;
    CLexer& operator=(const CLexer&) = delete;

    // The next token without consuming it; its id is TOKEN_EOF at end of input
    // (the text is then left from the previous token). Repeated peeks return
    // the same token.
    const Token& PeekToken() {
        if (!pending_) {
            lastResult_ = ReadOne();
            if (lastResult_ == 0) current_.id = TOKEN_EOF;
            pending_ = true;
        }
        return current_;
    }
    // 1 when a token was delivered into Current(), 0 at end of input. After a
    // peek it consumes the peeked token and returns the peek's result.
    int ReadToken() {
        if (pending_) {
            pending_ = false;
            return lastResult_;
        }
        return ReadOne();
    }

    const Token& Current() const { return current_; }
    int LineCount() const { return lineCount_; }
    const std::string& FileName() const { return fileName_; }
    bool IsOpen() const { return open_; }

    // The class of a character: 1 "=", 2 quote, 3 "{", 4 "}", 5 "(", 6 ")",
    // 8 ",", 9 comment start, 10 directive start, 0 anything else.
    static int CharClass(unsigned char c);
    // The id of a finished word: a keyword's id, TOKEN_NUMBER for a word made
    // only of digits, "." and "-", otherwise TOKEN_NAME.
    static int ClassifyWord(const char* text, size_t length);
    static int ClassifyWord(const std::string& word) { return ClassifyWord(word.data(), word.size()); }

    const char* TokenText(int id) const;

    // The offset of the first byte of the text (in its text-mode form) that no
    // scenario text holds, or npos: a control byte other than the blanks tab,
    // line feed, vertical tab, form feed and carriage return. Every other byte,
    // 0x7F and the high bytes of Windows-1252 among them, may stand in a text.
    static size_t FindForeignByte(const std::string& text);

private:
    struct FromMemory {};
    CLexer(FromMemory, const std::string& name, std::string text);

    int ReadOne();
    // Interprets the directive whose 0xA4 is at pos; false when it ends the input.
    bool ReadDirective(size_t& pos);
    void SetFileName(const std::string& name);

    std::string text_;
    size_t pos_ = 0;
    int lastResult_ = 0;
    Token current_;
    bool pending_ = false;
    bool skipping_ = false;
    bool open_ = false;
    int lineCount_ = 0;
    std::string fileName_;
};
