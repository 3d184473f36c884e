#pragma once
// Shared by the graphics tests: hand-built BMP files, a trace recorder and a
// display over a small game folder.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/DirectDraw.h"
#include "platform/CriticalError.h"
#include "platform/Trace.h"
#include "support/TestSupport.h"

inline void PutU16(std::string& out, uint32_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}
inline void PutU32(std::string& out, uint32_t v) {
    PutU16(out, v & 0xFFFF);
    PutU16(out, v >> 16);
}

// A BMP file: 14-byte file header, 40-byte information header, the colour
// table (red, green, blue each; written blue first) and the pixel data as
// given (rows bottom-up, padded by the caller).
inline std::string MakeBmp(int32_t width, int32_t height, int bits, uint32_t compression,
                           const std::string& pixels,
                           const std::vector<std::array<uint8_t, 3>>& colours = {}) {
    const uint32_t offset = 14 + 40 + 4 * static_cast<uint32_t>(colours.size());
    std::string out = "BM";
    PutU32(out, offset + static_cast<uint32_t>(pixels.size()));
    PutU32(out, 0);
    PutU32(out, offset);
    PutU32(out, 40);
    PutU32(out, static_cast<uint32_t>(width));
    PutU32(out, static_cast<uint32_t>(height));
    PutU16(out, 1);
    PutU16(out, static_cast<uint32_t>(bits));
    PutU32(out, compression);
    PutU32(out, static_cast<uint32_t>(pixels.size()));
    PutU32(out, 2835);
    PutU32(out, 2835);
    PutU32(out, static_cast<uint32_t>(colours.size()));
    PutU32(out, 0);
    for (const auto& c : colours) {
        out += static_cast<char>(c[2]);
        out += static_cast<char>(c[1]);
        out += static_cast<char>(c[0]);
        out += '\0';
    }
    return out + pixels;
}

inline std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// Collects every trace message while it lives.
class TraceRecorder {
public:
    TraceRecorder() { SetTraceSink([this](const std::string& text) { log += text; }); }
    ~TraceRecorder() { SetTraceSink(nullptr); }
    bool Contains(const std::string& text) const { return log.find(text) != std::string::npos; }
    std::string log;
};

// A game folder with a default palette whose index i is (i, 255 - i, 2i mod 256)
// (index 2 is white), a 2 x 1 "no image.bmp", and a display over it set up at
// a small size.
class GfxTest : public ::testing::Test {
protected:
    static constexpr int kWidth = 32;
    static constexpr int kHeight = 8;

    void SetUp() override {
        std::string act;
        for (int i = 0; i < 256; ++i) act += Bytes({i, 255 - i, (2 * i) & 0xFF});
        act[6] = act[7] = act[8] = static_cast<char>(255);  // index 2: white
        dir.Write("gfx/palette/palette.act", act);
        dir.Write("no image.bmp", MakeBmp(2, 1, 8, 0, Bytes({7, 7, 0, 0})));
        display = std::make_unique<CDisplay>(dir.Path());
        display->Setup(0);
        ASSERT_TRUE(display->Init(kWidth, kHeight, 16, true));
    }

    std::unique_ptr<CImageBase> Image(int width, int height, int bits) {
        auto image = std::make_unique<CImageBase>(*display);
        EXPECT_TRUE(image->CreateSized(width, height, bits, kStorageMemory));
        return image;
    }
    static void Fill16(CImageBase& image, uint16_t value) {
        for (int y = 0; y < image.Height(); ++y)
            for (int x = 0; x < image.Width(); ++x) image.Row16(y)[x] = value;
    }

    TempDir dir;
    CRecordingErrorHandler errors;
    CScopedErrorHandler scope{&errors};
    std::unique_ptr<CDisplay> display;
};
