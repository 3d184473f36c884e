/*
 * Loads one language column of the text table and answers key lookups from a ternary search tree.
 * LoadFile stages the records through Add, and EndLoad sorts them and passes them to Insert middle
 * first, so that sorted input does not build long chains. Staged entries cannot be looked up until
 * EndLoad has run. Insert and Lookup must walk alike: lower and higher stay on the same key
 * character, equal moves to the next one.
 */
#include "text/TextDatabase.h"

#include <algorithm>

#include "platform/CriticalError.h"
#include "platform/GamePath.h"
#include "text/CsvReader.h"
#include "text/StringTree.h"

namespace {

// The unsigned result keeps bytes above 0x7F in the same order as Node::character, whatever the
// sign of char.
inline unsigned char Lower(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return (u >= 'A' && u <= 'Z') ? u + 32 : u;
}

// A backslash followed by "n" becomes a carriage return and a line feed, so
// the text keeps its length.
void ExpandLineBreaks(std::string& text) {
    for (size_t i = 0; i + 1 < text.size(); ++i) {
        if (text[i] == '\\' && text[i + 1] == 'n') {
            text[i] = '\r';
            text[i + 1] = '\n';
            ++i;
        }
    }
}

}  // namespace

bool CTextDatabase::Load(const std::string& gameRoot, int language) {
    return LoadFile(ResolveGamePath(gameRoot, "config\\text.csv"), language);
}

bool CTextDatabase::LoadFile(const std::string& path, int language) {
    Clear();
    // Must follow Clear, which resets loading_; otherwise Add would insert each record at once, in
    // file order.
    BeginLoad();
    CCsvReader csv(path);
    std::string key, field, text;
    for (;;) {
        bool more = csv.ReadField(key, kMaxKey);
        // Tested before the end-of-file check, so a closing record without a line break still
        // counts.
        if (EqualsNoCase(key, "#EOF")) {
            EndLoad();
            return true;
        }
        if (!more && key.empty()) break;
        // Empty keys, keys starting with "#" and keys of a single character are passed over.
        if (!key.empty() && key[0] != '#' && key.size() > 1) {
            for (char c : key)
                if (c == ' ') CriticalError("ERROR in language file, token '%s'\n", key.c_str());
            text.clear();
            // All the language columns are read, even after the wanted one, to keep the reader in
            // step with the record.
            for (int index = 0; index < kLanguages; ++index) {
                csv.ReadField(field, kMaxText);
                if (index == language) text = field;
            }
            ExpandLineBreaks(text);
            Add(key, text);
        }
        if (!more || !csv.SkipLines(1)) break;
    }
    // The file ended without "#EOF" (or was missing): keep what was read.
    EndLoad();
    return false;
}

int32_t CTextDatabase::NewNode(unsigned char character) {
    Node node;
    node.character = character;
    nodes_.push_back(node);
    return static_cast<int32_t>(nodes_.size()) - 1;
}

// Adding "ab" and then "ac" creates a, b below it through equal, and c through the higher link of
// b; the a is shared.
void CTextDatabase::Insert(const std::string& key, const std::string& text) {
    if (key.empty()) return;  // a key needs at least one character to end on
    if (nodes_.empty()) NewNode(Lower(key[0]));
    int32_t index = 0;
    size_t position = 0;
    for (;;) {
        unsigned char c = Lower(key[position]);
        unsigned char here = nodes_[index].character;
        int32_t next;
        if (c < here) {
            next = nodes_[index].lower;
            // NewNode may move the vector's storage. This is sound because, since C++17, the right
            // side of an assignment is evaluated before nodes_[index] on the left.
            if (next < 0) nodes_[index].lower = next = NewNode(c);
        } else if (c > here) {
            next = nodes_[index].higher;
            if (next < 0) nodes_[index].higher = next = NewNode(c);
        } else {
            if (position + 1 == key.size()) break;
            ++position;
            next = nodes_[index].equal;
            if (next < 0) nodes_[index].equal = next = NewNode(Lower(key[position]));
        }
        index = next;
    }
    Node& last = nodes_[index];
    if (last.text >= 0) {
        // An existing key keeps its slot in texts_, so count_ stays the same.
        texts_[last.text] = text;
    } else {
        texts_.push_back(text);
        last.text = static_cast<int32_t>(texts_.size()) - 1;
        ++count_;
    }
}

// The pointer leads into texts_, so it holds only until the table is next changed.
const std::string* CTextDatabase::Lookup(const std::string& key) const {
    if (key.empty() || nodes_.empty()) return nullptr;
    int32_t index = 0;
    size_t position = 0;
    while (index >= 0) {
        const Node& node = nodes_[index];
        unsigned char c = Lower(key[position]);
        if (c < node.character) {
            index = node.lower;
        } else if (c > node.character) {
            index = node.higher;
        } else {
            // With only "abc" stored, "ab" ends on a node whose text is -1 and so counts as
            // absent.
            if (position + 1 == key.size()) return node.text >= 0 ? &texts_[node.text] : nullptr;
            ++position;
            index = node.equal;
        }
    }
    return nullptr;
}

const std::string& CTextDatabase::GetText(const std::string& key) const {
    static const std::string unknown(kUnknownString);
    const std::string* text = Lookup(key);
    return text ? *text : unknown;
}

void CTextDatabase::BeginLoad() { loading_ = true; }

void CTextDatabase::Add(const std::string& key, const std::string& text) {
    if (loading_)
        staged_.push_back(StagedEntry{key, text, false});
    else
        Insert(key, text);
}

void CTextDatabase::EndLoad() {
    loading_ = false;
    // Key order, case-insensitive; equal keys keep their arrival order.
    std::stable_sort(staged_.begin(), staged_.end(), [](const StagedEntry& a, const StagedEntry& b) {
        return CompareNoCase(a.key, b.key) < 0;
    });
    // Middle entries first, then the middles of the halves, and so on.
    const size_t n = staged_.size();
    // Seven entries go in as 3, then 1 and 5, then 0, 2, 4 and 6. With no entries, step starts at
    // 0 and the loop is skipped.
    size_t step = (n + 1) / 2;
    size_t start = n / 2;
    while (step > 0) {
        for (size_t i = start; i < n; i += step) {
            if (staged_[i].inserted) continue;
            Insert(staged_[i].key, staged_[i].text);
            staged_[i].inserted = true;
        }
        start /= 2;
        // Rounding up must stop at small steps: (1 + 1) / 2 is 1 again, and the loop would not
        // end.
        step = step > 2 ? (step + 1) / 2 : step / 2;
    }
    // The passes can miss the front: with four entries they insert 2, then 1 and 3, and leave 0
    // for this loop.
    for (StagedEntry& entry : staged_) {
        if (!entry.inserted) Insert(entry.key, entry.text);
    }
    staged_.clear();
    staged_.shrink_to_fit();
}

void CTextDatabase::Clear() {
    nodes_.clear();
    texts_.clear();
    staged_.clear();
    loading_ = false;
    count_ = 0;
}

void CTextDatabase::ForEach(const std::function<void(const std::string& text)>& visit) const {
    if (nodes_.empty()) return;
    struct Frame {
        int32_t node;
        int stage;
    };
    std::vector<Frame> stack{{0, 0}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        const Node& node = nodes_[frame.node];
        // The stage is copied and advanced before any push, because push_back may move the stack
        // and leave frame dangling.
        int stage = frame.stage++;
        if (stage == 0) {
            if (node.lower >= 0) stack.push_back({node.lower, 0});
        } else if (stage == 1) {
            // A key's own text comes before those of its extensions, so "ab" precedes "abc". The
            // callback must not change the table: node is a reference into nodes_ and is read
            // again afterwards.
            if (node.text >= 0) visit(texts_[node.text]);
            if (node.equal >= 0) stack.push_back({node.equal, 0});
        } else if (stage == 2) {
            if (node.higher >= 0) stack.push_back({node.higher, 0});
        } else {
            stack.pop_back();
        }
    }
}

// Counts links of all three kinds, so the single key "abc" gives 3.
int CTextDatabase::Depth() const {
    // A child is always created after its parent, so one forward pass sees every
    // parent's depth before its children.
    std::vector<int> depth(nodes_.size(), 0);
    int deepest = 0;
    for (size_t i = 0; i < nodes_.size(); ++i) {
        if (i == 0) depth[0] = 1;
        deepest = std::max(deepest, depth[i]);
        for (int32_t child : {nodes_[i].lower, nodes_[i].higher, nodes_[i].equal})
            if (child >= 0) depth[child] = depth[i] + 1;
    }
    return deepest;
}
