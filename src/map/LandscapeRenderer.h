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
#include <array>
#include <cstdint>
#include <vector>

#include "map/MapGeometry.h"
#include "map/ShadingGrid.h"

class CColourScales;
class CImageBase;
class CProvince;
class CProvinceDatabase;
class CTileDecoder;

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
    // Moves the ring one tile toward the signs of dx and dy (screen pixels),
    // marks the exposed column and row and redraws them.
    void ScrollBackBuffer(CImageBase& buffer, CDirtyGrid& dirty, int dx, int dy, int originX, int originY,
                          int zoom);

    // Recomputes the shading of the cells within 64 pixels of the province's box.
    void UpdateShading(int province);
    // The shading (0 to 255) of the cell at world point (x, y) before halving.
    int CellShading(int x, int y, const NeighbourhoodEntry& entry) const;
    // Fills image (32 x 32, row by row) with the shading of the tile at world
    // point (x, y). False, leaving the image alone, when the whole tile is
    // unshaded.
    bool ShadingImage(int x, int y, int zoom, uint8_t* image) const;

    // Pixels of tiles that lie above or below the world.
    uint16_t OffMapColour() const;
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

    const TileEdges& EdgesAt(int column, int row, int originX, int originY, int zoom);
    void ReadEdges(TileEdges& edges);
    void PrepareLooks();
    void FillReliefEdges(const TileEdges* right, const TileEdges* below, int corner);
    template <bool kShaded>
    void DrawTile(uint16_t* target, int pitch, const uint8_t* shading, TileEdges& edges);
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
    std::vector<TileEdges> edgeMemo_;
    std::vector<uint8_t> edgeKnown_;
    int memoColumns_ = 0;
    std::array<uint8_t, kTileSize * kTileSize> shadingImage_{};
    const std::vector<bool>* marks_ = nullptr;
};
