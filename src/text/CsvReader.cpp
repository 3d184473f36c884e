/*
 * Walks a text held whole in memory with one cursor, position_, which reads and skips move forward
 * and Rewind sets back to 0. The number readers go through ReadField and convert the field it cut
 * out. Reads and skips both consume the separator they stop at, so they can be mixed.
 */
#include "text/CsvReader.h"

#include <algorithm>

#include "platform/CriticalError.h"
#include "platform/TextFile.h"
#include "text/Convert.h"

CCsvReader::CCsvReader(const std::string& path) {
    open_ = ReadTextFile(path, text_);
    if (!open_) CriticalError("excel file not found\n");
}

bool CCsvReader::ReadField(std::string& field, size_t limit) {
    const char* const data = text_.data();
    const size_t size = text_.size();
    size_t stop = position_;
    while (stop < size && data[stop] != ';' && data[stop] != '\n') ++stop;
    // Held to the limit; the rest of the field is passed over.
    field.assign(data + position_, std::min(stop - position_, limit));
    // A last field without a separator is still stored although the result is false: "7;8" gives
    // "7" with true, then "8" with false.
    if (stop == size) {
        position_ = size;
        return false;
    }
    position_ = stop + 1;
    return true;
}

bool CCsvReader::ReadInt(int32_t& value) {
    std::string field;
    // On false the caller's value stays untouched, even if digits stood before the end of the
    // text.
    if (!ReadField(field)) return false;
    value = TextToInt(field);
    return true;
}

bool CCsvReader::ReadFloat(float& value) {
    double wide;
    if (!ReadDouble(wide)) return false;
    value = static_cast<float>(wide);
    return true;
}

bool CCsvReader::ReadDouble(double& value) {
    std::string field;
    if (!ReadField(field)) return false;
    value = TextToDouble(field);
    return true;
}

bool CCsvReader::SkipFields(int n) {
    for (int i = 0; i < n; ++i) {
        for (;;) {
            if (position_ >= text_.size()) return false;
            char c = text_[position_++];
            if (c == ';' || c == '\n') break;
        }
    }
    return true;
}

bool CCsvReader::SkipLines(int n) {
    for (int i = 0; i < n; ++i) {
        if (position_ >= text_.size()) return false;
        if (text_[position_++] == '\n') continue;
        for (;;) {
            if (position_ >= text_.size()) return false;
            if (text_[position_++] == '\n') break;
        }
    }
    return true;
}

bool CCsvReader::Rewind() {
    position_ = 0;
    return open_;
}
