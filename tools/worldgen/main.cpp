// tessarion-worldgen: writes the demo game installation, or draws a picture of
// the world of an installation.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "Installation.h"
#include "Preview.h"

namespace {

const char kUsage[] =
    "usage: tessarion-worldgen OUTDIR [--seed N] [--editor-texts FILE] [--threads N] [--verbose]\n"
    "       tessarion-worldgen --preview OUT.png GAMEDIR [--zoom 0|1|2] [--shrink N] [--part X,Y,W,H]\n";

bool ParseNumber(const char* text, unsigned long long& value) {
    char* end = nullptr;
    value = std::strtoull(text, &end, 10);
    return end && *end == '\0' && end != text;
}

int Usage(const char* problem) {
    std::fprintf(stderr, "tessarion-worldgen: %s\n%s", problem, kUsage);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
        std::fputs(kUsage, stdout);
        return 0;
    }
    if (argc >= 2 && std::strcmp(argv[1], "--preview") == 0) {
        if (argc < 4) return Usage("--preview needs OUT.png and GAMEDIR");
        PreviewOptions preview;
        for (int i = 4; i < argc; i += 2) {
            unsigned long long value = 0;
            std::string arg = argv[i];
            if (i + 1 >= argc) return Usage((arg + " needs a value").c_str());
            if (arg == "--zoom" && ParseNumber(argv[i + 1], value) && value <= 2) preview.zoom = static_cast<int>(value);
            else if (arg == "--shrink" && ParseNumber(argv[i + 1], value) && value >= 1 && value <= 64)
                preview.shrink = static_cast<int>(value);
            else if (arg == "--part" && std::sscanf(argv[i + 1], "%d,%d,%d,%d", &preview.left, &preview.top,
                                                    &preview.width, &preview.height) == 4 && preview.width > 0)
                continue;
            else return Usage(("cannot read " + arg).c_str());
        }
        std::string error;
        if (!WriteWorldPreview(argv[3], argv[2], preview, error)) {
            std::fprintf(stderr, "tessarion-worldgen: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    InstallationOptions options;
    std::string outDir;
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        unsigned long long value = 0;
        if (arg == "--seed" || arg == "--threads") {
            if (i + 1 >= argc || !ParseNumber(argv[i + 1], value)) return Usage((arg + " needs a number").c_str());
            if (arg == "--seed") options.seed = value;
            else options.threads = value < 1 ? 1 : (value > 64 ? 64 : static_cast<int>(value));
            ++i;
        } else if (arg == "--editor-texts") {
            if (i + 1 >= argc) return Usage("--editor-texts needs a file");
            options.editorTexts = argv[++i];
        } else if (arg == "--verbose") {
            options.verbose = true;
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage(("unknown option " + arg).c_str());
        } else if (outDir.empty()) {
            outDir = arg;
        } else {
            return Usage("only one OUTDIR");
        }
    }
    if (outDir.empty()) return Usage("OUTDIR is missing");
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
