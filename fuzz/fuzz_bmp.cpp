// Feeds arbitrary bytes to the BMP decoder and draws whatever it accepts, so
// that every blit runs over the decoded sizes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "gfx/Bmp.h"
#include "gfx/DirectDraw.h"
#include "gfx/ImageBase.h"
#include "gfx/Palette.h"
#include "platform/CriticalError.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static CRecordingErrorHandler errors;
    static CScopedErrorHandler scope(&errors);
    static CDisplay display("/nonexistent");
    // A ".pal" palette is created without reading a file.
    static CPalette* palette = display.GetPalette("fuzz.pal");

    BmpColour colours[256];
    ReadBmpColourTable(data, size, colours);

    // A compressed picture may declare up to the decoder's 64 MiB from a few
    // bytes; zero-filling that much for every such input would leave the run
    // too slow to find anything else. Sizes that large are rejected or
    // accepted by one comparison, which the tests cover.
    BmpHeader header;
    std::string error;
    if (ReadBmpHeader(data, size, header, error) && header.compression == kBmpRle8 &&
        static_cast<int64_t>(BmpImageRowBytes(header)) * header.height > (1 << 20))
        return 0;

    CImageBase image(display);
    if (!image.LoadBmp(data, size, error)) return 0;
    image.SetPalette(palette);
    image.SetZoomReduction(static_cast<int32_t>(size % 5));

    CImageBase ring(display);
    ring.CreateSized(48, 40, image.BitsPerPixel() == 8 ? 16 : image.BitsPerPixel() == 16 ? 16 : 8,
                     kStorageMemory);
    ring.SetScrollOrigin(static_cast<int32_t>(size), static_cast<int32_t>(size / 3));
    const ImageRect source{1, 1, image.Width() - 1, image.Height()};
    const ImageRect clip{-8, -8, 100, 60};
    image.Draw(-3, -5, nullptr, nullptr, ring);
    image.Draw(41, 37, &source, &clip, ring);
    image.CopyRingTo(-7, 3, ring);
    image.IsTransparentAt(image.Width() - 1, image.Height() - 1);
    return 0;
}
