#pragma once
// CSprite: a picture placed in the world instead of on the display. The map
// view turns its world position into the display and adds its zoom to the
// picture's zoom reduction.
#include <cstdint>

#include "gfx/Picture.h"

// What a sprite needs of the map view.
class CSpriteView {
public:
    virtual ~CSpriteView() = default;
    virtual void WorldToScreen(int32_t worldX, int32_t worldY, int32_t& screenX, int32_t& screenY) const = 0;
    virtual int32_t Zoom() const = 0;
    // The view rectangle on the display; sprites use its left, top and right.
    virtual ImageRect ViewRect() const = 0;
};

class CSprite : public CPicture {
public:
    // The view (not owned) may be set later; without one the sprite draws nothing.
    explicit CSprite(CDisplay& display, const CSpriteView* view = nullptr);

    void Draw() override;
    // Also picks a random frame and puts the hot spot at the frame's centre.
    void SetFrameCount(int32_t n) override;
    virtual void SetWorldPosition(int32_t x, int32_t y);
    virtual int32_t WorldX() const { return worldX_; }
    virtual int32_t WorldY() const { return worldY_; }

    void SetView(const CSpriteView* view) { view_ = view; }

private:
    const CSpriteView* view_;
    int32_t worldX_ = 0;
    int32_t worldY_ = 0;
};
