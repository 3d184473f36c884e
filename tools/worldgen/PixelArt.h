#pragma once
// The pictures of the demo game: the palettes, the landscape picture strips
// (summer and winter frame side by side), the unit pictures and the fallback
// images, all small pixel art drawn by code and written as 8-bit BMP files.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

struct Rgb8 {
    uint8_t r, g, b;
};
using Palette = std::array<Rgb8, 256>;

// An 8-bit image: palette indices, index 0 transparent, index 1 shadow.
class CIndexedImage {
public:
    CIndexedImage(int width, int height) : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height, 0) {}
    int Width() const { return width_; }
    int Height() const { return height_; }
    uint8_t At(int x, int y) const { return Inside(x, y) ? pixels_[static_cast<size_t>(y) * width_ + x] : 0; }
    void Set(int x, int y, uint8_t index) {
        if (Inside(x, y)) pixels_[static_cast<size_t>(y) * width_ + x] = index;
    }
    // Sets only pixels that are still transparent.
    void Under(int x, int y, uint8_t index) {
        if (Inside(x, y) && At(x, y) == 0) Set(x, y, index);
    }
    void FillRect(int x, int y, int w, int h, uint8_t index);
    void FillEllipse(double cx, double cy, double rx, double ry, uint8_t index);
    void Line(int x0, int y0, int x1, int y1, uint8_t index);
    void FillTriangle(double x0, double y0, double x1, double y1, double x2, double y2, uint8_t index);
    // Copies every non-transparent pixel of another image to (x, y).
    void Paste(const CIndexedImage& other, int x, int y);

private:
    bool Inside(int x, int y) const { return x >= 0 && y >= 0 && x < width_ && y < height_; }
    int width_, height_;
    std::vector<uint8_t> pixels_;
};

// An uncompressed 8-bit BMP with the palette as its colour table.
std::vector<uint8_t> EncodeBmp8(const CIndexedImage& image, const Palette& palette);

const Palette& GamePalette();       // gfx\palette\palette.act
const Palette& LandscapePalette();  // gfx\palette\landscape_palette.bmp

// Landscape strip of a family (0 Plains to 5 Sea) and variant (1 to 4).
CIndexedImage DrawLandscape(int family, int variant);

bool WritePictures(const std::string& outDir, std::string& error);
