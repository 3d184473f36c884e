/*
 * Turns the world model into a full-size array of province ids, then measures from it each
 * province's pixel count and bounding box and which provinces touch. The pixels must be complete
 * before the analysis starts, because each thread there reads rows that other threads wrote. The
 * first pass writes separate blocks of one shared array; the second gathers results per thread and
 * merges them at the end. The world wraps in x but not in y, which shapes the distances, boxes and
 * contacts.
 */
#include "WorldRaster.h"

#include <algorithm>
#include <climits>

#include "Parallel.h"

CWorldRaster::CWorldRaster(const CWorldModel& model) : model_(model) {
    Rasterise();
    Analyse();
}

// The order of a and b does not matter: (5, 3) and (3, 5) both give the key 3 * 65536 + 5 =
// 196613. The low and high pixels of the result belong to the smaller and larger id, not to a and
// b. Null means the two share no pixel edge.
const ProvinceContact* CWorldRaster::Contact(int a, int b) const {
    uint32_t key = a < b ? (static_cast<uint32_t>(a) << 16 | b) : (static_cast<uint32_t>(b) << 16 | a);
    auto it = contacts_.find(key);
    return it == contacts_.end() ? nullptr : &it->second;
}

void CWorldRaster::Rasterise() {
    // Every pixel is written below; no need to clear the 276 MB first.
    pixels_.reset(new uint16_t[static_cast<size_t>(kWorldWidth) * kWorldHeight]);
    const int blockRows = kWorldHeight / CWorldModel::kGridStep;
    // Interleaved rows balance the threads between land and open sea.
    ParallelFor(model_.Threads(), model_.Threads(), [&](int begin, int end) {
        // With 2 threads, index 0 takes gy 0, 16, 32 and index 1 takes 8, 24, 40, so no two
        // indices write the same pixel.
        for (int thread = begin; thread < end; ++thread) {
            // Squares of 8 x 8 grid cells (64 pixels); 7296 / 64 = 114 rows.
            for (int gy = thread * 8; gy < blockRows; gy += model_.Threads() * 8) {
                uint16_t* row = pixels_.get() + static_cast<size_t>(gy) * CWorldModel::kGridStep * kWorldWidth;
                for (int gx = 0; gx < CWorldModel::kGridColumns; gx += 8)
                    model_.RasteriseBlock(gx, gy, 8, row + gx * CWorldModel::kGridStep, kWorldWidth);
            }
        }
    });
}

namespace {

struct Partial {
    std::vector<uint64_t> counts;
    std::vector<int> left, right, top, bottom;
    std::unordered_map<uint32_t, ProvinceContact> contacts;
};

}  // namespace

void CWorldRaster::Analyse() {
    const int slots = kProvinceSlots;
    int threads = model_.Threads();
    std::vector<Partial> partials(threads);
    std::vector<int> seedX(slots, 0), seedY(slots, 0);
    for (int id = 1; id <= CWorldModel::kProvinces; ++id) {
        seedX[id] = model_.ProvinceSeed(id).x;
        seedY[id] = model_.ProvinceSeed(id).y;
    }
    ParallelFor(threads, threads, [&](int begin, int end) {
        for (int t = begin; t < end; ++t) {
            Partial& part = partials[t];
            part.counts.assign(slots, 0);
            part.left.assign(slots, INT_MAX);
            part.right.assign(slots, INT_MIN);
            part.top.assign(slots, INT_MAX);
            part.bottom.assign(slots, INT_MIN);
            // Counts one pixel edge and keeps as the contact's location the edge whose lower-id
            // pixel is nearest that province's seed. Ties go to the smaller y, then the smaller x,
            // so the split into bands does not affect the choice.
            auto touch = [&](int a, int ax, int ay, int b, int bx, int by) {
                int low = a < b ? a : b;
                uint32_t key = static_cast<uint32_t>(low) << 16 | (a < b ? b : a);
                ProvinceContact& c = part.contacts[key];
                ++c.length;
                int lx = a < b ? ax : bx, ly = a < b ? ay : by;
                int hx = a < b ? bx : ax, hy = a < b ? by : ay;
                // Distance the short way round: a seed at x 10 and a pixel at 18940 differ by
                // 18930, more than 9472, so dx becomes 14.
                int64_t dx = std::abs(lx - seedX[low]);
                if (dx > kWorldWidth / 2) dx = kWorldWidth - dx;
                int64_t dy = ly - seedY[low];
                int64_t d2 = dx * dx + dy * dy;
                if (d2 < c.bestD2 || (d2 == c.bestD2 && (ly < c.lowY || (ly == c.lowY && lx < c.lowX)))) {
                    c.bestD2 = d2;
                    c.lowX = lx;
                    c.lowY = ly;
                    c.highX = hx;
                    c.highY = hy;
                }
            };
            int firstRow = static_cast<int>(static_cast<long long>(kWorldHeight) * t / threads);
            int lastRow = static_cast<int>(static_cast<long long>(kWorldHeight) * (t + 1) / threads);
            for (int y = firstRow; y < lastRow; ++y) {
                const uint16_t* row = pixels_.get() + static_cast<size_t>(y) * kWorldWidth;
                // A band's last row is compared with the next band's first, so the upper band
                // alone counts that edge.
                const uint16_t* below = y + 1 < kWorldHeight ? row + kWorldWidth : nullptr;
                int x = 0;
                while (x < kWorldWidth) {
                    int id = row[x];
                    int runEnd = x + 1;
                    while (runEnd < kWorldWidth && row[runEnd] == id) ++runEnd;
                    // The run in coordinates near the province's seed.
                    int shift = 0;
                    // For a seed at x 10, a run from 18930 to 18943 becomes -14 to -1. This keeps
                    // the box of a province on the seam narrow, but box edges can be negative or
                    // exceed the world width.
                    if (x - seedX[id] > kWorldWidth / 2) shift = -kWorldWidth;
                    else if (seedX[id] - x > kWorldWidth / 2) shift = kWorldWidth;
                    int runLeft = x + shift;
                    int runRight = runEnd - 1 + shift;
                    part.counts[id] += runEnd - x;
                    part.left[id] = std::min(part.left[id], runLeft);
                    part.right[id] = std::max(part.right[id], runRight);
                    part.top[id] = std::min(part.top[id], y);
                    part.bottom[id] = std::max(part.bottom[id], y);
                    int next = row[runEnd == kWorldWidth ? 0 : runEnd];
                    if (next != id) touch(id, runEnd - 1, y, next, runEnd == kWorldWidth ? 0 : runEnd, y);
                    x = runEnd;
                }
                if (below) {
                    for (x = 0; x < kWorldWidth; ++x)
                        if (row[x] != below[x]) touch(row[x], x, y, below[x], x, y + 1);
                }
            }
        }
    });
    counts_.assign(slots, 0);
    boxes_.assign(slots, BoundingBox{});
    std::vector<int> left(slots, INT_MAX), right(slots, INT_MIN), top(slots, INT_MAX), bottom(slots, INT_MIN);
    // Bands merge from top to bottom, and a full tie keeps the earlier contact, as a single pass
    // would.
    for (const Partial& part : partials) {
        for (int id = 0; id < slots; ++id) {
            counts_[id] += part.counts[id];
            left[id] = std::min(left[id], part.left[id]);
            right[id] = std::max(right[id], part.right[id]);
            top[id] = std::min(top[id], part.top[id]);
            bottom[id] = std::max(bottom[id], part.bottom[id]);
        }
        for (const auto& [key, contact] : part.contacts) {
            ProvinceContact& c = contacts_[key];
            c.length += contact.length;
            if (contact.bestD2 < c.bestD2 ||
                (contact.bestD2 == c.bestD2 &&
                 (contact.lowY < c.lowY || (contact.lowY == c.lowY && contact.lowX < c.lowX)))) {
                // Copying the better contact would overwrite the summed length, so it is saved and
                // put back.
                uint32_t length = c.length;
                c = contact;
                c.length = length;
            }
        }
    }
    // A province without pixels keeps the default box; its extremes are still INT_MAX and INT_MIN.
    for (int id = 1; id <= CWorldModel::kProvinces; ++id)
        if (counts_[id] > 0) boxes_[id] = BoundingBox{left[id], top[id], right[id], bottom[id]};
}
