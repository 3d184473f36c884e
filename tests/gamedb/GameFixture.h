#pragma once
// A small game installation for the database tests: the hand-written tables of
// tests/fixtures/gamedb/mini copied to a temporary folder, plus the binary
// bounding-box and adjacency files written from the test's own lists.
#include <cstdint>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "model/Province.h"
#include "support/TestSupport.h"

inline void AppendInt32(std::string& bytes, int32_t value) {
    uint32_t bits = static_cast<uint32_t>(value);
    for (int shift = 0; shift < 32; shift += 8) bytes.push_back(static_cast<char>((bits >> shift) & 0xFF));
}

// map\adjacent.tbl: 1616 index words, then the entries of provinces in id order.
inline std::string AdjacencyBytes(const std::map<int, std::vector<AdjacencyEntry>>& lists) {
    std::string index, entries;
    int32_t total = 0;
    for (int id = 0; id < 1616; ++id) {
        AppendInt32(index, total);
        auto found = lists.find(id);
        if (found == lists.end()) continue;
        for (const AdjacencyEntry& entry : found->second) {
            AppendInt32(entries, entry.neighbour);
            AppendInt32(entries, entry.kind);
            AppendInt32(entries, entry.extra);
            ++total;
        }
    }
    return index + entries;
}

// map\boundbox.tbl: 1615 boxes; the ones not given are empty.
inline std::string BoundingBoxBytes(const std::map<int, BoundingBox>& boxes) {
    std::string bytes;
    for (int id = 0; id < 1615; ++id) {
        BoundingBox box;
        if (auto found = boxes.find(id); found != boxes.end()) box = found->second;
        for (int32_t value : {box.left, box.top, box.right, box.bottom}) AppendInt32(bytes, value);
    }
    return bytes;
}

// The adjacency of the mini world: 1 borders land (2), sea (3) and inland water
// (4); 2 reaches 1 over a crossing; 3 is a sea touching land; 4 lists its water
// neighbour last; 7 borders 2 from another area.
inline std::map<int, std::vector<AdjacencyEntry>> MiniAdjacency() {
    return {
        {1, {{2, 0, 0}, {3, 0, 77}, {4, 0, 0}}},
        {2, {{1, 1, 0}}},
        {3, {{1, 0, 0}}},
        {4, {{1, 0, 0}, {5, 0, 0}}},
        {7, {{2, 0, 0}}},
    };
}

class MiniGame {
public:
    MiniGame() {
        std::filesystem::copy(FixturePath("gamedb/mini"), dir_.Path(),
                              std::filesystem::copy_options::recursive);
        Write("map/adjacent.tbl", AdjacencyBytes(MiniAdjacency()));
        Write("map/boundbox.tbl", BoundingBoxBytes({{1, {100, 200, 201, 301}}, {2, {-7, -7, 0, 0}}}));
    }
    const std::string& Root() const { return dir_.Path(); }
    std::string Write(const std::string& relative, const std::string& bytes) const {
        return dir_.Write(relative, bytes);
    }
    void Remove(const std::string& relative) const {
        std::filesystem::remove(std::filesystem::path(dir_.Path()) / relative);
    }

private:
    TempDir dir_;
};
