#pragma once
// CLandscapePicture: one landscape picture of a province (a tree, a hill, a
// wave), placed at a world point. Its image is a strip of two frames drawn
// through the landscape palette: frame 0 for summer, frame 1 for winter.
#include <cstdint>

#include "gfx/Sprite.h"

class CLandscapePicture : public CSprite {
public:
    static constexpr const char* kPalette = "landscape_palette.bmp";

    CLandscapePicture(CDisplay& display, int32_t number) : CSprite(display), number_(number) {}

    // Loads the picture of the terrain's family with the picture's number
    // ("gfx\map\landscape\Forest3.bmp"); terrains of 6 and above have none,
    // and the picture keeps its default image.
    bool LoadLandscapePicture(int terrain);
    // Draws the current frame with its top-left at (x, y) of the target.
    void DrawFrame(int32_t x, int32_t y, int32_t reduction, const ImageRect& clip) {
        DrawFrameAt(x, y, reduction, clip);
    }
    int32_t Number() const { return number_; }
    int Terrain() const { return terrain_; }

private:
    int32_t number_;
    int terrain_ = -1;
};
