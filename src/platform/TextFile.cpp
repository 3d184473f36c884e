#include "platform/TextFile.h"

#include <cstring>

std::string TextModeFromBytes(const char* data, size_t size) {
    const void* eof = std::memchr(data, 0x1A, size);
    if (eof) size = static_cast<const char*>(eof) - data;
    std::string text;
    text.reserve(size);
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == '\r' && i + 1 < size && data[i + 1] == '\n') continue;
        text.push_back(data[i]);
    }
    return text;
}

bool ReadTextFile(const std::string& path, std::string& text) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::string bytes;
    char buffer[65536];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, got);
    bool ok = !std::ferror(file);
    std::fclose(file);
    if (!ok) return false;
    text = TextModeFromBytes(bytes.data(), bytes.size());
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
    size_t start = 0;
    for (size_t i = 0; i < length; ++i) {
        if (text[i] != '\n') continue;
        if (std::fwrite(text + start, 1, i - start, file_) != i - start ||
            std::fwrite("\r\n", 1, 2, file_) != 2) {
            failed_ = true;
            return false;
        }
        start = i + 1;
    }
    if (std::fwrite(text + start, 1, length - start, file_) != length - start) failed_ = true;
    return !failed_;
}

bool CTextOutput::Close() {
    if (!file_) return false;
    if (std::fflush(file_) != 0) failed_ = true;
    if (std::fclose(file_) != 0) failed_ = true;
    file_ = nullptr;
    return !failed_;
}
