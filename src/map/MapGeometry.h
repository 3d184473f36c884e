#pragma once
// The fixed geometry of the world map: the world wraps east to west, rows do
// not wrap; the map is stored in 32 x 32 tiles at three zoom levels, and the
// neighbourhood and id grids divide the world into cells and blocks.
#include <cstdint>

inline constexpr int kWorldWidth = 18944;
inline constexpr int kWorldHeight = 7296;
inline constexpr int kZoomLevels = 3;
inline constexpr int kTileSize = 32;

inline constexpr int kCellSize = 32;
inline constexpr int kCellColumns = kWorldWidth / kCellSize;  // 592
inline constexpr int kCellRows = kWorldHeight / kCellSize;    // 228
inline constexpr int kCellCount = kCellColumns * kCellRows;

inline constexpr int kBlockSize = 2048;
inline constexpr int kBlockColumns = 10;
inline constexpr int kBlockRows = 4;
inline constexpr int kBlockEntries = 256;
inline constexpr int kIdGridEntries = kBlockColumns * kBlockRows * kBlockEntries;  // 10240

// Province slots: 0 none, 1 to 1614 the world, 1615 to 1618 pseudo-provinces.
inline constexpr int kProvinceRows = 1615;
inline constexpr int kProvinceSlots = 1619;
inline constexpr int kNoProvince = 1615;
inline constexpr int kBorderLit = 1615;
inline constexpr int kBorderDark = 1617;

inline constexpr int TilesPerRow(int zoom) { return 592 >> zoom; }
// 228 / 2^zoom rounded up: 228, 114, 57.
inline constexpr int TileRows(int zoom) { return (228 + (1 << zoom) - 1) >> zoom; }
inline constexpr int TileCount(int zoom) { return TilesPerRow(zoom) * TileRows(zoom); }

// Any column, however far outside the world, mapped into 0 to 18943.
inline constexpr int WrapWorldX(int64_t x) {
    int64_t wrapped = x % kWorldWidth;
    return static_cast<int>(wrapped < 0 ? wrapped + kWorldWidth : wrapped);
}

// The block of the id grid that holds a world point (x wrapped, y clamped).
inline constexpr int IdGridBlock(int x, int y) {
    int bx = WrapWorldX(x) / kBlockSize;
    int by = y < 0 ? 0 : (y >= kWorldHeight ? kBlockRows - 1 : y / kBlockSize);
    return bx * kBlockRows + by;
}
