#pragma once
// CImageBase: a rectangle of 8-bit palette indices or 16-bit pixels in the
// display's format (1-bit images are kept as loaded but not drawn). Every
// picture, the map's back buffer and the display's drawing image are images;
// all drawing between them goes through Draw and CopyRingTo.
//
// Every image lives in memory. Storage kinds 0 and 6 stand for images that the
// window system would keep in display memory; here they are memory buffers
// cleared at creation, and a kind-0 image is drawn as a copy that skips the
// colour key. A kind-2 image has no pixels of its own until some are attached.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/ZeroedArray.h"

class CDisplay;
class CPalette;

// left and top inclusive, right and bottom exclusive.
struct ImageRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    bool operator==(const ImageRect&) const = default;
};

enum ImageStorage : int32_t {
    kStorageSurface = 0,        // drawn as a keyed copy
    kStorageMemory = 1,
    kStorageCopyTarget = 2,     // no pixels of its own
    kStorageLockedSurface = 6,  // drawn like memory
};

class CImageBase {
public:
    static constexpr size_t kMaxNameLength = 511;
    static constexpr int32_t kMaxZoomReduction = 4;
    static constexpr const char* kNoImageName = "no image.bmp";
    static constexpr const char* kSizedImageName = "sized image";

    // The display supplies the pixel format, the default palette, the palette
    // registry and the game folder; it must outlive the image.
    explicit CImageBase(CDisplay& display);
    ~CImageBase();
    CImageBase(const CImageBase&) = delete;
    CImageBase& operator=(const CImageBase&) = delete;

    // kind 0, 1 or 6 makes a buffer of width x height at 8 or 16 bits, cleared
    // to 0; kind 2 no pixels. A size that cannot be allocated loads
    // "no image.bmp" instead.
    bool CreateSized(int32_t width, int32_t height, int32_t bits, int32_t kind);
    // Loads a BMP file named game-relative ("gfx\infantry.bmp"). kind 2 loads
    // nothing. With detectColourKey, a 16-bit image that contains the colour
    // key is drawn with it. On failure the image shows "no image.bmp".
    bool CreateFromFile(const std::string& fileName, int32_t kind, bool detectColourKey);
    // Decodes a BMP held in memory into this image (kind 1); false, with the
    // reason in error, leaves the image without pixels.
    bool LoadBmp(const uint8_t* data, size_t size, std::string& error);
    // Gives a kind-2 image the pixels of the visible surface (not owned).
    void AttachPixels(uint8_t* pixels, int32_t pitch, int32_t width, int32_t height, int32_t bits);

    void Lock();
    void Unlock();

    // Ring buffer origin: both values are wrapped into the image.
    void SetScrollOrigin(int32_t x, int32_t y);
    void ScrollBy(int32_t dx, int32_t dy);
    int32_t ScrollX() const { return scrollX_; }
    int32_t ScrollY() const { return scrollY_; }
    // Copies the whole ring to target at (x, y), starting at the origin's row
    // and column, cut at the target's edges. Both images need the same depth.
    void CopyRingTo(int32_t x, int32_t y, CImageBase& target) const;

    // Draws the source rectangle (the whole image when null) at (x, y) of
    // target, clipped to clip (the whole target when null).
    void Draw(int32_t x, int32_t y, const ImageRect* source, const ImageRect* clip,
              CImageBase& target) const;

    bool IsTransparentAt(int32_t x, int32_t y) const;
    CPalette* GetPalette(const std::string& name) const;

    int32_t Width() const { return width_; }
    int32_t Height() const { return height_; }
    int32_t BytesPerPixel() const { return bytesPerPixel_; }
    int32_t BitsPerPixel() const { return bitsPerPixel_; }
    int32_t Colours() const { return colours_; }
    int32_t Pitch() const { return pitch_; }
    uint8_t* Pixels() { return pixels_; }
    const uint8_t* Pixels() const { return pixels_; }
    uint8_t* Row(int32_t y) { return pixels_ + static_cast<int64_t>(pitch_) * y; }
    const uint8_t* Row(int32_t y) const { return pixels_ + static_cast<int64_t>(pitch_) * y; }
    uint16_t* Row16(int32_t y) { return reinterpret_cast<uint16_t*>(Row(y)); }
    const uint16_t* Row16(int32_t y) const { return reinterpret_cast<const uint16_t*>(Row(y)); }
    bool HasPixels() const { return pixels_ != nullptr; }

    const std::string& Name() const { return name_; }
    int32_t Storage() const { return storage_; }
    bool Locked() const { return locked_; }
    int32_t ZoomReduction() const { return zoomReduction_; }
    void SetZoomReduction(int32_t reduction);
    CPalette* Palette() const { return palette_; }
    void SetPalette(CPalette* palette) { palette_ = palette; }
    int32_t DrawMode() const { return drawMode_; }
    void SetDrawMode(int32_t mode) { drawMode_ = mode; }
    bool HasColourKey() const { return hasColourKey_; }
    void SetHasColourKey(bool hasKey) { hasColourKey_ = hasKey; }
    CDisplay& Display() const { return display_; }

private:
    void Reset();
    bool Allocate(int32_t width, int32_t height, int32_t bits);
    void SetName(const std::string& name);
    void LoadNoImage();
    bool ContainsColourKey() const;

    CDisplay& display_;
    int32_t width_ = 0;
    int32_t height_ = 0;
    int32_t bytesPerPixel_ = 0;
    int32_t bitsPerPixel_ = 0;
    int32_t colours_ = 0;
    int32_t pitch_ = 0;
    uint8_t* pixels_ = nullptr;
    // 8-byte aligned rows; zero pages until drawn into, so that a large image
    // made and made again costs nothing before it is used.
    ZeroedArray<uint64_t> buffer_;
    std::string name_;
    int32_t storage_ = kStorageMemory;
    bool locked_ = false;
    int32_t zoomReduction_ = 0;
    CPalette* palette_ = nullptr;
    int32_t scrollX_ = 0;
    int32_t scrollY_ = 0;
    int32_t drawMode_ = 0;
    bool hasColourKey_ = false;
};
