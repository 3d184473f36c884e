/*
 * Builds a whole province map from one options struct and then answers questions about its pixels.
 * The constructor does all the building: noise gives an elevation grid, the grid is split into
 * connected lands and waters, lakes and province seeds are placed, and the seeds get groups,
 * terrain and ids. Later queries are const and read those shared grids and seed lists. A pixel is
 * first classed as land, sea or lake, then shifted by a small warp, and belongs to the nearest
 * seed of its class, if possible one on the same land mass or water. RasteriseBlock gives the same
 * answers as ProvinceAt but settles whole squares at once where it can. The building steps depend
 * on each other's results, so their order matters.
 */
#include "WorldModel.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <numeric>

#include "Parallel.h"
#include "WorldLayout.h"

namespace {

double Smoothstep(double edge0, double edge1, double x) {
    double t = std::clamp((x - edge0) / (edge1 - edge0), 0.0, 1.0);
    return t * t * (3 - 2 * t);
}

// A continent blob converted to pixels, so that the distance test in BlobBias needs no projection
// per call. The radii use 360 degrees for the width and 139 degrees (72 north to 67 south) for the
// height.
struct BlobPixels {
    int continent;
    double x, y, rx, ry, weight;
};

// Converts the blobs once, on the first call. The function-local static matters here, since
// BlobBias runs on several threads during BuildGrids and the language guarantees a single
// initialisation.
const std::vector<BlobPixels>& BlobsInPixels() {
    static const std::vector<BlobPixels> blobs = [] {
        std::vector<BlobPixels> out;
        for (const ContinentBlob& b : ContinentBlobs())
            out.push_back({b.continent, LonToX(b.lon), LatToY(b.lat), b.radiusLon * kWorldWidth / 360.0,
                           b.radiusLat * kWorldHeight / 139.0, b.weight});
        return out;
    }();
    return blobs;
}

// The seeds of one kind must lie further apart than twice the largest warp, so
// that every seed keeps its own pixel.
constexpr double kHardSpacing = 2 * 1.41422 * CWorldModel::kWarpLimit + 4;

}  // namespace

// Turns a difference of x coordinates into the short way round the world: 0.9 of the width becomes
// -0.1 of it. It wraps only once, so the input must stay within one and a half widths either way.
double CWorldModel::WrapDelta(double dx) {
    if (dx > kWorldWidth / 2.0) dx -= kWorldWidth;
    else if (dx < -kWorldWidth / 2.0) dx += kWorldWidth;
    return dx;
}

// Each noise gets its own seed offset, so the fields differ from each other while the same options
// give the same world. Small waters are filled before labelling so that the labels match the final
// elevation, lakes come before seeds so that no land seed lands in one, and ids come last because
// they sort by group.
CWorldModel::CWorldModel(const WorldOptions& options) : options_(options) {
    uint64_t s = MixHash(options.seed * 7919 + 17);
    continentWarpX_ = CFractalNoise(s + 1, 12, 4, 0.6);
    continentWarpY_ = CFractalNoise(s + 2, 12, 4, 0.6);
    baseNoise_ = CFractalNoise(s + 3, 12, 7, 0.6);
    islandNoise_ = CFractalNoise(s + 4, 120, 3, 0.5);
    detailNoise_ = CFractalNoise(s + 5, 1536, 2, 0.5);
    archipelagoMask_ = CPeriodicNoise(s + 6, 16);
    mountainMask_ = CPeriodicNoise(s + 7, 10);
    ridgeNoise_[0] = CPeriodicNoise(s + 8, 48);
    ridgeNoise_[1] = CPeriodicNoise(s + 9, 130);
    cellWarpX_[0] = CPeriodicNoise(s + 10, 126);
    cellWarpX_[1] = CPeriodicNoise(s + 11, 380);
    cellWarpY_[0] = CPeriodicNoise(s + 12, 126);
    cellWarpY_[1] = CPeriodicNoise(s + 13, 380);
    moistureNoise_ = CFractalNoise(s + 14, 10, 3, 0.5);
    shoreNoise_ = CPeriodicNoise(s + 15, 400);
    terrainPatches_ = CPeriodicNoise(s + 16, 48);

    BuildGrids();
    FillSmallWaters();
    LabelComponents();
    BuildReliefGrids();
    PlaceLakes();
    int lakes = static_cast<int>(lakes_.size());
    // At least one province is left for land, however many sea zones the options ask for.
    int sea = std::min(options_.seaZones, kProvinces - lakes - 1);
    int land = kProvinces - lakes - sea;
    PlaceSeeds(PixelClass::Land, land);
    // At this point seeds_ holds the lakes followed by the land seeds, so the difference is the
    // number of land seeds really placed.
    int landPlaced = static_cast<int>(seeds_.size()) - lakes;
    // The sea takes over whatever the land could not place: if 100 land seeds were wanted and 90
    // fitted, ten more sea seeds are requested.
    PlaceSeeds(PixelClass::Sea, kProvinces - lakes - landPlaced);
    AssignGroups();
    AssignTerrain();
    AssignIds();
}

// ---------------------------------------------------------------- elevation

double CWorldModel::BlobBias(double x, double y, int* continent) const {
    // The starting value is also the floor of the result, so open ocean far from every blob has a
    // bias of exactly -1.
    double best = -1;
    int bestContinent = 0;
    double bestFar = 1e300;
    for (const BlobPixels& b : BlobsInPixels()) {
        double dx = WrapDelta(x - b.x) / b.rx;
        double dy = (y - b.y) / b.ry;
        double d2 = dx * dx + dy * dy;
        // With weight 1 the bias is 1.6 in the blob's centre and 0 on its rim. With weight 0.5 it
        // starts at 0.55 and already crosses zero at about 0.69 of the radius, so light blobs
        // depend more on noise to rise above the water.
        double v = b.weight * (1 - std::sqrt(d2)) * 1.6 - (1 - b.weight) * 0.5;
        if (v > best) best = v;
        // The continent is that of the blob the point lies deepest in (or nearest).
        double far = d2 / b.weight;
        // Dividing by the weight makes light blobs count as farther away, so a heavy continent
        // wins a point that lies equally deep in both.
        if (far < bestFar) {
            bestFar = far;
            bestContinent = b.continent;
        }
    }
    if (continent) *continent = bestContinent;
    return best;
}

// Adds up blob bias, base noise, island noise, the polar cut and mountains for one point; above 0
// means land. It reads biasGrid_, which must be complete, and expects x from 0 to below
// kWorldWidth.
double CWorldModel::ElevationAt(double x, double y) const {
    // The continental bias changes slowly: interpolate it from every 32 pixels.
    constexpr int kBiasColumns = kWorldWidth / 32;
    // For x = 100, u is 3.125: the value lies an eighth of the way from column 3 to column 4.
    double u = x / 32, v = y / 32;
    int bx = static_cast<int>(u), by = static_cast<int>(v);
    double fx = u - bx, fy = v - by;
    // The last column is blended with column 0, which avoids a visible step in the terrain at the
    // seam.
    int bx1 = bx + 1 == kBiasColumns ? 0 : bx + 1;
    auto at = [&](int column, int row) { return biasGrid_[static_cast<size_t>(row) * kBiasColumns + column]; };
    double top = at(bx, by) + (at(bx1, by) - at(bx, by)) * fx;
    double bottom = at(bx, by + 1) + (at(bx1, by + 1) - at(bx, by + 1)) * fx;
    double bias = top + (bottom - top) * fy;
    double e = 0.4 * bias + 0.62 * baseNoise_.At(x, y) + 0.05;
    double mask = archipelagoMask_.At(x, y);
    // Islands appear only where the coarse mask is above 0.1, and only the peaks of the island
    // noise above 0.22 count. The effect grows smoothly to full strength at a mask of 0.5.
    if (mask > 0.1) e += 1.4 * std::max(0.0, islandNoise_.At(x, y) - 0.22) * Smoothstep(0.1, 0.5, mask);
    // Open water along the top and bottom edges of the world.
    e -= 0.6 * (1 - Smoothstep(0, 420, y)) + 0.6 * Smoothstep(kWorldHeight - 420, kWorldHeight, y);
    // Mountains are added to land only, and the last factor below fades them in from zero height,
    // so they never move the coastline.
    if (e > 0) {
        // One minus the absolute noise is highest where the noise crosses zero, which draws long
        // crests. The fourth power narrows them: 0.9 becomes about 0.66, but 0.5 only about 0.06.
        double r0 = 1 - std::fabs(ridgeNoise_[0].At(x, y));
        double r1 = 1 - std::fabs(ridgeNoise_[1].At(x, y));
        double ridge = 0.7 * r0 * r0 * r0 * r0 + 0.3 * r1 * r1 * r1 * r1;
        double ranges = Smoothstep(0.12, 0.5, mountainMask_.At(x, y));
        e += 0.7 * ridge * ranges * Smoothstep(0, 0.15, e);
    }
    return e;
}

// Fills the coarse bias grid first and then the fine elevation and warp grids. The second loop
// reads the first grid through ElevationAt, so the first must be finished before it starts. Each
// worker writes only the rows it was given, so no locking is needed.
void CWorldModel::BuildGrids() {
    constexpr int kBiasColumns = kWorldWidth / 32;
    // The extra rows let ElevationAt read the row below the one it is in, even at the bottom of
    // the world.
    constexpr int kBiasRows = kWorldHeight / 32 + 2;
    biasGrid_.assign(static_cast<size_t>(kBiasColumns) * kBiasRows, 0);
    ParallelFor(kBiasRows, options_.threads, [this](int begin, int end) {
        for (int row = begin; row < end; ++row)
            for (int column = 0; column < kBiasColumns; ++column) {
                double x = column * 32.0, y = row * 32.0;
                // Bending the coordinates before the blob test turns round blobs into irregular
                // continents. AssignGroups repeats the factors 1300 and 800; keep them equal, or
                // seeds may be given to a continent that does not match the coast.
                double wx = x + 1300 * continentWarpX_.At(x, y);
                double wy = y + 800 * continentWarpY_.At(x, y);
                biasGrid_[static_cast<size_t>(row) * kBiasColumns + column] =
                    static_cast<float>(BlobBias(wx, wy, nullptr));
            }
    });
    size_t points = static_cast<size_t>(kGridColumns) * kGridRows;
    elevation_.assign(points, 0);
    warpX_.assign(points, 0);
    warpY_.assign(points, 0);
    ParallelFor(kGridRows, options_.threads, [this](int begin, int end) {
        for (int gy = begin; gy < end; ++gy) {
            for (int gx = 0; gx < kGridColumns; ++gx) {
                double x = gx * kGridStep;
                double y = gy * kGridStep;
                int i = GridIndex(gx, gy);
                elevation_[i] = static_cast<float>(ElevationAt(x, y));
                double wx = 22 * cellWarpX_[0].At(x, y) + 10 * cellWarpX_[1].At(x, y);
                double wy = 22 * cellWarpY_[0].At(x, y) + 10 * cellWarpY_[1].At(x, y);
                // The clamp is a promise to other code: RasteriseBlock, LakeNear and the minimum
                // seed spacing all assume that no pixel is shifted by more than kWarpLimit along
                // either axis.
                warpX_[i] = static_cast<float>(std::clamp(wx, -kWarpLimit, kWarpLimit));
                warpY_[i] = static_cast<float>(std::clamp(wy, -kWarpLimit, kWarpLimit));
            }
        }
    });
}

// Tiny enclosed waters would become sea zones of a few pixels; they are filled in.
void CWorldModel::FillSmallWaters() {
    // A breadth-first flood fill gathers each connected water. Columns wrap round the world and
    // rows do not.
    std::vector<int32_t> seen(elevation_.size(), 0);
    std::vector<int> component;
    std::deque<int> queue;
    for (int start = 0; start < static_cast<int>(elevation_.size()); ++start) {
        if (seen[start] || elevation_[start] > 0) continue;
        component.clear();
        bool edge = false;
        // Points are marked when they are queued rather than when they are taken out. Otherwise a
        // point could be queued by several neighbours and counted more than once in the
        // component's size.
        seen[start] = 1;
        queue.push_back(start);
        while (!queue.empty()) {
            int i = queue.front();
            queue.pop_front();
            component.push_back(i);
            int gx = i % kGridColumns;
            int gy = i / kGridColumns;
            if (gy == 0 || gy == kGridRows - 1) edge = true;
            // The value -1 stands for a neighbour above the top or below the bottom row.
            int next[4] = {GridIndex(gx == 0 ? kGridColumns - 1 : gx - 1, gy),
                           GridIndex(gx + 1 == kGridColumns ? 0 : gx + 1, gy), gy > 0 ? i - kGridColumns : -1,
                           gy + 1 < kGridRows ? i + kGridColumns : -1};
            for (int n : next) {
                if (n < 0 || seen[n] || elevation_[n] > 0) continue;
                seen[n] = 1;
                queue.push_back(n);
            }
        }
        // Waters that touch the top or bottom row are kept whatever their size. Filled points are
        // raised to 2.5 times kDetailLimit, which is too high for the detail noise in Classify to
        // turn them back into water, yet below the height that PlaceLakes demands.
        if (!edge && component.size() < 48)
            for (int i : component) elevation_[i] = static_cast<float>(2.5 * kDetailLimit);
    }
}

// Flood fills the elevation grid into connected lands and waters and counts the grid points of
// each. Land and water are numbered separately, both from 0, so a label means something only
// together with the class of its point.
void CWorldModel::LabelComponents() {
    labels_.assign(elevation_.size(), -1);
    std::deque<int> queue;
    for (int start = 0; start < static_cast<int>(elevation_.size()); ++start) {
        if (labels_[start] >= 0) continue;
        bool land = elevation_[start] > 0;
        std::vector<int>& sizes = land ? landLabelSize_ : waterLabelSize_;
        int label = static_cast<int>(sizes.size());
        sizes.push_back(0);
        labels_[start] = label;
        queue.push_back(start);
        while (!queue.empty()) {
            int i = queue.front();
            queue.pop_front();
            ++sizes[label];
            int gx = i % kGridColumns;
            int gy = i / kGridColumns;
            int next[4] = {GridIndex(gx == 0 ? kGridColumns - 1 : gx - 1, gy),
                           GridIndex(gx + 1 == kGridColumns ? 0 : gx + 1, gy), gy > 0 ? i - kGridColumns : -1,
                           gy + 1 < kGridRows ? i + kGridColumns : -1};
            for (int n : next) {
                if (n < 0 || labels_[n] >= 0 || (elevation_[n] > 0) != land) continue;
                labels_[n] = label;
                queue.push_back(n);
            }
        }
    }
}

// Precomputes a brightness from 0 to 63 for land and another for sea at every grid point. Both are
// needed everywhere, because a land pixel near the coast blends corners that may themselves be
// water, and the reverse.
void CWorldModel::BuildReliefGrids() {
    landRelief_.assign(elevation_.size(), 0);
    seaRelief_.assign(elevation_.size(), 0);
    CPeriodicNoise ripples(MixHash(options_.seed + 99), 300);
    ParallelFor(kGridRows, options_.threads, [&](int begin, int end) {
        for (int gy = begin; gy < end; ++gy) {
            int up = std::max(gy - 1, 0);
            int down = std::min(gy + 1, kGridRows - 1);
            for (int gx = 0; gx < kGridColumns; ++gx) {
                int left = gx == 0 ? kGridColumns - 1 : gx - 1;
                int right = gx + 1 == kGridColumns ? 0 : gx + 1;
                double e = elevation_[GridIndex(gx, gy)];
                // The two neighbours are two grid steps apart, which is 16 pixels, so this is a
                // slope per pixel.
                double slopeX = (elevation_[GridIndex(right, gy)] - elevation_[GridIndex(left, gy)]) / 16.0;
                // On the first and last row only one step is available, and the factor 2 makes up
                // for the halved distance.
                double slopeY = (elevation_[GridIndex(gx, down)] - elevation_[GridIndex(gx, up)]) / 16.0 *
                                (2.0 / std::max(1, down - up));
                // Light from the north-west: slopes that rise towards the south-east face it.
                double lit = (slopeX + slopeY) * 0.7071 * 4000;
                // Flat land at height 0 gets 30. The tanh keeps light and shade within 22 either
                // way however steep the slope is, and height adds at most 6, so the result runs
                // from 8 to 58.
                double land = 30 + 22 * std::tanh(lit / 22) + 6 * std::clamp(e, 0.0, 1.0);
                landRelief_[GridIndex(gx, gy)] = static_cast<float>(std::clamp(land, 0.0, 63.0));
                double depth = std::max(0.0, -e);
                // The sea starts at 45 on the shore and falls to 15 at a depth of 0.3 and beyond.
                // Ripples and a weak slope light only vary it slightly.
                double sea = 45 - 30 * Smoothstep(0.0, 0.3, depth) +
                             2.5 * ripples.At(gx * kGridStep, gy * kGridStep) + std::clamp(lit * 0.25, -3.0, 3.0);
                seaRelief_[GridIndex(gx, gy)] = static_cast<float>(std::clamp(sea, 0.0, 63.0));
            }
        }
    });
}

// ---------------------------------------------------------------- per pixel

void CWorldModel::Warp(int x, int y, double& qx, double& qy) const {
    // The result is not wrapped and may lie a little left of 0 or beyond the right or bottom edge.
    // Callers have to use WrapDelta or a modulo on it.
    qx = x + Bilerp(warpX_, x, y);
    qy = y + Bilerp(warpY_, x, y);
}

// Returns the index in seeds_ of the lake that covers the pixel, or -1. The bucket is chosen by
// the unwarped pixel, which works because PlaceLakes enters each lake in all buckets its warped
// shore can reach. The coordinates must already lie inside the world.
int CWorldModel::FindLake(int x, int y) const {
    const std::vector<int>& bucket =
        lakeBuckets_[(y / kLakeBucketSize) * kLakeBucketColumns + x / kLakeBucketSize];
    // Leaving here for an empty bucket saves the warp for the many pixels with no lake around.
    if (bucket.empty()) return -1;
    double qx, qy;
    Warp(x, y, qx, qy);
    for (int index : bucket) {
        const Lake& lake = lakes_[index];
        double dx = WrapDelta(qx - lake.x);
        double dy = qy - lake.y;
        double d2 = dx * dx + dy * dy;
        double outer = lake.radius * (1 + kShoreWobble);
        // The outer circle is the largest the wobbling shore can become, so this rejects most
        // points before the costlier shore noise is sampled.
        if (d2 >= outer * outer) continue;
        double radius = lake.radius * (1 + kShoreWobble * shoreNoise_.At(qx, qy));
        if (d2 < radius * radius) return lake.seed;
    }
    return -1;
}

// Decides between sea, lake and land for a pixel inside the world. Elevation beyond kDetailLimit
// settles land or sea on its own; only the narrow band around zero samples the detail noise that
// roughens the coast.
PixelClass CWorldModel::Classify(int x, int y, int* lake) const {
    double e = Bilerp(elevation_, x, y);
    bool land;
    if (e > kDetailLimit) land = true;
    else if (e < -kDetailLimit) land = false;
    else {
        // The detail stays just under kDetailLimit, so it can never outweigh an elevation at the
        // limit. RasteriseBlock relies on the same limit when it declares a whole square land or
        // sea.
        double detail = std::clamp(detailNoise_.At(x, y) * 2.5 * kDetailLimit, -0.999 * kDetailLimit,
                                   0.999 * kDetailLimit);
        land = e + detail > 0;
    }
    if (!land) return PixelClass::Sea;
    // The buckets are empty until PlaceLakes has run, and FindLake would index into nothing.
    if (!lakeBuckets_.empty()) {
        int found = FindLake(x, y);
        if (found >= 0) {
            if (lake) *lake = found;
            return PixelClass::Lake;
        }
    }
    return PixelClass::Land;
}

// Accepts any position: x is wrapped and y is clamped to the nearest edge row, unlike ProvinceAt,
// which returns 0 for rows outside the world.
PixelClass CWorldModel::ClassAt(int x, int y) const {
    return Classify(WrapWorldX(x), std::clamp(y, 0, kWorldHeight - 1), nullptr);
}

// Finds the label of the land mass or water that a pixel belongs to, although labels exist only at
// grid points. The first corner of the same class decides, beginning with the top-left one.
int CWorldModel::PixelLabel(int x, int y, bool land) const {
    int gx = x >> 3;
    int gy = y >> 3;
    int gx1 = gx + 1 == kGridColumns ? 0 : gx + 1;
    const int corners[4] = {GridIndex(gx, gy), GridIndex(gx1, gy), GridIndex(gx, gy + 1), GridIndex(gx1, gy + 1)};
    for (int i : corners)
        if ((elevation_[i] > 0) == land) return labels_[i];
    // Detail noise can make a pixel land although all four corners are water, or the reverse. The
    // wider square of four by four points then usually finds the coast it belongs to; if not, -1
    // means no particular label.
    for (int dy = -1; dy <= 2; ++dy) {
        int row = gy + dy;
        if (row < 0 || row >= kGridRows) continue;
        for (int dx = -1; dx <= 2; ++dx) {
            int column = (gx + dx + kGridColumns) % kGridColumns;
            int i = GridIndex(column, row);
            if ((elevation_[i] > 0) == land) return labels_[i];
        }
    }
    return -1;
}

double CWorldModel::SeedDistance2(double qx, double qy, int seed) const {
    double dx = WrapDelta(qx - seeds_[seed].x);
    double dy = qy - seeds_[seed].y;
    return dx * dx + dy * dy;
}

// Lifts the label restriction when the land mass or water has no seed of its own. A tiny island
// without a seed then goes to the nearest land seed elsewhere instead of to no province at all.
int CWorldModel::EffectiveLabel(const SeedSet& set, int label) const {
    if (label < 0 || label >= static_cast<int>(set.perLabel.size()) || set.perLabel[label] == 0) return -1;
    return label;
}

// Finds the two nearest seeds of a set by looking at square rings of buckets around the point.
// Equal distances go to the lower seed index, so the answer does not depend on the order of the
// buckets.
CWorldModel::Nearest CWorldModel::FindNearest(const SeedSet& set, double qx, double qy, int label) const {
    label = EffectiveLabel(set, label);
    Nearest n;
    int bx = static_cast<int>(std::floor(qx / kBucketSize));
    int by = static_cast<int>(std::floor(qy / kBucketSize));
    const int lastRing = kBucketColumns / 2 + kBucketRows;
    for (int r = 0; r <= lastRing; ++r) {
        for (int dy = -r; dy <= r; ++dy) {
            int row = by + dy;
            if (row < 0 || row >= kBucketRows) continue;
            bool edgeRow = dy == -r || dy == r;
            // The top and bottom rows of a ring are walked completely, the rows between only at
            // their two ends. Ring 0 needs a step of 1, since a step of 2 * r would be 0 and never
            // end.
            for (int dx = -r; dx <= r; dx += (edgeRow || r == 0) ? 1 : 2 * r) {
                int column = ((bx + dx) % kBucketColumns + kBucketColumns) % kBucketColumns;
                for (int s : set.buckets[row * kBucketColumns + column]) {
                    if (label >= 0 && seeds_[s].label != label) continue;
                    // Wide rings can reach the same bucket from both sides of the world. Without
                    // this test the best seed would also become the second and make its cell look
                    // as if it had no width.
                    if (s == n.best || s == n.second) continue;  // seen through the wrap
                    double d2 = SeedDistance2(qx, qy, s);
                    if (d2 < n.bestD2 || (d2 == n.bestD2 && s < n.best)) {
                        n.second = n.best;
                        n.secondD2 = n.bestD2;
                        n.best = s;
                        n.bestD2 = d2;
                    } else if (d2 < n.secondD2 || (d2 == n.secondD2 && s < n.second)) {
                        n.second = s;
                        n.secondD2 = d2;
                    }
                }
            }
        }
        // Once ring r is done, every seed closer than r buckets has been seen, because the point
        // lies somewhere inside its own bucket. A second seed nearer than that is final. With only
        // one matching seed the test never succeeds and all rings are searched.
        double reach = static_cast<double>(r) * kBucketSize;
        if (n.second >= 0 && n.secondD2 < reach * reach) break;
    }
    return n;
}

// Lists every seed of the set within the radius, the rim included, and clears the output first.
// The label is used as given; pass -1 for all, or a label that has gone through EffectiveLabel.
void CWorldModel::CollectSeeds(const SeedSet& set, double cx, double cy, double radius, int label,
                               std::vector<int>& out) const {
    out.clear();
    int firstRow = std::max(0, static_cast<int>(std::floor((cy - radius) / kBucketSize)));
    int lastRow = std::min(kBucketRows - 1, static_cast<int>(std::floor((cy + radius) / kBucketSize)));
    int firstColumn = static_cast<int>(std::floor((cx - radius) / kBucketSize));
    int lastColumn = static_cast<int>(std::floor((cx + radius) / kBucketSize));
    // At most one full turn of columns is visited, so no seed is listed twice.
    if (lastColumn - firstColumn >= kBucketColumns) lastColumn = firstColumn + kBucketColumns - 1;
    double r2 = radius * radius;
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int c = firstColumn; c <= lastColumn; ++c) {
            int column = (c % kBucketColumns + kBucketColumns) % kBucketColumns;
            for (int s : set.buckets[row * kBucketColumns + column]) {
                if (label >= 0 && seeds_[s].label != label) continue;
                if (SeedDistance2(cx, cy, s) <= r2) out.push_back(s);
            }
        }
    }
}

// The reference answer for a single pixel: 0 for rows outside the world or when the set has no
// seeds, otherwise a province id. Ids exist only once AssignIds has run.
int CWorldModel::ProvinceAt(int x, int y) const {
    if (y < 0 || y >= kWorldHeight) return 0;
    x = WrapWorldX(x);
    int lake = -1;
    PixelClass kind = Classify(x, y, &lake);
    if (kind == PixelClass::Lake) return seeds_[lake].id;
    bool land = kind == PixelClass::Land;
    const SeedSet& set = land ? landSet_ : seaSet_;
    double qx, qy;
    Warp(x, y, qx, qy);
    int label = EffectiveLabel(set, PixelLabel(x, y, land));
    // The nearest seed; searching ring by ring until no closer one can exist.
    int best = -1;
    double bestD2 = 1e300;
    int bx = static_cast<int>(std::floor(qx / kBucketSize));
    int by = static_cast<int>(std::floor(qy / kBucketSize));
    const int lastRing = kBucketColumns / 2 + kBucketRows;
    // The same ring search as in FindNearest, without the second seed, so it can stop earlier. The
    // tie rule must stay the same in both and in RasteriseBlock, or pixels on a border could
    // change owner depending on which path drew them.
    for (int r = 0; r <= lastRing; ++r) {
        for (int dy = -r; dy <= r; ++dy) {
            int row = by + dy;
            if (row < 0 || row >= kBucketRows) continue;
            bool edgeRow = dy == -r || dy == r;
            for (int dx = -r; dx <= r; dx += (edgeRow || r == 0) ? 1 : 2 * r) {
                int column = ((bx + dx) % kBucketColumns + kBucketColumns) % kBucketColumns;
                for (int s : set.buckets[row * kBucketColumns + column]) {
                    if (label >= 0 && seeds_[s].label != label) continue;
                    double d2 = SeedDistance2(qx, qy, s);
                    if (d2 < bestD2 || (d2 == bestD2 && s < best)) {
                        best = s;
                        bestD2 = d2;
                    }
                }
            }
        }
        double reach = static_cast<double>(r) * kBucketSize;
        if (best >= 0 && bestD2 < reach * reach) break;
    }
    return best >= 0 ? seeds_[best].id : 0;
}

// Computes brightness for a grid of n columns by m rows whose pixel coordinates are given as two
// lists. Column and row weights are worked out once and reused for all pixels. The arrays hold 64
// entries, so anything beyond 64 columns or rows is left unwritten. The coordinates must already
// lie inside the world.
void CWorldModel::ReliefGrid(const int* xs, int n, const int* ys, int m, const PixelClass* kinds, int* out) const {
    int column[64], next[64], row[64];
    double fx[64], fy[64];
    for (int i = 0; i < n && i < 64; ++i) {
        column[i] = xs[i] >> 3;
        next[i] = column[i] + 1 == kGridColumns ? 0 : column[i] + 1;
        // For x = 13 the column is 1 and the fraction 5 / 8 = 0.625.
        fx[i] = (xs[i] & 7) * 0.125;
    }
    for (int j = 0; j < m && j < 64; ++j) {
        row[j] = ys[j] >> 3;
        fy[j] = (ys[j] & 7) * 0.125;
    }
    for (int j = 0; j < m && j < 64; ++j) {
        const size_t upper = static_cast<size_t>(row[j]) * kGridColumns;
        const size_t lower = upper + kGridColumns;
        for (int i = 0; i < n && i < 64; ++i) {
            PixelClass kind = kinds[j * n + i];
            // Lakes are painted in one flat tone, as neither relief grid describes them.
            if (kind == PixelClass::Lake) {
                out[j * n + i] = 40;
                continue;
            }
            const std::vector<float>& grid = kind == PixelClass::Land ? landRelief_ : seaRelief_;
            double a = grid[upper + column[i]];
            double b = grid[upper + next[i]];
            double c = grid[lower + column[i]];
            double d = grid[lower + next[i]];
            double top = a + (b - a) * fx[i];
            double bottom = c + (d - c) * fx[i];
            // The grids hold no negative values, so adding 0.5 and cutting off the fraction rounds
            // to the nearest whole number.
            out[j * n + i] = static_cast<int>(top + (bottom - top) * fy[j] + 0.5);
        }
    }
}

// Tells whether a lake might touch the rectangle. It compares boxes rather than circles and adds
// margins, so it may say yes needlessly, which costs only time; a wrong no would erase part of a
// lake.
bool CWorldModel::LakeNear(double left, double top, double right, double bottom) const {
    for (const Lake& lake : lakes_) {
        double reach = lake.radius * (1 + kShoreWobble) + kWarpLimit + 2;
        double cx = (left + right) / 2;
        // Measuring from the rectangle's centre lets the wrap work even when its left side is
        // below 0. The value is negative when the lake's centre lies within the rectangle's
        // columns.
        double dx = std::fabs(WrapDelta(cx - lake.x)) - (right - left) / 2;
        double dy = std::max(top - lake.y, lake.y - bottom);
        if (dx < reach && dy < reach) return true;
    }
    return false;
}

void CWorldModel::FillSingle(int cells, uint16_t* out, size_t stride, uint16_t id) const {
    int size = cells * kGridStep;
    for (int row = 0; row < size; ++row) std::fill_n(out + row * stride, size, id);
}

// Writes the province ids of a square of cells by cells grid cells to out, whose rows are stride
// elements apart. It tries to prove that the square has one owner, splits it in four if that
// fails, and works pixel by pixel at one cell. The halving needs cells to be a power of two: 3
// would halve to 1 and leave a strip unwritten. The square must not cross the right edge of the
// world.
void CWorldModel::RasteriseBlock(int gx, int gy, int cells, uint16_t* out, size_t stride) const {
    const int size = cells * kGridStep;
    const int x0 = gx * kGridStep;
    const int y0 = gy * kGridStep;
    auto split = [&] {
        int half = cells / 2;
        RasteriseBlock(gx, gy, half, out, stride);
        RasteriseBlock(gx + half, gy, half, out + half * kGridStep, stride);
        RasteriseBlock(gx, gy + half, half, out + half * kGridStep * stride, stride);
        // The offset half * kGridStep * (stride + 1) moves down and right by the same number of
        // pixels.
        RasteriseBlock(gx + half, gy + half, half, out + half * kGridStep * (stride + 1), stride);
    };
    auto general = [&] {
        for (int row = 0; row < size; ++row)
            for (int column = 0; column < size; ++column)
                out[row * stride + column] = static_cast<uint16_t>(ProvinceAt(x0 + column, y0 + row));
    };
    // Every pixel is certainly land (or sea) when every grid point of the square is.
    bool allLand = true, allSea = true;
    // The loops include the far edge, because pixels in the last cell are interpolated with the
    // grid points just beyond it.
    for (int j = 0; j <= cells && (allLand || allSea); ++j)
        for (int i = 0; i <= cells; ++i) {
            double e = elevation_[GridIndex((gx + i) % kGridColumns, gy + j)];
            if (e <= kDetailLimit) allLand = false;
            if (e >= -kDetailLimit) allSea = false;
        }
    // The square touches a coast, or comes near enough to one for detail noise to matter, so no
    // class holds for all of it.
    if (!allLand && !allSea) return cells > 1 ? split() : general();

    // The warped points of the square lie in the square widened by the warp limit.
    const double left = x0 - kWarpLimit;
    const double right = x0 + size - 1 + kWarpLimit;
    const double top = y0 - kWarpLimit;
    const double bottom = y0 + size - 1 + kWarpLimit;
    // Near a lake even certain land can hold lake pixels, which only the per-pixel path
    // recognises.
    if (allLand && LakeNear(left, top, right, bottom)) return cells > 1 ? split() : general();
    const SeedSet& set = allLand ? landSet_ : seaSet_;
    // All grid points of the square lie in one land mass or water, so every pixel
    // has the label of the top-left one.
    int label = EffectiveLabel(set, labels_[GridIndex(gx, gy)]);
    // When the four corners of the widened square lie strictly inside one seed's
    // cell, so does all of it (cells are convex): the square is that province.
    int owner = -1;
    bool single = true;
    const double cornerX[4] = {left, right, left, right};
    const double cornerY[4] = {top, top, bottom, bottom};
    // Stops at the first corner that has no seed, has another owner than the corner before, or
    // lies too close to a border.
    for (int corner = 0; corner < 4 && single; ++corner) {
        Nearest n = FindNearest(set, cornerX[corner], cornerY[corner], label);
        if (n.best < 0 || (owner >= 0 && n.best != owner)) single = false;
        else if (n.second >= 0 && n.secondD2 - n.bestD2 <= 1.0) single = false;
        owner = n.best;
    }
    if (single && owner >= 0) return FillSingle(cells, out, stride, static_cast<uint16_t>(seeds_[owner].id));
    if (cells > 1) return split();
    // Otherwise only the seeds near the widened block can be nearest.
    double cx = (left + right) / 2;
    double cy = (top + bottom) / 2;
    double half = std::hypot(right - cx, bottom - cy);
    Nearest centre = FindNearest(set, cx, cy, label);
    // The set has no seeds at all, so there is no radius to collect within.
    if (centre.best < 0) return general();
    std::vector<int> candidates;
    CollectSeeds(set, cx, cy, std::sqrt(centre.bestD2) + 2 * half + 1, label, candidates);
    for (int row = 0; row < size; ++row) {
        for (int column = 0; column < size; ++column) {
            double qx, qy;
            Warp(x0 + column, y0 + row, qx, qy);
            int best = -1;
            double bestD2 = 1e300;
            for (int s : candidates) {
                double d2 = SeedDistance2(qx, qy, s);
                if (d2 < bestD2 || (d2 == bestD2 && s < best)) {
                    best = s;
                    bestD2 = d2;
                }
            }
            // No seed of the label near the block: the full search decides.
            out[row * stride + column] =
                static_cast<uint16_t>(best >= 0 ? seeds_[best].id : ProvinceAt(x0 + column, y0 + row));
        }
    }
}

// ---------------------------------------------------------------- seeds

void CWorldModel::PlaceLakes() {
    // From here on Classify looks for lakes, but it finds none until the buckets are filled at the
    // end of this method.
    lakeBuckets_.assign(static_cast<size_t>(kLakeBucketColumns) * kLakeBucketRows, {});
    // Lakes, land seeds, sea seeds and terrain each use a random stream of their own, so a change
    // in how many numbers one of them draws does not shift the others.
    CRandom random(MixHash(options_.seed * 31 + 5));
    std::vector<std::pair<int, int>> candidates;
    for (int gy = 40; gy < kGridRows - 40; gy += 3) {
        for (int gx = 0; gx < kGridColumns; gx += 3) {
            double e = elevation_[GridIndex(gx, gy)];
            double lat = YToLat(gy * kGridStep);
            // Lakes belong in low country away from the coast, the mountains and the far north and
            // south.
            if (e < 0.04 || e > 0.3 || lat > 66 || lat < -50) continue;
            if (moistureNoise_.At(gx * kGridStep, gy * kGridStep) < -0.15) continue;
            candidates.push_back({gx, gy});
        }
    }
    // Shuffles the candidates; without it the loop below would use up the number of lakes on the
    // northern rows.
    for (size_t i = candidates.size(); i > 1; --i) std::swap(candidates[i - 1], candidates[random.Below(static_cast<int>(i))]);
    for (const auto& [gx, gy] : candidates) {
        // The options give an upper limit. If the candidates run out first there are fewer lakes,
        // and the constructor counts those really placed.
        if (static_cast<int>(lakes_.size()) >= options_.lakes) break;
        double u = random.Uniform();
        // Squaring the random number favours small lakes: 0.5 gives a radius of 60 within the
        // range from 50 to 90.
        double radius = 50 + 40 * u * u;
        double cx = gx * kGridStep;
        double cy = gy * kGridStep;
        bool spaced = true;
        for (const Lake& other : lakes_) {
            double dx = WrapDelta(cx - other.x);
            double dy = cy - other.y;
            if (dx * dx + dy * dy < 700.0 * 700.0) spaced = false;
        }
        if (!spaced) continue;
        // The lake and its surroundings must be certain land.
        int reach = static_cast<int>((radius * (1 + kShoreWobble) + kWarpLimit * 1.5 + 24) / kGridStep) + 1;
        bool inland = true;
        for (int dy = -reach; dy <= reach && inland; ++dy) {
            int row = gy + dy;
            // Clearing the flag also keeps the column loop from running, so no row outside the
            // grid is read.
            if (row < 0 || row >= kGridRows) inland = false;
            for (int dx = -reach; dx <= reach && inland; ++dx) {
                int column = (gx + dx + kGridColumns) % kGridColumns;
                // Three times kDetailLimit leaves room to spare, so no sea can appear inside or
                // right beside the lake.
                if (elevation_[GridIndex(column, row)] <= 3 * kDetailLimit) inland = false;
            }
        }
        if (!inland) continue;
        WorldSeed seed;
        seed.x = static_cast<int>(cx);
        seed.y = static_cast<int>(cy);
        seed.kind = PixelClass::Lake;
        // The lake record below takes this truncated radius as well, so the seed and the lake
        // agree on the size.
        seed.radius = static_cast<int>(radius);
        seeds_.push_back(seed);
        lakes_.push_back({cx, cy, static_cast<double>(seed.radius), static_cast<int>(seeds_.size()) - 1});
    }
    // Enters each lake in every bucket its shore can reach once the wobble and the warp are
    // included, because FindLake looks in one bucket only. Columns are wrapped for lakes at the
    // seam.
    for (int index = 0; index < static_cast<int>(lakes_.size()); ++index) {
        const Lake& lake = lakes_[index];
        double reach = lake.radius * (1 + kShoreWobble) + kWarpLimit * 1.5 + 2;
        int firstRow = std::max(0, static_cast<int>((lake.y - reach) / kLakeBucketSize));
        int lastRow = std::min(kLakeBucketRows - 1, static_cast<int>((lake.y + reach) / kLakeBucketSize));
        int firstColumn = static_cast<int>(std::floor((lake.x - reach) / kLakeBucketSize));
        int lastColumn = static_cast<int>(std::floor((lake.x + reach) / kLakeBucketSize));
        for (int row = firstRow; row <= lastRow; ++row)
            for (int c = firstColumn; c <= lastColumn; ++c)
                lakeBuckets_[row * kLakeBucketColumns + (c % kLakeBucketColumns + kLakeBucketColumns) %
                                                            kLakeBucketColumns]
                    .push_back(index);
    }
}

// Goes through the candidates in order and keeps each one that is far enough from all those kept
// before, until the limit is reached. Earlier candidates therefore have priority. Despite its
// name, density scales the spacing: a larger value means fewer seeds. Returns indices into the
// candidates.
std::vector<int> CWorldModel::DartThrow(const std::vector<Candidate>& candidates, double base,
                                        size_t limit) const {
    std::vector<std::vector<int>> buckets(static_cast<size_t>(kBucketColumns) * kBucketRows);
    std::vector<int> accepted;
    double maxDensity = 0;
    for (const Candidate& c : candidates) maxDensity = std::max(maxDensity, c.density);
    for (int i = 0; i < static_cast<int>(candidates.size()) && accepted.size() < limit; ++i) {
        const Candidate& c = candidates[i];
        double radius = base * c.density;
        // The search must reach as far as the sparsest possible neighbour would demand, since that
        // neighbour's density is not known before it is found.
        double reach = std::max(0.5 * (radius + base * maxDensity), kHardSpacing);
        int rings = static_cast<int>(std::ceil(reach / kBucketSize));
        int bx = c.x / kBucketSize;
        int by = c.y / kBucketSize;
        bool free = true;
        for (int row = std::max(0, by - rings); row <= std::min(kBucketRows - 1, by + rings) && free; ++row) {
            int span = std::min(rings, kBucketColumns / 2);
            for (int dx = -span; dx <= span && free; ++dx) {
                int column = ((bx + dx) % kBucketColumns + kBucketColumns) % kBucketColumns;
                for (int other : buckets[row * kBucketColumns + column]) {
                    const Candidate& o = candidates[other];
                    // Two candidates must be apart by the mean of their radii: with a base of 100
                    // and densities 1 and 0.6 that is 80. The hard spacing takes over when this
                    // becomes too small.
                    double need = std::max(0.5 * (radius + base * o.density), kHardSpacing);
                    double ddx = WrapDelta(static_cast<double>(c.x) - o.x);
                    double ddy = static_cast<double>(c.y) - o.y;
                    if (ddx * ddx + ddy * ddy < need * need) {
                        free = false;
                        break;
                    }
                }
            }
        }
        if (!free) continue;
        accepted.push_back(i);
        buckets[by * kBucketColumns + bx].push_back(i);
    }
    return accepted;
}

// Places up to count seeds of one class. It gathers candidates, searches for the widest spacing
// that still yields enough of them, and adds the chosen ones to seeds_. Fewer are placed if the
// class has too little room.
void CWorldModel::PlaceSeeds(PixelClass kind, int count) {
    bool land = kind == PixelClass::Land;
    CRandom random(MixHash(options_.seed * 131 + (land ? 1 : 2)));
    auto density = [&](int x, int y) {
        double e = elevation_[GridIndex(x >> 3, y >> 3)];
        // Sea zones grow with depth, from a factor of 0.6 near the coast to 1.5 from a depth of
        // 0.6 on.
        if (!land) return 0.6 + 0.9 * Smoothstep(0.1, 0.6, -e);
        double lat = YToLat(y);
        double dx = WrapDelta(x - LonToX(14)) / (kWorldWidth / 360.0 * 26);
        double dy = (y - LatToY(48)) / (kWorldHeight / 139.0 * 14);
        double europe = std::exp(-(dx * dx + dy * dy));
        // Land provinces are up to 30 percent closer together around longitude 14 and latitude 48,
        // and farther apart in the far north and on high ground.
        return (1 - 0.3 * europe) * (1 + 0.35 * Smoothstep(56, 66, lat)) * (1 + 0.2 * Smoothstep(0.35, 0.7, e));
    };
    // Every sizeable land mass or water gets one seed first, at its highest or
    // deepest point.
    std::vector<Candidate> candidates;
    const std::vector<int>& sizes = land ? landLabelSize_ : waterLabelSize_;
    // Sizes are counted in grid points of 8 by 8 pixels, so the limits are 7040 pixels for land
    // and 1536 for water. Smaller ones get a seed only by chance.
    int threshold = land ? 110 : 24;
    std::vector<int> extreme(sizes.size(), -1);
    for (int i = 0; i < static_cast<int>(elevation_.size()); ++i) {
        if ((elevation_[i] > 0) != land || sizes[labels_[i]] < threshold) continue;
        int& e = extreme[labels_[i]];
        if (e < 0 || (land ? elevation_[i] > elevation_[e] : elevation_[i] < elevation_[e])) e = i;
    }
    for (int i : extreme) {
        if (i < 0) continue;
        int x = (i % kGridColumns) * kGridStep;
        int y = (i / kGridColumns) * kGridStep;
        // The grid may reach below the last pixel row, and the highest point of a land may lie in
        // a lake, so the position is checked as a pixel.
        if (y >= kWorldHeight || ClassAt(x, y) != kind) continue;
        candidates.push_back({x, y, density(x, y)});
    }
    std::vector<Candidate> rest;
    for (int gy = 0; gy < kGridRows; gy += 3) {
        for (int gx = 0; gx < kGridColumns; gx += 3) {
            // One candidate is drawn at a random spot in each square of 24 by 24 pixels, which
            // covers the world evenly without showing a lattice.
            int x = gx * kGridStep + random.Below(24);
            int y = gy * kGridStep + random.Below(24);
            double e = elevation_[GridIndex(gx, gy)];
            // A cheap test at the square's corner skips most pixels of the other class before
            // ClassAt is called. The tolerance of 0.02 keeps squares whose corner lies just across
            // the coast.
            if (y >= kWorldHeight || (land ? e < -0.02 : e > 0.02)) continue;
            if (ClassAt(x, y) != kind) continue;
            rest.push_back({x, y, density(x, y)});
        }
    }
    // Only the random candidates are shuffled. The highest and deepest points stay in front, which
    // gives them first claim in DartThrow.
    for (size_t i = rest.size(); i > 1; --i) std::swap(rest[i - 1], rest[random.Below(static_cast<int>(i))]);
    candidates.insert(candidates.end(), rest.begin(), rest.end());

    // The largest spacing that still places enough seeds.
    // Random sequential packing fills about 0.7 / d^2 of the area.
    double area = static_cast<double>(rest.size()) * 576;
    // Solves count = 0.7 * area / d^2 for d. With 10000 candidates the area is 5760000, and 1000
    // seeds give a spacing of about 63. The lower bound of 1 avoids a division by zero.
    double estimate = std::sqrt(0.7 * area / std::max(count, 1));
    double low = std::max(kHardSpacing, 0.5 * estimate);
    double high = std::max(low + 1, 1.6 * estimate);
    const size_t unlimited = candidates.size();
    // If even the widest spacing places enough seeds it is used directly, and the search below has
    // nothing left to do.
    if (DartThrow(candidates, high, unlimited).size() >= static_cast<size_t>(count)) low = high;
    // A binary search in which high stands for a spacing that places too few. It ends when the two
    // are within half a pixel or after eleven halvings.
    for (int step = 0; step < 11 && high - low > 0.5; ++step) {
        double middle = (low + high) / 2;
        if (DartThrow(candidates, middle, unlimited).size() >= static_cast<size_t>(count)) low = middle;
        else high = middle;
    }
    // The limit cuts off any surplus. As the candidates are shuffled, the seeds left out are
    // spread over the world rather than bunched in one corner.
    std::vector<int> chosen = DartThrow(candidates, low, static_cast<size_t>(count));
    for (int i : chosen) {
        WorldSeed seed;
        seed.x = candidates[i].x;
        seed.y = candidates[i].y;
        seed.kind = kind;
        seed.label = PixelLabel(seed.x, seed.y, land);
        seeds_.push_back(seed);
    }
    IndexSeeds(kind);
}

// Sorts the seeds of one class into buckets and counts them per label; the nearest-seed searches
// and EffectiveLabel read these. The buckets store indices into seeds_, so seeds must not be
// reordered afterwards, and a moved seed would need a new index.
void CWorldModel::IndexSeeds(PixelClass kind) {
    SeedSet& set = kind == PixelClass::Land ? landSet_ : seaSet_;
    set.buckets.assign(static_cast<size_t>(kBucketColumns) * kBucketRows, {});
    set.perLabel.assign(kind == PixelClass::Land ? landLabelSize_.size() : waterLabelSize_.size(), 0);
    for (int s = 0; s < static_cast<int>(seeds_.size()); ++s) {
        const WorldSeed& seed = seeds_[s];
        if (seed.kind != kind) continue;
        set.buckets[(seed.y / kBucketSize) * kBucketColumns + seed.x / kBucketSize].push_back(s);
        if (seed.label >= 0) ++set.perLabel[seed.label];
    }
}

// ---------------------------------------------------------------- groups

void CWorldModel::AssignGroups() {
    // Continents and regions of the land.
    for (WorldSeed& seed : seeds_) {
        // The continent follows from the same bent coordinates that shaped the coast in
        // BuildGrids.
        if (seed.kind != PixelClass::Land) continue;
        double x = seed.x;
        double y = seed.y;
        double wx = x + 1300 * continentWarpX_.At(x, y);
        double wy = y + 800 * continentWarpY_.At(x, y);
        BlobBias(wx, wy, &seed.continent);
    }
    // Picks the region whose centre is nearest in wrapped pixels, for land only among those of the
    // seed's continent. The first and last table entries are passed over, and 0 is returned when
    // nothing matches.
    auto nearestRegion = [](const WorldSeed& seed, bool sea, int continent) {
        int best = 0;
        double bestD2 = 1e300;
        for (int r = 1; r < kRegionCount - 1; ++r) {
            const RegionInfo& info = kRegions[r];
            if (info.sea != sea || (!sea && info.continent != continent)) continue;
            double dx = WrapDelta(seed.x - LonToX(info.lon));
            double dy = seed.y - LatToY(info.lat);
            double d2 = dx * dx + dy * dy;
            if (d2 < bestD2) {
                bestD2 = d2;
                best = r;
            }
        }
        return best;
    };
    for (WorldSeed& seed : seeds_) {
        if (seed.kind == PixelClass::Land) {
            seed.region = nearestRegion(seed, false, seed.continent);
        } else if (seed.kind == PixelClass::Sea) {
            seed.region = nearestRegion(seed, true, 0);
            seed.area = kSeaArea;
        } else {
            seed.region = kLakeRegion;
            seed.area = kLakeArea;
        }
    }
    // Lakes take the continent of the nearest land seed.
    for (WorldSeed& lake : seeds_) {
        if (lake.kind != PixelClass::Lake) continue;
        // The label -1 opens the search to all land seeds, as lake seeds are never given a label.
        Nearest n = FindNearest(landSet_, lake.x, lake.y, -1);
        if (n.best >= 0) lake.continent = seeds_[n.best].continent;
    }
    // Areas: each region's seeds fall into as many compact clusters as it has areas.
    for (int region = 1; region < kRegionCount; ++region) {
        if (kRegions[region].sea || region == kLakeRegion) continue;
        std::vector<int> areas;
        for (int a = 1; a < kSeaArea; ++a)
            if (kAreas[a].region == region) areas.push_back(a);
        std::vector<int> members;
        for (int s = 0; s < static_cast<int>(seeds_.size()); ++s)
            if (seeds_[s].kind == PixelClass::Land && seeds_[s].region == region) members.push_back(s);
        if (members.empty() || areas.empty()) continue;
        // With five areas but only three seeds there are three clusters, and the last two areas
        // stay without provinces.
        int k = std::min(areas.size(), members.size());
        // Positions relative to the first member, so clusters never straddle the seam.
        double originX = seeds_[members[0]].x;
        std::vector<double> px(members.size()), py(members.size());
        for (size_t i = 0; i < members.size(); ++i) {
            px[i] = originX + WrapDelta(seeds_[members[i]].x - originX);
            py[i] = seeds_[members[i]].y;
        }
        std::vector<double> cx, cy;
        cx.push_back(px[0]);
        cy.push_back(py[0]);
        // Each further centre is the seed farthest from the centres chosen so far. This spreads
        // the start over the region without random numbers, so the outcome is repeatable.
        while (static_cast<int>(cx.size()) < k) {
            size_t farthest = 0;
            double farD2 = -1;
            for (size_t i = 0; i < members.size(); ++i) {
                double nearD2 = 1e300;
                for (size_t c = 0; c < cx.size(); ++c)
                    nearD2 = std::min(nearD2, (px[i] - cx[c]) * (px[i] - cx[c]) + (py[i] - cy[c]) * (py[i] - cy[c]));
                if (nearD2 > farD2) {
                    farD2 = nearD2;
                    farthest = i;
                }
            }
            cx.push_back(px[farthest]);
            cy.push_back(py[farthest]);
        }
        std::vector<int> cluster(members.size(), 0);
        // Ten rounds of k-means: each seed joins its nearest centre, then each centre moves to the
        // mean of its seeds. The count is fixed, so the loop ends even if the clusters are still
        // shifting.
        for (int iteration = 0; iteration < 10; ++iteration) {
            for (size_t i = 0; i < members.size(); ++i) {
                double bestD2 = 1e300;
                for (int c = 0; c < k; ++c) {
                    double d2 = (px[i] - cx[c]) * (px[i] - cx[c]) + (py[i] - cy[c]) * (py[i] - cy[c]);
                    if (d2 < bestD2) {
                        bestD2 = d2;
                        cluster[i] = c;
                    }
                }
            }
            std::vector<double> sx(k, 0), sy(k, 0), n(k, 0);
            for (size_t i = 0; i < members.size(); ++i) {
                sx[cluster[i]] += px[i];
                sy[cluster[i]] += py[i];
                n[cluster[i]] += 1;
            }
            // An empty cluster keeps its old centre, which avoids a division by zero.
            for (int c = 0; c < k; ++c)
                if (n[c] > 0) {
                    cx[c] = sx[c] / n[c];
                    cy[c] = sy[c] / n[c];
                }
        }
        // Area names go to the clusters from north-west to south-east.
        std::vector<int> order(k);
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            // South counts twice as much as east. A centre at x 100, y 200 has the key 250 and
            // comes before one at x 300, y 120 with 270. The index breaks ties to keep the sort
            // well defined.
            double ka = cy[a] + 0.5 * cx[a];
            double kb = cy[b] + 0.5 * cx[b];
            return ka != kb ? ka < kb : a < b;
        });
        std::vector<int> areaOfCluster(k);
        for (int i = 0; i < k; ++i) areaOfCluster[order[i]] = areas[i];
        for (size_t i = 0; i < members.size(); ++i) seeds_[members[i]].area = areaOfCluster[cluster[i]];
    }
}

// Chooses a terrain number for each seed from its height, moisture, latitude and distance to
// water. Sea is fixed at 5 and lakes at 6.
void CWorldModel::AssignTerrain() {
    CRandom random(MixHash(options_.seed * 977 + 3));
    for (WorldSeed& seed : seeds_) {
        // A number is drawn for every seed, water included, so a seed's draw depends only on its
        // place in seeds_.
        double u = random.Uniform();
        if (seed.kind == PixelClass::Sea) {
            seed.terrain = 5;
            continue;
        }
        if (seed.kind == PixelClass::Lake) {
            seed.terrain = 6;
            continue;
        }
        int gx = seed.x >> 3;
        int gy = seed.y >> 3;
        double sum = 0;
        double peak = -1;
        bool coast = false;
        int n = 0;
        // Samples 25 grid points up to 32 pixels away in each direction, so that one steep or flat
        // spot does not decide for the province.
        for (int dy = -4; dy <= 4; dy += 2) {
            int row = std::clamp(gy + dy, 0, kGridRows - 1);
            for (int dx = -4; dx <= 4; dx += 2) {
                int column = (gx + dx + kGridColumns) % kGridColumns;
                double e = elevation_[GridIndex(column, row)];
                sum += e;
                peak = std::max(peak, e);
                if (e <= 0) coast = true;
                ++n;
            }
        }
        // If no water was found close by, a coarser look up to 80 pixels away can still make the
        // seed coastal, which raises its moisture.
        for (int dy = -10; dy <= 10 && !coast; dy += 5)
            for (int dx = -10; dx <= 10; dx += 5)
                if (elevation_[GridIndex((gx + dx + kGridColumns) % kGridColumns,
                                         std::clamp(gy + dy, 0, kGridRows - 1))] <= 0)
                    coast = true;
        double mean = sum / n;
        double lat = YToLat(seed.y);
        // Broad climate zones, broken up into patches of a few provinces.
        double moist = moistureNoise_.At(seed.x, seed.y) + 0.3 * terrainPatches_.At(seed.x, seed.y) +
                       (coast ? 0.18 : -0.05);
        // A bell curve around latitude 23 in both hemispheres: 1 at its centre, about 0.37 ten
        // degrees away, and next to nothing at the equator.
        double dryBelt = std::exp(-std::pow((std::fabs(lat) - 23) / 10.0, 2));
        seed.elevation = mean;
        seed.moisture = moist;
        // The first rule that fits wins, so height beats climate. At latitude 23 terrain 3 needs a
        // moisture below 0.23, at latitude 33 one below about -0.15.
        if (mean > 0.5 || peak > 0.78) seed.terrain = 2;
        else if (dryBelt * (0.45 - moist) > 0.22) seed.terrain = 3;
        else if (mean < 0.16 && moist > 0.1 && u < 0.45) seed.terrain = 4;
        else if (moist > 0.1 || (std::fabs(lat) > 54 && moist > -0.15)) seed.terrain = 1;
        else seed.terrain = 0;
    }
}

// ---------------------------------------------------------------- ids

void CWorldModel::ChooseCrossings(std::vector<int>& landOrder) {
    // Land seeds that face each other over narrow water: different land masses,
    // close together.
    std::vector<int> land;
    // Looks for pairs of near land seeds and moves them within landOrder to the places that give
    // them the fixed crossing ids. It must run while landOrder is still separate and sorted, since
    // a seed's place there becomes its id.
    for (int s = 0; s < static_cast<int>(seeds_.size()); ++s)
        if (seeds_[s].kind == PixelClass::Land) land.push_back(s);
    struct Pair {
        double d2;
        int a, b;
    };
    std::vector<Pair> pairs;
    // The first pass wants seeds on different land masses within 420 pixels. If that gives fewer
    // than 12 pairs, the second also accepts seeds on the same land mass, but only within 300.
    for (bool strict : {true, false}) {
        pairs.clear();
        double limit = strict ? 420 : 300;
        std::vector<int> near;
        for (int a : land) {
            CollectSeeds(landSet_, seeds_[a].x, seeds_[a].y, limit, -1, near);
            for (int b : near) {
                // CollectSeeds also returns the seed itself, and each pair would turn up from both
                // ends; keeping only the higher index drops both repeats.
                if (b <= a) continue;
                if (strict && seeds_[a].label == seeds_[b].label) continue;
                pairs.push_back({SeedDistance2(seeds_[a].x, seeds_[a].y, b), a, b});
            }
        }
        // Nearest pairs come first. The seed indices settle equal distances, so the same world
        // always gets the same crossings.
        std::sort(pairs.begin(), pairs.end(), [](const Pair& p, const Pair& q) {
            return p.d2 != q.d2 ? p.d2 < q.d2 : (p.a != q.a ? p.a < q.a : p.b < q.b);
        });
        if (pairs.size() >= 12) break;
    }
    std::vector<char> used(seeds_.size(), 0);
    // One seed crosses to two others; then seven separate pairs.
    int hub = -1, first = -1, second = -1;
    // Takes the closest pair in which one end also appears in a later pair. That end becomes the
    // hub and the two partners its targets.
    for (size_t i = 0; i < pairs.size() && hub < 0; ++i) {
        for (int end = 0; end < 2 && hub < 0; ++end) {
            int h = end ? pairs[i].b : pairs[i].a;
            int p1 = end ? pairs[i].a : pairs[i].b;
            for (size_t j = i + 1; j < pairs.size(); ++j) {
                int other = pairs[j].a == h ? pairs[j].b : (pairs[j].b == h ? pairs[j].a : -1);
                if (other < 0 || other == p1) continue;
                hub = h;
                first = p1;
                second = other;
                break;
            }
        }
    }
    std::vector<std::pair<int, int>> chosen;
    if (hub >= 0) {
        // The three seeds are reserved so that the separate pairs below cannot use them again.
        used[hub] = used[first] = used[second] = 1;
    }
    for (const Pair& p : pairs) {
        if (chosen.size() == 7) break;
        if (used[p.a] || used[p.b]) continue;
        used[p.a] = used[p.b] = 1;
        chosen.push_back({p.a, p.b});
    }
    // Nothing has been changed up to here, so leaving keeps both landOrder and the crossings as
    // they were.
    if (hub < 0 || chosen.size() < 7) return;  // a world without straits keeps its order
    // Fixed crossing ids: 307-309, 93-95, 357-477, 357-478, 394-395, 479-359,
    // 464-465, 686-687, 337-339.
    const int pairIds[7][2] = {{307, 309}, {93, 95}, {394, 395}, {479, 359}, {464, 465}, {686, 687}, {337, 339}};
    std::vector<std::pair<int, int>> placements = {{357, hub}, {477, first}, {478, second}};
    for (int i = 0; i < 7; ++i) {
        placements.push_back({pairIds[i][0], chosen[i].first});
        placements.push_back({pairIds[i][1], chosen[i].second});
    }
    for (const auto& [id, seed] : placements) {
        // A place beyond the end of the land list would belong to a lake or sea province, so it is
        // not filled.
        if (id > static_cast<int>(landOrder.size())) continue;
        auto at = std::find(landOrder.begin(), landOrder.end(), seed);
        // Ids start at 1, so id 93 sits at index 92. All ids and all seeds in the list are
        // different, so a later swap never moves a seed that is already in place.
        std::iter_swap(at, landOrder.begin() + (id - 1));
    }
    // These pairs have to stay in step with the ids placed above; 357 is the hub and appears
    // twice.
    crossings_ = {{307, 309}, {93, 95}, {357, 477}, {357, 478}, {394, 395},
                  {479, 359}, {464, 465}, {686, 687}, {337, 339}};
}

// Numbers the provinces from 1 in the order land, lakes, sea, and records the way back from id to
// seed. Only the index lists are sorted; seeds_ keeps its order because the buckets and lakes
// refer to it by index.
void CWorldModel::AssignIds() {
    std::vector<int> land, lakes, sea;
    for (int s = 0; s < static_cast<int>(seeds_.size()); ++s) {
        if (seeds_[s].kind == PixelClass::Land) land.push_back(s);
        else if (seeds_[s].kind == PixelClass::Lake) lakes.push_back(s);
        else sea.push_back(s);
    }
    // Sorting by continent, region and area gives the members of a group neighbouring ids, apart
    // from land seeds moved for crossings. Within an area the order runs from north to south, then
    // west to east.
    auto byGroups = [this](int a, int b) {
        const WorldSeed& p = seeds_[a];
        const WorldSeed& q = seeds_[b];
        if (p.continent != q.continent) return p.continent < q.continent;
        if (p.region != q.region) return p.region < q.region;
        if (p.area != q.area) return p.area < q.area;
        if (p.y != q.y) return p.y < q.y;
        return p.x < q.x;
    };
    std::sort(land.begin(), land.end(), byGroups);
    std::sort(lakes.begin(), lakes.end(), byGroups);
    std::sort(sea.begin(), sea.end(), byGroups);
    // The swaps have to be made before the land list is copied into the final order.
    ChooseCrossings(land);
    std::vector<int> order = land;
    order.insert(order.end(), lakes.begin(), lakes.end());
    order.insert(order.end(), sea.begin(), sea.end());
    // Entry 0 belongs to no province, hence the extra element. Ids that no seed receives also keep
    // the value 0.
    seedOfId_.assign(kProvinces + 1, 0);
    for (int i = 0; i < static_cast<int>(order.size()) && i < kProvinces; ++i) {
        seeds_[order[i]].id = i + 1;
        seedOfId_[i + 1] = order[i];
    }
}
