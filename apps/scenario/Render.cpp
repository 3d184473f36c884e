/*
 * Draws the game map without a window and writes the picture as a PNG file. ParseRenderArgs turns
 * the command's words into RenderOptions, and RunRender loads the game, makes a 16-bit drawing
 * surface and a map on it, and attaches a scenario when one is named. Map mode, zoom and centre
 * are then set in that order before the drawing starts. Pixels pass from the display's drawing
 * image to CPngWriter one row at a time, either from a single view or from bands that WriteWorld
 * puts together. Failures travel back as false or null, and RunRender turns them into one message
 * and status 2.
 */
#include "Render.h"

#include <png.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <vector>

#include "gamedb/GameData.h"
#include "gfx/DirectDraw.h"
#include "map/Map.h"
#include "platform/CommandLine.h"
#include "model/Country.h"
#include "model/Province.h"
#include "scenario/Scenario.h"
#include "text/Keywords.h"

namespace {

// RunRender makes the surface in this size and WriteWorld steps across the world by it, so both
// must go on using the same two numbers.
constexpr int32_t kViewWidth = 608;
constexpr int32_t kViewHeight = 544;

struct ModeName {
    const char* name;
    int32_t mode;
};
// Names are compared exactly, case included. The error text in ParseRenderArgs repeats this list
// by hand, so a new mode has to be added there too.
constexpr ModeName kModes[] = {
    {"terrain", kTerrainMode}, {"known", kKnownMode},       {"controlled", kControlledMode},
    {"owned", kOwnedMode},     {"national", kNationalMode},       {"political", kPoliticalMode},
    {"religion", kReligionMode}, {"culture", kCultureMode},      {"goods", kGoodsMode},
    {"area", kAreaMode},       {"region", kRegionMode},           {"continent", kContinentMode},
};

// Takes a decimal number only when it fills the whole text: "12" gives 12, "12x" fails because the
// parse stops at the x. The value is left untouched on failure.
bool ReadInt(const std::string& text, int32_t& value) {
    // strtoll reads an empty text as 0 and stops at its terminator, which the check below would
    // take for a good number.
    if (text.empty()) return false;
    // strtoll sets errno on overflow but does not clear it on success, so an old error would
    // otherwise count against this text.
    errno = 0;
    char* end = nullptr;
    const long long parsed = std::strtoll(text.c_str(), &end, 10);
    // The range test catches numbers that fit long long but not int32_t, such as 3000000000.
    if (errno != 0 || *end != '\0' || parsed < INT32_MIN || parsed > INT32_MAX) return false;
    value = static_cast<int32_t>(parsed);
    return true;
}

// Writes an RGB PNG row by row into a file beside the target, which replaces
// the target only when every row was written.
class CPngWriter {
public:
    // A writer dropped before Close, after a failed row for example, takes its unfinished file
    // away here. After a successful Close both handles are null and nothing is left to do.
    ~CPngWriter() { Abandon(); }

    // Starts the temporary file and writes the PNG header. On false, whatever was already made
    // stays in the members for the destructor to release. The caller then owes exactly height rows
    // of width pixels each.
    bool Open(const std::string& path, int32_t width, int32_t height) {
        path_ = path;
        // "map.png" is written as "map.png.part" in the same folder, so the rename in Close stays
        // within one file system.
        temporary_ = path + ".part";
        width_ = width;
        file_ = std::fopen(temporary_.c_str(), "wb");
        if (!file_) return false;
        png_ = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, &CPngWriter::OnError, &CPngWriter::OnWarning);
        info_ = png_ ? png_create_info_struct(png_) : nullptr;
        if (!png_ || !info_) return false;
        // libpng reports an error by jumping, through OnError, to the latest setjmp. That target
        // dies when the function that set it returns, so each method that calls into libpng to
        // write sets its own.
        if (setjmp(png_jmpbuf(png_))) return false;
        png_init_io(png_, file_);
        png_set_IHDR(png_, info_, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                     PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        png_write_info(png_, info_);
        return true;
    }

    // A row of 16-bit RGB 5-6-5 pixels.
    bool WriteRow(const uint16_t* pixels) {
        // The buffer is a member so that its memory serves every row of the picture.
        row_.resize(static_cast<size_t>(width_) * 3);
        for (int32_t x = 0; x < width_; ++x) {
            const uint32_t p = pixels[x];
            const uint32_t r = (p >> 11) & 31, g = (p >> 5) & 63, b = p & 31;
            // The top bits of each channel are repeated in the low bits, so that full strength
            // reaches 255 and not 248 or 252. Red 31 gives 248 | 7 = 255, red 16 gives 128 | 4 =
            // 132, and green 32 gives 128 | 2 = 130.
            row_[x * 3] = static_cast<uint8_t>((r << 3) | (r >> 2));
            row_[x * 3 + 1] = static_cast<uint8_t>((g << 2) | (g >> 4));
            row_[x * 3 + 2] = static_cast<uint8_t>((b << 3) | (b >> 2));
        }
        return WriteRgb(row_.data());
    }

    // Finishes the PNG, closes the file and only then renames it over the target, so an older
    // picture at that path survives a failure in the earlier steps.
    bool Close() {
        if (!png_ || !file_) return false;
        if (setjmp(png_jmpbuf(png_))) return false;
        png_write_end(png_, nullptr);
        // This also sets both pointers to null, which keeps Abandon from destroying them a second
        // time.
        png_destroy_write_struct(&png_, &info_);
        // Buffered bytes may reach the disk only now, so a full disk can first show up as a failed
        // fclose. The handle is gone either way and has to be forgotten before returning.
        const bool flushed = std::fclose(file_) == 0;
        file_ = nullptr;
        if (!flushed) return false;
        std::error_code failed;
        std::filesystem::rename(temporary_, path_, failed);
        return !failed;
    }

private:
    bool WriteRgb(uint8_t* row) {
        if (!png_) return false;
        if (setjmp(png_jmpbuf(png_))) return false;
        png_write_row(png_, row);
        return true;
    }

    void Abandon() {
        // The info pointer is still null when Open failed between making the two structures.
        if (png_) png_destroy_write_struct(&png_, info_ ? &info_ : nullptr);
        if (file_) {
            std::fclose(file_);
            file_ = nullptr;
            std::remove(temporary_.c_str());
        }
    }

    // libpng requires that an error handler does not return. The message is dropped; the caller
    // sees only false.
    static void OnError(png_structp png, png_const_charp) { png_longjmp(png, 1); }
    static void OnWarning(png_structp, png_const_charp) {}

    std::string path_;
    std::string temporary_;
    int32_t width_ = 0;
    std::FILE* file_ = nullptr;
    png_structp png_ = nullptr;
    png_infop info_ = nullptr;
    std::vector<uint8_t> row_;
};

// The scenario's side of the map modes: a document opened as the editor's Open
// command opens it.
class CScenarioModeSource : public CMapModeSource {
public:
    // OpenScenario takes no path, so the file name has to be set first. Nothing is reported from
    // here, which is why OpenScenarioForMap tests the file before making this object.
    CScenarioModeSource(GameData& game, const std::string& path) : scenario_(game) {
        RegisterKeywords();
        game.ReloadCountryDatabase();
        scenario_.ClearScenario();
        scenario_.SetFileName(path);
        scenario_.OpenScenario();
    }
    bool HasCountry(int country) const override { return scenario_.Country(country) != nullptr; }
    // A province without a record and a province without an owner both give 0.
    int OwnerOf(int province) const override { return Number(Record(province) ? Record(province)->owner : nullptr); }
    int ControllerOf(int province) const override {
        return Number(Record(province) ? Record(province)->controller : nullptr);
    }
    bool IsNational(int province, int country) const override {
        const CCountry* record = scenario_.Country(country);
        return record && record->nationalProvinces.Contains(province);
    }
    bool HasWinter(int province) const override { return Record(province) && Record(province)->winter; }

private:
    const CProvince* Record(int province) const { return scenario_.Province(province); }
    static int Number(const CCountry* country) { return country ? country->Number() : 0; }
    // Held by value, so the document lives exactly as long as the source that answers from it.
    CScenario scenario_;
};


// Returns the exit status, so that a caller can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "render: %s\n", message.c_str());
    return 2;
}

// One frame as the frame loop draws it.
void DrawFrame(CMap& map) {
    // The list is the painting order, not a numeric one: layer 3 comes last, after 4.
    for (int32_t layer : {0, 2, 4, 3}) map.Draw(layer);
}

// The whole world in bands of the view's height, each put together from
// views side by side. The last band is moved up to end at the world's last row.
bool WriteWorld(CMap& map, CDisplay& display, CPngWriter& png, int32_t zoom) {
    // Each zoom step halves both sides, so zoom 2 gives a quarter of the width and height.
    const int32_t width = kWorldWidth >> zoom;
    const int32_t height = kWorldHeight >> zoom;
    std::vector<uint16_t> band(static_cast<size_t>(width) * kViewHeight);
    int32_t written = 0;
    while (written < height) {
        // With a height of 1000, the first band starts at row 0 and the second at 456 instead of
        // 544. The world must be at least one view high at this zoom, or top would be negative.
        const int32_t top = std::min(written, height - kViewHeight);
        for (int32_t left = 0; left < width; left += kViewWidth) {
            // The centre is given in world pixels, so the zoomed position is shifted back up: at
            // zoom 1 the view starting at column 608 has its centre at (608 + 304) * 2 = 1824.
            map.SetViewCentre((left + kViewWidth / 2) << zoom, (top + kViewHeight / 2) << zoom);
            map.RequestRedraw();
            DrawFrame(map);
            // The last view may reach past the right edge; only the columns that belong to the
            // band are copied. For a width of 1000 the second view gives 392.
            const int32_t columns = std::min(kViewWidth, width - left);
            const CImageBase& image = *display.DrawingImage();
            for (int32_t y = 0; y < kViewHeight; ++y)
                std::copy_n(image.Row16(y), columns, band.data() + static_cast<size_t>(y) * width + left);
        }
        // Skips the rows the band before already wrote: with the height of 1000 the second band
        // starts at y = 544 - 456 = 88.
        for (int32_t y = written - top; y < kViewHeight; ++y) {
            if (!png.WriteRow(band.data() + static_cast<size_t>(y) * width)) return false;
        }
        written = top + kViewHeight;
    }
    return true;
}

}  // namespace

// Opens the file once just to learn whether it can be read. The regular-file test comes first
// because fopen can succeed on a folder on some systems.
std::unique_ptr<CMapModeSource> OpenScenarioForMap(GameData& game, const std::string& path, std::string& error) {
    std::error_code failed;
    std::FILE* file = std::filesystem::is_regular_file(path, failed) ? std::fopen(path.c_str(), "rb") : nullptr;
    if (!file) {
        error = "cannot read '" + path + "'";
        return nullptr;
    }
    std::fclose(file);
    return std::make_unique<CScenarioModeSource>(game, path);
}

// Stops at the first problem, and options may then be partly filled. Fields whose option is absent
// keep the caller's values, apart from output and world, which are always set.
bool ParseRenderArgs(int argc, char** argv, RenderOptions& options, std::string& error, bool* unknownOption) {
    CCommandLine line("render", "");
    for (const char* name : {"-o", "--game", "--mode", "--country", "--zoom", "--centre"}) line.AddValueOption(name);
    line.AddOption("--world");
    const bool parsed = line.Parse(std::vector<std::string>(argv, argv + argc));
    // Set before the result is looked at, so the caller can tell an unknown option from other
    // failures.
    if (unknownOption) *unknownOption = line.UnknownOption();
    if (!parsed) {
        error = line.Error();
        return false;
    }
    if (line.Has("--game")) options.gameDir = line.Value("--game");
    if (line.Has("--country")) options.countryTag = line.Value("--country");
    options.output = line.Value("-o");
    options.world = line.Has("--world");
    if (line.Has("--mode")) {
        const std::string text = line.Value("--mode");
        const ModeName* found = std::find_if(std::begin(kModes), std::end(kModes),
                                             [&](const ModeName& mode) { return text == mode.name; });
        if (found == std::end(kModes)) {
            error = "unknown mode '" + text +
                    "' (terrain, known, controlled, owned, national, political, religion, culture, goods, area, "
                    "region or continent)";
            return false;
        }
        options.mode = found->mode;
    }
    if (line.Has("--zoom")) {
        const std::string text = line.Value("--zoom");
        if (!ReadInt(text, options.zoom) || options.zoom < 0 || options.zoom > CMap::kMaxZoom) {
            error = "zoom must be 0, 1 or 2, not '" + text + "'";
            return false;
        }
    }
    if (line.Has("--centre")) {
        const std::string text = line.Value("--centre");
        // Splits at the first comma; "1,2,3" fails because "2,3" is not a whole number.
        const size_t comma = text.find(',');
        if (comma == std::string::npos || !ReadInt(text.substr(0, comma), options.centreX) ||
            !ReadInt(text.substr(comma + 1), options.centreY)) {
            error = "--centre needs X,Y in world pixels, not '" + text + "'";
            return false;
        }
        options.hasCentre = true;
    }
    const std::vector<std::string>& files = line.Operands();
    if (files.size() > 1) {
        error = "more than one scenario file ('" + files[0] + "' and '" + files[1] + "')";
        return false;
    }
    if (!files.empty()) options.scenarioFile = files[0];
    if (options.output.empty()) {
        error = "-o OUT.png is missing";
        return false;
    }
    if (options.world && options.hasCentre) {
        error = "--centre and --world cannot be used together";
        return false;
    }
    return true;
}

int RunRender(const RenderOptions& options, const RenderScenarioLoader& loadScenario) {
    std::error_code ignored;
    if (!std::filesystem::is_directory(options.gameDir, ignored))
        return Fail("no game folder at '" + options.gameDir + "'");
    // Tested here as well because options can be filled without ParseRenderArgs, and the shifts by
    // zoom need a small number that is not negative.
    if (options.zoom < 0 || options.zoom > CMap::kMaxZoom) return Fail("zoom must be 0, 1 or 2");

    GameData game;
    game.Load(options.gameDir);
    CDisplay display(options.gameDir);
    display.Setup(0);
    // The 16 bits per pixel match Row16 and the 5-6-5 rows that CPngWriter expects.
    if (!display.Init(kViewWidth, kViewHeight, 16, true)) return Fail("the drawing surface cannot be made");
    CMap map(display, game);
    map.InitMap();

    // The map is handed only the raw pointer, so this owner has to stay alive until the last frame
    // is drawn.
    std::unique_ptr<CMapModeSource> scenario;
    if (!options.scenarioFile.empty()) {
        std::string error;
        scenario = loadScenario ? loadScenario(game, options.scenarioFile, error)
                                : OpenScenarioForMap(game, options.scenarioFile, error);
        // A loader may return null without a reason; a general message then takes its place.
        if (!scenario) return Fail(error.empty() ? "cannot read '" + options.scenarioFile + "'" : error);
        map.SetModeSource(scenario.get());
    }
    int32_t country = 0;
    if (!options.countryTag.empty()) {
        country = game.TagToId(options.countryTag);
        if (country <= 0) return Fail("unknown country tag '" + options.countryTag + "'");
    }
    map.SetMapMode(country, options.mode);
    for (int32_t zoom = 0; zoom < options.zoom; ++zoom) map.ZoomOut();
    // Set after the zoom steps, so that the given centre has the last word on where the view
    // stands.
    if (options.hasCentre) map.SetViewCentre(options.centreX, options.centreY);

    CPngWriter png;
    if (options.world) {
        if (!png.Open(options.output, kWorldWidth >> options.zoom, kWorldHeight >> options.zoom) ||
            !WriteWorld(map, display, png, options.zoom) || !png.Close())
            return Fail("cannot write '" + options.output + "'");
        return 0;
    }
    DrawFrame(map);
    const CImageBase& image = *display.DrawingImage();
    bool written = png.Open(options.output, image.Width(), image.Height());
    for (int32_t y = 0; written && y < image.Height(); ++y) written = png.WriteRow(image.Row16(y));
    if (!written || !png.Close()) return Fail("cannot write '" + options.output + "'");
    return 0;
}
