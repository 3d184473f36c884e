/*
 * Draws the game's small pictures from code and writes them out as 8-bit bitmaps together with the
 * palettes. Shapes are painted as palette indices, with later shapes covering earlier ones, and a
 * shadow pass comes after the last shape where a picture has one. The finished image only gets its
 * colours when it is encoded, so it must be paired with the palette its indices were chosen for:
 * landscapes with the landscape palette, the other pictures with the game palette. WritePictures
 * runs the whole sequence and stops at the first file that fails.
 */
#include "PixelArt.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "GameTables.h"
#include "MapCompiler.h"
#include "Noise.h"

// ------------------------------------------------------------------ drawing

void CIndexedImage::FillRect(int x, int y, int w, int h, uint8_t index) {
    // The right and bottom limits are exclusive, so a width or height of zero or less draws
    // nothing.
    for (int j = y; j < y + h; ++j)
        for (int i = x; i < x + w; ++i) Set(i, j, index);
}

// Scans the bounding box and keeps the pixels whose centre lies inside the ellipse. Both radii
// must be above zero because they are divisors. With cx 8 and rx 2.6, the centre row covers
// columns 5 to 10, as their centres are at most 2.5 away.
void CIndexedImage::FillEllipse(double cx, double cy, double rx, double ry, uint8_t index) {
    for (int y = static_cast<int>(std::floor(cy - ry)); y <= static_cast<int>(std::ceil(cy + ry)); ++y)
        for (int x = static_cast<int>(std::floor(cx - rx)); x <= static_cast<int>(std::ceil(cx + rx)); ++x) {
            double dx = (x + 0.5 - cx) / rx;
            double dy = (y + 0.5 - cy) / ry;
            if (dx * dx + dy * dy <= 1.0) Set(x, y, index);
        }
}

// Bresenham's line in whole numbers, for every direction, with both end points drawn. dy is kept
// negative so that one error term serves both axes. From (0,0) to (3,1) it sets (0,0), (1,0),
// (2,1) and (3,1). Equal end points give a single pixel.
void CIndexedImage::Line(int x0, int y0, int x1, int y1, uint8_t index) {
    int dx = std::abs(x1 - x0), sx = x0 < x1 ? 1 : -1;
    int dy = -std::abs(y1 - y0), sy = y0 < y1 ? 1 : -1;
    int err = dx + dy;
    for (;;) {
        Set(x0, y0, index);
        if (x0 == x1 && y0 == y1) break;
        // Both tests must use this one value, taken before err changes; when both hold, the step
        // is diagonal.
        int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Tests the pixel centres of the bounding box against the three edges. Pixels exactly on an edge
// count as inside, so two triangles sharing an edge leave no gap along it, and the one drawn later
// wins there.
void CIndexedImage::FillTriangle(double x0, double y0, double x1, double y1, double x2, double y2, uint8_t index) {
    int minX = static_cast<int>(std::floor(std::min({x0, x1, x2})));
    int maxX = static_cast<int>(std::ceil(std::max({x0, x1, x2})));
    int minY = static_cast<int>(std::floor(std::min({y0, y1, y2})));
    int maxY = static_cast<int>(std::ceil(std::max({y0, y1, y2})));
    auto edge = [](double ax, double ay, double bx, double by, double px, double py) {
        return (bx - ax) * (py - ay) - (by - ay) * (px - ax);
    };
    // Twice the signed area. Dividing by it turns the edge values into weights that add up to 1
    // and cancels the sign, so the corners may come in either winding order. For (0,0), (4,0),
    // (0,4) the area is 16, and pixel (1,1) gets the weights 0.25, 0.375 and 0.375.
    double area = edge(x0, y0, x1, y1, x2, y2);
    // Corners on one line enclose nothing and would lead to a division by zero below.
    if (area == 0) return;
    for (int y = minY; y <= maxY; ++y)
        for (int x = minX; x <= maxX; ++x) {
            double px = x + 0.5, py = y + 0.5;
            double w0 = edge(x1, y1, x2, y2, px, py) / area;
            double w1 = edge(x2, y2, x0, y0, px, py) / area;
            double w2 = edge(x0, y0, x1, y1, px, py) / area;
            if (w0 >= 0 && w1 >= 0 && w2 >= 0) Set(x, y, index);
        }
}

// Copies another image with its top left corner at (x, y). Index 0 is skipped, so whatever lies
// under the transparent parts stays.
void CIndexedImage::Paste(const CIndexedImage& other, int x, int y) {
    for (int j = 0; j < other.Height(); ++j)
        for (int i = 0; i < other.Width(); ++i)
            if (other.At(i, j) != 0) Set(x + i, y + j, other.At(i, j));
}

// Writes an uncompressed Windows bitmap: file header, info header, colour table, then pixels. The
// fields must stay in this order, and the palette has to supply all 256 colours because
// pixelOffset counts on them. A landscape strip of 64 by 24 pixels takes 1078 + 1536 = 2614 bytes.
std::vector<uint8_t> EncodeBmp8(const CIndexedImage& image, const Palette& palette) {
    // Rounds the width up to a multiple of four, as the format demands: 16 stays 16, and 17
    // becomes 20.
    const int rowBytes = (image.Width() + 3) & ~3;
    const uint32_t pixelOffset = 14 + 40 + 256 * 4;
    const uint32_t imageBytes = static_cast<uint32_t>(rowBytes) * image.Height();
    std::vector<uint8_t> out;
    // The bytes are split off by hand, lowest first, so the file comes out the same whatever the
    // byte order of the host.
    auto put16 = [&out](uint32_t v) {
        out.push_back(v & 0xFF);
        out.push_back((v >> 8) & 0xFF);
    };
    auto put32 = [&out](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back((v >> (8 * i)) & 0xFF);
    };
    out.push_back('B');
    out.push_back('M');
    put32(pixelOffset + imageBytes);
    put32(0);
    put32(pixelOffset);
    put32(40);
    put32(static_cast<uint32_t>(image.Width()));
    // A positive height tells readers that the bottom row comes first, which the pixel loop below
    // has to match.
    put32(static_cast<uint32_t>(image.Height()));
    put16(1);
    put16(8);
    put32(0);  // no compression
    put32(imageBytes);
    put32(2835);
    put32(2835);
    put32(256);
    put32(0);
    for (const Rgb8& c : palette) {
        // The colour table stores blue first and ends each entry with a reserved zero byte.
        out.push_back(c.b);
        out.push_back(c.g);
        out.push_back(c.r);
        out.push_back(0);
    }
    // Rows bottom-up, padded to four bytes.
    for (int y = image.Height() - 1; y >= 0; --y) {
        for (int x = 0; x < image.Width(); ++x) out.push_back(image.At(x, y));
        for (int pad = image.Width(); pad < rowBytes; ++pad) out.push_back(0);
    }
    return out;
}

// ------------------------------------------------------------------ palettes

namespace {

Rgb8 Scaled(double r, double g, double b) {
    // Rounds before clamping, so overshoot from the palette formulas ends at 255 instead of
    // wrapping round. The limits are long because lround returns long and clamp needs matching
    // types.
    auto cut = [](double v) { return static_cast<uint8_t>(std::clamp(std::lround(v), 0L, 255L)); };
    return {cut(r), cut(g), cut(b)};
}

// Landscape ramps: 15 hues of 16 shades, dark to light, from index 16.
enum Ramp {
    // The ramps start at 1 because indices 0 to 15 hold the fixed colours. The order must match
    // the rows of bases in LandscapePalette, and kStone, ramp 15, ends exactly at index 255.
    kGrass = 1, kFoliage, kReed, kBark, kRock, kSnow, kSand, kWheat, kRoof, kWater, kTimber, kIce, kHeather, kClay, kStone
};

// Index 0 is transparent; index 1 darkens what lies below (a shadow).
constexpr uint8_t kShadow = 1;

// Palette index of a shade: R(kRock, 6) is 16 * 5 + 6 = 86. Clamping the shade keeps a computed
// value from running into the next ramp's colours.
uint8_t R(Ramp ramp, int shade) { return static_cast<uint8_t>(16 * ramp + std::clamp(shade, 0, 15)); }

}  // namespace

// Built once on first use and then shared by all callers.
const Palette& LandscapePalette() {
    static const Palette palette = [] {
        Palette p{};
        p[0] = {0, 255, 0};
        p[1] = {0, 0, 0};
        p[2] = {28, 26, 22};
        p[3] = {252, 252, 250};
        for (int i = 4; i < 16; ++i) p[i] = Scaled(i * 16, i * 16, i * 16);
        // One base colour per ramp, in the order of Ramp. Row 0 only keeps the numbering aligned
        // and is not read, since the loop starts at ramp 1.
        const double bases[16][3] = {{0, 0, 0},       {104, 160, 70},  {46, 104, 50},   {142, 140, 70},
                                     {112, 78, 46},   {132, 128, 122}, {226, 234, 244}, {222, 196, 136},
                                     {226, 190, 90},  {178, 62, 48},   {70, 130, 196},  {196, 160, 112},
                                     {176, 220, 236}, {150, 100, 150}, {204, 120, 64},  {160, 160, 150}};
        for (int ramp = 1; ramp < 16; ++ramp)
            for (int shade = 0; shade < 16; ++shade) {
                double t = shade / 15.0;
                double f = 0.35 + 0.9 * t;  // dark to a little past the base colour
                const double* b = bases[ramp];
                // Shades 11 to 15 are also blended towards white, by up to 45%, so highlights pale
                // instead of only growing more saturated. For the red part of grass, base 104,
                // shade 0 gives 36; shade 15 gives 130 before the blend and 186 after it.
                double lift = t > 0.72 ? (t - 0.72) / 0.28 * 0.45 : 0;
                p[16 * ramp + shade] = Scaled(b[0] * f + (255 - b[0] * f) * lift, b[1] * f + (255 - b[1] * f) * lift,
                                              b[2] * f + (255 - b[2] * f) * lift);
            }
        return p;
    }();
    return palette;
}

// Indices 2 to 15 are named colours, 16 to 231 a cube of six levels per channel, and 232 to 255 a
// ramp of greys. The three blocks fill the table without a gap.
const Palette& GamePalette() {
    static const Palette palette = [] {
        Palette p{};
        p[0] = {0, 255, 0};
        p[1] = {0, 0, 0};
        const Rgb8 named[14] = {{12, 12, 12},   {255, 255, 255}, {196, 34, 30},  {120, 20, 18},  {44, 66, 196},
                                {26, 34, 110},  {232, 192, 152}, {124, 82, 42},  {72, 46, 24},   {232, 190, 64},
                                {128, 128, 128}, {204, 204, 200}, {64, 64, 64},   {240, 230, 204}};
        // The order of named has to match GameColour, which starts at index 2.
        for (int i = 0; i < 14; ++i) p[2 + i] = named[i];
        // Red changes slowest and blue fastest. For i = 100 the levels are 2, 4 and 4, so index
        // 116 is (102, 204, 204).
        for (int i = 0; i < 216; ++i) p[16 + i] = Scaled((i / 36) * 51, ((i / 6) % 6) * 51, (i % 6) * 51);
        for (int i = 0; i < 24; ++i) p[232 + i] = Scaled(8 + i * 10.5, 8 + i * 10.5, 8 + i * 10.5);
        return p;
    }();
    return palette;
}

// ------------------------------------------------------------------ landscapes

namespace {

// Size of one frame. A landscape picture holds two of them side by side, normal on the left and
// winter on the right.
constexpr int kFrameWidth = 32;
constexpr int kFrameHeight = 24;

// A soft drop shadow to the lower right of everything drawn so far.
void AddShadow(CIndexedImage& image) {
    // The tests read this copy, so they see the picture as it was before any shadow was laid.
    CIndexedImage copy = image;
    for (int y = 0; y < image.Height(); ++y)
        for (int x = 0; x < image.Width(); ++x)
            if (copy.At(x, y) != 0 && copy.At(x, y) != kShadow) {
                image.Under(x + 1, y + 1, kShadow);
                // Only every second pixel, in a checkerboard, reaches one column further, which
                // frays the edge of the shadow.
                if ((x + y) % 2 == 0) image.Under(x + 2, y + 1, kShadow);
            }
}

// Stacks three overlapping tiers, top one first, on a trunk three rows high. With height 16 the
// tips lie 19, 15 and 11 rows above base, and the lower edges 9.4, 6.2 and 3 rows above it.
void Conifer(CIndexedImage& f, int x, int base, int height, bool winter) {
    int half = height / 3 + 1;
    f.FillRect(x - 1, base - 3, 2, 3, R(kBark, 5));
    for (int tier = 0; tier < 3; ++tier) {
        double top = base - 3 - height + tier * height / 4.0;
        double bottom = base - 3 - (2 - tier) * height / 5.0;
        double w = half - tier * 0.8 + 1;
        f.FillTriangle(x, top, x - w, bottom, x + w, bottom, R(kFoliage, 5 + tier));
        // A lighter left half puts the light on the left, in keeping with shadows that fall to the
        // lower right.
        f.FillTriangle(x, top, x - w, bottom, x, bottom, R(kFoliage, 8 + tier));
        if (winter) {
            // The two feet of the snow patch end at different heights, so it lies aslant and
            // leaves green showing.
            f.FillTriangle(x, top, x - w * 0.7, top + (bottom - top) * 0.55, x + w * 0.5, top + (bottom - top) * 0.45,
                           R(kSnow, 13));
            f.Line(static_cast<int>(x - w), static_cast<int>(bottom), static_cast<int>(x - 1), static_cast<int>(bottom),
                   R(kSnow, 11));
        }
    }
}

void RoundTree(CIndexedImage& f, int x, int base, int radius, bool winter) {
    f.FillRect(x - 1, base - radius - 2, 2, radius + 2, R(kBark, 4));
    // In winter the tree is bare: a few branches replace the crown, and the function returns
    // before the foliage is drawn.
    if (winter) {
        int top = base - 2 * radius - 2;
        f.Line(x, base - radius, x - radius + 1, top + 2, R(kBark, 6));
        f.Line(x, base - radius, x + radius - 1, top + 1, R(kBark, 6));
        f.Line(x, base - radius - 1, x, top, R(kBark, 7));
        f.Line(x - 2, top + 3, x - 4, top, R(kBark, 8));
        f.Line(x + 2, top + 3, x + 3, top, R(kBark, 8));
        return;
    }
    // The crown overlaps the upper trunk, so no gap shows. The two smaller ellipses move up and to
    // the left and get lighter, which makes the crown look round.
    double cy = base - radius - 3;
    f.FillEllipse(x, cy, radius, radius * 0.9, R(kGrass, 6));
    f.FillEllipse(x - radius * 0.3, cy - radius * 0.25, radius * 0.6, radius * 0.5, R(kGrass, 9));
    f.FillEllipse(x - radius * 0.45, cy - radius * 0.45, radius * 0.25, radius * 0.2, R(kGrass, 12));
}

// Draws the whole face first, then a darker right side over it. tone shifts both rock shades
// alike, so that overlapping peaks stay distinct.
void Peak(CIndexedImage& f, double x, double base, double halfWidth, double height, bool winter, int tone) {
    double top = base - height;
    f.FillTriangle(x, top, x - halfWidth, base, x + halfWidth, base, R(kRock, 6 + tone));
    f.FillTriangle(x, top, x + halfWidth, base, x + halfWidth * 0.15, base, R(kRock, 3 + tone));
    // Share of the mountain covered by snow. Width and height of the cap are scaled by the same
    // factor, so its edges follow the slopes. A peak 19 high has snow on about 6 rows, and on
    // about 11 in winter.
    double cap = winter ? 0.6 : 0.32;
    f.FillTriangle(x, top, x - halfWidth * cap, top + height * cap, x + halfWidth * cap, top + height * cap,
                   R(kSnow, 14));
    f.FillTriangle(x, top, x + halfWidth * cap, top + height * cap, x + halfWidth * cap * 0.2, top + height * cap,
                   R(kSnow, 10));
    if (winter) f.Line(static_cast<int>(x - halfWidth), static_cast<int>(base), static_cast<int>(x + halfWidth),
                       static_cast<int>(base), R(kSnow, 12));
}

// x is the left edge of the wall here, whereas the trees and peaks are placed by their middle. The
// roof reaches 1.5 pixels past the wall on both sides.
void House(CIndexedImage& f, int x, int base, bool winter) {
    f.FillRect(x, base - 7, 10, 7, R(kTimber, 9));
    f.FillRect(x + 7, base - 7, 3, 7, R(kTimber, 6));
    f.FillTriangle(x - 1.5, base - 7, x + 5, base - 13, x + 11.5, base - 7, winter ? R(kSnow, 14) : R(kRoof, 8));
    f.FillTriangle(x + 5, base - 13, x + 11.5, base - 7, x + 8, base - 7, winter ? R(kSnow, 10) : R(kRoof, 5));
    f.FillRect(x + 3, base - 4, 2, 4, R(kBark, 3));
    f.Set(x + 7, base - 5, R(kWater, 12));
    if (winter) f.FillRect(x + 6, base - 15, 2, 3, R(kStone, 6));
}

void Palm(CIndexedImage& f, int x, int base, bool winter) {
    // The upper four pixels of the trunk shift one column to the right for a slight bend, and
    // alternating shades give the bark its rings.
    for (int i = 0; i < 11; ++i) f.Set(x + (i > 6 ? 1 : 0), base - i, R(kBark, 6 + (i % 2)));
    int top = base - 11;
    uint8_t leaf = winter ? R(kReed, 7) : R(kGrass, 7);
    f.Line(x, top, x - 6, top + 3, leaf);
    f.Line(x, top, x + 6, top + 2, leaf);
    f.Line(x, top, x - 4, top - 3, leaf);
    f.Line(x, top, x + 5, top - 3, leaf);
    f.Line(x, top + 1, x - 5, top + 4, R(kGrass, 4));
    f.Set(x, top, R(kBark, 3));
}

// Spreads the stalks two pixels apart around x. Their variety comes from the counter rather than
// from random numbers, so each run draws the same picture: the heights go 5, 8, 7, 6 and repeat.
void Reeds(CIndexedImage& f, int x, int base, int count, bool winter) {
    for (int i = 0; i < count; ++i) {
        int rx = x + i * 2 - count;
        int h = 5 + (i * 7) % 4;
        f.Line(rx, base, rx + (i % 3 == 0 ? -1 : 0), base - h, winter ? R(kClay, 5 + i % 3) : R(kReed, 6 + i % 4));
        if (i % 2 == 0) f.Set(rx, base - h, R(kBark, 4));
    }
}

void Waves(CIndexedImage& f, int x, int y, bool winter) {
    if (winter) {
        f.FillEllipse(x, y, 5, 2.5, R(kIce, 13));
        f.FillEllipse(x + 7, y + 3, 3, 1.8, R(kIce, 11));
        f.Line(x - 4, y + 2, x + 3, y + 2, R(kIce, 8));
        return;
    }
    // Three crests five pixels apart, the middle one a row lower. Together they reach from x - 4
    // to x + 10, so x is not the centre.
    for (int i = 0; i < 3; ++i) {
        f.Line(x - 4 + i * 5, y + i % 2, x - 2 + i * 5, y - 1 + i % 2, R(kWater, 14));
        f.Line(x - 2 + i * 5, y - 1 + i % 2, x + i * 5, y + i % 2, R(kWater, 12));
    }
}

void Ship(CIndexedImage& f, int x, int base, bool winter) {
    f.FillTriangle(x - 8, base - 4, x + 8, base - 4, x + 5, base, R(kBark, 5));
    f.FillRect(x - 6, base - 4, 12, 2, R(kBark, 7));
    f.Line(x, base - 4, x, base - 17, R(kBark, 3));
    f.FillTriangle(x + 1, base - 16, x + 1, base - 6, x + 7, base - 7, winter ? R(kStone, 12) : R(kSnow, 14));
    f.FillTriangle(x - 1, base - 14, x - 1, base - 6, x - 6, base - 7, winter ? R(kStone, 10) : R(kSnow, 11));
    f.Set(x, base - 18, R(kRoof, 9));
    f.Set(x + 1, base - 18, R(kRoof, 9));
    if (!winter) f.Line(x - 9, base + 1, x + 7, base + 1, R(kWater, 13));
}

// Paints one frame of a landscape. Any family outside 0 to 4 is drawn as sea, and any variant
// other than 1 to 3 takes the last branch of its family. The family numbers must agree with the
// order of kLandscapeFamilies, because WritePictures takes the file name from there.
void DrawFrame(CIndexedImage& f, int family, int variant, bool winter) {
    // The ground line is row 21. The two rows below leave room for shapes placed at base + 1 and
    // for the shadow one row under them.
    const int base = kFrameHeight - 3;
    switch (family) {
        case 0:  // plains
            if (variant == 1) {
                // Rows of the field lie two apart and lose a pixel at each end, from 22 pixels
                // wide in front to 14 at the back. The darker lines of the next loop fill the rows
                // between.
                for (int row = 0; row < 5; ++row)
                    for (int x = 5 + row; x < 27 - row; ++x)
                        f.Set(x, base - row * 2, winter ? R(kSnow, 12 + (x % 3 == 0)) : R(kWheat, 8 + (x + row) % 4));
                for (int row = 0; row < 4; ++row)
                    f.Line(6 + row, base - row * 2 - 1, 25 - row, base - row * 2 - 1,
                           winter ? R(kSnow, 10) : R(kWheat, 5));
            } else if (variant == 2) {
                House(f, 10, base, winter);
                for (int x = 2; x < 10; x += 3) f.FillRect(x, base - 3, 1, 3, R(kTimber, 5));
                f.Line(2, base - 2, 9, base - 2, R(kTimber, 7));
            } else if (variant == 3) {
                f.FillTriangle(16, base - 14, 12, base, 20, base, R(kTimber, 10));
                f.FillTriangle(16, base - 14, 20, base, 17, base, R(kTimber, 7));
                f.FillTriangle(16, base - 18, 13, base - 13, 19, base - 13, winter ? R(kSnow, 14) : R(kRoof, 7));
                // The four sails meet at row 7 and reach 7 pixels each way, so the upper tips
                // touch row 0. A higher hub would push them out of the frame.
                f.Line(16, base - 14, 9, base - 21, R(kTimber, 4));
                f.Line(16, base - 14, 23, base - 7, R(kTimber, 4));
                f.Line(16, base - 14, 23, base - 21, R(kTimber, 4));
                f.Line(16, base - 14, 9, base - 7, R(kTimber, 4));
                f.FillRect(15, base - 3, 2, 3, R(kBark, 3));
            } else {
                for (int i = 0; i < 3; ++i) {
                    int x = 7 + i * 8;
                    f.FillEllipse(x, base - 3, 4, 4, winter ? R(kSnow, 13) : R(kWheat, 9));
                    f.FillEllipse(x - 1, base - 4, 2, 2, winter ? R(kSnow, 15) : R(kWheat, 12));
                    f.Line(x - 3, base, x + 3, base, winter ? R(kSnow, 9) : R(kWheat, 5));
                }
            }
            break;
        case 1:  // forest
            if (variant == 1) {
                Conifer(f, 9, base, 13, winter);
                Conifer(f, 22, base, 11, winter);
                // The middle tree is drawn last and one row lower, so it stands in front of the
                // other two.
                Conifer(f, 16, base + 1, 16, winter);
            } else if (variant == 2) {
                RoundTree(f, 10, base, 6, winter);
                RoundTree(f, 21, base, 5, winter);
                RoundTree(f, 15, base + 1, 6, winter);
            } else if (variant == 3) {
                Conifer(f, 8, base, 12, winter);
                RoundTree(f, 20, base, 6, winter);
                Conifer(f, 14, base + 1, 14, winter);
            } else {
                // Heights run 9, 10, 11, 12 from left to right, and every second tree stands a row
                // further back.
                for (int i = 0; i < 4; ++i) Conifer(f, 6 + i * 6, base - (i % 2), 9 + (i * 5) % 4, winter);
            }
            break;
        case 2:  // mountains
            if (variant == 1) {
                Peak(f, 16, base, 13, 19, winter, 1);
            } else if (variant == 2) {
                Peak(f, 11, base, 10, 15, winter, 0);
                Peak(f, 21, base, 10, 19, winter, 2);
            } else if (variant == 3) {
                Peak(f, 8, base, 8, 12, winter, 0);
                Peak(f, 24, base, 8, 13, winter, 0);
                // The tall, lighter peak comes last so that it covers the inner slopes of the side
                // peaks, which together span the full frame width.
                Peak(f, 16, base, 10, 19, winter, 2);
            } else {
                f.FillEllipse(16, base - 4, 12, 6, R(kRock, 6));
                f.FillEllipse(13, base - 6, 7, 4, R(kRock, 9));
                f.FillEllipse(22, base - 2, 4, 3, R(kRock, 4));
                f.FillEllipse(8, base - 1, 3, 2, R(kRock, 7));
                if (winter) f.FillEllipse(14, base - 8, 6, 2, R(kSnow, 14));
            }
            break;
        case 3:  // desert
            if (variant == 1) {
                f.FillEllipse(11, base, 10, 5, winter ? R(kSand, 10) : R(kSand, 9));
                f.FillEllipse(22, base + 1, 9, 4, winter ? R(kSand, 8) : R(kSand, 7));
                f.Line(4, base - 2, 12, base - 5, R(kSand, 13));
                f.Line(16, base - 1, 24, base - 3, R(kSand, 12));
            } else if (variant == 2) {
                f.FillEllipse(16, base + 1, 12, 3, R(kSand, 8));
                Palm(f, 14, base, winter);
            } else if (variant == 3) {
                f.FillRect(7, base - 9, 18, 9, R(kClay, 7));
                f.FillRect(7, base - 10, 18, 2, R(kClay, 11));
                f.FillRect(20, base - 9, 5, 9, R(kClay, 4));
                f.Line(10, base - 6, 18, base - 6, R(kClay, 5));
                if (winter) f.Line(7, base - 10, 24, base - 10, R(kSnow, 13));
            } else {
                // The pool is painted before the palms, so their trunks and leaves lie over the
                // water.
                f.FillEllipse(16, base - 1, 9, 3, winter ? R(kIce, 10) : R(kWater, 9));
                f.FillEllipse(14, base - 2, 4, 1, winter ? R(kIce, 13) : R(kWater, 12));
                Palm(f, 8, base, winter);
                Palm(f, 24, base - 1, winter);
            }
            break;
        case 4:  // marsh
            if (variant == 1) {
                f.FillEllipse(16, base - 1, 11, 3, winter ? R(kIce, 12) : R(kWater, 8));
                Reeds(f, 9, base, 4, winter);
                Reeds(f, 24, base + 1, 3, winter);
            } else if (variant == 2) {
                f.FillEllipse(16, base - 2, 12, 4, winter ? R(kIce, 11) : R(kWater, 7));
                // The two small patches must follow the pool, which would otherwise cover them.
                f.FillEllipse(12, base - 3, 2, 1, winter ? R(kIce, 14) : R(kGrass, 9));
                f.FillEllipse(19, base - 1, 2, 1, winter ? R(kIce, 14) : R(kGrass, 8));
                if (!winter) f.Set(20, base - 2, R(kHeather, 12));
            } else if (variant == 3) {
                Reeds(f, 12, base, 6, winter);
                Reeds(f, 21, base, 4, winter);
                f.Line(5, base + 1, 26, base + 1, winter ? R(kIce, 12) : R(kWater, 9));
            } else {
                for (int i = 0; i < 4; ++i) {
                    int x = 6 + i * 7;
                    f.FillEllipse(x, base - 1, 3, 2, winter ? R(kClay, 6) : R(kReed, 7 + i % 2));
                    f.Line(x - 1, base - 2, x - 2, base - 5, winter ? R(kClay, 8) : R(kReed, 10));
                    f.Line(x + 1, base - 2, x + 2, base - 6, winter ? R(kClay, 8) : R(kReed, 10));
                }
                if (!winter) f.Set(13, base - 6, R(kHeather, 13));
            }
            break;
        default:  // sea
            if (variant == 1) {
                Waves(f, 9, base - 8, winter);
                Waves(f, 19, base - 3, winter);
            } else if (variant == 2) {
                Ship(f, 16, base, winter);
            } else if (variant == 3) {
                // A whale's tail above the waves.
                uint8_t body = winter ? R(kStone, 6) : R(kWater, 3);
                f.FillTriangle(14, base - 2, 18, base - 2, 16, base - 9, body);
                f.FillEllipse(12, base - 11, 4.5, 1.8, body);
                f.FillEllipse(20, base - 11, 4.5, 1.8, body);
                // Joins the two flukes to the tip of the tail, which would otherwise barely touch.
                f.FillEllipse(16, base - 10, 2, 1.5, body);
                f.Line(9, base - 12, 14, base - 12, winter ? R(kStone, 9) : R(kWater, 6));
                f.Set(7, base - 6, R(kWater, 15));
                f.Set(24, base - 7, R(kWater, 15));
                f.Set(25, base - 5, R(kWater, 14));
                f.Line(10, base - 1, 22, base - 1, winter ? R(kIce, 13) : R(kWater, 14));
            } else {
                f.FillEllipse(16, base - 3, 7, 4, R(kRock, 6));
                // The cap goes on after the rock, and the line below it marks the water's edge or,
                // in winter, the ice.
                f.FillEllipse(14, base - 5, 4, 2, winter ? R(kSnow, 14) : R(kGrass, 7));
                f.Line(8, base + 1, 24, base + 1, winter ? R(kIce, 12) : R(kWater, 14));
            }
            break;
    }
}

}  // namespace

// Returns both seasons of a landscape in one strip, frame 0 normal and frame 1 winter. Each frame
// is drawn and shadowed in a picture of its own, so a shadow at the right edge of the first cannot
// fall into the second.
CIndexedImage DrawLandscape(int family, int variant) {
    CIndexedImage strip(2 * kFrameWidth, kFrameHeight);
    for (int frame = 0; frame < 2; ++frame) {
        CIndexedImage picture(kFrameWidth, kFrameHeight);
        DrawFrame(picture, family, variant, frame == 1);
        AddShadow(picture);
        strip.Paste(picture, frame * kFrameWidth, 0);
    }
    return strip;
}

// ------------------------------------------------------------------ units and fallbacks

namespace {

// Indices of the game palette's named colours.
enum GameColour : uint8_t {
    // Starts at 2 because indices 0 and 1 are transparency and shadow. The order mirrors the named
    // array in GamePalette.
    kInk = 2, kPaper, kRed, kDarkRed, kBlue, kDarkBlue, kSkin, kBrown, kDarkBrown, kGold, kGrey, kLightGrey,
    kDarkGrey, kCanvas
};

CIndexedImage DrawInfantry() {
    CIndexedImage f(16, 24);
    f.FillRect(5, 17, 2, 5, kDarkBlue);
    f.FillRect(9, 17, 2, 5, kDarkBlue);
    f.FillRect(4, 22, 3, 1, kInk);
    f.FillRect(9, 22, 3, 1, kInk);
    f.FillRect(4, 9, 8, 9, kRed);
    f.FillRect(4, 9, 2, 9, kDarkRed);
    f.Line(4, 9, 11, 16, kPaper);
    f.FillRect(4, 16, 8, 1, kPaper);
    // The head is drawn before the hat, whose crown and brim then cover its top row.
    f.FillEllipse(8, 6.5, 2.6, 2.8, kSkin);
    f.FillRect(5, 2, 6, 3, kInk);
    f.FillRect(4, 4, 8, 1, kInk);
    f.Set(10, 2, kGold);
    f.Line(13, 3, 13, 21, kBrown);
    f.Set(13, 2, kLightGrey);
    f.Set(13, 1, kLightGrey);
    // The hand comes after the pole so that it seems to grip it.
    f.FillRect(11, 11, 3, 2, kSkin);
    AddShadow(f);
    return f;
}

CIndexedImage DrawBoat() {
    CIndexedImage f(32, 24);
    // Two triangles sharing a diagonal form the hull, 28 pixels wide at the deck and 20 at the
    // bottom.
    f.FillTriangle(2, 15, 30, 15, 26, 21, kBrown);
    f.FillTriangle(2, 15, 6, 21, 26, 21, kBrown);
    f.FillRect(4, 15, 24, 2, kDarkBrown);
    f.Line(6, 18, 24, 18, kGold);
    f.Line(11, 15, 11, 2, kDarkBrown);
    f.Line(20, 15, 20, 4, kDarkBrown);
    f.FillTriangle(12, 3, 12, 13, 18, 12, kCanvas);
    f.FillTriangle(10, 4, 10, 13, 4, 12, kPaper);
    f.FillTriangle(21, 5, 21, 13, 27, 12, kCanvas);
    f.FillRect(11, 0, 3, 2, kRed);
    f.FillRect(20, 2, 3, 2, kBlue);
    AddShadow(f);
    return f;
}

// A raised grey tile, light along the top and dark along the bottom, with a question mark built
// from short lines. Row 11 stays empty to set the dot apart.
CIndexedImage DrawDummy() {
    CIndexedImage f(16, 16);
    f.FillRect(1, 1, 14, 14, kLightGrey);
    f.FillRect(1, 1, 14, 1, kPaper);
    f.FillRect(1, 14, 14, 1, kDarkGrey);
    f.Line(5, 5, 7, 3, kDarkGrey);
    f.Line(8, 3, 10, 5, kDarkGrey);
    f.Line(10, 6, 8, 8, kDarkGrey);
    f.Line(8, 9, 8, 10, kDarkGrey);
    f.Set(8, 12, kDarkGrey);
    return f;
}

CIndexedImage DrawNoImage() {
    CIndexedImage f(16, 16);
    f.FillRect(0, 0, 16, 16, kPaper);
    f.FillRect(0, 0, 16, 1, kDarkGrey);
    f.FillRect(0, 15, 16, 1, kDarkGrey);
    f.FillRect(0, 0, 1, 16, kDarkGrey);
    f.FillRect(15, 0, 1, 16, kDarkGrey);
    // Each pass sets two neighbouring pixels per diagonal for a thicker stroke. Columns 15 - i and
    // 14 - i mirror i and i + 1, which keeps the cross symmetric.
    for (int i = 3; i < 13; ++i) {
        f.Set(i, i, kRed);
        f.Set(i + 1, i, kRed);
        f.Set(15 - i, i, kRed);
        f.Set(14 - i, i, kRed);
    }
    return f;
}

// Every colour of the landscape palette once; the file's colour table is the palette.
CIndexedImage DrawPaletteSwatch() {
    CIndexedImage f(16, 16);
    // Index n lands in column n % 16 and row n / 16, so each row from 1 on shows one ramp from
    // dark to light.
    for (int i = 0; i < 256; ++i) f.Set(i % 16, i / 16, static_cast<uint8_t>(i));
    return f;
}

}  // namespace

// Returns false at the first failure, with error naming that file. Files written before it stay in
// place, and later ones are not attempted.
bool WritePictures(const std::string& outDir, std::string& error) {
    auto write = [&](const std::string& name, const std::vector<uint8_t>& bytes) {
        if (WriteBinaryFile(outDir + "/" + name, bytes)) return true;
        error = "cannot write " + outDir + "/" + name;
        return false;
    };
    // The palette file is bare red, green, blue triples, 256 * 3 = 768 bytes without a header; the
    // bitmap colour table uses the opposite order.
    std::vector<uint8_t> act;
    for (const Rgb8& c : GamePalette()) {
        act.push_back(c.r);
        act.push_back(c.g);
        act.push_back(c.b);
    }
    if (!write("gfx/palette/palette.act", act)) return false;
    if (!write("gfx/palette/landscape_palette.bmp", EncodeBmp8(DrawPaletteSwatch(), LandscapePalette()))) return false;
    // The six families are the five numbered cases of DrawFrame plus the sea as number 5. Variants
    // count from 1, and that number is also the end of the file name.
    for (int family = 0; family < 6; ++family)
        for (int variant = 1; variant <= kLandscapeVariants; ++variant) {
            std::string name = std::string("gfx/map/landscape/") + kLandscapeFamilies[family] +
                               std::to_string(variant) + ".bmp";
            if (!write(name, EncodeBmp8(DrawLandscape(family, variant), LandscapePalette()))) return false;
        }
    // The && chain stops at the first failed write, so error is not overwritten by a later one.
    return write("gfx/infantry.bmp", EncodeBmp8(DrawInfantry(), GamePalette())) &&
           write("gfx/boat.bmp", EncodeBmp8(DrawBoat(), GamePalette())) &&
           write("gfx/dummy.bmp", EncodeBmp8(DrawDummy(), GamePalette())) &&
           write("no image.bmp", EncodeBmp8(DrawNoImage(), GamePalette()));
}
