// tessarion-worldgen: writes the demo game installation, or draws a picture of
// the world of an installation.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Installation.h"
#include "Preview.h"
#include "platform/CommandLine.h"

namespace {

// Printed through CCommandLine, which main hands it to. The options are registered separately in
// main, and the ranges are checked in Preview, so a change to either has to be repeated here.
const char kUsage[] =
    "usage: tessarion-worldgen OUTDIR [--seed N] [--editor-texts FILE] [--threads N] [--verbose]\n"
    "       tessarion-worldgen --preview OUT.png GAMEDIR [--zoom 0|1|2] [--shrink N] [--part X,Y,W,H]\n"
    "       tessarion-worldgen --help | --version\n";

// Accepts a whole decimal string: "12" passes, while "12x" stops before the terminator and ""
// converts nothing, so both fail. The sign test is needed because strtoull would turn "-1" into a
// huge positive number. A number too large for the type still passes, as the maximum value, so
// callers apply their own limits. The value is overwritten even on failure.
bool ParseNumber(const std::string& text, unsigned long long& value) {
    char* end = nullptr;
    value = std::strtoull(text.c_str(), &end, 10);
    return end && *end == '\0' && end != text.c_str() && text[0] != '-';
}

// Handles the picture mode and returns the exit code for main.
int Preview(const CCommandLine& line) {
    // Options that only matter when writing an installation are refused here, not silently
    // ignored.
    for (const char* option : {"--seed", "--threads", "--editor-texts", "--verbose"}) {
        if (line.Has(option)) return line.UsageError(std::string(option) + " cannot be used with --preview");
    }
    // OUT.png is the value of --preview, so GAMEDIR is the only operand left to count.
    if (line.Operands().size() != 1) return line.UsageError("--preview needs OUT.png and GAMEDIR");
    PreviewOptions preview;
    unsigned long long value = 0;
    if (line.Has("--zoom")) {
        if (!ParseNumber(line.Value("--zoom"), value) || value > 2) return line.UsageError("cannot read --zoom");
        preview.zoom = static_cast<int>(value);
    }
    if (line.Has("--shrink")) {
        // The range is tested before the cast to int, so an oversized number cannot wrap into a
        // valid one.
        if (!ParseNumber(line.Value("--shrink"), value) || value < 1 || value > 64)
            return line.UsageError("cannot read --shrink");
        preview.shrink = static_cast<int>(value);
    }
    // All four numbers must convert: "0,0,512,256" passes, "0,0,512" yields three and is refused.
    // The width is looked at only after that, once sscanf has filled it.
    if (line.Has("--part") && (std::sscanf(line.Value("--part").c_str(), "%d,%d,%d,%d", &preview.left, &preview.top,
                                           &preview.width, &preview.height) != 4 ||
                               preview.width <= 0))
        return line.UsageError("cannot read --part");
    std::string error;
    if (!WriteWorldPreview(line.Operands()[0], line.Value("--preview"), preview, error)) {
        std::fprintf(stderr, "tessarion-worldgen: %s\n", error.c_str());
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CCommandLine line("tessarion-worldgen", kUsage);
    // These options take a value and must be registered before Parse runs.
    for (const char* option : {"--seed", "--threads", "--editor-texts", "--preview", "--zoom", "--shrink", "--part"})
        line.AddValueOption(option);
    line.AddOption("--verbose");
    if (!line.Parse(std::vector<std::string>(argv + 1, argv + argc))) return line.ParseError();
    // Help and version are answered before the operand checks, so they work without an OUTDIR.
    if (line.HelpAsked()) return line.ShowHelp();
    if (line.VersionAsked()) return line.ShowVersion();
    if (line.Has("--preview")) return Preview(line);
    // The counterpart of the check in Preview: picture options without --preview are an error.
    for (const char* option : {"--zoom", "--shrink", "--part"}) {
        if (line.Has(option)) return line.UsageError(std::string(option) + " needs --preview");
    }
    InstallationOptions options;
    unsigned long long value = 0;
    // Both numbers are validated first; the shared value is then parsed again below for each
    // option.
    for (const char* option : {"--seed", "--threads"}) {
        if (line.Has(option) && !ParseNumber(line.Value(option), value))
            return line.UsageError(std::string(option) + " needs a number");
    }
    if (line.Has("--seed") && ParseNumber(line.Value("--seed"), value)) options.seed = value;
    // Out-of-range counts are clamped, not refused: 0 becomes 1 and 200 becomes 64.
    if (line.Has("--threads") && ParseNumber(line.Value("--threads"), value))
        options.threads = value < 1 ? 1 : (value > 64 ? 64 : static_cast<int>(value));
    if (line.Has("--editor-texts")) options.editorTexts = line.Value("--editor-texts");
    options.verbose = line.Has("--verbose");
    if (line.Operands().empty()) return line.UsageError("OUTDIR is missing");
    if (line.Operands().size() > 1) return line.UsageError("only one OUTDIR");
    const std::string outDir = line.Operands()[0];
    std::string error;
    InstallationReport report;
    if (!WriteInstallation(outDir, options, error, &report)) {
        std::fprintf(stderr, "tessarion-worldgen: %s\n", error.c_str());
        return 1;
    }
    if (options.verbose) {
        std::printf("world: %d land provinces, %d sea zones, %d inland waters\n", report.landProvinces,
                    report.seaZones, report.inlandWaters);
        std::printf("terrain: plains %d, forest %d, mountain %d, desert %d, marsh %d\n", report.terrainCounts[0],
                    report.terrainCounts[1], report.terrainCounts[2], report.terrainCounts[3], report.terrainCounts[4]);
        // Levels are counted from 0 in the report but printed from 1, so index 0 appears as
        // lightmap1.
        for (int z = 0; z < kZoomLevels; ++z)
            std::printf("lightmap%d: %zu tiles, %zu distinct, %zu data bytes, %zu leaves, %zu border entries\n", z + 1,
                        report.lightmaps[z].tiles, report.lightmaps[z].distinctTiles, report.lightmaps[z].dataBytes,
                        report.lightmaps[z].leaves, report.lightmaps[z].borderEntries);
        std::printf("seconds: model %.2f, raster %.2f, tables %.2f, scenarios %.2f, pictures %.2f\n",
                    report.modelSeconds, report.rasterSeconds, report.tableSeconds, report.scenarioSeconds,
                    report.pictureSeconds);
    }
    return 0;
}
