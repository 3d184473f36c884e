// Arbitrary bytes as a compressed tile or as a whole lightmap file: the decoder
// must never read outside its buffers, loop without end or return an id that
// is not a province slot.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "map/TileDecoder.h"

namespace {

// Province records with odd adjacency: slots past the list, ids past the table.
class OddProvinces : public CProvinceBorderSource {
public:
    bool shown = false;
    bool OwnerBordersShown() const override { return shown; }
    int OwnerOf(int province) const override { return province % 5; }
    bool IsLit(int province) const override { return province % 2 == 0; }
    int NeighbourAt(int province, int slot) const override {
        if (slot > 12) return -1;
        if (slot == 12) return 100000;
        return (province * 7 + slot * 13) % 1700;
    }
};

void Check(int id) {
    if (id < 0 || id >= kProvinceSlots) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    const int zoom = data[0] % 3;
    const bool wholeFile = data[0] & 0x04;
    // One decoder and one file buffer for all runs: the lightmap index of zoom 0
    // alone is 400 kB, and allocating it every run would dominate the time.
    static OddProvinces provinces;
    static CTileDecoder decoder;
    static std::vector<uint8_t> bytes;
    static std::vector<uint8_t> file;
    provinces.shown = data[0] & 0x08;
    decoder.SetBorderSource(&provinces);
    bytes.assign(data + 2, data + size);
    if (wholeFile) {
        decoder.SetLightmap(zoom, bytes);
    } else {
        // Every tile points at the start of the bytes, except the first, which
        // points where the second input byte says.
        file.assign(static_cast<size_t>(TileCount(zoom)) * 3, 0);
        file[0] = data[1];
        uint32_t length = static_cast<uint32_t>(bytes.size());
        for (int i = 0; i < 4; ++i) file.push_back((length >> (8 * i)) & 0xFF);
        file.insert(file.end(), bytes.begin(), bytes.end());
        decoder.SetLightmap(zoom, file);
    }
    const int tile = kTileSize << zoom;
    const int points[][2] = {{0, 0},         {tile - 1, tile - 1}, {tile, 3},   {-1, 5},
                             {18943, 7295},  {5, 7296},            {5, -1},     {tile + 7, tile * 2 + 1}};
    for (const auto& p : points) Check(decoder.ProvinceAt(p[0], p[1], zoom));
    decoder.DecodeTile(0, 0, zoom);
    for (int i = 0; i < CTileDecoder::kMaxListLength; ++i) Check(decoder.ListEntry(i));
    int leaves = 0;
    decoder.WalkQuadtree([&](int x, int y, int s, int leaf) {
        if (x < 0 || y < 0 || x + s > kTileSize || y + s > kTileSize || leaf != leaves++) std::abort();
        if (decoder.ReliefValue(leaf) > 63) std::abort();
    });
    if (leaves != decoder.LeafCount()) std::abort();
    decoder.FillIndexImage();
    for (int bits = 0; bits < 2000; ++bits) decoder.ReadQuadtreeBit();
    return 0;
}
