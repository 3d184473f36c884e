#include "platform/TextFile.h"

#include <cstring>

#include <sys/stat.h>

namespace {

// Applies the text-mode reading in place: the input ends at the first 0x1A and
// a carriage return directly before a line feed is dropped.
void ToTextMode(std::string& text) {
    if (const void* eof = std::memchr(text.data(), 0x1A, text.size()))
        text.resize(static_cast<const char*>(eof) - text.data());
    char* data = text.data();
    const size_t size = text.size();
    size_t read = 0;
    size_t write = 0;
    for (;;) {
        const void* found = std::memchr(data + read, '\r', size - read);
        const size_t stop = found ? static_cast<size_t>(static_cast<const char*>(found) - data) : size;
        if (write != read) std::memmove(data + write, data + read, stop - read);
        write += stop - read;
        read = stop;
        if (!found) break;
        ++read;
        if (read < size && data[read] == '\n') continue;  // the line feed is copied next round
        data[write++] = '\r';
    }
    text.resize(write);
}

}  // namespace

std::string TextModeFromBytes(const char* data, size_t size) {
    std::string text(data, size);
    ToTextMode(text);
    return text;
}

void AppendFileBytes(std::string& bytes, const char* text, size_t length) {
    bytes.reserve(bytes.size() + length + length / 16);
    // Runs between line feeds are copied whole.
    const char* end = text + length;
    while (text < end) {
        const char* feed = static_cast<const char*>(std::memchr(text, '\n', static_cast<size_t>(end - text)));
        if (!feed) {
            bytes.append(text, end);
            return;
        }
        bytes.append(text, feed);
        bytes.append("\r\n", 2);
        text = feed + 1;
    }
}

bool ReadTextFile(const std::string& path, std::string& text) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    // A folder opens like a file on some hosts, and its "size" is no size.
    struct stat info {};
    if (::fstat(::fileno(file), &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fclose(file);
        return false;
    }
    std::string bytes;
    // A regular file is read in one piece straight into the text; what else
    // there is (a file that grew, a pipe) in chunks after it.
    if (S_ISREG(info.st_mode) && info.st_size > 0) {
        bytes.resize(static_cast<size_t>(info.st_size));
        bytes.resize(std::fread(bytes.data(), 1, bytes.size(), file));
    }
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok) return false;
    ToTextMode(bytes);
    text = std::move(bytes);
    return true;
}

CTextOutput::~CTextOutput() {
    if (file_) std::fclose(file_);
}

bool CTextOutput::Open(const std::string& path) {
    if (file_) Close();
    failed_ = false;
    file_ = std::fopen(path.c_str(), "wb");
    return file_ != nullptr;
}

bool CTextOutput::Write(const char* text, size_t length) {
    if (!file_ || failed_) return false;
    // The text goes out in one piece, its line feeds turned to CR LF first.
    converted_.clear();
    AppendFileBytes(converted_, text, length);
    if (std::fwrite(converted_.data(), 1, converted_.size(), file_) != converted_.size()) failed_ = true;
    return !failed_;
}

bool CTextOutput::WriteBytes(const char* bytes, size_t length) {
    if (!file_ || failed_) return false;
    if (std::fwrite(bytes, 1, length, file_) != length) failed_ = true;
    return !failed_;
}

bool CTextOutput::Close() {
    if (!file_) return false;
    if (std::fflush(file_) != 0) failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}
