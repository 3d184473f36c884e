/*
 * Places pictures by world position: Draw asks the view for the screen point, adds the view's zoom
 * to the sprite's own reduction and hands both to DrawFrameAt, which clamps the sum.
 */
#include "gfx/Sprite.h"

#include <algorithm>
#include <random>

#include "gfx/DirectDraw.h"

namespace {
// Sprites of one kind start on different frames; the sequence is fixed so that
// a run can be repeated.
std::minstd_rand& FrameRandom() {
    static std::minstd_rand random(12345);
    return random;
}
}  // namespace

CSprite::CSprite(CDisplay& display, const CSpriteView* view) : CPicture(display), view_(view) {}

void CSprite::SetFrameCount(int32_t n) {
    CPicture::SetFrameCount(n);
    SetFrame(static_cast<int32_t>(FrameRandom()() % static_cast<uint32_t>(FrameCount())));
    // The hot spot is kept in reduced pixels, so the zoom reduction has to be set first: a frame
    // 64 wide at reduction 1 gets 16.
    const int32_t reduction = std::clamp(ZoomReduction(), 0, CImageBase::kMaxZoomReduction);
    const int32_t height = Image() ? Image()->Height() : 0;
    SetHotSpot((FrameWidth() / 2) >> reduction, (height / 2) >> reduction);
}

void CSprite::SetWorldPosition(int32_t x, int32_t y) {
    worldX_ = x;
    worldY_ = y;
}

void CSprite::Draw() {
    if (!view_) return;
    int32_t screenX = 0, screenY = 0;
    view_->WorldToScreen(worldX_, worldY_, screenX, screenY);
    const ImageRect view = view_->ViewRect();
    // The clip runs down to the display's bottom edge, not the view's.
    const ImageRect clip{view.left, view.top, view.right, display_.Height()};
    DrawFrameAt(screenX - HotSpotX(), screenY - HotSpotY(), ZoomReduction() + view_->Zoom(), clip);
}
