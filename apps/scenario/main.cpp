// tessarion-scenario: checks, saves and renders scenario files from the command line.
#include <string>
#include <vector>

#include "Render.h"
#include "scenario/ScenarioCommand.h"

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    CCommandLine line = ScenarioCommandLine();
    const bool render = line.Parse(arguments) && !line.HelpAsked() && !line.VersionAsked() && !line.Rest().empty() &&
                        line.Rest()[0] == "render";
    if (!render) return RunScenarioCommand(arguments);
    // The render words, with the global --game in front of them.
    std::vector<std::string> words;
    if (line.Has("--game")) words = {"--game", line.Value("--game")};
    words.insert(words.end(), line.Rest().begin() + 1, line.Rest().end());
    std::vector<char*> pointers;
    for (std::string& word : words) pointers.push_back(word.data());
    RenderOptions options;
    std::string error;
    bool unknownOption = false;
    if (!ParseRenderArgs(static_cast<int>(pointers.size()), pointers.data(), options, error, &unknownOption))
        return line.UsageError(error, unknownOption);
    return RunRender(options);
}
