/*
 * Keeps the drawing image, the pixel format and the window's view of them in step. Setup comes
 * first, since Init refuses to run without a device; Init makes the images and derives the format,
 * colour key and palette tables from the green mask, so another mask has to be set before it.
 * Frames are then drawn into the drawing image and shown by Present. Resize replaces both images
 * and Shutdown drops them, so pointers taken from DrawingImage or FrontImage must be fetched
 * again.
 */
#include "gfx/DirectDraw.h"

#include <algorithm>
#include <cstdio>

#include "platform/Trace.h"

CDisplay::CDisplay(std::string gameRoot)
    : gameRoot_(std::move(gameRoot)), images_(std::make_unique<CImageCache>(*this)) {}

CDisplay::~CDisplay() { Shutdown(); }

void CDisplay::Setup(int32_t createFlag) {
    if (createFlag == 0 && !device_) {
        // The device is the memory display: its visible surface is whatever
        // the present hook shows, so creating it cannot fail.
        device_ = true;
        Trace(" Primary surface created ");
        Trace(" DirectDraw object created ");
    }
    // An image copies this pointer when it is constructed, so one made before Setup starts with a
    // null palette, and Draw shows nothing of its 8-bit pixels on a 16-bit target.
    defaultPalette_ = GetPalette(kDefaultPalette);
    // A memory display offers no full-screen modes; the list stays sorted by
    // bits, then by area, for a platform that has some.
    std::sort(modes_.begin(), modes_.end(), [](const DisplayMode& a, const DisplayMode& b) {
        if (a.bits != b.bits) return a.bits < b.bits;
        return static_cast<int64_t>(a.width) * a.height < static_cast<int64_t>(b.width) * b.height;
    });
}

bool CDisplay::Init(int32_t width, int32_t height, int32_t bits, bool windowed) {
    if (!device_) return false;
    // The old images go before anything is checked, so after a failure for full screen, size or
    // depth there is no drawing image and Width and Height give 0.
    drawing_.reset();
    front_.reset();
    windowed_ = windowed;
    if (!windowed) {
        Trace("Failed to set video mode! ");
        ReportDisplayError("DirectDraw", __LINE__, kDisplayErrorInvalidParameters);
        return false;
    }
    auto drawing = std::make_unique<CImageBase>(*this);
    if (bits != 16 || !drawing->CreateSized(width, height, bits, kStorageMemory)) {
        ReportDisplayError("DirectDraw", __LINE__, bits != 16 ? kDisplayErrorInvalidParameters
                                                              : kDisplayErrorOutOfMemory);
        return false;
    }
    drawing_ = std::move(drawing);
    front_ = std::make_unique<CImageBase>(*this);
    // A copy target gets no pixels here; Present leaves it out until AttachPixels has given it
    // some.
    front_->CreateSized(width, height, bits, kStorageCopyTarget);

    const uint16_t green = surfaceGreenMask_;
    if (green == 0x07E0) {
        format_ = kRgb565;
    } else if (green == 0x03E0) {
        format_ = kRgb555;
    } else {
        format_ = kRgbUnsupported;
    }
    const int32_t red = format_ == kRgb565 ? 0xF800 : format_ == kRgb555 ? 0x7C00 : 0;
    const int32_t blue = format_ == kRgbUnsupported ? 0 : 0x001F;
    Trace("\nRGBFormat = %d ,r=%d g=%d b=%d \n", static_cast<int>(format_), red, static_cast<int>(green), blue);
    if (format_ == kRgbUnsupported) return false;
    // The :: is needed because the member ColourKey hides the free function. Palettes fetched
    // before this point were requested with the earlier format, hence the rebuild of their tables.
    colourKey_ = ::ColourKey(format_);
    palettes_.RebuildTables(format_);
    return true;
}

bool CDisplay::Resize(int32_t width, int32_t height) {
    if (!device_ || !drawing_) return false;
    if (width == Width() && height == Height()) return true;
    // Both new images are complete before either old one is replaced, which is what lets a failure
    // leave the display as it was. The equal-size case above returns without clearing the picture.
    auto drawing = std::make_unique<CImageBase>(*this);
    auto front = std::make_unique<CImageBase>(*this);
    if (!drawing->CreateSized(width, height, 16, kStorageMemory) ||
        !front->CreateSized(width, height, 16, kStorageCopyTarget)) {
        ReportDisplayError("DirectDraw", __LINE__, kDisplayErrorInvalidParameters);
        return false;
    }
    drawing_ = std::move(drawing);
    front_ = std::move(front);
    return true;
}

void CDisplay::Present() {
    if (!presentEnabled_ || !drawing_) return;
    const WindowMetrics window = metrics_ ? metrics_() : WindowMetrics{};
    ImageRect area;
    area.left = window.left + kMapAreaLeft;
    area.top = window.top + window.captionHeight + window.frameHeight + kMenuHeight;
    area.right = area.left + Width();
    area.bottom = area.top + Height();
    // Stored before the test of the top edge, so PresentRect follows the window even when nothing
    // is shown. A window at 100, 50 with a caption of 23 and a frame of 3 gives left 288 and top
    // 98.
    presentRect_ = area;
    if (area.top <= 0) return;
    if (front_ && front_->HasPixels()) drawing_->Draw(area.left, area.top, nullptr, nullptr, *front_);
    if (presentHook_) presentHook_(*drawing_, area);
}

void CDisplay::Shutdown() {
    // Makes a second call harmless, such as the destructor's after an explicit Shutdown. Palettes
    // and cached images are kept; Init works again only after Setup(0).
    if (!device_) return;
    modes_.clear();
    drawing_.reset();
    front_.reset();
    Trace(" FrontSurface released( ERROR: %d) \n", 0);
    Trace(" Directdraw2 released\n ");
    Trace(" Directdraw released\n ");
    device_ = false;
}

int32_t CDisplay::Width() const { return drawing_ ? drawing_->Width() : 0; }

int32_t CDisplay::Height() const { return drawing_ ? drawing_->Height() : 0; }

CPalette* CDisplay::GetPalette(const std::string& name) { return palettes_.Get(name, gameRoot_, format_); }

std::string CDisplay::DisplayErrorText(int32_t code) {
    switch (code) {
    case kDisplayOk:
        return "No error.";
    case kDisplayErrorGeneric:
        return "Generic failure.";
    case kDisplayErrorNotLocked:
        return "Surface was not locked.  An attempt to unlock a surface that was not locked at all, "
               "or by this process, has been attempted.";
    case kDisplayErrorOutOfMemory:
        return "Not enough memory for the image.";
    case kDisplayErrorInvalidParameters:
        return "The size or depth cannot be drawn.";
    default: {
        char text[64];
        std::snprintf(text, sizeof text, "DirectX: Unknown Error (%d) ", static_cast<int>(code));
        return text;
    }
    }
}

void CDisplay::ReportDisplayError(const char* source, int32_t line, int32_t code) {
    // The text goes through "%s" so that a percent sign in it would not be read as a format.
    Trace("%s", DisplayErrorText(code).c_str());
    Trace("\nError Reported in %s (%d) ", source, static_cast<int>(line));
}
