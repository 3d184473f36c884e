#pragma once
// Writes a complete game installation: text tables, map tables, pictures and
// the scenario template, every file where and as the editor reads it.
#include <array>
#include <cstdint>
#include <string>

#include "MapCompiler.h"

struct InstallationOptions {
    uint64_t seed = 1;
    std::string editorTexts;  // a text table to install as config/editor.csv instead of the built-in one
    int threads = 2;
    bool verbose = false;
};

struct InstallationReport {
    double modelSeconds = 0;
    double rasterSeconds = 0;
    double tableSeconds = 0;
    double pictureSeconds = 0;
    double scenarioSeconds = 0;
    std::array<LightmapStats, kZoomLevels> lightmaps{};
    int landProvinces = 0, seaZones = 0, inlandWaters = 0;
    int terrainCounts[7] = {};
};

bool WriteInstallation(const std::string& outDir, const InstallationOptions& options, std::string& error,
                       InstallationReport* report = nullptr);

// Writes text through the text-mode output (line feeds become CR LF).
bool WriteTextFile(const std::string& path, const std::string& text);
