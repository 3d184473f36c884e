/*
 * Wraps a C stream with a byte position, a size and a failure flag that stays set until the next
 * Open. Relative moves are turned into absolute offsets and go through Seek, which, like Read,
 * updates the position only on success. Offsets are limited to 32 bits, so larger files are
 * refused when opened.
 */
#include "text/BinaryFile.h"

#include <cerrno>
#include <climits>
#include <cstring>

#include "platform/Trace.h"

bool CBinaryFile::Open(const std::string& path) {
    Close();
    fileName_ = path.substr(0, 99);
    position_ = 0;
    size_ = 0;
    // Set first, so that every early way out reports failure; only a measured and rewound file
    // clears it.
    failed_ = true;
    stream_ = std::fopen(path.c_str(), "rb");
    if (!stream_) return failed_;
    if (std::fseek(stream_, 0, SEEK_END) == 0) {
        long end = std::ftell(stream_);
        if (end >= 0 && end <= INT32_MAX && std::fseek(stream_, 0, SEEK_SET) == 0) {
            size_ = static_cast<int32_t>(end);
            failed_ = false;
        }
    }
    return failed_;
}

void CBinaryFile::Close() {
    if (stream_) std::fclose(stream_);
    stream_ = nullptr;
}

void CBinaryFile::SetError(const std::string& text) {
    errorText_ = text.substr(0, 199);
    failed_ = true;
    // The text goes in as an argument, since a file name may contain percent signs.
    Trace("%s", errorText_.c_str());
}

bool CBinaryFile::Read(void* buffer, size_t count) {
    if (failed_ || !stream_) return false;
    // Compared by subtraction, because adding count to the position could overflow.
    if (count > static_cast<size_t>(INT32_MAX - position_) ||
        std::fread(buffer, 1, count, stream_) != count) {
        const char* reason = std::ferror(stream_) ? std::strerror(errno) : "end of file";
        SetError(" Error reading file " + fileName_ + " (" + reason + ")!\n");
        return false;
    }
    position_ += static_cast<int32_t>(count);
    return true;
}

bool CBinaryFile::ReadItems(void* buffer, size_t size, size_t count) {
    // A wrapped product would read too few bytes and still report success.
    if (size != 0 && count > SIZE_MAX / size) return false;
    return Read(buffer, size * count);
}

bool CBinaryFile::Seek(int32_t offset) {
    if (!stream_ || offset < 0 || std::fseek(stream_, offset, SEEK_SET) != 0) {
        SetError(" Error seeking in file " + fileName_ + "!\n");
        return false;
    }
    position_ = offset;
    return true;
}

bool CBinaryFile::Skip(int32_t offset) {
    // Added in 64 bits, so that a sum past the 32-bit range is caught instead of overflowing.
    int64_t target = static_cast<int64_t>(position_) + offset;
    if (target < 0 || target > INT32_MAX) {
        SetError(" Error seeking in file " + fileName_ + "!\n");
        return false;
    }
    return Seek(static_cast<int32_t>(target));
}

// The offset counts back from the end: 10 in a file of 100 bytes leads to 90.
bool CBinaryFile::SeekFromEnd(int32_t offset) {
    int64_t target = static_cast<int64_t>(size_) - offset;
    if (target < 0 || target > INT32_MAX) {
        SetError(" Error seeking in file " + fileName_ + "!\n");
        return false;
    }
    return Seek(static_cast<int32_t>(target));
}

int32_t CBinaryFile::Tell() {
    if (failed_ || !stream_) return -1;
    long position = std::ftell(stream_);
    if (position < 0 || position > INT32_MAX) {
        SetError("Could not return current file position in file " + fileName_ + "!\n");
        return -1;
    }
    return static_cast<int32_t>(position);
}

// Tests by opening, so a file that exists but cannot be read counts as absent.
bool CBinaryFile::FileExists(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return false;
    std::fclose(file);
    return true;
}
