// brickloft: parses the command line and runs the game.
#include <iostream>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "GameMain.h"
#include "engine/platform/HeapPolicy.h"

// Parses the arguments after the program name and exits with 2 if that fails, 0 after printing
// help or version, else with runGame's result.
int main(int argc, char** argv) {
    engine::HeapPolicy::returnLargeBlocks();
    std::string error;
    const auto options = CommandLine::parse(std::vector<std::string>(argv + 1, argv + argc), error);
    if (!options) {
        std::cerr << "brickloft: " << error << "\n\n" << CommandLine::usage();
        return 2;
    }
    // Tested before the version, so help wins when both are set.
    if (options->help) {
        std::cout << CommandLine::usage();
        return 0;
    }
    if (options->version) {
        std::cout << CommandLine::versionLine();
        return 0;
    }
    return runGame(*options, std::cout);
}
