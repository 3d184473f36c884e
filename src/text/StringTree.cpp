/*
 * Stores strings in an unbalanced binary search tree whose nodes sit in one array and link by
 * index, with node 0 as the root. Insert and FindNode walk down by the same CompareNoCase order,
 * which is what makes a stored key findable; the other lookups build on FindNode. Keys inserted in
 * sorted order form a chain, so searches then take linear time.
 */
#include "text/StringTree.h"

#include "platform/CriticalError.h"

namespace {
inline unsigned char Lower(unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; }
}  // namespace

// Folds ASCII letters only and compares other bytes by unsigned value. A prefix sorts first: "ab"
// comes before "ABC".
int CompareNoCase(const char* a, size_t aLength, const char* b, size_t bLength) {
    size_t n = aLength < bLength ? aLength : bLength;
    for (size_t i = 0; i < n; ++i) {
        unsigned char ca = Lower(static_cast<unsigned char>(a[i]));
        unsigned char cb = Lower(static_cast<unsigned char>(b[i]));
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    if (aLength == bLength) return 0;
    return aLength < bLength ? -1 : 1;
}

void CStringTree::Insert(const std::string& key, const std::string& text, int value) {
    int parent = -1;
    bool higher = false;
    for (int index = nodes_.empty() ? -1 : 0; index >= 0;) {
        int order = CompareNoCase(key, nodes_[index].key);
        if (order == 0) CriticalError(" Duplicate string in text database %s", key.c_str());
        parent = index;
        higher = order > 0;
        index = higher ? nodes_[index].higher : nodes_[index].lower;
    }
    // The parent is linked by index after this call, since growing the array may move its nodes.
    nodes_.push_back(Node{key, text, value, -1, -1});
    int added = static_cast<int>(nodes_.size()) - 1;
    if (parent >= 0) (higher ? nodes_[parent].higher : nodes_[parent].lower) = added;
}

int CStringTree::FindNode(const std::string& key) const {
    int index = nodes_.empty() ? -1 : 0;
    while (index >= 0) {
        int order = CompareNoCase(key, nodes_[index].key);
        if (order == 0) return index;
        index = order > 0 ? nodes_[index].higher : nodes_[index].lower;
    }
    return -1;
}

// A result of -1 means absent, but a stored value of -1 looks the same.
int CStringTree::FindValue(const std::string& key) const {
    int index = FindNode(key);
    return index < 0 ? -1 : nodes_[index].value;
}

const std::string* CStringTree::Find(const std::string& key) const {
    int index = FindNode(key);
    return index < 0 ? nullptr : &nodes_[index].text;
}

std::string CStringTree::FindText(const std::string& key) const {
    const std::string* text = Find(key);
    return text ? *text : std::string(kUnknownString);
}
