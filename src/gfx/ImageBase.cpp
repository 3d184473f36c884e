/*
 * Keeps pixel images of 1, 8 or 16 bits and draws them onto one another. Pixels live either in
 * zeroed memory the image owns, made by Allocate and filled by LoadBmp, or in a caller's memory
 * taken over by AttachPixels. Draw picks a rule from the target's storage and both depths, clips
 * the rectangles, and passes a Blit to one of four row loops, which check no bounds themselves.
 * The display supplies the pixel format, colour key and palettes; 24-bit files are converted while
 * loading, so the format must be settled first.
 */
#include "gfx/ImageBase.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "gfx/Bmp.h"
#include "gfx/DirectDraw.h"
#include "gfx/Palette.h"
#include "platform/GamePath.h"
#include "platform/Trace.h"
#include "text/BinaryFile.h"

// Table words hold a pixel in each half; pairs are stored low half first.
static_assert(std::endian::native == std::endian::little);

namespace {

constexpr int32_t kMaxSide = kBmpMaxSide;
// This limit can bite before the side limit: 16384 x 16384 at 8 bits would take 256 MB, four times
// what is allowed.
constexpr int64_t kMaxBytes = kBmpMaxBytes;

// The % operator keeps the sign of the value, so negatives are lifted back into range: -3 in a
// size of 10 gives 7. A size of 0, as in an image without pixels, gives 0 instead of a division by
// zero.
int32_t Wrap(int64_t value, int32_t size) {
    if (size <= 0) return 0;
    int64_t wrapped = value % size;
    return static_cast<int32_t>(wrapped < 0 ? wrapped + size : wrapped);
}

// A drawing job after clipping: source rectangle, destination top-left in the
// target (already moved by its scroll origin and wrapped), destination size.
struct Blit {
    int32_t srcLeft, srcTop;
    int32_t destX, destY;
    // Counted in destination pixels; the source area read is this size shifted left by reduction.
    int32_t width, height;
    int32_t reduction;
};

// 8-bit indices through the palette: 0 transparent, 1 halves the destination,
// others take the conversion table. Destination rows and columns that run past
// the target's edges continue at its opposite edges.
void Draw8To16(const CImageBase& source, CImageBase& target, const Blit& blit, const uint32_t* table,
               uint16_t halfMask) {
    const int32_t targetWidth = target.Width();
    const int32_t targetHeight = target.Height();
    const int32_t step = 1 << blit.reduction;
    int32_t destRow = blit.destY;
    for (int32_t j = 0; j < blit.height; ++j) {
        // Zooming samples the top-left pixel of each block without averaging: at reduction 1, rows
        // 0, 2, 4 of the source are read.
        const uint8_t* src = source.Row(blit.srcTop + (j << blit.reduction)) + blit.srcLeft;
        uint16_t* destLine = target.Row16(destRow);
        int32_t column = blit.destX;
        int32_t remaining = blit.width;
        while (remaining > 0) {
            // A row is split at the target's right edge. With a target width of 100, destX 90 and
            // width 30, the first span fills columns 90 to 99 and the second columns 0 to 19.
            const int32_t span = std::min(remaining, targetWidth - column);
            uint16_t* dest = destLine + column;
            if (step == 1) {
                int32_t i = 0;
                // Pairs of opaque pixels take a whole table word at once.
                for (; i + 1 < span; i += 2) {
                    const uint8_t a = src[i], b = src[i + 1];
                    if (a > 1 && b > 1) {
                        // The first pixel comes from the low half of its word and the second from
                        // the high half of its own. memcpy is used because dest + i need not be
                        // aligned for a 32-bit store.
                        const uint32_t pair = (table[a] & 0xFFFFu) | (table[b] & 0xFFFF0000u);
                        std::memcpy(dest + i, &pair, sizeof pair);
                        continue;
                    }
                    // Mixed pairs go pixel by pixel. The shift halves all channels at once but
                    // pushes each channel's lowest bit into its neighbour, which is why the result
                    // is masked.
                    if (a > 1) dest[i] = static_cast<uint16_t>(table[a]);
                    else if (a == 1) dest[i] = static_cast<uint16_t>((dest[i] >> 1) & halfMask);
                    if (b > 1) dest[i + 1] = static_cast<uint16_t>(table[b]);
                    else if (b == 1) dest[i + 1] = static_cast<uint16_t>((dest[i + 1] >> 1) & halfMask);
                }
                // An odd span leaves one pixel over, which happens when the target's edge cuts the
                // row at an odd place.
                if (i < span) {
                    const uint8_t a = src[i];
                    if (a > 1) dest[i] = static_cast<uint16_t>(table[a]);
                    else if (a == 1) dest[i] = static_cast<uint16_t>((dest[i] >> 1) & halfMask);
                }
            } else {
                for (int32_t i = 0; i < span; ++i) {
                    const uint8_t a = src[i << blit.reduction];
                    if (a > 1) dest[i] = static_cast<uint16_t>(table[a]);
                    else if (a == 1) dest[i] = static_cast<uint16_t>((dest[i] >> 1) & halfMask);
                }
            }
            // The second span must go on where the first stopped in the source: 10 pixels drawn at
            // reduction 1 use up 20 source pixels.
            src += static_cast<int64_t>(span) << blit.reduction;
            remaining -= span;
            column = 0;
        }
        // Draw limits the height to the target's, so no row is visited twice; a second visit would
        // halve the shadow pixels again.
        if (++destRow == targetHeight) destRow = 0;
    }
}

// Every index other than 0 is copied; cut at the target's edges.
void Draw8To8(const CImageBase& source, CImageBase& target, const Blit& blit) {
    // Index 1 is copied like a colour here, since shading needs real pixel values. Draw passes
    // reduction 0 for this rule, so source and target rows match one to one.
    for (int32_t j = 0; j < blit.height; ++j) {
        const uint8_t* src = source.Row(blit.srcTop + j) + blit.srcLeft;
        uint8_t* dest = target.Row(blit.destY + j) + blit.destX;
        for (int32_t i = 0; i < blit.width; ++i)
            if (src[i] != 0) dest[i] = src[i];
    }
}

// 16-bit pixels, cut at the target's edges. Without a colour key and zoom the
// rows are copied whole; otherwise pixel by pixel, skipping the key.
void Draw16To16(const CImageBase& source, CImageBase& target, const Blit& blit, bool keyed, uint16_t key) {
    if (!keyed && blit.reduction == 0) {
        for (int32_t j = 0; j < blit.height; ++j)
            std::memmove(target.Row16(blit.destY + j) + blit.destX,
                         source.Row16(blit.srcTop + j) + blit.srcLeft,
                         static_cast<size_t>(blit.width) * 2);
        return;
    }
    // Zoomed drawing ends up here even when keyed is false, so it skips key-coloured pixels too.
    for (int32_t j = 0; j < blit.height; ++j) {
        const uint16_t* src = source.Row16(blit.srcTop + (j << blit.reduction)) + blit.srcLeft;
        uint16_t* dest = target.Row16(blit.destY + j) + blit.destX;
        for (int32_t i = 0; i < blit.width; ++i) {
            const uint16_t pixel = src[i << blit.reduction];
            if (pixel != key) dest[i] = pixel;
        }
    }
}

// Rows copied as they are into an attached surface, cut at its edges.
void CopyRows(const CImageBase& source, CImageBase& target, const Blit& blit) {
    // One pixel size serves both images because Draw has already required equal depths and turned
    // away 1-bit images, whose pixels do not fill whole bytes.
    const int32_t bytes = source.BytesPerPixel();
    for (int32_t j = 0; j < blit.height; ++j)
        std::memmove(target.Row(blit.destY + j) + static_cast<int64_t>(blit.destX) * bytes,
                     source.Row(blit.srcTop + j) + static_cast<int64_t>(blit.srcLeft) * bytes,
                     static_cast<size_t>(blit.width) * bytes);
}

// Copies count pixels of one row to target row at column x, dropping what falls
// outside the target.
void CopySpan(const uint8_t* src, int64_t x, int64_t count, uint8_t* dest, int32_t targetWidth, int32_t bytes) {
    // With x = -3 and count = 10, three source pixels are skipped and seven land at column 0. A
    // span wholly outside ends with a count of zero or less and copies nothing.
    if (x < 0) {
        src += -x * bytes;
        count += x;
        x = 0;
    }
    if (x + count > targetWidth) count = targetWidth - x;
    if (count > 0) std::memmove(dest + x * bytes, src, static_cast<size_t>(count * bytes));
}

}  // namespace

// The palette is borrowed from the display as it stands now. If there is none yet, palette_ starts
// null, and Draw skips 8-bit to 16-bit drawing while it is null.
CImageBase::CImageBase(CDisplay& display) : display_(display), palette_(display.DefaultPalette()) {}

CImageBase::~CImageBase() = default;

// Frees owned memory and merely forgets attached memory. Name, storage kind, palette, draw mode
// and zoom survive; AttachPixels depends on the storage kind staying.
void CImageBase::Reset() {
    buffer_.reset();
    pixels_ = nullptr;
    width_ = height_ = bytesPerPixel_ = bitsPerPixel_ = colours_ = pitch_ = 0;
    locked_ = false;
    hasColourKey_ = false;
    scrollX_ = scrollY_ = 0;
}

void CImageBase::SetName(const std::string& name) { name_ = name.substr(0, kMaxNameLength); }

// The old pixels go first, so a failed call leaves the image empty rather than unchanged.
bool CImageBase::Allocate(int32_t width, int32_t height, int32_t bits) {
    Reset();
    const int64_t rowBytes = (static_cast<int64_t>(width) * bits + 7) / 8;
    // Rows are padded to 8 bytes: 13 pixels at 8 bits take 16 bytes, and 10 pixels at 1 bit take 2
    // bytes, padded to 8. The buffer of 64-bit words therefore divides evenly and every row starts
    // aligned.
    const int64_t pitch = (rowBytes + 7) & ~int64_t{7};
    if (width > 0 && height > 0 && width <= kMaxSide && height <= kMaxSide &&
        (bits == 1 || bits == 8 || bits == 16) && pitch * height <= kMaxBytes)
        buffer_ = MakeZeroedArray<uint64_t>(static_cast<size_t>(pitch * height / 8));
    if (!buffer_) {
        Trace("\n Image could not be allocated!!! \n");
        return false;
    }
    pixels_ = reinterpret_cast<uint8_t*>(buffer_.get());
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bits;
    // A 1-bit image also reports one byte per pixel although eight pixels share it, so copying
    // code has to exclude that depth itself.
    bytesPerPixel_ = bits == 16 ? 2 : 1;
    colours_ = 1 << bits;
    pitch_ = static_cast<int32_t>(pitch);
    return true;
}

// Puts the placeholder picture in place of one that could not be made. Callers still return false,
// though the image may then be drawable.
void CImageBase::LoadNoImage() {
    std::vector<uint8_t> bytes;
    std::string error;
    CBinaryFile file;
    const std::string path = ResolveGamePath(display_.GameRoot(), kNoImageName);
    // Open returns true on failure, hence the negation.
    if (!file.Open(path)) {
        bytes.resize(static_cast<size_t>(file.Size()));
        if (bytes.empty() || !file.Read(bytes.data(), bytes.size())) bytes.clear();
    }
    if (bytes.empty() || !LoadBmp(bytes.data(), bytes.size(), error))
        Trace(" \nCImageBase could not load %s \n", kNoImageName);
    SetName(kNoImageName);
}

bool CImageBase::CreateSized(int32_t width, int32_t height, int32_t bits, int32_t kind) {
    SetName(kSizedImageName);
    // A copy target gets no memory of its own; it stays empty until AttachPixels supplies some.
    if (kind == kStorageCopyTarget) {
        Reset();
        storage_ = kStorageCopyTarget;
        return true;
    }
    // Unknown kinds become memory images.
    storage_ = kind == kStorageSurface || kind == kStorageLockedSurface ? kind : kStorageMemory;
    if (bits == 1 || !Allocate(width, height, bits)) {
        Trace(" \nCImageBase FAILED to created sized surface \n");
        storage_ = kStorageMemory;
        LoadNoImage();
        return false;
    }
    return true;
}

bool CImageBase::LoadBmp(const uint8_t* data, size_t size, std::string& error) {
    BmpHeader header;
    storage_ = kStorageMemory;
    if (!ReadBmpHeader(data, size, header, error)) {
        Reset();
        return false;
    }
    // The depth asked for is that of the decoded image, so a 24-bit file gets 16-bit rows.
    // Allocate has already emptied the image if it fails.
    if (!Allocate(header.width, header.height, BmpImageBits(header))) {
        error = "image could not be allocated";
        return false;
    }
    // Run-length files may leave pixels unwritten; these keep the zero from Allocate, which is the
    // transparent index in 8-bit images.
    if (!DecodeBmpPixels(data, size, header, display_.Format(), pixels_, pitch_, error)) {
        Reset();
        return false;
    }
    return true;
}

bool CImageBase::CreateFromFile(const std::string& fileName, int32_t kind, bool detectColourKey) {
    SetName(fileName);
    if (kind == kStorageCopyTarget) {
        Reset();
        storage_ = kStorageCopyTarget;
        return true;
    }
    // Every image is a memory image: kind 0 takes its memory fallback at once.
    std::vector<uint8_t> bytes;
    std::string error;
    CBinaryFile file;
    if (file.Open(ResolveGamePath(display_.GameRoot(), fileName))) {
        error = "file not found";
    } else {
        bytes.resize(static_cast<size_t>(file.Size()));
        // An empty file sets no error here; the header check in LoadBmp turns it down and gives
        // the reason.
        if (!bytes.empty() && !file.Read(bytes.data(), bytes.size())) error = "file could not be read";
    }
    if (error.empty() && LoadBmp(bytes.data(), bytes.size(), error)) {
        // The search is worth its cost because an image without the key can be drawn by whole-row
        // copies. 8-bit images mark transparency by index and need no search.
        if (detectColourKey && bitsPerPixel_ == 16) hasColourKey_ = ContainsColourKey();
        return true;
    }
    // Traced before LoadNoImage, which replaces the name with the placeholder's.
    Trace(" \nCImageBase FAILED to created surface %s \n", name_.c_str());
    Trace("BMP %s: %s\n", name_.c_str(), error.c_str());
    LoadNoImage();
    return false;
}

bool CImageBase::ContainsColourKey() const {
    const uint16_t key = display_.ColourKey();
    for (int32_t y = 0; y < height_; ++y) {
        const uint16_t* row = Row16(y);
        if (std::find(row, row + width_, key) != row + width_) return true;
    }
    return false;
}

void CImageBase::AttachPixels(uint8_t* pixels, int32_t pitch, int32_t width, int32_t height, int32_t bits) {
    if (storage_ != kStorageCopyTarget) return;
    // Resetting before the checks means that null or unsuitable arguments detach the earlier
    // pixels. The scroll origin returns to 0 as well. The caller keeps ownership and must keep the
    // memory alive while it is attached.
    Reset();
    if (!pixels || width <= 0 || height <= 0 || (bits != 8 && bits != 16) ||
        pitch < width * (bits / 8))
        return;
    pixels_ = pixels;
    pitch_ = pitch;
    width_ = width;
    height_ = height;
    bitsPerPixel_ = bits;
    bytesPerPixel_ = bits / 8;
    colours_ = 1 << bits;
}

void CImageBase::Lock() {
    // Locking is only a flag, and memory images never carry it.
    if (storage_ != kStorageMemory) locked_ = true;
}

void CImageBase::Unlock() {
    if (storage_ != kStorageMemory) locked_ = false;
}

void CImageBase::SetScrollOrigin(int32_t x, int32_t y) {
    // The origin stays within 0 to size - 1, which CopyRingTo and Draw rely on. Scrolling a
    // 640-pixel-wide image by -10 from 0 gives 630.
    scrollX_ = Wrap(x, width_);
    scrollY_ = Wrap(y, height_);
}

void CImageBase::ScrollBy(int32_t dx, int32_t dy) {
    scrollX_ = Wrap(static_cast<int64_t>(scrollX_) + dx, width_);
    scrollY_ = Wrap(static_cast<int64_t>(scrollY_) + dy, height_);
}

void CImageBase::SetZoomReduction(int32_t reduction) {
    // Draw shifts by this value, so it must not be negative.
    zoomReduction_ = std::clamp(reduction, 0, kMaxZoomReduction);
}

void CImageBase::CopyRingTo(int32_t x, int32_t y, CImageBase& target) const {
    if (!pixels_ || !target.pixels_ || bitsPerPixel_ != target.bitsPerPixel_ || bitsPerPixel_ == 1) return;
    const int32_t bytes = bytesPerPixel_;
    // The ring is unrolled in two parts. At width 100 and scrollX_ 30, columns 30 to 99 go to x
    // onwards and columns 0 to 29 follow at x + 70. The target's own scroll origin is not applied.
    const int64_t firstPart = width_ - scrollX_;
    int32_t sourceRow = scrollY_;
    for (int64_t j = 0; j < height_; ++j) {
        const int64_t destRow = y + j;
        if (destRow >= target.height_) break;
        if (destRow >= 0) {
            const uint8_t* src = Row(sourceRow);
            uint8_t* dest = target.Row(static_cast<int32_t>(destRow));
            CopySpan(src + static_cast<int64_t>(scrollX_) * bytes, x, firstPart, dest, target.width_, bytes);
            CopySpan(src, x + firstPart, scrollX_, dest, target.width_, bytes);
        }
        // Advances for rows above the target too, so the visible rows keep their right source row.
        if (++sourceRow == height_) sourceRow = 0;
    }
}

void CImageBase::Draw(int32_t x, int32_t y, const ImageRect* source, const ImageRect* clip,
                      CImageBase& target) const {
    if (!pixels_ || !target.pixels_) return;

    enum class Rule { Palette, Indices, Pixels, Copy } rule;
    // Tested before the depths, so a copy target receives every pixel, transparent ones included.
    if (target.storage_ == kStorageCopyTarget) {
        if (bitsPerPixel_ != target.bitsPerPixel_ || bitsPerPixel_ == 1) return;
        rule = Rule::Copy;
    } else if (bitsPerPixel_ == 8 && target.bitsPerPixel_ == 16) {
        if (!palette_) return;
        rule = Rule::Palette;
    } else if (bitsPerPixel_ == 8 && target.bitsPerPixel_ == 8) {
        rule = Rule::Indices;
    } else if (bitsPerPixel_ == 16 && target.bitsPerPixel_ == 16) {
        rule = Rule::Pixels;
    } else {
        return;
    }
    const int32_t reduction = rule == Rule::Palette || rule == Rule::Pixels ? zoomReduction_ : 0;

    // x and the horizontal edges are made even.
    ImageRect src = source ? *source : ImageRect{0, 0, width_, height_};
    ImageRect bounds = clip ? *clip : ImageRect{0, 0, target.width_, target.height_};
    // Clearing the low bit rounds down, also below zero: 5 becomes 4 and -3 becomes -4. An image
    // 101 pixels wide thus loses its last column.
    int64_t destLeft = x & ~1;
    int64_t destTop = y;
    src.left &= ~1;
    src.right &= ~1;
    bounds.left &= ~1;
    bounds.right &= ~1;

    // A source rectangle reaching outside the image draws only its inside.
    int64_t srcLeft = src.left, srcTop = src.top, srcRight = src.right, srcBottom = src.bottom;
    if (srcLeft < 0) {
        // The part cut from the source moves the destination by its zoomed size: 8 columns outside
        // at reduction 1 shift it by 4.
        destLeft += -srcLeft >> reduction;
        srcLeft = 0;
    }
    if (srcTop < 0) {
        destTop += -srcTop >> reduction;
        srcTop = 0;
    }
    srcRight = std::min<int64_t>(srcRight, width_);
    srcBottom = std::min<int64_t>(srcBottom, height_);
    if (srcLeft >= srcRight || srcTop >= srcBottom) return;

    int64_t destRight = destLeft + ((srcRight - srcLeft) >> reduction);
    int64_t destBottom = destTop + ((srcBottom - srcTop) >> reduction);
    if (destLeft < bounds.left) {
        // Clipping in the destination costs more source when zoomed: 10 columns cut at reduction 1
        // skip 20 source columns.
        srcLeft += (bounds.left - destLeft) << reduction;
        destLeft = bounds.left;
    }
    if (destTop < bounds.top) {
        srcTop += (bounds.top - destTop) << reduction;
        destTop = bounds.top;
    }
    destRight = std::min<int64_t>(destRight, bounds.right);
    destBottom = std::min<int64_t>(destBottom, bounds.bottom);
    if (destLeft >= destRight || destTop >= destBottom) return;

    Blit blit;
    blit.srcLeft = static_cast<int32_t>(srcLeft);
    blit.srcTop = static_cast<int32_t>(srcTop);
    blit.reduction = reduction;
    // Wrapping comes after clipping, so clip rectangles are given in unscrolled coordinates.
    blit.destX = Wrap(destLeft + target.scrollX_, target.width_);
    blit.destY = Wrap(destTop + target.scrollY_, target.height_);
    int64_t width = destRight - destLeft;
    int64_t height = destBottom - destTop;
    if (rule == Rule::Palette) {
        // Ring drawing: rows past the bottom continue at the top; more rows than
        // the target has would only draw over themselves.
        height = std::min<int64_t>(height, target.height_);
        width = std::min<int64_t>(width, target.width_);
    } else {
        // These rules do not wrap, so a scrolled drawing is cut where the target's memory ends.
        // destX and destY lie inside the target, so both sizes stay positive.
        width = std::min<int64_t>(width, target.width_ - blit.destX);
        height = std::min<int64_t>(height, target.height_ - blit.destY);
    }
    blit.width = static_cast<int32_t>(width);
    blit.height = static_cast<int32_t>(height);

    switch (rule) {
    case Rule::Palette:
        Draw8To16(*this, target, blit, palette_->Table(drawMode_), HalfMask(display_.Format()));
        break;
    case Rule::Indices:
        Draw8To8(*this, target, blit);
        break;
    case Rule::Pixels:
        // Surface images skip the key even when none was detected; a memory image without it takes
        // the whole-row copy at full size.
        Draw16To16(*this, target, blit, hasColourKey_ || reduction > 0 || storage_ == kStorageSurface,
                   display_.ColourKey());
        break;
    case Rule::Copy:
        CopyRows(*this, target, blit);
        break;
    }
}

bool CImageBase::IsTransparentAt(int32_t x, int32_t y) const {
    // Points outside count as transparent. In 8-bit images the shadow index 1 does too, while
    // 1-bit pixels inside count as opaque. Scroll and zoom are not considered.
    if (!pixels_ || x < 0 || y < 0 || x >= width_ || y >= height_) return true;
    if (bitsPerPixel_ == 8) return Row(y)[x] <= 1;
    if (bitsPerPixel_ == 16) return Row16(y)[x] == display_.ColourKey();
    return false;
}

// Only looks the palette up; the one this image draws with stays the same.
CPalette* CImageBase::GetPalette(const std::string& name) const { return display_.GetPalette(name); }
