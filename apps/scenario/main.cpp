// tessarion-scenario: checks and saves scenario files from the command line.
#include <string>
#include <vector>

#include "scenario/ScenarioCommand.h"

int main(int argc, char** argv) {
    std::vector<std::string> arguments(argv + 1, argv + argc);
    return RunScenarioCommand(arguments);
}
