/*
 * Turns the province raster into the binary map tables: adjacency, bounding boxes, the shading
 * neighbourhood and one lightmap per zoom level. The constructor sorts each province's neighbours
 * once, and that order is shared: a border entry in a lightmap tile names a neighbour by its
 * position in the list that AdjacencyTable writes out. CompileLightmap has worker threads compile
 * the tiles, then joins them in tile order, storing equal tiles once. WriteTables drives the whole
 * and writes the files one by one. Numbers are stored low byte first.
 */
#include "MapCompiler.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <unordered_map>

#include "Parallel.h"
#include "map/TileDecoder.h"

namespace {

void PutLe16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(v & 0xFF);
    out.push_back((v >> 8) & 0xFF);
}

// Writes into three bytes the caller has already set aside. Bits above the 24th are lost, which is
// why WriteTables checks the data size.
void PutLe24(uint8_t* p, uint32_t v) {
    p[0] = v & 0xFF;
    p[1] = (v >> 8) & 0xFF;
    p[2] = (v >> 16) & 0xFF;
}

void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
}

// Appends values of `width` bits, least significant bits first.
class CBitPacker {
public:
    // A new packer starts on a fresh byte, so two streams packed one after the other into the same
    // vector are byte aligned.
    explicit CBitPacker(std::vector<uint8_t>& out) : out_(out) {}
    void Put(uint32_t value, int width) {
        for (int b = 0; b < width; ++b) {
            // The open byte is the last one of the vector, so nothing else may append to it until
            // this packer is done. Example: Put(1, 1), Put(0, 1) and Put(5, 3) set bits 0, 2 and 4
            // of one byte, giving 0x15.
            if (used_ == 0) out_.push_back(0);
            if (value & (1u << b)) out_.back() |= static_cast<uint8_t>(1u << used_);
            used_ = (used_ + 1) & 7;
        }
    }

private:
    std::vector<uint8_t>& out_;
    int used_ = 0;
};

constexpr int kTile = kTileSize;
constexpr int kSpan = kTile + 1;  // the tile and the first row and column of its neighbours

// The ids and the relief reach one pixel past the tile, for the border test to the right and below
// and for the far corners of a square. The index holds positions in the tile's province list and
// needs no such edge.
struct TileRaster {
    int ids[kSpan][kSpan];
    int relief[kSpan][kSpan];
    uint8_t index[kTile][kTile];
};

// Cuts a tile into squares and describes them in three streams: the tree flags (1 for a split, 0
// for a leaf), the list index of each leaf and its relief. The two leaf streams grow in the order
// in which the tree is walked, so a reader must walk it the same way. A square of 4 whose quarters
// are all leaves gives the flags 1, 0, 0, 0, 0 and four leaves.
class CQuadtreeEncoder {
public:
    CQuadtreeEncoder(const TileRaster& tile, std::vector<uint8_t>& bits, std::vector<uint8_t>& leafIndex,
                     std::vector<uint8_t>& leafRelief)
        : tile_(tile), packer_(bits), leafIndex_(leafIndex), leafRelief_(leafRelief) {}

    // The size must be a power of two and at least 2. Quarters go lower right, lower left, upper
    // right, upper left, and the single pixels of a split square of 2 follow the same order.
    void Encode(int x, int y, int size) {
        if (IsLeaf(x, y, size)) {
            packer_.Put(0, 1);
            Leaf(x, y);
            return;
        }
        packer_.Put(1, 1);
        // Single pixels cannot be split further, so they get no flag of their own.
        if (size == 2) {
            Leaf(x + 1, y + 1);
            Leaf(x, y + 1);
            Leaf(x + 1, y);
            Leaf(x, y);
            return;
        }
        int half = size / 2;
        Encode(x + half, y + half, half);
        Encode(x, y + half, half);
        Encode(x + half, y, half);
        Encode(x, y, half);
    }

private:
    // A leaf is stored by its upper left pixel alone.
    void Leaf(int x, int y) {
        leafIndex_.push_back(tile_.index[y][x]);
        leafRelief_.push_back(static_cast<uint8_t>(tile_.relief[y][x]));
    }

    // One leaf when every pixel has the same list index and the relief, spread
    // from the square's corners, stays within the tolerance.
    bool IsLeaf(int x, int y, int size) const {
        uint8_t first = tile_.index[y][x];
        for (int j = 0; j < size; ++j)
            for (int i = 0; i < size; ++i)
                if (tile_.index[y + j][x + i] != first) return false;
        // The right and lower corners lie one step outside the square, on the first pixel of the
        // next one. For squares at the tile's edge this reads the extra row or column of
        // TileRaster.
        double tl = tile_.relief[y][x];
        double tr = tile_.relief[y][x + size];
        double bl = tile_.relief[y + size][x];
        double br = tile_.relief[y + size][x + size];
        for (int j = 0; j < size; ++j) {
            double fy = static_cast<double>(j) / size;
            double left = tl + (bl - tl) * fy;
            double right = tr + (br - tr) * fy;
            for (int i = 0; i < size; ++i) {
                // Interpolates along the row between the left and right edge values. With 10 on
                // the left, 18 on the right and a size of 8, the pixel at i = 4 is expected to be
                // 14.
                double value = left + (right - left) * i / size;
                if (std::fabs(value - tile_.relief[y + j][x + i]) > CMapCompiler::kReliefTolerance) return false;
            }
        }
        return true;
    }

    const TileRaster& tile_;
    CBitPacker packer_;
    std::vector<uint8_t>& leafIndex_;
    std::vector<uint8_t>& leafRelief_;
};

}  // namespace

bool WriteBinaryFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    // An empty vector may have a null data pointer, so fwrite is not called for it; the result is
    // an empty file.
    bool ok = bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    if (std::fclose(file) != 0) ok = false;
    return ok;
}

CMapCompiler::CMapCompiler(const CWorldRaster& raster) : raster_(raster), model_(raster.Model()) {
    // Slots without a province, slot 0 among them, keep terrain 8, which fails the test for land
    // (below 5). BuildAdjacency reads these terrains, so it has to run after the loop.
    terrain_.assign(kProvinceSlots, 8);
    kind_.assign(kProvinceSlots, PixelClass::Land);
    for (int id = 1; id <= CWorldModel::kProvinces; ++id) {
        terrain_[id] = model_.ProvinceSeed(id).terrain;
        kind_[id] = model_.ProvinceSeed(id).kind;
    }
    BuildAdjacency();
}

void CMapCompiler::BuildAdjacency() {
    adjacency_.assign(kProvinceSlots, {});
    // A key holds one province in its upper 16 bits and the other in its lower 16. The contact is
    // entered for both, so neighbourhood is mutual.
    for (const auto& [key, contact] : raster_.Contacts()) {
        int a = static_cast<int>(key >> 16);
        int b = static_cast<int>(key & 0xFFFF);
        // A contact of a single pixel pair is an accident of the raster, not a border.
        if (a == 0 || b == 0 || contact.length < 2) continue;
        int extra = static_cast<int>(std::min<uint32_t>(contact.length, INT32_MAX));
        adjacency_[a].push_back({b, 0, extra});
        adjacency_[b].push_back({a, 0, extra});
    }
    for (int id = 1; id <= CWorldModel::kProvinces; ++id) {
        bool land = terrain_[id] < 5;
        // Land borders first (border entries can only name the first 16 slots),
        // then sea and the rest, longest border first; inland waters last.
        auto rank = [&](int neighbour) {
            int t = terrain_[neighbour];
            if (t == 6) return 3;
            bool neighbourLand = t < 5;
            // For a land province, land ranks 0 and sea 2; for a sea zone, sea ranks 0 and land 1.
            return neighbourLand == land ? 0 : (neighbourLand ? 1 : 2);
        };
        std::sort(adjacency_[id].begin(), adjacency_[id].end(), [&](const AdjacencyEntry& p, const AdjacencyEntry& q) {
            int rp = rank(p.neighbour), rq = rank(q.neighbour);
            if (rp != rq) return rp < rq;
            if (p.extra != q.extra) return p.extra > q.extra;
            // The id settles equal lengths, so the slots do not depend on the order in which the
            // contacts came.
            return p.neighbour < q.neighbour;
        });
    }
}

// The position of a neighbour in the sorted list, or -1 if the two do not touch. Lightmap border
// entries store this number, so the lists must not change between writing the adjacency table and
// the lightmaps.
int CMapCompiler::NeighbourSlot(int id, int neighbour) const {
    const std::vector<AdjacencyEntry>& list = adjacency_[id];
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].neighbour == neighbour) return static_cast<int>(i);
    return -1;
}

// Samples the tile, builds its province list, marks border pixels and encodes the result. The
// bytes are the 16-bit list, the tree flags, the leaf indices and the leaf reliefs, in that order,
// the last three each starting on a new byte.
std::vector<uint8_t> CMapCompiler::CompileTile(int zoom, int column, int row, LightmapStats* stats) const {
    TileRaster tile;
    const bool lastRow = row == TileRows(zoom) - 1;
    int xs[kSpan], ys[kSpan];
    for (int i = 0; i < kSpan; ++i) {
        // One tile pixel stands for 1 << zoom world pixels, so at zoom 1 neighbouring samples are
        // 2 apart. Columns wrap round the world, which gives the last tile of a row its extra
        // column; rows cannot wrap and stop at the last world row.
        xs[i] = WrapWorldX(static_cast<int64_t>(column * kTile + i) << zoom);
        ys[i] = std::min(((row * kTile + i) << zoom), kWorldHeight - 1);
    }
    PixelClass kinds[kSpan * kSpan];
    for (int py = 0; py < kSpan; ++py) {
        const uint16_t* ids = raster_.Row(ys[py]);
        for (int px = 0; px < kSpan; ++px) {
            int id = ids[xs[px]];
            tile.ids[py][px] = id;
            kinds[py * kSpan + px] = kind_[id];
        }
    }
    int relief[kSpan * kSpan];
    model_.ReliefGrid(xs, kSpan, ys, kSpan, kinds, relief);
    for (int py = 0; py < kSpan; ++py)
        for (int px = 0; px < kSpan; ++px)
            // Below the world's last row the drawer takes relief 6.
            tile.relief[py][px] = lastRow && py == kTile ? 6 : relief[py * kSpan + px];

    // The province list: plain provinces in order of appearance, then the border
    // entries (base position, neighbour slot 15 = the base itself, comparison slot).
    std::vector<int> plain;
    std::vector<uint16_t> entries;
    std::map<std::pair<int, int>, int> borderIndex;
    auto plainIndex = [&](int id) {
        auto it = std::find(plain.begin(), plain.end(), id);
        if (it != plain.end()) return static_cast<int>(it - plain.begin());
        plain.push_back(id);
        return static_cast<int>(plain.size()) - 1;
    };
    // The whole tile is indexed before any border entry is made, because border entries are
    // numbered from the final length of the plain list.
    for (int py = 0; py < kTile; ++py)
        for (int px = 0; px < kTile; ++px) tile.index[py][px] = static_cast<uint8_t>(plainIndex(tile.ids[py][px]));
    std::vector<std::pair<int, int>> borders;  // (base position, comparison slot) in entry order
    for (int py = 0; py < kTile; ++py) {
        for (int px = 0; px < kTile; ++px) {
            int id = tile.ids[py][px];
            // Still the plain position, as a pixel's index is changed only on its own turn. In the
            // border entry base + 4 has to fit into bits 9 to 14, hence the limit on base.
            int base = tile.index[py][px];
            if (!IsLandProvince(id) || base >= kBaseSlots) continue;
            int slot = -1;
            // The right neighbour is tried before the lower one. If its slot is too high to be
            // stored, or it is no land province, the lower one still gets its chance.
            for (int other : {tile.ids[py][px + 1], tile.ids[py + 1][px]}) {
                if (other == id || !IsLandProvince(other)) continue;
                int s = NeighbourSlot(id, other);
                if (s >= 0 && s < kBorderSlots) {
                    slot = s;
                    break;
                }
            }
            if (slot < 0) continue;
            auto key = std::make_pair(base, slot);
            auto it = borderIndex.find(key);
            int position;
            if (it != borderIndex.end()) {
                position = it->second;
            } else {
                position = static_cast<int>(plain.size() + borders.size());
                // With the list full, a pixel needing a new entry keeps its plain index and so
                // carries no border; pairs already listed go on being used.
                if (position >= CTileDecoder::kMaxListLength) continue;
                borderIndex[key] = position;
                borders.push_back(key);
            }
            tile.index[py][px] = static_cast<uint8_t>(position);
        }
    }
    for (int id : plain) entries.push_back(static_cast<uint16_t>(id));
    // Base 2 with comparison slot 3 gives 6 << 9 | 15 << 5 | 3 << 1 = 0x0DE6. Adding 4 to the base
    // puts every border entry at 2528 or above, clear of the province ids, which end at 1614.
    for (const auto& [base, slot] : borders)
        entries.push_back(static_cast<uint16_t>(((base + 4) << 9) | (15 << 5) | (slot << 1)));

    std::vector<uint8_t> out;
    // The top bit marks the last entry, since no length is stored. The list is never empty, as the
    // first pixel already adds a province.
    for (size_t i = 0; i < entries.size(); ++i) PutLe16(out, entries[i] | (i + 1 == entries.size() ? 0x8000 : 0));
    std::vector<uint8_t> leafIndex, leafRelief;
    CQuadtreeEncoder encoder(tile, out, leafIndex, leafRelief);
    encoder.Encode(0, 0, kTile);
    {
        CBitPacker packer(out);
        // The width follows from the length of the list and is taken from the decoder's own
        // function, so writer and reader agree on it.
        int width = CTileDecoder::LeafValueWidth(static_cast<int>(entries.size()));
        for (uint8_t value : leafIndex) packer.Put(value, width);
    }
    {
        CBitPacker packer(out);
        // Six bits hold a relief of 0 to 63; higher bits would be dropped.
        for (uint8_t value : leafRelief) packer.Put(value, 6);
    }
    // Added up, because one worker passes the same stats for many tiles.
    if (stats) {
        stats->leaves += leafIndex.size();
        stats->borderEntries += borders.size();
    }
    return out;
}

std::vector<uint8_t> CMapCompiler::CompileLightmap(int zoom, LightmapStats* stats) const {
    const int columns = TilesPerRow(zoom);
    const int rows = TileRows(zoom);
    const int count = columns * rows;
    std::vector<std::vector<uint8_t>> tiles(count);
    int threads = model_.Threads();
    std::vector<LightmapStats> partial(threads);
    // Worker t takes tiles t, t + threads and so on: with 3 threads, number 1 compiles tiles 1, 4,
    // 7. Each writes only its own tiles and its own partial stats, so no lock is needed.
    ParallelFor(threads, threads, [&](int begin, int end) {
        for (int t = begin; t < end; ++t)
            for (int i = t; i < count; i += threads) tiles[i] = CompileTile(zoom, i % columns, i / columns, &partial[t]);
    });
    // Identical tiles (open sea) share their data.
    std::vector<uint8_t> data;
    std::vector<uint8_t> index(static_cast<size_t>(count) * 3);
    std::unordered_map<std::string, uint32_t> offsets;
    for (int i = 0; i < count; ++i) {
        std::string key(tiles[i].begin(), tiles[i].end());
        // For new content the current end of the data becomes its offset; for known content
        // emplace changes nothing and returns the earlier offset.
        auto [it, added] = offsets.emplace(key, static_cast<uint32_t>(data.size()));
        if (added) data.insert(data.end(), tiles[i].begin(), tiles[i].end());
        PutLe24(index.data() + static_cast<size_t>(i) * 3, it->second);
    }
    // The file is the index of 3 bytes per tile, the data size in 4 bytes, then the data. The
    // offsets count from the start of the data, not of the file.
    std::vector<uint8_t> file = index;
    PutLe32(file, static_cast<uint32_t>(data.size()));
    file.insert(file.end(), data.begin(), data.end());
    if (stats) {
        *stats = LightmapStats{};
        for (const LightmapStats& p : partial) {
            stats->leaves += p.leaves;
            stats->borderEntries += p.borderEntries;
        }
        stats->tiles = static_cast<size_t>(count);
        stats->distinctTiles = offsets.size();
        stats->dataBytes = data.size();
    }
    return file;
}

std::vector<uint8_t> CMapCompiler::AdjacencyTable() const {
    std::vector<uint8_t> out;
    std::vector<uint32_t> index(kProvinceRows + 1, 0);
    uint32_t total = 0;
    // Running totals, counted in records: if province 1 has 3 neighbours and province 2 has 5, the
    // entries for 1, 2 and 3 are 0, 3 and 8. The extra last entry holds the grand total, so the
    // difference between two successive entries is a province's count.
    for (int id = 0; id <= kProvinceRows; ++id) {
        index[id] = total;
        if (id >= 1 && id < kProvinceRows) total += static_cast<uint32_t>(adjacency_[id].size());
    }
    for (uint32_t value : index) PutLe32(out, value);
    for (int id = 1; id < kProvinceRows; ++id)
        for (const AdjacencyEntry& entry : adjacency_[id]) {
            PutLe32(out, static_cast<uint32_t>(entry.neighbour));
            PutLe32(out, static_cast<uint32_t>(entry.kind));
            PutLe32(out, static_cast<uint32_t>(entry.extra));
        }
    return out;
}

std::vector<uint8_t> CMapCompiler::BoundingBoxTable() const {
    std::vector<uint8_t> out;
    for (int id = 0; id < kProvinceRows; ++id) {
        // Id 0 is no province and gets a default box, which keeps the record number equal to the
        // id.
        BoundingBox box = id == 0 ? BoundingBox{} : raster_.Box(id);
        PutLe32(out, static_cast<uint32_t>(box.left));
        PutLe32(out, static_cast<uint32_t>(box.top));
        PutLe32(out, static_cast<uint32_t>(box.right));
        PutLe32(out, static_cast<uint32_t>(box.bottom));
    }
    return out;
}

namespace {

// Whether the shading update of a province (its box widened by 64 pixels)
// covers the whole cell, so the cell is recomputed whenever that province is.
bool BoxCoversCell(const BoundingBox& box, int cellX, int cellY) {
    // The widened box is cut off at the top and bottom of the world, where there is nothing to
    // wrap to: a top of 30 becomes 0, not -34.
    int top = std::max(box.top - 64, 0);
    int bottom = std::min(box.bottom + 64, kWorldHeight);
    if (cellY < top || cellY + kCellSize > bottom) return false;
    // The cell is also tried one world width to the left and right, so that a box reaching over
    // the seam of the map still finds it.
    for (int shift = -kWorldWidth; shift <= kWorldWidth; shift += kWorldWidth) {
        int x = cellX + shift;
        if (x >= box.left - 64 && x + kCellSize - 1 <= box.right + 64) return true;
    }
    return false;
}

// What the samples of one cell show of one province.
struct CellProvince {
    int id;
    int count;
    int minX, minY, maxX, maxY;  // sample rectangle in world pixels
};

}  // namespace

// Works in three stages: sampling the provinces of each cell, finding the own province and up to
// three nearby ones, and numbering them per block. The first two run in parallel by cell row; the
// numbering runs on one thread, because it hands out slots in cell order.
void CMapCompiler::BuildNeighbourhood(std::vector<int32_t>& idGrid, std::vector<uint8_t>& neighbourhood) const {
    // Only every fourth pixel in each direction is looked at, so a sliver of a province lying
    // between the samples goes unnoticed.
    constexpr int kSampleStep = 4;
    std::vector<std::vector<CellProvince>> cells(kCellCount);
    ParallelFor(kCellRows, model_.Threads(), [&](int begin, int end) {
        for (int row = begin; row < end; ++row)
            for (int column = 0; column < kCellColumns; ++column) {
                std::vector<CellProvince>& list = cells[row * kCellColumns + column];
                for (int sy = 0; sy < kCellSize; sy += kSampleStep)
                    for (int sx = 0; sx < kCellSize; sx += kSampleStep) {
                        int x = column * kCellSize + sx;
                        int y = row * kCellSize + sy;
                        int id = raster_.At(x, y);
                        auto it = std::find_if(list.begin(), list.end(), [id](const CellProvince& c) { return c.id == id; });
                        if (it == list.end()) list.push_back({id, 1, x, y, x, y});
                        else {
                            ++it->count;
                            it->minX = std::min(it->minX, x);
                            it->maxX = std::max(it->maxX, x);
                            it->minY = std::min(it->minY, y);
                            it->maxY = std::max(it->maxY, y);
                        }
                    }
            }
    });
    // The province with the most samples owns the cell; on a tie the smaller id wins, so the
    // result does not depend on the order of the list.
    std::vector<int> own(kCellCount, 0);
    for (int i = 0; i < kCellCount; ++i) {
        const CellProvince* best = nullptr;
        for (const CellProvince& c : cells[i])
            if (!best || c.count > best->count || (c.count == best->count && c.id < best->id)) best = &c;
        own[i] = best ? best->id : 0;
    }
    struct Near {
        int id;
        int distance;
    };
    // This stage reads cells of other rows too, so sampling must be finished for the whole map
    // first.
    std::vector<std::array<Near, 3>> nearby(kCellCount);
    std::vector<int> nearbyCount(kCellCount, 0);
    ParallelFor(kCellRows, model_.Threads(), [&](int begin, int end) {
        std::vector<Near> found;
        for (int row = begin; row < end; ++row)
            for (int column = 0; column < kCellColumns; ++column) {
                int i = row * kCellColumns + column;
                int cellX = column * kCellSize;
                int cellY = row * kCellSize;
                double centreX = cellX + kCellSize / 2.0;
                double centreY = cellY + kCellSize / 2.0;
                found.clear();
                for (int dy = -2; dy <= 2; ++dy) {
                    int r = row + dy;
                    if (r < 0 || r >= kCellRows) continue;
                    for (int dx = -2; dx <= 2; ++dx) {
                        int c = column + dx;
                        // Column -1 reads the last column, and its rectangles are moved one world
                        // width left so that distances are measured across the seam.
                        int shift = c < 0 ? -kWorldWidth : (c >= kCellColumns ? kWorldWidth : 0);
                        int wrapped = (c + kCellColumns) % kCellColumns;
                        for (const CellProvince& p : cells[r * kCellColumns + wrapped]) {
                            if (p.id == own[i] || p.id == 0) continue;
                            // The distance from the cell's centre to the sample rectangle along
                            // each axis, 0 when the centre lies within its span. With the centre
                            // at 16 and a rectangle from 40 to 60, ox is 24; with an oy of 10 the
                            // distance is 26.
                            double ox = std::max({0.0, p.minX + shift - centreX, centreX - (p.maxX + shift)});
                            double oy = std::max({0.0, p.minY - centreY, centreY - p.maxY});
                            int distance = static_cast<int>(std::lround(std::hypot(ox, oy)));
                            // The distance is stored in one byte.
                            if (distance > 255) continue;
                            // A province can show up in several of the 25 cells; its shortest
                            // distance counts.
                            auto it = std::find_if(found.begin(), found.end(), [&](const Near& n) { return n.id == p.id; });
                            if (it == found.end()) found.push_back({p.id, distance});
                            else it->distance = std::min(it->distance, distance);
                        }
                    }
                }
                std::sort(found.begin(), found.end(), [](const Near& a, const Near& b) {
                    return a.distance != b.distance ? a.distance < b.distance : a.id < b.id;
                });
                int n = 0;
                for (const Near& near : found) {
                    // Counts only the provinces accepted, so one whose box fails the test below
                    // makes room for the next nearest.
                    if (n == 3) break;
                    if (!BoxCoversCell(raster_.Box(near.id), cellX, cellY)) continue;
                    nearby[i][n++] = near;
                }
                nearbyCount[i] = n;
            }
    });

    // Local indices per id-grid block: the cells' own provinces first, then the
    // nearby ones while there is room. Local index 0 means none.
    constexpr int kBlocks = kBlockColumns * kBlockRows;
    idGrid.assign(kIdGridEntries, 0);
    std::vector<std::vector<int>> local(kBlocks, std::vector<int>(kProvinceSlots, 0));
    std::vector<int> used(kBlocks, 1);
    // Returns the province's number within the block, giving it the next free one on first use and
    // recording the id in idGrid. The first province of a block gets 1, as used starts there. Once
    // the block is full, a new id yields 0.
    auto localIndex = [&](int block, int id) {
        if (id <= 0) return 0;
        int& slot = local[block][id];
        if (slot == 0 && used[block] < kBlockEntries) {
            slot = used[block]++;
            idGrid[block * kBlockEntries + slot] = id;
        }
        return slot;
    };
    for (int i = 0; i < kCellCount; ++i)
        localIndex(IdGridBlock((i % kCellColumns) * kCellSize, (i / kCellColumns) * kCellSize), own[i]);
    neighbourhood.assign(static_cast<size_t>(kCellCount) * 8, 0);
    for (int i = 0; i < kCellCount; ++i) {
        int block = IdGridBlock((i % kCellColumns) * kCellSize, (i / kCellColumns) * kCellSize);
        uint8_t* entry = neighbourhood.data() + static_cast<size_t>(i) * 8;
        // Byte 0 is the own province, bytes 1 to 3 the nearby ones and bytes 5 to 7 their
        // distances; byte 4 stays 0.
        entry[0] = static_cast<uint8_t>(localIndex(block, own[i]));
        int n = 0;
        for (int k = 0; k < nearbyCount[i]; ++k) {
            int slot = localIndex(block, nearby[i][k].id);
            // A province without a local number is passed over and n stays put, so the entries
            // close up: if the second is dropped, the third takes its place.
            if (slot == 0) continue;
            entry[1 + n] = static_cast<uint8_t>(slot);
            entry[5 + n] = static_cast<uint8_t>(nearby[i][k].distance);
            ++n;
        }
        // Unused places keep index 0 and get the greatest distance.
        for (; n < 3; ++n) entry[5 + n] = 255;
    }
}

// Stops at the first failure, leaving the files already written. The stats are optional and are
// filled level by level.
bool CMapCompiler::WriteTables(const std::string& mapDir, std::string& error,
                               std::array<LightmapStats, kZoomLevels>* stats) const {
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        if (WriteBinaryFile(mapDir + "/" + name, bytes)) return true;
        error = "cannot write " + mapDir + "/" + name;
        return false;
    };
    if (!write("adjacent.tbl", AdjacencyTable()) || !write("boundbox.tbl", BoundingBoxTable())) return false;
    std::vector<int32_t> idGrid;
    std::vector<uint8_t> neighbourhood;
    BuildNeighbourhood(idGrid, neighbourhood);
    std::vector<uint8_t> idBytes;
    for (int32_t id : idGrid) PutLe32(idBytes, static_cast<uint32_t>(id));
    if (!write("idgrid.tbl", idBytes) || !write("incgrid.tbl", neighbourhood)) return false;
    for (int zoom = 0; zoom < kZoomLevels; ++zoom) {
        LightmapStats zoomStats;
        std::vector<uint8_t> file = CompileLightmap(zoom, &zoomStats);
        // Tested before writing, as an offset of 16777216 or more would lose its top bits in the
        // 3-byte index.
        if (zoomStats.dataBytes >= (1u << 24)) {
            error = "lightmap " + std::to_string(zoom + 1) + " exceeds the 24-bit tile offsets";
            return false;
        }
        if (stats) (*stats)[zoom] = zoomStats;
        if (!write("lightmap" + std::to_string(zoom + 1) + ".tbl", file)) return false;
    }
    return true;
}
