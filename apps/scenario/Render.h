#pragma once
// The render command: draws what the editor's map area shows (608 x 544
// pixels at the map's start centre, zoom 0, the terrain mode unless told
// otherwise) or, with --world, the whole world at the given zoom, and writes
// it as a PNG file.
//
//   render [FILE] -o OUT.png [--mode terrain|known|controlled|owned|national|
//                             political|religion|culture|goods|area|region|continent]
//          [--country TAG] [--zoom 0|1|2] [--centre X,Y | --world]
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "map/MapModeSource.h"

class GameData;

struct RenderOptions {
    std::string gameDir = ".";
    std::string scenarioFile;  // empty: the map without a scenario
    std::string output;
    int32_t mode = 1;          // MapMode
    std::string countryTag;    // empty: no country
    int32_t zoom = 0;
    bool hasCentre = false;
    int32_t centreX = 0;
    int32_t centreY = 0;
    bool world = false;
};

// Reads the words that follow "render" (argv[0] is the first of them; a
// "--game DIR" among them is taken too). False with a one-line reason in error
// when an option is unknown (and unknownOption set, when given), a value
// cannot be read, or -o is missing.
bool ParseRenderArgs(int argc, char** argv, RenderOptions& options, std::string& error,
                     bool* unknownOption = nullptr);

// Opens a scenario file for the render command: the scenario's side of the map
// modes (which keeps the document alive), or null with the reason in error.
// Without one, the file is opened as the editor's Open command opens it.
using RenderScenarioLoader =
    std::function<std::unique_ptr<CMapModeSource>(GameData& game, const std::string& file, std::string& error)>;

// Draws and writes the picture. Exit status: 0 when the PNG was written, 2 when
// the game folder, the scenario or the country cannot be used or the PNG
// cannot be written (one line on standard error). Messages of the game tables
// and the scenario go through the installed critical-error handler.
int RunRender(const RenderOptions& options, const RenderScenarioLoader& loadScenario = nullptr);

// The loader RunRender uses by default: opens the file into a scenario document
// as the editor's Open command does (messages go through the critical-error
// box). Null, with the reason, when the file cannot be read.
std::unique_ptr<CMapModeSource> OpenScenarioForMap(GameData& game, const std::string& file, std::string& error);
