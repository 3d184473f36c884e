#pragma once
// CBinaryFile: the reader of the binary map tables and pictures. It knows the
// file's size and keeps the text of the last error; once an operation failed,
// every further read fails without touching the stream.
#include <cstdint>
#include <cstdio>
#include <string>

class CBinaryFile {
public:
    CBinaryFile() = default;
    explicit CBinaryFile(const std::string& path) { Open(path); }
    ~CBinaryFile() { Close(); }
    CBinaryFile(const CBinaryFile&) = delete;
    CBinaryFile& operator=(const CBinaryFile&) = delete;

    // Returns the failed flag: false when the file is open.
    bool Open(const std::string& path);
    void Close();
    bool Read(void* buffer, size_t count);
    bool ReadItems(void* buffer, size_t size, size_t count);
    bool Seek(int32_t offset);
    bool Skip(int32_t offset);
    bool SeekFromEnd(int32_t offset);
    int32_t Tell();

    int32_t Size() const { return size_; }
    int32_t Position() const { return position_; }
    bool Failed() const { return failed_; }
    const std::string& ErrorText() const { return errorText_; }
    const std::string& FileName() const { return fileName_; }

    static bool FileExists(const std::string& path);

private:
    void SetError(const std::string& text);
    int32_t position_ = 0;
    std::string fileName_;  // at most 99 characters
    FILE* stream_ = nullptr;
    std::string errorText_;  // at most 199 characters
    int32_t size_ = 0;
    bool failed_ = true;
};
