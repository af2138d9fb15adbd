// Sets up the world, the backend and the game, runs the loop and reports the run.
#pragma once

#include <iosfwd>

#include "CommandLine.h"

/// Runs the game as the command line asks; the summary line goes to `out`. Returns the exit code.
int runGame(const CommandLine& options, std::ostream& out);
