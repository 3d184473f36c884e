/*
 * Turns the decoder's landscape quadtrees into 16-bit pixels in a scrolling ring buffer.
 * RedrawTiles takes the marked tiles; for each, KeptTile supplies the relief and leaf indices,
 * decoding them if they are not kept, PrepareLooks gives the leaf values their present colours,
 * ShadingImage spreads the shading grid over the pixels, and PaintTile combines the three. Kept
 * tiles hold no colours, so a changed colour code, shade or mark needs a repaint but no new
 * decoding. UpdateShading and ShadeAsRevealedInTurn fill the shading grid from the provinces'
 * terrain and revealed state. StartRedraw has to run before KeptTile, because it makes the slot
 * table and reserves the room for tiles.
 */
#include "map/LandscapeRenderer.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "gamedb/ProvinceDatabase.h"
#include "gfx/ImageBase.h"
#include "map/ColourScales.h"
#include "map/TileDecoder.h"

namespace {

constexpr int kStride = CTileDecoder::kImageStride;
// One past the tile's own 32 pixels: a square that touches the right or bottom side reads its far
// corners there.
constexpr int kLastColumn = kTileSize;  // column and row 32 of the relief image

// The exponent that lets a division by a square's size be a shift: 1 gives 0, 8 gives 3. Exact for
// powers of two; other sizes round up.
int Log2(int size) {
    int k = 0;
    while ((1 << k) < size) ++k;
    return k;
}

// Rounds toward minus infinity for a positive divisor, where plain division rounds toward zero: -1
// by 32 gives 0 at first, and as 0 is greater than -1 the result becomes -1. Columns west of the
// seam need this.
int64_t FloorDiv(int64_t value, int64_t divisor) {
    int64_t quotient = value / divisor;
    return quotient * divisor > value ? quotient - 1 : quotient;
}

// A shading value in 16.16 becomes the pixel's shading: nothing up to 24, a
// ramp up to 93, and full shading from 94 on.
int ShadingOf(int value) {
    // The ramp starts without a jump: 24 gives 0, 25 gives 1 and 93 gives 69.
    if (value <= 24 * 65536) return 0;
    int whole = value >> 16;
    return whole < 94 ? whole - 24 : CLandscapeRenderer::kFullShading;
}

// Fills one edge of the relief image (32 entries; entry 32 already holds the
// corner) from the leaves that start along the neighbour's facing edge. Each
// leaf runs from its own relief value toward the value below (or right of)
// it, in 8.24 fixed point; leaves of size 1 keep their value.
template <class At>
void BuildEdge(const std::array<uint8_t, kTileSize>& values, const std::array<uint8_t, kTileSize>& sizes,
               At at) {
    // Runs from the far end back, since a leaf needs the entry just past its own end. The last
    // leaf reads the corner in entry 32, and each earlier one reads what its successor wrote.
    for (int p = kTileSize - 1; p >= 0; --p) {
        const int size = sizes[p];
        // Size 0 marks a position where no leaf starts; that entry is filled by the leaf covering
        // it.
        if (size == 0 || p + size > kTileSize) continue;
        const int64_t v = values[p];
        if (size == 1) {
            at(p) = static_cast<uint8_t>(v);
            continue;
        }
        const int k = Log2(size);
        const int64_t next = at(p + size);
        // The shift divides the difference by the leaf's size. With v 100, next 140 and size 8 the
        // step is 5, so the entries become 100, 105 and so on up to 135; 140 itself belongs to the
        // next leaf.
        const int64_t step = ((next - v) * (int64_t{1} << 24)) >> k;
        for (int j = 0; j < size; ++j) at(p + j) = static_cast<uint8_t>((v * (int64_t{1} << 24) + j * step) >> 24);
    }
}

// The cells within the shading margin of a province's box, around the world
// at most once: visit(column, row) with the column wrapped into the grid.
template <class Visit>
void ForEachCellNear(const BoundingBox& box, Visit visit) {
    // The sums are made in 64 bits so that the margin cannot overflow a box edge near the limits
    // of 32 bits. Rows are cut at the world's top and bottom, while columns may run past the seam
    // and are wrapped below.
    const int64_t margin = CLandscapeRenderer::kShadingMargin;
    const int64_t top = std::max<int64_t>(int64_t{box.top} - margin, 0);
    const int64_t bottom = std::min<int64_t>(int64_t{box.bottom} + margin, kWorldHeight);
    const int64_t left = int64_t{box.left} - margin;
    const int64_t right = int64_t{box.right} + margin;
    if (top >= bottom || left >= right) return;

    const int firstRow = static_cast<int>(top / kCellSize);
    const int lastRow = static_cast<int>((bottom - 1) / kCellSize);
    const int64_t firstColumn = FloorDiv(left, kCellSize);
    // Right is exclusive, hence the 1 taken off. The cap at one full turn keeps a very wide box
    // from visiting a column twice.
    const int64_t lastColumn = std::min(FloorDiv(right - 1, kCellSize), firstColumn + kCellColumns - 1);
    // Only the first column goes through the world wrap; the loop then steps from the last column
    // back to 0.
    const int startColumn = WrapWorldX(firstColumn * kCellSize) / kCellSize;
    const int columns = static_cast<int>(lastColumn - firstColumn + 1);
    for (int row = firstRow; row <= lastRow; ++row) {
        for (int i = 0, column = startColumn; i < columns; ++i, column = column + 1 == kCellColumns ? 0 : column + 1)
            visit(column, row);
    }
}

// The two facts the shading rules ask of a province. Passing them through a callback lets the live
// provinces and the tables of ShadeAsRevealedInTurn share the same rules.
struct CellProvince {
    int terrain;
    bool revealed;
};

// The shading (0 to 255) of the cell at world point (x, y) before halving;
// province(id) tells the terrain and whether it is revealed.
template <class Province>
int ShadingOfCell(const CTileDecoder& decoder, int x, int y, const NeighbourhoodEntry& entry, Province province) {
    // The entry holds local numbers, which mean a province only together with the block at (x, y).
    auto nearby = [&](int n) { return province(decoder.BlockProvince(x, y, entry.NearbyLocal(n))); };
    if (entry.OwnLocal() == 0) {
        // No province of its own: as far from the nearest revealed sea as that is.
        int result = 255;
        for (int n = 1; n <= 3; ++n) {
            const CellProvince p = nearby(n);
            if (p.terrain == kSeaTerrain && p.revealed) result = std::min(result, entry.NearbyDistance(n));
        }
        return result;
    }
    // Inland water among the three nearby provinces settles the cell at 0, before its own province
    // is looked at.
    for (int n = 1; n <= 3; ++n) {
        if (nearby(n).terrain == kInlandWaterTerrain) return 0;
    }
    const CellProvince own = province(decoder.BlockProvince(x, y, entry.OwnLocal()));
    if (own.terrain == kSeaTerrain) {
        // Revealed sea darkens toward sea that is still hidden: at distance 40 the result is 215,
        // at 255 it is 0. The nearest hidden sea decides, as the largest result is kept.
        if (own.revealed) {
            int result = 0;
            for (int n = 1; n <= 3; ++n) {
                const CellProvince p = nearby(n);
                if (p.terrain == kSeaTerrain && !p.revealed) result = std::max(result, 255 - entry.NearbyDistance(n));
            }
            return result;
        }
        // Hidden sea is fully shaded unless revealed land is near; the shading then equals the
        // distance to the nearest such land. Revealed sea does not lighten it here.
        int result = 255;
        for (int n = 1; n <= 3; ++n) {
            const CellProvince p = nearby(n);
            if (p.terrain < kSeaTerrain && p.revealed) result = std::min(result, entry.NearbyDistance(n));
        }
        return result;
    }
    // Terrains numbered above the sea take no shading from this point on, revealed or not.
    if (own.terrain > kSeaTerrain) return 0;
    // Revealed land darkens toward nearby terrains of 7 and above, whether those are revealed or
    // not. Other neighbours leave it at 0.
    if (own.revealed) {
        int result = 0;
        for (int n = 1; n <= 3; ++n) {
            if (nearby(n).terrain >= 7) result = std::max(result, 255 - entry.NearbyDistance(n));
        }
        return result;
    }
    // Hidden land lightens toward the nearest revealed land or sea, and stays at 255 when none of
    // the three is revealed.
    int result = 255;
    for (int n = 1; n <= 3; ++n) {
        const CellProvince p = nearby(n);
        if (p.terrain <= kSeaTerrain && p.revealed) result = std::min(result, entry.NearbyDistance(n));
    }
    return result;
}

}  // namespace

// Drops the earlier marks as well, even when the size stays the same. Negative sizes count as 0,
// which leaves a grid where nothing can be marked.
void CDirtyGrid::Resize(int columns, int rows) {
    columns_ = std::max(columns, 0);
    rows_ = std::max(rows, 0);
    marks_.assign(static_cast<size_t>(columns_) * rows_, 0);
}

// Positions outside the grid read as unmarked and Mark ignores them, so callers need not clip.
bool CDirtyGrid::IsMarked(int column, int row) const {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return false;
    return marks_[row * columns_ + column] != 0;
}

void CDirtyGrid::Mark(int column, int row) {
    if (column < 0 || column >= columns_ || row < 0 || row >= rows_) return;
    marks_[row * columns_ + column] = 1;
}

void CDirtyGrid::MarkColumn(int column) {
    for (int row = 0; row < rows_; ++row) Mark(column, row);
}

void CDirtyGrid::MarkRow(int row) {
    for (int column = 0; column < columns_; ++column) Mark(column, row);
}

void CDirtyGrid::MarkAll() { std::fill(marks_.begin(), marks_.end(), 1); }

void CDirtyGrid::ClearAll() { std::fill(marks_.begin(), marks_.end(), 0); }

// Tests and clears in one step, so a tile is handed out once per mark.
bool CDirtyGrid::Take(int column, int row) {
    if (!IsMarked(column, row)) return false;
    marks_[row * columns_ + column] = 0;
    return true;
}

// The values may stay stale, because BuildEdge skips a position whose size is 0 before it reads
// the value.
void CLandscapeRenderer::TileEdges::Clear() {
    leftSize.fill(0);
    topSize.fill(0);
    corner = 0;
}

// Keeps a leaf only where it touches the tile's left or top side, which are the sides that face
// the neighbours to the left and above. A leaf at (0, 0) enters both lists and also gives the
// corner.
void CLandscapeRenderer::TileEdges::Note(int x, int y, int size, uint8_t value) {
    if (x == 0) {
        leftValue[y] = value;
        leftSize[y] = static_cast<uint8_t>(size);
    }
    if (y == 0) {
        topValue[x] = value;
        topSize[x] = static_cast<uint8_t>(size);
    }
    if (x == 0 && y == 0) corner = value;
}

CLandscapeRenderer::CLandscapeRenderer(CTileDecoder& decoder, CShadingGrid& shading, const CColourScales& colours,
                                       CProvinceDatabase& provinces)
    : decoder_(decoder), shading_(shading), colours_(colours), provinces_(provinces) {
    // Clamping is done here once per possible index, so that PaintTile can add relief and subtract
    // shading without testing the range of each pixel. An entry is the offset of its level's row
    // in the colour table: level 10 gives 640 with 64 colours a row.
    for (size_t i = 0; i < levelOffset_.size(); ++i) {
        const int level = std::clamp(static_cast<int>(i) - kLevelIndexBias, kMinLevel, kMaxLevel);
        levelOffset_[i] = static_cast<uint16_t>(level * CColourScales::kColours);
    }
}

// An id outside the slots is answered with province 0, so callers may pass ids straight from the
// decoder.
const CProvince& CLandscapeRenderer::Province(int id) const {
    return provinces_.ProvinceById(id >= 0 && id < kProvinceSlots ? id : 0);
}

uint16_t CLandscapeRenderer::OffMapColour() const { return colours_.Pixel(kMinLevel, 0); }

// Fills looks_ for the tile about to be painted. It is shared by all tiles, so it has to be filled
// again before each PaintTile, from that tile's own list.
void CLandscapeRenderer::PrepareLooks(const std::vector<uint16_t>& rawList) {
    // Leaf values can name any entry their bit width reaches; those past the
    // list are no province.
    const int length = static_cast<int>(rawList.size());
    decoder_.ResolveList(rawList.data(), length, list_.data());
    // Covers the values the leaf bits can express, not just the list. With 5 entries and a width
    // of 3 bits a leaf could hold 7, so looks 5 to 7 are filled too, as province 0; otherwise they
    // would still show the previous tile's colours.
    const int reach = std::min<int>(looks_.size(), std::max(length, 1 << CTileDecoder::LeafValueWidth(length)));
    const uint16_t* table = colours_.Table().data();
    for (int i = 0; i < reach; ++i) {
        const int id = i < length ? list_[i] : 0;
        const CProvince& province = Province(id);
        // A colour code outside the table's 64 columns becomes 0, which keeps the pointer stored
        // below inside a row.
        const int colour = province.colourCode >= 0 && province.colourCode < CColourScales::kColours
                               ? province.colourCode
                               : 0;
        const int shade = std::clamp<int>(province.shade, 0, kMaxShade);
        const bool hatched = marks_ && id >= 0 && static_cast<size_t>(id) < marks_->size() && (*marks_)[id];
        // The colour pointer already includes the column, so adding a level's offset reaches the
        // pixel. The bias holds what is the same for the whole province; relief and shading are
        // added per pixel.
        looks_[i] = LeafLook{table + colour, kLevelIndexBias + kBaseLevel - shade, hatched};
    }
}

// Reads the tile that the decoder decoded last, without working out any pixels. This is enough for
// a tile needed only as a neighbour.
void CLandscapeRenderer::ReadEdges(TileEdges& edges) {
    edges.Clear();
    decoder_.WalkQuadtree([&](int x, int y, int size, int leaf) {
        if (x == 0 || y == 0) edges.Note(x, y, size, decoder_.ReliefValue(leaf));
    });
}

// Numbers the tiles of all zoom levels in one run: the counts of the lower levels come first, then
// row by row. At zoom 1 the point (130, 70) lies in column 2, row 1, as a tile spans 64 world
// pixels there. With zoom equal to kZoomLevels and the point (0, 0) the result is the total count.
// y must not be negative.
int CLandscapeRenderer::TileKey(int x, int y, int zoom) {
    int key = 0;
    for (int z = 0; z < zoom; ++z) key += TileCount(z);
    const int column = (WrapWorldX(x) >> zoom) >> 5;
    const int row = (y >> zoom) >> 5;
    return key + row * TilesPerRow(zoom) + column;
}

// Finds room for a tile: an entry with a negative key first, then a new entry while below
// capacity, and last one taken from another tile. The caller sets lastUse and fills in the
// contents.
size_t CLandscapeRenderer::TakeSlot(int key) {
    size_t slot = tiles_.size();
    if (freeTiles_ > 0) {
        slot = static_cast<size_t>(std::find_if(tiles_.begin(), tiles_.end(), [](const DecodedTile& tile) {
                                       return tile.key < 0;
                                   }) - tiles_.begin());
        --freeTiles_;
    } else if (tiles_.size() < capacity_) {
        tiles_.emplace_back();
    } else {
        // The first tile the present redraw has not used; any, when it used them all.
        for (size_t tried = 0; tried < tiles_.size(); ++tried, hand_ = (hand_ + 1) % tiles_.size()) {
            // The hand goes round the tiles and stops at one from an earlier redraw. After a full
            // round it is back where it began, and that tile is taken although this redraw has
            // used it.
            if (tiles_[hand_].lastUse != redraws_) break;
        }
        slot = hand_;
        hand_ = (hand_ + 1) % tiles_.size();
        // The displaced tile must lose its table entry, or a later lookup would return this slot
        // with another tile's contents.
        SetSlotOf(tiles_[slot].key, -1);
    }
    DecodedTile& tile = tiles_[slot];
    tile.key = key;
    tile.pixelsKnown = false;
    SetSlotOf(key, static_cast<int32_t>(slot));
    return slot;
}

// Returns the slot of a tile with at least its edges, or with its pixels when asked. Asking for
// pixels calls this method for up to three neighbours with edges alone, which ask for no
// neighbours themselves, so the recursion ends after one level.
size_t CLandscapeRenderer::KeptTile(int x, int y, int zoom, bool pixels) {
    const int key = TileKey(x, y, zoom);
    int32_t found = SlotOf(key);
    // A tile with pixels also serves a request for edges, but one kept for its edges alone has to
    // be decoded again for pixels.
    if (found >= 0 && (!pixels || tiles_[found].pixelsKnown)) {
        tiles_[found].lastUse = redraws_;
        return static_cast<size_t>(found);
    }
    if (!pixels) {
        const size_t slot = TakeSlot(key);
        DecodedTile& tile = tiles_[slot];
        tile.lastUse = redraws_;
        decoder_.DecodeTile(x, y, zoom);
        ReadEdges(tile.edges);
        // The list is kept with the tile so that PrepareLooks can colour it in later redraws
        // without the decoder.
        tile.rawList.resize(decoder_.ListLength());
        for (int i = 0; i < decoder_.ListLength(); ++i) tile.rawList[i] = decoder_.RawListEntry(i);
        return slot;
    }
    // The relief along the right and bottom edges comes from the neighbours.
    const int64_t span = int64_t{kTileSize} << zoom;
    // Copied, not referenced: the calls for the other neighbours may take this slot for another
    // tile.
    const TileEdges right = tiles_[KeptTile(WrapWorldX(x + span), y, zoom, false)].edges;
    // Below the last row of the world there is no tile, so the corner and the whole bottom edge
    // take this fixed relief.
    int corner = kBottomRelief;
    TileEdges below;
    const bool hasBelow = y + span < kWorldHeight;
    if (hasBelow) {
        corner = tiles_[KeptTile(WrapWorldX(x + span), static_cast<int>(y + span), zoom, false)].edges.corner;
        below = tiles_[KeptTile(x, static_cast<int>(y + span), zoom, false)].edges;
    }
    FillReliefEdges(&right, hasBelow ? &below : nullptr, corner);
    // Looked up again, since taking slots for the neighbours may have displaced the entry found at
    // the start.
    found = SlotOf(key);
    const size_t slot = found >= 0 ? static_cast<size_t>(found) : TakeSlot(key);
    DecodedTile& tile = tiles_[slot];
    tile.lastUse = redraws_;
    // Has to come after the neighbours, because DecodePixels walks whichever tile was decoded
    // last.
    decoder_.DecodeTile(x, y, zoom);
    tile.rawList.resize(decoder_.ListLength());
    for (int i = 0; i < decoder_.ListLength(); ++i) tile.rawList[i] = decoder_.RawListEntry(i);
    DecodePixels(tile);
    tile.pixelsKnown = true;
    return slot;
}

// Writes row and column 32 of the relief image. The corner goes in first, as both edges are
// interpolated toward it. A null below means the world ends there; right must not be null.
void CLandscapeRenderer::FillReliefEdges(const TileEdges* right, const TileEdges* below, int corner) {
    uint8_t* relief = decoder_.ReliefImage();
    relief[kLastColumn * kStride + kLastColumn] = static_cast<uint8_t>(corner);
    if (below) {
        BuildEdge(below->topValue, below->topSize,
                  [relief](int x) -> uint8_t& { return relief[kLastColumn * kStride + x]; });
    } else {
        std::memset(relief + kLastColumn * kStride, kBottomRelief, kTileSize);
    }
    BuildEdge(right->leftValue, right->leftSize,
              [relief](int y) -> uint8_t& { return relief[y * kStride + kLastColumn]; });
}

// Interpolates each leaf's relief between its own value at the top left and the values at its
// three other corners. Those belong to squares to the right and below, so the walk has to visit
// them before this one; each square writes its top row and left column back for the squares still
// to come.
void CLandscapeRenderer::DecodePixels(DecodedTile& tile) {
    uint8_t* relief = decoder_.ReliefImage();
    TileEdges& edges = tile.edges;
    edges.Clear();
    decoder_.WalkQuadtree([&](int x, int y, int size, int leaf) {
        const int value = decoder_.ReliefValue(leaf);
        const uint8_t index = decoder_.LeafValue(leaf);
        // Notes the same edges as ReadEdges, so this tile can later serve as a neighbour without
        // another decoding.
        if (x == 0 || y == 0) edges.Note(x, y, size, static_cast<uint8_t>(value));
        if (size == 1) {
            // A pixel of a split 2 x 2 square keeps its own relief value.
            relief[y * kStride + x] = static_cast<uint8_t>(value);
            tile.relief[y * kTileSize + x] = static_cast<uint8_t>(value);
            tile.leaf[y * kTileSize + x] = index;
            return;
        }
        const int k = Log2(size);
        const int tl = value;
        // These three lie just outside the square. For a square at the tile's right or bottom side
        // they come from row or column 32, filled by FillReliefEdges.
        const int tr = relief[y * kStride + x + size];
        const int bl = relief[(y + size) * kStride + x];
        const int br = relief[(y + size) * kStride + x + size];

        // The square's top row goes back into the relief image for the leaves
        // above and to the left, which are decoded later.
        const int topStep = ((tr - tl) * 65536) >> k;
        for (int i = 0; i < size; ++i) relief[y * kStride + x + i] = static_cast<uint8_t>((tl * 65536 + i * topStep) >> 16);

        const int leftStep = ((bl - tl) * 65536) >> k;
        const int rightStep = ((br - tr) * 65536) >> k;
        int left = tl * 65536;
        int right = tr * 65536;
        for (int j = 0; j < size; ++j) {
            relief[(y + j) * kStride + x] = static_cast<uint8_t>(left >> 16);
            const int step = (left - right) >> k;
            // Each row is filled from right to left, starting at the right edge's value with a
            // half added for rounding. With left 100, right 116 and size 4 the step is -4, and the
            // pixels read 104, 108, 112, 116 from left to right.
            int v = right + 32768;
            uint8_t* out = tile.relief.data() + (y + j) * kTileSize + x;
            for (int i = size - 1; i >= 0; --i) {
                out[i] = static_cast<uint8_t>(v >> 16);
                v += step;
            }
            // The square is one leaf, so its pixels share one index; the colour is looked up
            // through it when painting.
            std::memset(tile.leaf.data() + (y + j) * kTileSize + x, index, static_cast<size_t>(size));
            left += leftStep;
            right += rightStep;
        }
    });
}

// Paints one tile from looks_, which PrepareLooks must have filled for it. The pitch counts
// pixels, not bytes. The template parameter drops the shading term from the inner loop for tiles
// without any, and shading may be null in that case.
template <bool kShaded>
void CLandscapeRenderer::PaintTile(uint16_t* target, int pitch, const uint8_t* shading,
                                   const DecodedTile& tile) const {
    const uint16_t* levels = levelOffset_.data();
    bool anyHatched = false;
    for (int y = 0; y < kTileSize; ++y) {
        uint16_t* out = target + y * pitch;
        const uint8_t* leaf = tile.leaf.data() + y * kTileSize;
        const uint8_t* relief = tile.relief.data() + y * kTileSize;
        const uint8_t* shade = kShaded ? shading + y * kTileSize : nullptr;
        for (int x = 0; x < kTileSize; ++x) {
            const LeafLook& look = looks_[leaf[x]];
            anyHatched |= look.hatched;
            // Relief raises the level and shading lowers it. For colour 5 at level 10 the result
            // is table entry 5 + 640 = 645.
            out[x] = look.colours[levels[look.bias + relief[x] - (kShaded ? shade[x] : 0)]];
        }
    }
    // The hatch is a second pass over the finished pixels, so tiles without a marked province skip
    // its test.
    if (!anyHatched) return;
    // Tiles are a multiple of the hatch's period wide: it runs on across them.
    for (int y = 0; y < kTileSize; ++y) {
        const uint8_t* leaf = tile.leaf.data() + y * kTileSize;
        for (int x = 0; x < kTileSize; ++x) {
            if (looks_[leaf[x]].hatched && OnHatch(x, y)) target[y * pitch + x] = kHatchColour;
        }
    }
}

// Fills a 32 x 32 image of shading for the tile, or returns false and leaves the image untouched
// when the grid is 0 at every corner. At zoom 0 the tile is one cell of 32 pixels; at zoom 2 it is
// 4 x 4 cells of 8 pixels, whose corners just fill the 5 x 5 array.
bool CLandscapeRenderer::ShadingImage(int x, int y, int zoom, uint8_t* image) const {
    const int column = WrapWorldX(x) / kCellSize;
    const int row = y / kCellSize;
    const int cells = 1 << zoom;
    // The grid values at every corner of the tile's cells.
    int grid[5][5];
    bool any = false;
    for (int j = 0; j <= cells; ++j) {
        for (int i = 0; i <= cells; ++i) {
            grid[j][i] = shading_.Shading(column + i, row + j);
            any = any || grid[j][i] != 0;
        }
    }
    if (!any) return false;

    const int size = kTileSize >> zoom;  // pixels per cell
    // The base-2 logarithm of the pixels per cell, so the shifts below divide by that size.
    const int shift = 5 - zoom;
    for (int cj = 0; cj < cells; ++cj) {
        for (int ci = 0; ci < cells; ++ci) {
            const int a = grid[cj][ci];
            const int b = grid[cj + 1][ci];
            const int c = grid[cj][ci + 1];
            const int d = grid[cj + 1][ci + 1];
            const int leftStep = ((b - a) * 65536) >> shift;
            const int rightStep = ((d - c) * 65536) >> shift;
            int left = a * 65536;
            int right = c * 65536;
            for (int py = 0; py < size; ++py) {
                uint8_t* out = image + (cj * size + py) * kTileSize + ci * size;
                const int step = (right - left) >> shift;
                int v = left;
                for (int px = 0; px < size; ++px) {
                    // The ramp is applied after interpolating, not to the corners. At zoom 0, with
                    // 0 on the left and 96 on the right, the value rises by 3 a pixel: pixels 0 to
                    // 8 stay unshaded, pixel 9 has 27 and gets 3, and pixel 31 has 93 and gets 69.
                    out[px] = static_cast<uint8_t>(ShadingOf(v));
                    v += step;
                }
                left += leftStep;
                right += rightStep;
            }
        }
    }
    return true;
}

// Prepares the kept tiles for one pass over a grid of this size. It starts a new use number, by
// which TakeSlot tells the tiles of this pass from older ones.
void CLandscapeRenderer::StartRedraw(int columns, int rows) {
    if (tablesStamp_ != decoder_.TablesStamp()) {
        // Other lightmaps: nothing kept holds.
        tiles_.clear();
        slotOf_.reset();
        freeTiles_ = 0;
        hand_ = 0;
        tablesStamp_ = decoder_.TablesStamp();
    }
    // One entry for each tile of every zoom level, made on first use and again after the lightmaps
    // change.
    if (!slotOf_) slotOf_ = MakeZeroedArray<int32_t>(static_cast<size_t>(TileKey(0, 0, kZoomLevels)));
    if (!slotOf_) throw std::bad_alloc();
    // Counts one more column and row for the neighbours to the right and below, then doubles it:
    // 20 x 15 tiles ask for 2 * 21 * 16 = 672. The capacity does not shrink when a later view is
    // smaller.
    capacity_ = std::max(capacity_, std::max(kMinimumKeptTiles, 2 * static_cast<size_t>(columns + 1) * (rows + 1)));
    // Room for them all at once: the kept tiles are never moved as they come.
    tiles_.reserve(capacity_);
    ++redraws_;
}

// Decodes the tiles of a view ahead of time without painting, so that a RedrawTiles of the same
// view can find their pixels kept. Tiles above or below the world are left out, as they need no
// decoding.
void CLandscapeRenderer::KeepTiles(int originX, int originY, int zoom, int columns, int rows) {
    if (zoom < 0 || zoom >= kZoomLevels || columns <= 0 || rows <= 0) return;
    decoder_.InvalidateCache();
    StartRedraw(columns, rows);
    const int64_t tile = kTileSize << zoom;
    // In the order RedrawTiles draws them.
    for (int row = rows - 1; row >= 0; --row) {
        const int64_t worldY = originY + row * tile;
        if (worldY < 0 || worldY >= kWorldHeight) continue;
        for (int column = columns - 1; column >= 0; --column)
            KeptTile(WrapWorldX(originX + column * tile), static_cast<int>(worldY), zoom, true);
    }
}

// Repaints the marked tiles and clears their marks. The origin is the world point of the grid's
// top-left tile; each tile covers 32 << zoom world pixels but always 32 x 32 in the buffer.
void CLandscapeRenderer::RedrawTiles(CImageBase& buffer, CDirtyGrid& dirty, int originX, int originY, int zoom) {
    decoder_.InvalidateCache();
    const int columns = dirty.Columns();
    const int rows = dirty.Rows();
    const int width = buffer.Width();
    const int height = buffer.Height();
    // A buffer that does not fit loses its marks and is not drawn. Its sides must be multiples of
    // 32 so that no tile is split where the ring wraps; this also needs a scroll origin in whole
    // tiles, which the steps of ScrollBackBuffer keep.
    if (zoom < 0 || zoom >= kZoomLevels || !buffer.HasPixels() || buffer.BitsPerPixel() != 16 ||
        width < columns * kTileSize || height < rows * kTileSize || width % kTileSize || height % kTileSize) {
        dirty.ClearAll();
        return;
    }

    StartRedraw(columns, rows);

    const int64_t tile = kTileSize << zoom;
    // The image's pitch is in bytes, while the painters step through 16-bit pixels.
    const int pitch = buffer.Pitch() / 2;
    const uint16_t offMap = OffMapColour();
    // Bottom to top and right to left: the neighbours below and to the right
    // are decoded first, so their edges are at hand without decoding them again.
    for (int row = rows - 1; row >= 0; --row) {
        for (int column = columns - 1; column >= 0; --column) {
            if (!dirty.Take(column, row)) continue;
            const int64_t worldY = originY + row * tile;
            const int worldX = WrapWorldX(originX + column * tile);
            // Finds the tile's place in the ring. With a width of 640 and a scroll of 608, column
            // 2 lands at (64 + 608) % 640 = 32.
            const int bx = (column * kTileSize + buffer.ScrollX()) % width;
            const int by = (row * kTileSize + buffer.ScrollY()) % height;
            uint16_t* target = buffer.Row16(by) + bx;

            // The world wraps from east to west but not from north to south, so these tiles get a
            // plain colour.
            if (worldY < 0 || worldY >= kWorldHeight) {
                for (int j = 0; j < kTileSize; ++j) std::fill_n(target + j * pitch, kTileSize, offMap);
                continue;
            }
            const int y = static_cast<int>(worldY);
            // The reference holds for this tile only: the next KeptTile may reuse the slot.
            const DecodedTile& decoded = tiles_[KeptTile(worldX, y, zoom, true)];
            PrepareLooks(decoded.rawList);
            if (ShadingImage(worldX, y, zoom, shadingImage_.data())) {
                PaintTile<true>(target, pitch, shadingImage_.data(), decoded);
            } else {
                PaintTile<false>(target, pitch, nullptr, decoded);
            }
        }
    }
}

// Moves the view by at most one tile per axis: only the signs of dx and dy count, so 200 scrolls
// 32 pixels just as 1 does. The origin has to be the one after the step, since it is passed on as
// it is. Marks set before the call are dropped.
void CLandscapeRenderer::ScrollBackBuffer(CImageBase& buffer, CDirtyGrid& dirty, int dx, int dy, int originX,
                                          int originY, int zoom) {
    dirty.ClearAll();
    const int stepX = dx > 0 ? kTileSize : dx < 0 ? -kTileSize : 0;
    const int stepY = dy > 0 ? kTileSize : dy < 0 ? -kTileSize : 0;
    if (stepX != 0 || stepY != 0) {
        // The ring turns instead of the pixels being moved. With a step to the right the column
        // that left on the left side becomes the last one, so that column alone is marked for
        // drawing. The scroll must come before RedrawTiles, which places tiles by it.
        buffer.ScrollBy(stepX, stepY);
        if (stepX < 0) dirty.MarkColumn(0);
        if (stepX > 0) dirty.MarkColumn(dirty.Columns() - 1);
        if (stepY < 0) dirty.MarkRow(0);
        if (stepY > 0) dirty.MarkRow(dirty.Rows() - 1);
    }
    RedrawTiles(buffer, dirty, originX, originY, zoom);
}

// Recomputes the shading of the cells around one province from the present revealed states. It
// marks no tiles, so the caller has to have the area redrawn.
void CLandscapeRenderer::UpdateShading(int province) {
    if (province < 0 || province >= kProvinceSlots) return;
    ForEachCellNear(Province(province).boundingBox, [this](int column, int row) {
        const int value = CellShading(column * kCellSize, row * kCellSize, shading_.Entry(column, row));
        // Halved, so the grid holds 0 to 127; the thresholds in ShadingOf apply to these halved
        // values.
        shading_.SetShading(column, row, static_cast<uint8_t>(value / 2));
    });
}

int CLandscapeRenderer::CellShading(int x, int y, const NeighbourhoodEntry& entry) const {
    return ShadingOfCell(decoder_, x, y, entry, [this](int id) {
        const CProvince& province = Province(id);
        return CellProvince{province.terrain, province.revealed};
    });
}

// Gives the grid that UpdateShading would leave if the provinces were revealed one after another
// in id order. A cell near several provinces would be overwritten each time, so just its last
// reveal is worked out.
void CLandscapeRenderer::ShadeAsRevealedInTurn(const CTileDecoder& decoder, CShadingGrid& shading,
                                               const std::vector<ShadingFacts>& provinces) {
    // What the cells ask of each province, side by side; none past the list.
    std::vector<int32_t> terrain(kProvinceSlots, 0);
    std::vector<uint8_t> revealed(kProvinceSlots, 0);
    // The last reveal whose cells take in each cell; -1 for none.
    std::vector<int16_t> lastReveal(kCellCount, -1);
    for (size_t id = 0; id < std::min<size_t>(provinces.size(), kProvinceSlots); ++id) {
        terrain[id] = provinces[id].terrain;
        revealed[id] = provinces[id].revealed;
        // Ids from kProvinceRows up supply their terrain and revealed state but take no turn of
        // their own.
        if (id >= kProvinceRows) continue;
        ForEachCellNear(provinces[id].box, [&](int column, int row) {
            // Ids rise through the loop, so the highest one near the cell remains.
            lastReveal[static_cast<size_t>(row) * kCellColumns + column] = static_cast<int16_t>(id);
        });
    }
    for (int row = 0; row < kCellRows; ++row) {
        for (int column = 0; column < kCellColumns; ++column) {
            const int last = lastReveal[static_cast<size_t>(row) * kCellColumns + column];
            // No reveal reaches this cell, so it keeps its shading.
            if (last < 0) continue;
            // That reveal saw the provinces up to its own revealed.
            auto province = [&](int id) { return CellProvince{terrain[id], revealed[id] || id <= last}; };
            // For a cell near provinces 3 and 7 the last reveal is 7: ids 0 to 7 count as
            // revealed, and higher ones only if their own facts say so.
            const int value =
                ShadingOfCell(decoder, column * kCellSize, row * kCellSize, shading.Entry(column, row), province);
            shading.SetShading(column, row, static_cast<uint8_t>(value / 2));
        }
    }
}
