#pragma once
// CNameIndex: the names of a fixed list found in one hash look-up instead of a
// walk through the list, without regard to ASCII case (as EqualsNoCase
// compares); of equal names the first added wins, as the walk would find it.
#include <string>
#include <unordered_map>

class CNameIndex {
public:
    void Add(const std::string& name, int value) { values_.emplace(Lowered(name), value); }
    // The value of the name, or missing when no name equals it.
    int Find(const std::string& name, int missing) const {
        const auto found = values_.find(Lowered(name));
        return found == values_.end() ? missing : found->second;
    }

private:
    static std::string Lowered(std::string text) {
        for (char& c : text) {
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        }
        return text;
    }
    std::unordered_map<std::string, int> values_;
};
