#pragma once
// CTextDatabase: the game's localisation table ("config\text.csv") for one
// language. A ternary search tree over the key characters; keys compare
// without regard to ASCII letter case, and a missing key reads as
// kUnknownString.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CTextDatabase {
public:
    static constexpr int kLanguages = 10;
    static constexpr size_t kMaxKey = 255;
    static constexpr size_t kMaxText = 8191;

    // Fills the table from "config\text.csv" below gameRoot, taking the texts of
    // one language (0 to 9; any other index gives empty texts). True when the
    // "#EOF" record was reached; a file that ends before it keeps every record
    // read.
    bool Load(const std::string& gameRoot, int language);
    bool LoadFile(const std::string& path, int language);

    // The text of key, or null when the key is absent.
    const std::string* Lookup(const std::string& key) const;
    // The text of key, or kUnknownString when the key is absent.
    const std::string& GetText(const std::string& key) const;

    // Between BeginLoad and EndLoad, Add only stages its entries; EndLoad inserts
    // them in an order that keeps the tree balanced even for sorted input.
    // Outside loading, Add inserts at once. An existing key gets the new text.
    void BeginLoad();
    void Add(const std::string& key, const std::string& text);
    void EndLoad();
    bool IsLoading() const { return loading_; }

    void Clear();
    // Visits every stored text, in key order.
    void ForEach(const std::function<void(const std::string& text)>& visit) const;

    int Count() const { return count_; }
    // Nodes on the longest path from the root (0 for an empty table).
    int Depth() const;

private:
    // Nodes live in one vector and link by index, so that a degenerate tree is
    // still built, walked and freed without recursion. The root is node 0.
    struct Node {
        unsigned char character = 0;  // lower case
        int32_t lower = -1;
        int32_t higher = -1;
        int32_t equal = -1;
        int32_t text = -1;  // index into texts_, -1 when no key ends here
    };
    struct StagedEntry {
        std::string key;
        std::string text;
        bool inserted = false;
    };

    void Insert(const std::string& key, const std::string& text);
    int32_t NewNode(unsigned char character);

    std::vector<Node> nodes_;
    std::vector<std::string> texts_;
    std::vector<StagedEntry> staged_;
    bool loading_ = false;
    int count_ = 0;
};
