#pragma once
// CCsvReader: the ";"-separated table reader of every game table. A field runs
// to the next ";" or line feed (neither belongs to it); there is no quoting.
// The file is read in text mode.
#include <cstdint>
#include <string>

class CCsvReader {
public:
    // Opens the file; a missing file shows "excel file not found\n" and leaves a
    // reader on which every read reports the end of the file.
    explicit CCsvReader(const std::string& path);
    virtual ~CCsvReader() = default;

    bool IsOpen() const { return open_; }
    // Reads up to the next ";" or line feed, which is consumed. Characters beyond
    // limit are dropped. False when the end of the file came first.
    bool ReadField(std::string& field, size_t limit = 1023);
    bool ReadInt(int32_t& value);
    bool ReadFloat(float& value);
    bool ReadDouble(double& value);
    // n times: discard up to and including the next ";" or line feed.
    bool SkipFields(int n);
    // n times: read one character and, unless it is a line feed, discard up to
    // and including the next line feed.
    bool SkipLines(int n);
    bool Rewind();

private:
    std::string text_;
    size_t position_ = 0;
    bool open_ = false;
};
