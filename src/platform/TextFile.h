#pragma once
// Text-mode file access, the same on every host: on reading, a carriage return
// directly before a line feed is dropped and the byte 0x1A ends the input; on
// writing, every line feed becomes a carriage return and a line feed.
#include <cstdio>
#include <string>

// Reads the whole file in text mode. False when it cannot be opened or read.
bool ReadTextFile(const std::string& path, std::string& text);

// Converts raw file bytes to their text-mode reading.
std::string TextModeFromBytes(const char* data, size_t size);
// Appends the bytes a text-mode write of the text puts in a file (every line
// feed becomes CR LF).
void AppendFileBytes(std::string& bytes, const char* text, size_t length);

// A buffered text-mode output file.
class CTextOutput {
public:
    CTextOutput() = default;
    ~CTextOutput();
    CTextOutput(const CTextOutput&) = delete;
    CTextOutput& operator=(const CTextOutput&) = delete;

    bool Open(const std::string& path);  // creates or truncates
    bool IsOpen() const { return file_ != nullptr; }
    // Writes the text; false once any write has failed.
    bool Write(const char* text, size_t length);
    bool Write(const std::string& text) { return Write(text.data(), text.size()); }
    // Writes bytes that are in their file form already (line feeds as CR LF).
    bool WriteBytes(const char* bytes, size_t length);
    // Flushes and closes; false when any write, the flush or the close failed.
    bool Close();
    bool Failed() const { return failed_; }

private:
    FILE* file_ = nullptr;
    bool failed_ = false;
    std::string converted_;
};
