/*
 * Turns colour scales of four control points each into a table of 16-bit pixels, indexed by
 * brightness level and colour. LoadFile reads and transforms the points, BuildColourTable spreads
 * them over the 128 levels, and Pixel reads the result. The table does not follow the scales by
 * itself: after loading or SetScale it has to be built again. Scale s fills two columns, s and s +
 * 32, the second at half brightness over most levels.
 */
#include "map/ColourScales.h"

#include <algorithm>

#include "platform/GamePath.h"
#include "model/Whole.h"
#include "text/CsvReader.h"

namespace {

int Cut(int component) { return std::clamp(component, 0, 255); }

// Segments longer than this are filled only where they meet the table, from
// the closed form, so that absurd positions cannot stall the build.
constexpr int64_t kLongestStepwiseSegment = 4096;

}  // namespace

double CColourScales::TransformComponent(double component) {
    // A component of 100 becomes 0.9 * (23.4375 + 50), about 66, while 255 becomes about 252, so
    // middle values lose more than bright ones. Nothing is cut at the lower end here; the packers
    // do that.
    double value = 0.9 * (0.00234375 * component * component + 0.5 * component);
    return value > 255 ? 255 : value;
}

bool CColourScales::Load(const std::string& gameDir) {
    return LoadFile(ResolveGamePath(gameDir, "map\\colorscales.csv"));
}

bool CColourScales::LoadFile(const std::string& path) {
    scales_ = {};
    CCsvReader csv(path);
    for (Scale& scale : scales_) {
        // The header (or the end of the previous scale's row) and the title.
        if (!csv.SkipLines(2)) return false;
        for (ColourPoint& point : scale) {
            double red, green, blue;
            int32_t position;
            // A point is stored only when all four of its numbers were read; points before a
            // failure keep their values.
            if (!csv.ReadDouble(red) || !csv.ReadDouble(green) || !csv.ReadDouble(blue) ||
                !csv.ReadInt(position))
                return false;
            point.red = TransformComponent(red);
            point.green = TransformComponent(green);
            point.blue = TransformComponent(blue);
            point.position = position;
        }
    }
    return true;
}

uint16_t CColourScales::PackRgb565(int red, int green, int blue) {
    return static_cast<uint16_t>(((Cut(red) & 0xF8) << 8) | ((Cut(green) & 0xFC) << 3) | (Cut(blue) >> 3));
}

uint16_t CColourScales::PackRgb555(int red, int green, int blue) {
    return static_cast<uint16_t>(((Cut(red) & 0xF8) << 7) | ((Cut(green) & 0xF8) << 2) | (Cut(blue) >> 3));
}

uint16_t CColourScales::Pixel(int level, int colour) const {
    if (level < 0 || level >= kLevels || colour < 0 || colour >= kColours) return 0;
    return table_[level * kColours + colour];
}

void CColourScales::Store(const ColourPacker& pack, int level, int colour, const Rgb& rgb) {
    if (level < 0 || level >= kLevels) return;
    // Components are truncated toward zero before packing.
    table_[level * kColours + colour] =
        pack(TruncToInt(rgb.r), TruncToInt(rgb.g), TruncToInt(rgb.b));
}

void CColourScales::BuildColourTable(const ColourPacker& pack) {
    // Columns 26 to 31 and 58 to 63 belong to no scale and stay 0, as do levels from 32 to 95 that
    // no segment reaches.
    table_.fill(0);
    const Rgb white{255, 245, 220};
    const Rgb grey{50, 50, 50};
    auto half = [](const Rgb& c) { return Rgb{c.r / 2, c.g / 2, c.b / 2}; };
    for (int s = 0; s < kScales; ++s) {
        const Scale& scale = scales_[s];
        auto colourOf = [&](int k) { return Rgb{scale[k].red, scale[k].green, scale[k].blue}; };

        // 1. The three segments between the control points; position 0 is level 32.
        for (int k = 0; k < kPoints - 1; ++k) {
            int64_t from = scale[k].position;
            int64_t to = scale[k + 1].position;
            // Points at equal or falling positions span nothing; skipping them also keeps a zero
            // span out of the division below.
            if (from >= to) continue;
            Rgb start = colourOf(k);
            Rgb end = colourOf(k + 1);
            double span = static_cast<double>(to - from);
            Rgb step{(end.r - start.r) / span, (end.g - start.g) / span, (end.b - start.b) / span};
            if (to - from <= kLongestStepwiseSegment) {
                Rgb colour = start;
                for (int64_t a = from; a < to; ++a) {
                    // The step comes before the store, so a segment ends on its end colour: red 0
                    // to 100 over positions 0 to 10 stores 10 at level 32 and 100 at level 41.
                    colour.r += step.r;
                    colour.g += step.g;
                    colour.b += step.b;
                    if (a + 32 < 0 || a + 32 >= kLevels) continue;
                    Store(pack, static_cast<int>(a + 32), s, colour);
                    Store(pack, static_cast<int>(a + 32), s + kDarkHalf, half(colour));
                }
            } else {
                // Positions -32 and 95 are levels 0 and 127. The count n includes the current
                // step, so both branches give the same colours apart from rounding.
                int64_t first = std::max<int64_t>(from, -32);
                int64_t last = std::min<int64_t>(to - 1, kLevels - 33);
                for (int64_t a = first; a <= last; ++a) {
                    double n = static_cast<double>(a - from + 1);
                    Rgb colour{start.r + n * step.r, start.g + n * step.g, start.b + n * step.b};
                    Store(pack, static_cast<int>(a + 32), s, colour);
                    Store(pack, static_cast<int>(a + 32), s + kDarkHalf, half(colour));
                }
            }
        }

        // 2. Levels 0 to 3: the same light ramp for every scale and both halves.
        Rgb light{226, 220, 180};
        for (int level = 0; level < 4; ++level) {
            Store(pack, level, s, light);
            Store(pack, level, s + kDarkHalf, light);
            // Four steps lead from 226, 220, 180 to 255, 245, 220, the white with which level 4
            // starts.
            light.r += 7.25;
            light.g += 6.25;
            light.b += 10;
        }

        // 3. Levels 4 to 31: from the pale white towards the first control point.
        Rgb p0 = colourOf(0);
        Rgb darkP0 = half(p0);
        Rgb normal = white;
        Rgb dark = white;
        for (int level = 4; level < 32; ++level) {
            Store(pack, level, s, normal);
            Store(pack, level, s + kDarkHalf, dark);
            // 28 steps would reach the first control point, or half of it in the dark column, at
            // level 32. The ramps come after the segments and replace what points at negative
            // positions stored here.
            normal.r += (p0.r - white.r) / 28;
            normal.g += (p0.g - white.g) / 28;
            normal.b += (p0.b - white.b) / 28;
            dark.r += (darkP0.r - white.r) / 28;
            dark.g += (darkP0.g - white.g) / 28;
            dark.b += (darkP0.b - white.b) / 28;
        }

        // 4. Levels 96 to 127: from the last control point towards dark grey.
        Rgb p3 = colourOf(kPoints - 1);
        Rgb colour = p3;
        for (int level = 96; level < kLevels; ++level) {
            // Level 96 is the last control point itself and level 127 lies 31/32 of the way to
            // grey: red 210 ends at 55.
            Store(pack, level, s, colour);
            Store(pack, level, s + kDarkHalf, half(colour));
            colour.r += (grey.r - p3.r) / 32;
            colour.g += (grey.g - p3.g) / 32;
            colour.b += (grey.b - p3.b) / 32;
        }
    }
}
