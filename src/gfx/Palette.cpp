/*
 * Turns palette files into colours, and those into lookup tables that map an 8-bit index to a
 * display pixel. The registry drives a new palette through loading, table building and named
 * colour matching, in that order, because the last two read the loaded colours. Later requests for
 * the same name return the kept palette.
 */
#include "gfx/Palette.h"

#include <climits>

#include "gfx/Bmp.h"
#include "platform/CriticalError.h"
#include "platform/GamePath.h"
#include "platform/Trace.h"
#include "text/BinaryFile.h"

namespace {

struct NamedColourDefinition {
    const char* name;
    uint8_t red, green, blue;
};

// The order defines the slot numbers. The colour given for "transparent" is never matched, since
// slot 0 is fixed to index 0.
constexpr NamedColourDefinition kNamedColours[CPalette::kNamedSlots] = {
    {"transparent", 0, 255, 0}, {"black", 0, 0, 0},   {"white", 255, 255, 255},
    {"red", 255, 0, 0},         {"green", 0, 255, 0}, {"blue", 0, 0, 255},
};

bool ReadWholeFile(const std::string& path, std::vector<uint8_t>& bytes) {
    CBinaryFile file;
    // Open returns a true value on failure. An empty file still counts as read.
    if (file.Open(path)) return false;
    bytes.resize(static_cast<size_t>(file.Size()));
    return bytes.empty() || file.Read(bytes.data(), bytes.size());
}

bool EndsWithNoCase(const std::string& text, const char* suffix) {
    std::string tail(suffix);
    return text.size() >= tail.size() && EqualsNoCase(text.substr(text.size() - tail.size()), tail);
}

}  // namespace

CPalette::CPalette(const std::string& name) : name_(name.substr(0, kMaxNameLength)) {}

void CPalette::SetColour(int index, uint8_t red, uint8_t green, uint8_t blue) {
    if (index < 0 || index >= kColours) return;
    colours_[index] = Colour{red, green, blue};
}

void CPalette::Load(const std::string& gameRoot) {
    const bool isBitmap = EndsWithNoCase(name_, ".bmp");
    const bool isAct = EndsWithNoCase(name_, ".act");
    if (!isBitmap && !isAct) return;  // ".pal" and other names load nothing

    std::vector<uint8_t> bytes;
    const std::string path = ResolveGamePath(gameRoot, "gfx\\palette\\" + name_);
    bool read = ReadWholeFile(path, bytes);
    if (read && isBitmap) {
        BmpColour table[kColours];
        int count = ReadBmpColourTable(bytes.data(), bytes.size(), table);
        // A negative count marks a bitmap whose colour table could not be read; the loop below
        // then does nothing and the error at the end is shown.
        read = count >= 0;
        for (int i = 0; i < count; ++i) SetColour(i, table[i].red, table[i].green, table[i].blue);
    } else if (read) {
        // Three bytes make one colour, and leftover bytes are ignored: 770 bytes give 256 colours,
        // 100 bytes give 33. With a short file the remaining indices keep their earlier colours.
        size_t count = bytes.size() / 3;
        if (count > kColours) count = kColours;
        for (size_t i = 0; i < count; ++i)
            SetColour(static_cast<int>(i), bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]);
        if (count < kColours) Trace("PALETTE: %s holds only %zu colours\n", name_.c_str(), count);
    }
    if (!read) CriticalError("Palette '%s' not found!", name_.c_str());
}

// Must run again after the colours or the pixel format change, as the tables are not updated by
// SetColour. Halving rounds down, so a component of 255 becomes 127 in the dark table.
void CPalette::BuildTables(RgbFormat format) {
    for (int i = 0; i < kColours; ++i) {
        const Colour& c = colours_[i];
        const uint32_t normal = MakeColour(format, c.red, c.green, c.blue);
        const uint32_t dark = MakeColour(format, c.red / 2, c.green / 2, c.blue / 2);
        const uint32_t bright = MakeColour(format, c.red * 3 / 2, c.green * 3 / 2, c.blue * 3 / 2);
        // Repeats the pixel in the upper half, so 0x1234 is stored as 0x12341234.
        tables_[kDrawNormal][i] = normal | (normal << 16);
        tables_[kDrawDark][i] = dark | (dark << 16);
        tables_[kDrawBright][i] = bright | (bright << 16);
    }
}

const uint32_t* CPalette::Table(int32_t drawMode) const {
    if (drawMode < kDrawNormal || drawMode > kDrawBright) drawMode = kDrawNormal;
    return tables_[drawMode].data();
}

void CPalette::ComputeNamedColours() {
    named_[0] = 0;
    for (int slot = 1; slot < kNamedSlots; ++slot) {
        const NamedColourDefinition& want = kNamedColours[slot];
        int best = 1;
        int bestDistance = INT_MAX;
        // Starts at 1 so that no visible colour is matched to the transparent index. The largest
        // possible distance, 3 * 255 * 255 = 195075, fits easily in an int. In an all-black
        // palette each slot from 1 up gets index 1, because the strict comparison keeps the first
        // match.
        for (int i = 1; i < kColours; ++i) {
            const int dr = colours_[i].red - want.red;
            const int dg = colours_[i].green - want.green;
            const int db = colours_[i].blue - want.blue;
            const int distance = dr * dr + dg * dg + db * db;
            if (distance < bestDistance) {
                best = i;
                bestDistance = distance;
            }
        }
        named_[slot] = best;
    }
}

int CPalette::NamedColour(int slot) const {
    return slot >= 0 && slot < kNamedSlots ? named_[slot] : -1;
}

int CPalette::NamedColour(const std::string& name) const {
    for (int slot = 0; slot < kNamedSlots; ++slot)
        if (EqualsNoCase(name, kNamedColours[slot].name)) return named_[slot];
    return -1;
}

const char* CPalette::NamedColourName(int slot) {
    return slot >= 0 && slot < kNamedSlots ? kNamedColours[slot].name : nullptr;
}

// The format matters only when the palette is first loaded; a known one is returned with the
// tables it has. The registry owns the palette, and the pointer stays valid as the list grows.
CPalette* CPaletteRegistry::Get(const std::string& name, const std::string& gameRoot, RgbFormat format) {
    if (CPalette* known = Find(name)) return known;
    auto palette = std::make_unique<CPalette>(name);
    Trace("PALETTE: Using Palette : %s\n", palette->Name().c_str());
    palette->Load(gameRoot);
    palette->BuildTables(format);
    palette->ComputeNamedColours();
    // The size before push_back is the position the palette is about to take, so these two steps
    // must keep their order.
    index_.Insert(palette->Name(), std::string(), static_cast<int>(palettes_.size()));
    palettes_.push_back(std::move(palette));
    return palettes_.back().get();
}

CPalette* CPaletteRegistry::Find(const std::string& name) const {
    // Cut to the same length as the stored name, or an overlong name would never be found and
    // would be loaded again on each request.
    int position = index_.FindValue(name.substr(0, CPalette::kMaxNameLength));
    return position < 0 ? nullptr : palettes_[static_cast<size_t>(position)].get();
}

void CPaletteRegistry::RebuildTables(RgbFormat format) {
    // Named colours are indices chosen by RGB distance, so a format change leaves them valid.
    for (auto& palette : palettes_) palette->BuildTables(format);
}
