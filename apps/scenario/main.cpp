// tessarion-scenario: checks, saves and renders scenario files from the command line.
#include <cstdio>
#include <string>
#include <vector>

#include "Render.h"
#include "scenario/ScenarioCommand.h"

namespace {

// The words after the global options, or -1 when the command is not "render".
int RenderCommandIndex(int argc, char** argv) {
    int i = 1;
    while (i + 1 < argc && (std::string(argv[i]) == "--game" || std::string(argv[i]) == "--trace")) i += 2;
    return (i < argc && std::string(argv[i]) == "render") ? i : -1;
}

}  // namespace

int main(int argc, char** argv) {
    int render = RenderCommandIndex(argc, argv);
    if (render < 0) {
        std::vector<std::string> arguments(argv + 1, argv + argc);
        return RunScenarioCommand(arguments);
    }
    // The render words, with the global --game in front of them.
    std::vector<char*> words;
    for (int i = 1; i < render; i += 2)
        if (std::string(argv[i]) == "--game") words.insert(words.end(), {argv[i], argv[i + 1]});
    words.insert(words.end(), argv + render + 1, argv + argc);
    RenderOptions options;
    std::string error;
    if (!ParseRenderArgs(static_cast<int>(words.size()), words.data(), options, error)) {
        std::fprintf(stderr, "tessarion-scenario: %s\n", error.c_str());
        return 2;
    }
    return RunRender(options);
}
