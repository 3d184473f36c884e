#pragma once
// CWorldRaster: the province of every world pixel at full resolution, and what
// the map tables and the province table derive from it: pixel counts, bounding
// boxes, shared border lengths and the coast points between neighbours.
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "WorldModel.h"
#include "map/MapGeometry.h"
#include "model/BoundingBox.h"

struct ProvinceContact {
    uint32_t length = 0;  // 4-neighbour pixel pairs across the border
    // The pair of pixels across the border that lies nearest to the seed of the
    // lower id: (lowX, lowY) in the lower id, (highX, highY) in the higher one.
    int64_t bestD2 = INT64_MAX;
    int lowX = 0, lowY = 0, highX = 0, highY = 0;
};

class CWorldRaster {
public:
    explicit CWorldRaster(const CWorldModel& model);

    int At(int x, int y) const {
        return pixels_[static_cast<size_t>(y) * kWorldWidth + WrapWorldX(x)];
    }
    // The row of a world pixel row (0 to 7295), 18944 ids.
    const uint16_t* Row(int y) const { return pixels_.get() + static_cast<size_t>(y) * kWorldWidth; }
    const CWorldModel& Model() const { return model_; }

    uint64_t PixelCount(int id) const { return counts_[id]; }
    const BoundingBox& Box(int id) const { return boxes_[id]; }
    // Contacts keyed by (lower id << 16 | higher id).
    const std::unordered_map<uint32_t, ProvinceContact>& Contacts() const { return contacts_; }
    const ProvinceContact* Contact(int a, int b) const;

private:
    void Rasterise();
    void Analyse();

    const CWorldModel& model_;
    std::unique_ptr<uint16_t[]> pixels_;
    std::vector<uint64_t> counts_;
    std::vector<BoundingBox> boxes_;
    std::unordered_map<uint32_t, ProvinceContact> contacts_;
};
