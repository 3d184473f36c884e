/*
 * Shows one frame of a horizontal strip and tests points against it. Loading or creating an image,
 * setting the frame count and choosing a frame all end in UpdateSource, which derives the frame
 * width and source rectangle that drawing and hit testing read. image_ points either at an image
 * held by the cache or at ownImage_, and Release gives it up the matching way before another takes
 * its place.
 */
#include "gfx/Picture.h"

#include <algorithm>

#include "gfx/DirectDraw.h"
#include "platform/GamePath.h"

CPicture::CPicture(CDisplay& display) : display_(display), name_(kDefaultImage) { Load(kDefaultImage); }

CPicture::~CPicture() { Release(); }

void CPicture::Release() {
    // image_ also points at ownImage_ when the picture made its own image, so ownership is tested
    // first; the cache must get back only what it lent.
    if (ownImage_) {
        ownImage_.reset();
    } else if (image_) {
        display_.Images().Release(image_);
    }
    image_ = nullptr;
    source_ = ImageRect{};
    frameWidth_ = 0;
}

bool CPicture::Load(const std::string& fileName) {
    Release();
    name_ = fileName.substr(0, kMaxNameLength);
    image_ = display_.Images().Acquire(fileName);
    UpdateSource();
    // Success means that the image obtained bears the requested name, compared over the length an
    // image name can hold.
    return EqualsNoCase(image_->Name(), fileName.substr(0, CImageBase::kMaxNameLength));
}

bool CPicture::CreateBlank(int32_t width, int32_t height, int32_t bits) {
    Release();
    ownImage_ = std::make_unique<CImageBase>(display_);
    const bool created = ownImage_->CreateSized(width, height, bits, kStorageMemory);
    image_ = ownImage_.get();
    UpdateSource();
    return created;
}

bool CPicture::HasImage() const { return image_ && image_->HasPixels(); }

void CPicture::UpdateSource() {
    if (!image_) return;
    // Columns left over by the division belong to no frame: a strip 130 wide with 4 frames has
    // frames of 32, and frame 2 covers columns 64 to 95.
    frameWidth_ = image_->Width() / frameCount_;
    frame_ = std::clamp(frame_, 0, frameCount_ - 1);
    source_ = ImageRect{frame_ * frameWidth_, 0, (frame_ + 1) * frameWidth_, image_->Height()};
}

void CPicture::SetFrameCount(int32_t n) {
    frameCount_ = std::max(n, 1);
    UpdateSource();
}

void CPicture::SetFrame(int32_t frame) {
    frame_ = frame;
    UpdateSource();
}

void CPicture::NextTick() {
    if (++tick_ < std::max(ticksPerFrame_, 1)) return;
    tick_ = 0;
    Advance(1);
}

void CPicture::Advance(int32_t frames) {
    // The sum is taken in 64 bits so that large steps cannot overflow. With 4 frames, one step
    // back from frame 0 gives -1, which becomes 3.
    const int64_t next = (static_cast<int64_t>(frame_) + frames) % frameCount_;
    SetFrame(static_cast<int32_t>(next < 0 ? next + frameCount_ : next));
}

void CPicture::SetPosition(int32_t x, int32_t y) {
    x_ = x;
    y_ = y;
}

void CPicture::MoveBy(int32_t dx, int32_t dy) {
    x_ += dx;
    y_ += dy;
}

void CPicture::ScreenPosition(int32_t& x, int32_t& y) const {
    // Display coordinates are those of the drawing image.
    x = x_;
    y = y_;
}

void CPicture::SetClipRect(const ImageRect& clip) {
    clip_ = clip;
    clipSet_ = true;
}

ImageRect CPicture::ClipRect() const {
    return clipSet_ ? clip_ : ImageRect{0, 0, display_.Width(), display_.Height()};
}

CImageBase* CPicture::Target() const { return target_ ? target_ : display_.DrawingImage(); }

bool CPicture::HitTest(int32_t x, int32_t y) const {
    if (!HasImage()) return false;
    int32_t screenX = 0, screenY = 0;
    ScreenPosition(screenX, screenY);
    const int32_t reduction = std::clamp(zoomReduction_, 0, CImageBase::kMaxZoomReduction);
    const int64_t localX = static_cast<int64_t>(x) - (static_cast<int64_t>(screenX) - hotX_);
    const int64_t localY = static_cast<int64_t>(y) - (static_cast<int64_t>(screenY) - hotY_);
    if (localX < 0 || localY < 0 || localX >= (frameWidth_ >> reduction) ||
        localY >= (image_->Height() >> reduction))
        return false;
    if (ignoreTransparency_) return true;
    // Screen pixels are scaled back to image pixels: at reduction 1, local column 10 reads column
    // 20 of the frame.
    return !image_->IsTransparentAt(source_.left + static_cast<int32_t>(localX << reduction),
                                    static_cast<int32_t>(localY << reduction));
}

void CPicture::DrawFrameAt(int32_t x, int32_t y, int32_t reduction, const ImageRect& clip) {
    CImageBase* target = Target();
    if (hidden_ || !HasImage() || !target) return;
    // The image may be shared with other pictures, so its zoom reduction and draw mode are set
    // again before each draw.
    image_->SetZoomReduction(std::clamp(reduction, 0, CImageBase::kMaxZoomReduction));
    image_->SetDrawMode(drawMode_);
    image_->Draw(x, y, &source_, &clip, *target);
}

void CPicture::Draw() {
    int32_t screenX = 0, screenY = 0;
    ScreenPosition(screenX, screenY);
    const ImageRect clip = ClipRect();
    DrawFrameAt(screenX - hotX_, screenY - hotY_, zoomReduction_, clip);
}
