// Draws the map view over arbitrary map data: the bytes become the tiles of one
// zoom level (each tile's offset taken from a small table in the input, so
// that tiles start anywhere, also past the end), the colour, shade, terrain,
// bounding box and adjacency of a few provinces, shading values and where the
// view looks. Every frame, scroll, pick and shading update must stay inside its
// buffers.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "gamedb/GameData.h"
#include "gfx/DirectDraw.h"
#include "map/Map.h"
#include "platform/CriticalError.h"

namespace {

class Reader {
public:
    Reader(const uint8_t* data, size_t size) : data_(data), size_(size) {}
    uint8_t Byte() { return position_ < size_ ? data_[position_++] : 0; }
    int16_t Short() { return static_cast<int16_t>(Byte() | (Byte() << 8)); }
    const uint8_t* Rest(size_t& size) const {
        size = size_ - std::min(position_, size_);
        return data_ + (size_ - size);
    }

private:
    const uint8_t* data_;
    size_t size_;
    size_t position_ = 0;
};

void Frame(CMap& map) {
    for (int layer : {0, 2, 4, 3}) map.Draw(layer);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CRecordingErrorHandler errors;
    static CScopedErrorHandler scope(&errors);
    static CDisplay display("/nonexistent");
    static GameData game;
    static CMap* map = [] {
        display.Setup(0);
        // A small view keeps runs fast; the drawing is the same for every tile.
        display.Init(96, 80, 16, true);
        return new CMap(display, game);
    }();
    errors.messages.clear();

    Reader in(data, size);
    const int zoom = in.Byte() % kZoomLevels;
    const int centreX = in.Short() * 2;
    const int centreY = in.Short();
    for (int id = 0; id < 12; ++id) {
        CProvince& province = map->Province(id);
        province.colourCode = static_cast<int8_t>(in.Byte());
        province.shade = static_cast<int8_t>(in.Byte());
        province.terrain = in.Byte() % 12;
        province.revealed = in.Byte() & 1;
        province.lit = in.Byte() & 1;
        const int left = in.Short() * 4, top = in.Short();
        province.boundingBox = BoundingBox{left, top, left + in.Byte() * 8, top + in.Byte() * 4};
        province.neighbours.assign(in.Byte() % 4, AdjacencyEntry{static_cast<int8_t>(in.Byte()), 0, 0});
    }
    for (int i = 0; i < 16; ++i) {
        const int column = (centreX / 32 + static_cast<int8_t>(in.Byte())) % kCellColumns;
        const int row = (centreY / 32 + static_cast<int8_t>(in.Byte()));
        map->Shading().SetShading(column, row, in.Byte());
    }
    uint32_t offsets[8];
    for (uint32_t& offset : offsets) offset = static_cast<uint16_t>(in.Short());
    size_t blobSize = 0;
    const uint8_t* blob = in.Rest(blobSize);

    // The lightmap file: the tiles take seven of the offsets in turn (so that
    // rows differ), then the data.
    const size_t indexBytes = static_cast<size_t>(TileCount(zoom)) * 3;
    std::vector<uint8_t> file(indexBytes + 4 + blobSize);
    for (size_t i = 0; i < 7; ++i) {
        file[i * 3] = offsets[i] & 0xFF;
        file[i * 3 + 1] = (offsets[i] >> 8) & 0xFF;
        file[i * 3 + 2] = (offsets[i] >> 16) & 0xFF;
    }
    for (size_t filled = 21; filled < indexBytes; filled *= 2)
        std::memcpy(file.data() + filled, file.data(), std::min(filled, indexBytes - filled));
    for (size_t i = 0; i < 4; ++i) file[indexBytes + i] = (blobSize >> (8 * i)) & 0xFF;
    if (blobSize > 0) std::memcpy(file.data() + indexBytes + 4, blob, blobSize);
    map->Decoder().SetLightmap(zoom, file);

    while (map->Zoom() < zoom && map->ZoomOut()) {
    }
    while (map->Zoom() > zoom && map->ZoomIn()) {
    }
    map->SetMapMode(0, kTerrainMode);
    map->Province(1).revealed = true;
    map->Renderer().UpdateShading(1);
    map->SetViewCentre(centreX, centreY);
    map->RequestRedraw();
    Frame(*map);
    map->Scroll(1, 1);
    Frame(*map);
    map->Scroll(-1, 0);
    Frame(*map);
    map->SelectAtScreen(centreX & 511, centreY & 511);
    map->ProvinceAtWorld(centreX & 16383, centreY & 8191);
    return 0;
}
