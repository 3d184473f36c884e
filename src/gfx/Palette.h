#pragma once
// CPalette: 256 colours for drawing 8-bit images, with three conversion tables
// (normal, dark, bright) into the display's 16-bit format and six named colour
// slots. CPaletteRegistry loads palettes by name on first use and keeps them.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "gfx/PixelFormat.h"
#include "text/StringTree.h"

enum DrawMode : int32_t {
    kDrawNormal = 0,
    kDrawDark = 1,
    kDrawBright = 2,
};

class CPalette {
public:
    static constexpr int kColours = 256;
    static constexpr int kNamedSlots = 6;
    static constexpr size_t kMaxNameLength = 255;

    struct Colour {
        uint8_t red = 0, green = 0, blue = 0;
    };

    explicit CPalette(const std::string& name);

    const std::string& Name() const { return name_; }
    const Colour& At(int index) const { return colours_[static_cast<uint8_t>(index)]; }
    void SetColour(int index, uint8_t red, uint8_t green, uint8_t blue);

    // Reads "gfx\palette\<name>" below gameRoot by the name's last four
    // characters: ".bmp" takes the bitmap's colour table, ".act" 256 entries of
    // red, green, blue, anything else (".pal") nothing. A file that cannot be
    // read shows "Palette '<name>' not found!" and leaves the colours as they are.
    void Load(const std::string& gameRoot);

    // Rebuilds the three conversion tables for format. Each entry holds the
    // 16-bit colour in both halves of a 32-bit word, so pairs of pixels can be
    // written at once.
    void BuildTables(RgbFormat format);
    // kDrawNormal, kDrawDark or kDrawBright; other modes use the normal table.
    const uint32_t* Table(int32_t drawMode) const;

    // Finds, for each named colour, the nearest index (smallest squared RGB
    // distance over 1 to 255, the lowest index on a tie); "transparent" is 0.
    void ComputeNamedColours();
    int NamedColour(int slot) const;                    // -1 for an unknown slot
    int NamedColour(const std::string& name) const;     // -1 for an unknown name
    static const char* NamedColourName(int slot);

private:
    std::string name_;
    std::array<Colour, kColours> colours_{};
    std::array<std::array<uint32_t, kColours>, 3> tables_{};
    std::array<int, kNamedSlots> named_{};
};

class CPaletteRegistry {
public:
    // The palette of that name (compared without regard to case); a palette not
    // yet known is loaded from gameRoot now, converted for format and kept.
    CPalette* Get(const std::string& name, const std::string& gameRoot, RgbFormat format);
    CPalette* Find(const std::string& name) const;
    // Rebuilds the conversion tables of every palette after a format change.
    void RebuildTables(RgbFormat format);
    size_t Size() const { return palettes_.size(); }

private:
    CStringTree index_;  // name -> position in palettes_
    std::vector<std::unique_ptr<CPalette>> palettes_;
};
