#pragma once
// CDisplay: the layer between the editor's drawing and the window. It owns the
// 16-bit drawing image into which every frame is drawn, decides the pixel
// format all colour conversions use, and hands each finished frame to the
// window through the present hook at the place reserved for the map.
//
// There is no display device: the drawing image is plain memory (RGB 5-6-5)
// and the desktop program shows it over the same memory. The display also
// owns the palette registry and the image cache shared by all pictures.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "gfx/ImageBase.h"
#include "gfx/ImageCache.h"
#include "gfx/Palette.h"
#include "gfx/PixelFormat.h"

// Error codes of the display platform, reported with ReportDisplayError.
enum DisplayError : int32_t {
    kDisplayOk = 0,
    kDisplayErrorGeneric = 1,
    kDisplayErrorNotLocked = 2,
    kDisplayErrorOutOfMemory = 3,
    kDisplayErrorInvalidParameters = 4,
};

struct DisplayMode {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bits = 0;
};

// What the window tells the display about its place on the screen.
struct WindowMetrics {
    int32_t left = 0;           // window's outer top-left corner
    int32_t top = 0;
    int32_t captionHeight = 0;  // system caption height
    int32_t frameHeight = 0;    // system dialog-frame height
};

class CDisplay {
public:
    static constexpr const char* kDefaultPalette = "palette.act";
    // The map area lies right of the 182-pixel tab strip and below the menu.
    static constexpr int32_t kMapAreaLeft = 188;
    static constexpr int32_t kMenuHeight = 22;

    using PresentHook = std::function<void(const CImageBase& image, const ImageRect& screen)>;
    using MetricsSource = std::function<WindowMetrics()>;

    // gameRoot is the folder that game-relative picture and palette names are
    // resolved in.
    explicit CDisplay(std::string gameRoot);
    ~CDisplay();
    CDisplay(const CDisplay&) = delete;
    CDisplay& operator=(const CDisplay&) = delete;

    // With createFlag 0 the device is created; the default palette and the
    // display modes are read either way.
    void Setup(int32_t createFlag);
    // (Re)creates the drawing and front images and settles the pixel format.
    // False without a device, for a size or depth that cannot be drawn, for
    // full screen (this platform has no display modes), or when the visible
    // surface's format is neither 5-6-5 nor 5-5-5.
    bool Init(int32_t width, int32_t height, int32_t bits, bool windowed);
    // Makes the drawing and front images again at a new size, blank, in the
    // pixel format already settled; everything that held their pixels must
    // take them again. False (the old images stay) before Init, and for a size
    // that cannot be drawn.
    bool Resize(int32_t width, int32_t height);
    // Shows the drawing image at the map area when presenting is enabled and
    // the area's top lies below the screen's top edge.
    void Present();
    void Shutdown();

    int32_t Width() const;
    int32_t Height() const;
    uint16_t MakeColour(int32_t red, int32_t green, int32_t blue) const {
        return ::MakeColour(format_, red, green, blue);
    }
    RgbFormat Format() const { return format_; }
    uint16_t ColourKey() const { return colourKey_; }

    // Writes the error's text and where it was reported to the trace.
    static void ReportDisplayError(const char* source, int32_t line, int32_t code);
    static std::string DisplayErrorText(int32_t code);

    // The window side: whether frames are shown, where the window is, who
    // shows the image, and the green mask its visible surface reports.
    void SetPresentEnabled(bool enabled) { presentEnabled_ = enabled; }
    bool PresentEnabled() const { return presentEnabled_; }
    void SetMetricsSource(MetricsSource source) { metrics_ = std::move(source); }
    void SetPresentHook(PresentHook hook) { presentHook_ = std::move(hook); }
    void SetSurfaceGreenMask(uint16_t mask) { surfaceGreenMask_ = mask; }
    const ImageRect& PresentRect() const { return presentRect_; }

    bool HasDevice() const { return device_; }
    bool Windowed() const { return windowed_; }
    CImageBase* DrawingImage() { return drawing_.get(); }
    CImageBase* FrontImage() { return front_.get(); }
    const std::vector<DisplayMode>& Modes() const { return modes_; }

    const std::string& GameRoot() const { return gameRoot_; }
    CPalette* DefaultPalette() const { return defaultPalette_; }
    CPalette* GetPalette(const std::string& name);
    CPaletteRegistry& Palettes() { return palettes_; }
    CImageCache& Images() { return *images_; }

private:
    std::string gameRoot_;
    bool device_ = false;
    bool windowed_ = true;
    bool presentEnabled_ = false;
    RgbFormat format_ = kRgb565;
    uint16_t colourKey_ = 0x07E0;
    uint16_t surfaceGreenMask_ = 0x07E0;
    ImageRect presentRect_;
    MetricsSource metrics_;
    PresentHook presentHook_;
    std::vector<DisplayMode> modes_;
    CPaletteRegistry palettes_;
    CPalette* defaultPalette_ = nullptr;
    std::unique_ptr<CImageCache> images_;  // before the images that may use it
    std::unique_ptr<CImageBase> drawing_;
    std::unique_ptr<CImageBase> front_;
};
