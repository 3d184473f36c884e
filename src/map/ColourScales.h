#pragma once
// CColourScales: the 26 colour scales of "map\colorscales.csv" and the colour
// table built from them. The table holds a 16-bit pixel for every brightness
// level 0 to 127 and colour 0 to 63 (a colour code, plus 32 for its dark half).
#include <array>
#include <cstdint>
#include <functional>
#include <string>

struct ColourPoint {
    double red = 0;
    double green = 0;
    double blue = 0;
    int32_t position = 0;
};

class CColourScales {
public:
    static constexpr int kScales = 26;
    static constexpr int kPoints = 4;
    static constexpr int kLevels = 128;
    static constexpr int kColours = 64;
    static constexpr int kDarkHalf = 32;
    static constexpr int kTableSize = kLevels * kColours;

    using Scale = std::array<ColourPoint, kPoints>;
    // Packs red, green and blue (each 0 to 255) into the display's 16-bit format.
    using ColourPacker = std::function<uint16_t(int red, int green, int blue)>;

    // Reads the scales; false when the file is missing or ends early (what was not
    // read stays 0, black).
    bool Load(const std::string& gameDir);
    bool LoadFile(const std::string& path);

    // The transform applied to every colour component on reading.
    static double TransformComponent(double component);

    // Fills the colour table from the scales. The caller redraws the map.
    void BuildColourTable(const ColourPacker& pack);
    void BuildColourTable() { BuildColourTable(PackRgb565); }

    uint16_t Pixel(int level, int colour) const;
    const std::array<uint16_t, kTableSize>& Table() const { return table_; }
    const Scale& GetScale(int index) const { return scales_[index]; }
    void SetScale(int index, const Scale& scale) { scales_[index] = scale; }

    // The two 16-bit formats; components outside 0 to 255 are cut into range.
    static uint16_t PackRgb565(int red, int green, int blue);
    static uint16_t PackRgb555(int red, int green, int blue);

private:
    struct Rgb {
        double r, g, b;
    };
    void Store(const ColourPacker& pack, int level, int colour, const Rgb& rgb);

    std::array<Scale, kScales> scales_{};
    std::array<uint16_t, kTableSize> table_{};
};
