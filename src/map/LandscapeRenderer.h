#pragma once
// CLandscapeRenderer: draws the map's back buffer from the compressed map
// tables, 32 x 32 screen pixels at a time and only where the dirty grid says.
// A pixel's colour combines its province's colour code and shade, the relief
// interpolated across the quadtree squares of its tile, the shading that pales
// the land around unrevealed provinces, and the colour table:
//
//   level = clamp(47 + relief - shading - shade, 4, 127)
//   pixel = colour table [level x 64 + colour code]
//
// The back buffer is a ring: its scroll origin says where the view's top-left
// tile lies in it, so a one-tile scroll moves the origin and redraws one row
// or column of tiles instead of copying the picture.
//
// What a tile's pixels owe to the lightmaps alone (each pixel's list index
// and interpolated relief, and the province list as stored) is kept for the
// tiles drawn lately, so that a redraw of them only colours them: the looks,
// the shading, the hatch and the border entries of the list are taken anew
// at every draw. The kept tiles go when the decoder's lightmaps change.
#include <array>
#include <cstdint>
#include <vector>

#include "map/TileDecoder.h"

#include "map/MapGeometry.h"
#include "map/ShadingGrid.h"
#include "model/BoundingBox.h"
#include "platform/ZeroedArray.h"

class CColourScales;
class CImageBase;
class CProvince;
class CProvinceDatabase;

// One flag per tile of the view: the tiles of the back buffer to redraw.
class CDirtyGrid {
public:
    void Resize(int columns, int rows);
    int Columns() const { return columns_; }
    int Rows() const { return rows_; }
    bool IsMarked(int column, int row) const;
    void Mark(int column, int row);
    void MarkColumn(int column);
    void MarkRow(int row);
    void MarkAll();
    void ClearAll();
    // Clears the mark and tells whether it was set.
    bool Take(int column, int row);

private:
    int columns_ = 0;
    int rows_ = 0;
    std::vector<uint8_t> marks_;
};

// What the shading of the cells around a province needs to know of it.
struct ShadingFacts {
    int32_t terrain = 0;
    bool revealed = false;
    BoundingBox box;
};

class CLandscapeRenderer {
public:
    static constexpr int kBaseLevel = 47;
    static constexpr int kMinLevel = 4;
    static constexpr int kMaxLevel = 127;
    static constexpr int kMaxShade = 31;
    // Relief taken below the world's last row.
    static constexpr int kBottomRelief = 6;
    static constexpr int kFullShading = 128;
    static constexpr int kShadingMargin = 64;

    // None of them is owned; they must outlive the renderer.
    CLandscapeRenderer(CTileDecoder& decoder, CShadingGrid& shading, const CColourScales& colours,
                       CProvinceDatabase& provinces);

    // Redraws every marked tile of the back buffer for the view whose top-left
    // world point is (originX, originY) at that zoom and clears the marks. The
    // buffer must be 16 bits deep and at least as large as the dirty grid's tiles.
    void RedrawTiles(CImageBase& buffer, CDirtyGrid& dirty, int originX, int originY, int zoom);
    // Decodes the tiles of columns x rows whose top-left world point is
    // (originX, originY) at that zoom into the kept tiles, as drawing them
    // would, so that drawing them later only colours them.
    void KeepTiles(int originX, int originY, int zoom, int columns, int rows);
    // Moves the ring one tile toward the signs of dx and dy (screen pixels),
    // marks the exposed column and row and redraws them.
    void ScrollBackBuffer(CImageBase& buffer, CDirtyGrid& dirty, int dx, int dy, int originX, int originY,
                          int zoom);

    // Recomputes the shading of the cells within 64 pixels of the province's box.
    void UpdateShading(int province);
    // The shading (0 to 255) of the cell at world point (x, y) before halving.
    int CellShading(int x, int y, const NeighbourhoodEntry& entry) const;
    // Fills the shading grid as revealing provinces 0 to kProvinceRows - 1 in
    // turn (each as Reveal does it: its flag set, then the cells around it
    // shaded) leaves it, from the provinces as given by id (kProvinceSlots of
    // them). Each cell is worked out once, as the last of those reveals near
    // it leaves it: with the provinces up to that one revealed.
    static void ShadeAsRevealedInTurn(const CTileDecoder& decoder, CShadingGrid& shading,
                                      const std::vector<ShadingFacts>& provinces);
    // Fills image (32 x 32, row by row) with the shading of the tile at world
    // point (x, y). False, leaving the image alone, when the whole tile is
    // unshaded.
    bool ShadingImage(int x, int y, int zoom, uint8_t* image) const;

    // Pixels of tiles that lie above or below the world.
    uint16_t OffMapColour() const;
    // Tiles kept decoded; each redraw may keep twice the view's tiles (and
    // its neighbours) or this many, whichever is more.
    static constexpr size_t kMinimumKeptTiles = 1024;
    size_t KeptTiles() const { return tiles_.size() - freeTiles_; }
    // The provinces drawn hatched (a selection of many), by id; not owned,
    // null or shorter than the province ids for none.
    void SetMarks(const std::vector<bool>* marks) { marks_ = marks; }
    // The hatch: two pixels of every eight along the diagonals, in white.
    static constexpr uint16_t kHatchColour = 0xFFFF;
    static bool OnHatch(int x, int y) { return ((x + y) & 7) < 2; }

private:
    // What a tile gives its neighbours: the relief values of the leaves along
    // its left and top edges (by starting position; size 0 where no leaf
    // starts) and the relief value of its top-left corner.
    struct TileEdges {
        std::array<uint8_t, kTileSize> leftValue{};
        std::array<uint8_t, kTileSize> leftSize{};
        std::array<uint8_t, kTileSize> topValue{};
        std::array<uint8_t, kTileSize> topSize{};
        uint8_t corner = 0;
        void Clear();
        void Note(int x, int y, int size, uint8_t value);
    };

    // How the leaves of the decoded tile are painted: per province-list entry,
    // the colour table column and the level bias of its province's shade.
    struct LeafLook {
        const uint16_t* colours;
        int bias;
        bool hatched;
    };

    // A tile as the lightmaps give it, at one zoom.
    struct DecodedTile {
        int key = -1;
        uint64_t lastUse = 0;
        bool pixelsKnown = false;  // else only the edges and the list
        TileEdges edges;
        std::vector<uint16_t> rawList;
        std::array<uint8_t, kTileSize * kTileSize> leaf{};    // list index of each pixel
        std::array<uint8_t, kTileSize * kTileSize> relief{};  // interpolated relief of each pixel
    };

    static int TileKey(int x, int y, int zoom);
    // The kept tile at the world point, decoded as far as its edges (and its
    // pixels when asked); an index into tiles_, good until the next call.
    size_t KeptTile(int x, int y, int zoom, bool pixels);
    // Drops what other lightmaps left and makes room for a view of columns x
    // rows; starts the next redraw.
    void StartRedraw(int columns, int rows);
    size_t TakeSlot(int key);
    int32_t SlotOf(int key) const { return slotOf_[key] - 1; }
    void SetSlotOf(int key, int32_t slot) { slotOf_[key] = slot + 1; }
    void ReadEdges(TileEdges& edges);
    void PrepareLooks(const std::vector<uint16_t>& rawList);
    void FillReliefEdges(const TileEdges* right, const TileEdges* below, int corner);
    // Walks the decoded tile as the relief image stands and notes its pixels.
    void DecodePixels(DecodedTile& tile);
    template <bool kShaded>
    void PaintTile(uint16_t* target, int pitch, const uint8_t* shading, const DecodedTile& tile) const;
    const CProvince& Province(int id) const;

    CTileDecoder& decoder_;
    CShadingGrid& shading_;
    const CColourScales& colours_;
    CProvinceDatabase& provinces_;

    // Level x 64 for every value of 47 + relief - shading - shade, clamped;
    // indexed from kLevelIndexBias.
    static constexpr int kLevelIndexBias = 256;
    std::array<uint16_t, 512> levelOffset_{};

    std::array<LeafLook, 256> looks_{};
    std::array<int32_t, CTileDecoder::kMaxListLength> list_{};
    std::array<uint8_t, kTileSize * kTileSize> shadingImage_{};

    // The kept tiles, at most capacity_; slotOf_ finds them by key (slot + 1,
    // 0 for none, so that the keys never drawn take no memory).
    std::vector<DecodedTile> tiles_;
    ZeroedArray<int32_t> slotOf_;
    size_t capacity_ = 0;
    size_t hand_ = 0;       // where the search for a tile to give up goes on
    uint64_t redraws_ = 0;  // the present redraw's number: its tiles stay
    uint64_t tablesStamp_ = 0;
    size_t freeTiles_ = 0;  // in tiles_ but keeping nothing
    const std::vector<bool>* marks_ = nullptr;
};
