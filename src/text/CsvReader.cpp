/*
 * Holds the whole file in memory and hands it out through one cursor, position_, which reads and
 * skips advance and Rewind sets back to the start. A number is first taken as a text field and
 * then converted, so a malformed one still uses up its field and gives whatever the conversion
 * makes of it.
 */
#include "text/CsvReader.h"

#include "platform/CriticalError.h"
#include "platform/TextFile.h"
#include "text/Convert.h"

CCsvReader::CCsvReader(const std::string& path) {
    open_ = ReadTextFile(path, text_);
    if (!open_) CriticalError("excel file not found\n");
}

// A last field without a closing separator gives false, yet its text stays in field: for "a;b" the
// second call returns false with "b". The number readers then leave value untouched.
bool CCsvReader::ReadField(std::string& field, size_t limit) {
    field.clear();
    while (position_ < text_.size()) {
        char c = text_[position_++];
        if (c == ';' || c == '\n') return true;
        if (field.size() < limit) field.push_back(c);
    }
    return false;
}

bool CCsvReader::ReadInt(int32_t& value) {
    std::string field;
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
