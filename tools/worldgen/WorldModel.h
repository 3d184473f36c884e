#pragma once
// CWorldModel: everything about the demo world that is decided before any
// pixel is drawn: elevation, warp and relief grids every 8 world pixels, the
// connected land masses and waters, the province seeds with their ids, groups
// and terrain, and the lakes. From these, ProvinceAt defines the province of
// every world pixel; the rasteriser evaluates the same definition block by
// block, so a test can check single pixels against the compiled map.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "Noise.h"
#include "map/MapGeometry.h"

enum class PixelClass : uint8_t { Sea, Land, Lake };

struct WorldSeed {
    int x = 0;
    int y = 0;
    PixelClass kind = PixelClass::Land;
    int label = -1;   // the land mass or water the seed lies in
    int radius = 0;   // lakes: the radius of the lake
    int id = 0;       // province id 1 to 1614
    int continent = 0;
    int region = 0;
    int area = 0;
    int terrain = 0;
    double elevation = 0;
    double moisture = 0;
};

struct WorldOptions {
    uint64_t seed = 1;
    int lakes = 40;
    int seaZones = 372;
    int threads = 2;
};

class CWorldModel {
public:
    static constexpr int kGridStep = 8;
    static constexpr int kGridColumns = kWorldWidth / kGridStep;    // 2368
    static constexpr int kGridRows = kWorldHeight / kGridStep + 1;  // 913
    // Bound of the warp of the province cells, per axis, in world pixels.
    static constexpr double kWarpLimit = 24;
    // Bound of the fine coastline detail added to the interpolated elevation.
    static constexpr double kDetailLimit = 0.006;
    static constexpr int kProvinces = 1614;

    explicit CWorldModel(const WorldOptions& options);

    // The definition of the map, for a world pixel (x wraps; y in 0 to 7295).
    PixelClass ClassAt(int x, int y) const;
    int ProvinceAt(int x, int y) const;
    // Relief 0 to 63 of a pixel of that class (x in 0 to 18943, y in 0 to 7295).
    int ReliefAt(int x, int y, PixelClass kind) const {
        if (kind == PixelClass::Lake) return 40;
        double relief = Bilerp(kind == PixelClass::Land ? landRelief_ : seaRelief_, x, y);
        return static_cast<int>(relief + 0.5);
    }

    // Relief of a grid of pixels: columns xs[0..n), rows ys[0..m), the classes in
    // kinds[row * n + column]; writes out[row * n + column].
    void ReliefGrid(const int* xs, int n, const int* ys, int m, const PixelClass* kinds, int* out) const;

    // Writes the provinces of the square of cells x cells grid cells (8 world
    // pixels each) whose top-left grid point is (gx, gy) to out[row * stride +
    // column]; the same values as ProvinceAt, found faster. cells is a power of 2.
    void RasteriseBlock(int gx, int gy, int cells, uint16_t* out, size_t stride) const;

    const std::vector<WorldSeed>& Seeds() const { return seeds_; }
    // The seed of a province id 1 to 1614.
    const WorldSeed& ProvinceSeed(int id) const { return seeds_[seedOfId_[id]]; }
    double GridElevation(int gx, int gy) const { return elevation_[GridIndex(gx, gy)]; }
    double Moisture(double x, double y) const { return moistureNoise_.At(x, y); }
    // Pairs of land provinces across narrow waters, given the fixed crossing ids.
    const std::vector<std::pair<int, int>>& CrossingPairs() const { return crossings_; }
    int Threads() const { return options_.threads; }

private:
    struct SeedSet {
        std::vector<std::vector<int>> buckets;  // seed indices per 256-pixel bucket
        std::vector<int> perLabel;              // seeds per label
    };
    struct Nearest {
        int best = -1;
        double bestD2 = 1e300;
        int second = -1;
        double secondD2 = 1e300;
    };
    struct Lake {
        double x, y, radius;
        int seed;
    };
    // Lake shores wander by up to this share of the radius.
    static constexpr double kShoreWobble = 0.28;
    struct Candidate {
        int x, y;
        double density;
    };

    static constexpr int kBucketSize = 256;
    static constexpr int kBucketColumns = kWorldWidth / kBucketSize;                       // 74
    static constexpr int kBucketRows = (kWorldHeight + kBucketSize - 1) / kBucketSize;      // 29
    static constexpr int kLakeBucketSize = 512;
    static constexpr int kLakeBucketColumns = kWorldWidth / kLakeBucketSize;               // 37
    static constexpr int kLakeBucketRows = (kWorldHeight + kLakeBucketSize - 1) / kLakeBucketSize;

    static int GridIndex(int gx, int gy) { return gy * kGridColumns + gx; }
    static double WrapDelta(double dx);
    // Bilinear interpolation of a grid at a world pixel (x in 0 to 18943, y in 0 to 7295).
    double Bilerp(const std::vector<float>& grid, int x, int y) const {
        int gx = x >> 3;
        int gy = y >> 3;
        int gx1 = gx + 1 == kGridColumns ? 0 : gx + 1;
        double fx = (x & 7) * 0.125;
        double fy = (y & 7) * 0.125;
        double a = grid[GridIndex(gx, gy)];
        double b = grid[GridIndex(gx1, gy)];
        double c = grid[GridIndex(gx, gy + 1)];
        double d = grid[GridIndex(gx1, gy + 1)];
        double top = a + (b - a) * fx;
        double bottom = c + (d - c) * fx;
        return top + (bottom - top) * fy;
    }
    bool LakeNear(double left, double top, double right, double bottom) const;
    void FillSingle(int cells, uint16_t* out, size_t stride, uint16_t id) const;

    double ElevationAt(double x, double y) const;
    double BlobBias(double x, double y, int* continent) const;
    void BuildGrids();
    void FillSmallWaters();
    void LabelComponents();
    void BuildReliefGrids();
    void PlaceLakes();
    void PlaceSeeds(PixelClass kind, int count);
    std::vector<int> DartThrow(const std::vector<Candidate>& candidates, double base, size_t limit) const;
    void IndexSeeds(PixelClass kind);
    void AssignGroups();
    void AssignTerrain();
    void AssignIds();
    void ChooseCrossings(std::vector<int>& landOrder);

    bool IsLand(int gx, int gy) const { return elevation_[GridIndex(gx, gy)] > 0; }
    PixelClass Classify(int x, int y, int* lake) const;
    int FindLake(int x, int y) const;
    void Warp(int x, int y, double& qx, double& qy) const;
    int PixelLabel(int x, int y, bool land) const;
    Nearest FindNearest(const SeedSet& set, double qx, double qy, int label) const;
    void CollectSeeds(const SeedSet& set, double cx, double cy, double radius, int label,
                      std::vector<int>& out) const;
    double SeedDistance2(double qx, double qy, int seed) const;
    int EffectiveLabel(const SeedSet& set, int label) const;

    WorldOptions options_;
    CFractalNoise continentWarpX_, continentWarpY_, baseNoise_, islandNoise_, detailNoise_;
    CPeriodicNoise archipelagoMask_, mountainMask_, ridgeNoise_[2], cellWarpX_[2], cellWarpY_[2];
    CFractalNoise moistureNoise_;
    CPeriodicNoise shoreNoise_, terrainPatches_;
    std::vector<float> biasGrid_;  // continental bias every 32 pixels

    std::vector<float> elevation_;  // grid
    std::vector<float> warpX_, warpY_;
    std::vector<float> landRelief_, seaRelief_;
    std::vector<int32_t> labels_;   // land label where E > 0, water label elsewhere
    std::vector<int> landLabelSize_, waterLabelSize_;

    std::vector<WorldSeed> seeds_;
    std::vector<Lake> lakes_;
    std::vector<std::vector<int>> lakeBuckets_;
    SeedSet landSet_, seaSet_;
    std::vector<int> seedOfId_;
    std::vector<std::pair<int, int>> crossings_;
};
