#pragma once
// CPicture: puts one frame of a frame strip at a place of the display, around
// a hot spot and inside a clip rectangle. Pictures share their images through
// the display's image cache; a blank image made by CreateBlank is the
// picture's own.
#include <cstdint>
#include <memory>
#include <string>

#include "gfx/ImageBase.h"

class CDisplay;

class CPicture {
public:
    static constexpr const char* kDefaultImage = "gfx\\dummy.bmp";
    static constexpr size_t kMaxNameLength = 255;

    // The display must outlive the picture.
    explicit CPicture(CDisplay& display);
    virtual ~CPicture();
    CPicture(const CPicture&) = delete;
    CPicture& operator=(const CPicture&) = delete;

    virtual void Draw();
    virtual void SetPosition(int32_t x, int32_t y);
    virtual void MoveBy(int32_t dx, int32_t dy);
    // The point (display coordinates) lies on the current frame and, unless
    // transparency is ignored, not on a transparent pixel.
    virtual bool HitTest(int32_t x, int32_t y) const;
    virtual void ScreenPosition(int32_t& x, int32_t& y) const;
    // Takes the image of fileName from the cache (loading it if needed).
    virtual bool Load(const std::string& fileName);
    // Replaces the image with a new memory image of its own.
    virtual bool CreateBlank(int32_t width, int32_t height, int32_t bits);
    // n frames side by side; n below 1 counts as 1.
    virtual void SetFrameCount(int32_t n);
    // Frame numbers outside the strip are brought into it.
    virtual void SetFrame(int32_t frame);
    // Animation: one tick; every ticks-per-frame ticks the next frame shows.
    virtual void NextTick();
    virtual void Advance(int32_t frames);
    virtual bool HasImage() const;
    // Lets go of the image (the cache deletes it when nobody else uses it).
    void Release();

    const std::string& Name() const { return name_; }
    CImageBase* Image() const { return image_; }
    int32_t X() const { return x_; }
    int32_t Y() const { return y_; }
    void SetHotSpot(int32_t x, int32_t y) { hotX_ = x; hotY_ = y; }
    int32_t HotSpotX() const { return hotX_; }
    int32_t HotSpotY() const { return hotY_; }
    int32_t FrameCount() const { return frameCount_; }
    int32_t FrameWidth() const { return frameWidth_; }
    int32_t Frame() const { return frame_; }
    const ImageRect& SourceRect() const { return source_; }
    // Until set, the clip rectangle is the whole display and the target the
    // display's drawing image.
    void SetClipRect(const ImageRect& clip);
    ImageRect ClipRect() const;
    void SetTarget(CImageBase* target) { target_ = target; }
    CImageBase* Target() const;
    void SetZoomReduction(int32_t reduction) { zoomReduction_ = reduction; }
    int32_t ZoomReduction() const { return zoomReduction_; }
    void SetDrawMode(int32_t mode) { drawMode_ = mode; }
    int32_t DrawMode() const { return drawMode_; }
    void SetHidden(bool hidden) { hidden_ = hidden; }
    bool Hidden() const { return hidden_; }
    void SetIgnoreTransparency(bool ignore) { ignoreTransparency_ = ignore; }
    void SetTicksPerFrame(int32_t ticks) { ticksPerFrame_ = ticks; }

protected:
    // Draws the current frame at (x, y) of the target with the given zoom
    // reduction and clip rectangle.
    void DrawFrameAt(int32_t x, int32_t y, int32_t reduction, const ImageRect& clip);
    CDisplay& display_;

private:
    void UpdateSource();

    std::string name_;
    CImageBase* image_ = nullptr;
    std::unique_ptr<CImageBase> ownImage_;  // set when image_ was made by CreateBlank
    int32_t x_ = 0;
    int32_t y_ = 0;
    int32_t hotX_ = 0;
    int32_t hotY_ = 0;
    int32_t frameCount_ = 1;
    int32_t frameWidth_ = 0;
    int32_t frame_ = 0;
    ImageRect source_;
    ImageRect clip_;
    bool clipSet_ = false;
    CImageBase* target_ = nullptr;
    int32_t zoomReduction_ = 0;
    int32_t drawMode_ = 0;
    int32_t ticksPerFrame_ = 1;
    int32_t tick_ = 0;
    bool hidden_ = false;
    bool ignoreTransparency_ = false;
};
