// Sets up the world, the backend and the game, runs the loop and reports the run.
#pragma once

#include <iosfwd>

#include "CommandLine.h"

/// Runs the game as the command line asks; the summary line goes to `out`, problems to `err`.
/// Returns the exit code: 0, 1 when the run went wrong (a replay that does not match, a file that
/// could not be written), 2 when it could not start (a replay file that cannot be read, a
/// recording that cannot be created).
int runGame(const CommandLine& options, std::ostream& out, std::ostream& err);
int runGame(const CommandLine& options, std::ostream& out);
