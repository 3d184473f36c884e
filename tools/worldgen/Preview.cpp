/*
 * Walks the wanted part of the world tile by tile, turns the relief and province number of each
 * pixel into an RGB colour and hands the buffer to libpng. LoadProvinces fills the terrain and
 * neighbour tables first, and these serve the decoder as its border source. CTileRenderer decodes
 * up to four tiles for one, since the slopes of a tile run on into its right and lower neighbours.
 * The decoder's relief image carries the edge values from one of these steps to the next, so their
 * order is fixed.
 */
#include "Preview.h"

#include <png.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "map/ColourScales.h"
#include "map/TileDecoder.h"
#include "platform/GamePath.h"
#include "text/BinaryFile.h"
#include "text/CsvReader.h"

namespace {

// Every land province is its own owner, so every land border shows.
class CAllBorders : public CProvinceBorderSource {
public:
    std::vector<int> terrain = std::vector<int>(kProvinceSlots, 8);
    std::vector<std::vector<int>> neighbours = std::vector<std::vector<int>>(kProvinceSlots);
    bool OwnerBordersShown() const override { return true; }
    // A land province returns its own number, so two land neighbours differ; terrain from 5 up
    // gives 0. The index is not checked, so callers must pass a number below kProvinceSlots.
    int OwnerOf(int province) const override { return terrain[province] < 5 ? province : 0; }
    bool IsLit(int) const override { return true; }
    int NeighbourAt(int province, int slot) const override {
        if (province < 0 || province >= kProvinceSlots) return -1;
        const std::vector<int>& list = neighbours[province];
        return slot >= 0 && slot < static_cast<int>(list.size()) ? list[slot] : -1;
    }
};

// Fills both tables, or returns false as soon as a file cannot be read or is short. The place of a
// row decides the province number: the id read from it is dropped, so the rows must stand in
// number order from 0.
bool LoadProvinces(const std::string& gameDir, CAllBorders& borders) {
    CCsvReader csv(ResolveGamePath(gameDir, "db\\province.csv"));
    if (!csv.IsOpen() || !csv.SkipLines(1)) return false;
    for (int row = 0; row < kProvinceRows; ++row) {
        int32_t id = 0, terrain = 8;
        if (!csv.ReadInt(id) || !csv.SkipFields(12) || !csv.ReadInt(terrain) || !csv.SkipLines(1)) return false;
        borders.terrain[row] = terrain;
    }
    CBinaryFile file(ResolveGamePath(gameDir, "map\\adjacent.tbl"));
    if (file.Failed()) return false;
    // The table is a run of 32-bit numbers: kProvinceRows + 1 start offsets, then entries of three
    // numbers. Province id owns the entries from offset id up to, but not including, offset id +
    // 1, so equal offsets mean no neighbours.
    std::vector<int32_t> bytes(static_cast<size_t>(file.Size()) / 4);
    if (!file.Read(bytes.data(), bytes.size() * 4) || bytes.size() < kProvinceRows + 1) return false;
    for (int id = 1; id < kProvinceRows; ++id)
        for (int32_t e = bytes[id]; e < bytes[id + 1]; ++e) {
            // Offsets count entries, so entry 2 starts 6 numbers after the offset table. Just the
            // first number, the neighbour, is kept, and an entry past the end of the data is left
            // out.
            size_t at = kProvinceRows + 1 + static_cast<size_t>(e) * 3;
            if (at < bytes.size()) borders.neighbours[id].push_back(bytes[at]);
        }
    return true;
}

int TerrainColour(int terrain) {
    static const int kColours[7] = {2, 1, 22, 7, 17, 23, 23};
    return terrain >= 0 && terrain < 7 ? kColours[terrain] : 0;
}

class CTileRenderer {
public:
    CTileRenderer(CTileDecoder& decoder, int zoom) : decoder_(decoder), zoom_(zoom) {}

    // Relief of every pixel of the tile at world (x, y), and its province.
    void Render(int x, int y, uint8_t relief[32][32], int province[32][32]) {
        uint8_t* image = decoder_.ReliefImage();
        const int tile = kTileSize << zoom_;
        // The lower neighbours come first because both edges are filled towards the upper left.
        // The last leaf of the tile to the lower right is its upper left one and sets the corner
        // at (32, 32); the bottom row and then the right column start from that corner.
        if (y + tile < kWorldHeight) {
            decoder_.DecodeTile(x + tile, y + tile, zoom_);
            image[32 * kStride + 32] = decoder_.ReliefValue(decoder_.LeafCount() - 1);
            decoder_.DecodeTile(x, y + tile, zoom_);
            EdgeWalk(false);
        } else {
            std::memset(image, 6, (kTileSize + 1) * kStride);
        }
        decoder_.DecodeTile(x + tile, y, zoom_);
        EdgeWalk(true);
        decoder_.DecodeTile(x, y, zoom_);
        decoder_.RewindQuadtree();
        leaf_ = 0;
        Draw(0, 0, kTileSize, relief, province);
    }

private:
    static constexpr int kStride = CTileDecoder::kImageStride;
    static int Log2(int size) { int k = 0; while ((1 << k) < size) ++k; return k; }

    // Column 32 (from the right neighbour's left edge) or row 32 (from the bottom
    // neighbour's top edge).
    void EdgeWalk(bool right) {
        decoder_.RewindQuadtree();
        leaf_ = 0;
        EdgeSquare(right, 0, 0, kTileSize, true);
    }

    // Walks the same tree as Draw but writes one edge. Squares off that edge are walked too, with
    // touches false, because the bit stream and leaf_ advance only by reading; a skipped branch
    // would shift the values of the squares after it.
    void EdgeSquare(bool right, int x, int y, int size, bool touches) {
        uint8_t* image = decoder_.ReliefImage();
        if (!decoder_.ReadQuadtreeBit()) {
            int v = decoder_.ReliefValue(leaf_++);
            if (!touches) return;
            int k = Log2(size);
            if (right) {
                // Interpolates with 24 fraction bits towards the value below, which the walk has
                // already written. With v 10, below 18 and size 8 the step is 1, giving 10 to 17;
                // the 18 belongs to the next square.
                int below = image[(y + size) * kStride + 32];
                for (int j = 0; j < size; ++j)
                    image[(y + j) * kStride + 32] =
                        static_cast<uint8_t>((v * (1 << 24) + j * (((below - v) * (1 << 24)) >> k)) >> 24);
            } else {
                int next = image[32 * kStride + x + size];
                for (int i = 0; i < size; ++i)
                    image[32 * kStride + x + i] =
                        static_cast<uint8_t>((v * (1 << 24) + i * (((next - v) * (1 << 24)) >> k)) >> 24);
            }
            return;
        }
        // A split square of size 2 is four single pixels with no further bits. They come lower
        // right, lower left, upper right, upper left, so values 1 and 3 are the left column and
        // values 2 and 3 the top row.
        if (size == 2) {
            int values[4];
            for (int& value : values) value = decoder_.ReliefValue(leaf_++);
            if (!touches) return;
            if (right) {
                image[(y + 1) * kStride + 32] = static_cast<uint8_t>(values[1]);
                image[y * kStride + 32] = static_cast<uint8_t>(values[3]);
            } else {
                image[32 * kStride + x + 1] = static_cast<uint8_t>(values[2]);
                image[32 * kStride + x] = static_cast<uint8_t>(values[3]);
            }
            return;
        }
        int half = size / 2;
        EdgeSquare(right, x + half, y + half, half, false);
        EdgeSquare(right, x, y + half, half, touches && right);
        EdgeSquare(right, x + half, y, half, touches && !right);
        EdgeSquare(right, x, y, half, touches);
    }

    void Draw(int x, int y, int size, uint8_t relief[32][32], int province[32][32]) {
        uint8_t* image = decoder_.ReliefImage();
        if (!decoder_.ReadQuadtreeBit()) {
            int leaf = leaf_++;
            int id = decoder_.ListEntry(decoder_.LeafValue(leaf));
            int k = Log2(size);
            int tl = decoder_.ReliefValue(leaf);
            // The right and lower corners were written by squares drawn before this one, or by the
            // edge walks where it meets column or row 32.
            int tr = image[y * kStride + x + size];
            int bl = image[(y + size) * kStride + x];
            int br = image[(y + size) * kStride + x + size];
            // The top row goes back into the image because the square above reads its lower
            // corners there. The left column, stored in the loop below, serves the square to the
            // left in the same way.
            for (int i = 0; i < size; ++i)
                image[y * kStride + x + i] = static_cast<uint8_t>((tl * 65536 + i * (((tr - tl) * 65536) >> k)) >> 16);
            for (int j = 0; j < size; ++j) {
                int left = tl * 65536 + j * (((bl - tl) * 65536) >> k);
                int rightValue = tr * 65536 + j * (((br - tr) * 65536) >> k);
                image[(y + j) * kStride + x] = static_cast<uint8_t>(left >> 16);
                // The row runs from right to left, with 32768 added to round to the nearest value.
                // With right 8, left 16 and size 4 the step is 2, so the row reads 14, 12, 10, 8
                // from left to right.
                for (int i = size - 1; i >= 0; --i) {
                    relief[y + j][x + i] =
                        static_cast<uint8_t>((rightValue + 32768 + (size - 1 - i) * ((left - rightValue) >> k)) >> 16);
                    province[y + j][x + i] = id;
                }
            }
            return;
        }
        if (size == 2) {
            const int order[4][2] = {{1, 1}, {0, 1}, {1, 0}, {0, 0}};
            for (const auto& o : order) {
                int leaf = leaf_++;
                int px = x + o[0], py = y + o[1];
                uint8_t value = decoder_.ReliefValue(leaf);
                image[py * kStride + px] = value;
                relief[py][px] = value;
                province[py][px] = decoder_.ListEntry(decoder_.LeafValue(leaf));
            }
            return;
        }
        int half = size / 2;
        Draw(x + half, y + half, half, relief, province);
        Draw(x, y + half, half, relief, province);
        Draw(x + half, y, half, relief, province);
        Draw(x, y, half, relief, province);
    }

    CTileDecoder& decoder_;
    int zoom_;
    int leaf_ = 0;
};

}  // namespace

bool WritePng(const std::string& pngPath, const std::vector<uint8_t>& rgb, int width, int height, std::string& error);

bool WriteWorldPreview(const std::string& gameDir, const std::string& pngPath, const PreviewOptions& options,
                       std::string& error) {
    const int zoom = std::clamp(options.zoom, 0, 2);
    CTileDecoder decoder;
    CColourScales scales;
    CAllBorders borders;
    if (!decoder.LoadLightmaps(gameDir) || !scales.Load(gameDir) || !LoadProvinces(gameDir, borders)) {
        error = "cannot read the map tables of " + gameDir;
        return false;
    }
    scales.BuildColourTable();
    decoder.SetBorderSource(&borders);
    const int worldWidth = kWorldWidth >> zoom;
    const int worldHeight = kWorldHeight >> zoom;
    // left, top and height count only when width is above 0. Clamping the corner before the size
    // leaves at least one column and one row to draw.
    const int left = options.width > 0 ? std::clamp(options.left, 0, worldWidth - 1) : 0;
    const int top = options.width > 0 ? std::clamp(options.top, 0, worldHeight - 1) : 0;
    const int width = options.width > 0 ? std::min(options.width, worldWidth - left) : worldWidth;
    const int height = options.width > 0 ? std::clamp(options.height, 1, worldHeight - top) : worldHeight;
    std::vector<uint8_t> rgb(static_cast<size_t>(width) * height * 3);
    CTileRenderer renderer(decoder, zoom);
    uint8_t relief[32][32];
    int province[32][32];
    const int tile = kTileSize << zoom;
    for (int ty = top / kTileSize; ty <= (top + height - 1) / kTileSize; ++ty)
        for (int tx = left / kTileSize; tx <= (left + width - 1) / kTileSize; ++tx) {
            renderer.Render(tx * tile, ty * tile, relief, province);
            for (int py = 0; py < kTileSize; ++py)
                for (int px = 0; px < kTileSize; ++px) {
                    int x = tx * kTileSize + px - left;
                    int y = ty * kTileSize + py - top;
                    if (x < 0 || y < 0 || x >= width || y >= height) continue;
                    int id = province[py][px];
                    // The two border marks are tested before the range, as they stand in place of
                    // a province number. Other values outside 1 to kProvinceRows - 1 take colour
                    // 32.
                    int colour = id == kBorderLit    ? 24
                                 : id == kBorderDark ? 24 + 32
                                 : id <= 0 || id >= kProvinceRows ? 32
                                                                  : TerrainColour(borders.terrain[id]);
                    // This comes to relief + 32, held within 4 to 127, so relief 6 gives level 38.
                    int level = std::clamp(47 + relief[py][px] - 15, 4, 127);
                    uint16_t pixel = scales.Pixel(level, colour);
                    uint8_t* out = rgb.data() + (static_cast<size_t>(y) * width + x) * 3;
                    // The pixel packs red, green and blue in 5, 6 and 5 bits. Dividing by the
                    // field's maximum maps a full field to 255: green 63 gives 255 and 32 gives
                    // 129.
                    out[0] = static_cast<uint8_t>(((pixel >> 11) & 0x1F) * 255 / 31);
                    out[1] = static_cast<uint8_t>(((pixel >> 5) & 0x3F) * 255 / 63);
                    out[2] = static_cast<uint8_t>((pixel & 0x1F) * 255 / 31);
                }
        }
    const int shrink = std::max(1, options.shrink);
    if (shrink > 1) {
        // Whole blocks only: width 100 with shrink 3 gives 33 columns, and the last source column
        // is dropped.
        int w = width / shrink, h = height / shrink;
        std::vector<uint8_t> small(static_cast<size_t>(w) * h * 3);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                for (int c = 0; c < 3; ++c) {
                    int sum = 0;
                    for (int j = 0; j < shrink; ++j)
                        for (int i = 0; i < shrink; ++i)
                            sum += rgb[(static_cast<size_t>(y * shrink + j) * width + x * shrink + i) * 3 + c];
                    small[(static_cast<size_t>(y) * w + x) * 3 + c] = static_cast<uint8_t>(sum / (shrink * shrink));
                }
        return WritePng(pngPath, small, w, h, error);
    }
    return WritePng(pngPath, rgb, width, height, error);
}

bool WritePng(const std::string& pngPath, const std::vector<uint8_t>& rgb, int width, int height, std::string& error) {
    FILE* file = std::fopen(pngPath.c_str(), "wb");
    if (!file) {
        error = "cannot write " + pngPath;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports an error by jumping back to setjmp, which then returns non-zero, so this
    // branch also cleans up after a failure in the png calls below. png is tested first because
    // png_jmpbuf needs a valid struct.
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(file);
        error = "cannot encode " + pngPath;
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rgb.data() + static_cast<size_t>(y) * width * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}
