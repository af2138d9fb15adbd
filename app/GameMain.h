// Sets up the world, the backend and the game, runs the loop and reports the run.
#pragma once

#include <iosfwd>

#include "CommandLine.h"

/// The exit code of a run that ended with changes it could not save (a full disk, a read-only
/// folder...): the player, or a script, learns that progress was lost.
inline constexpr int kUnsavedChangesExitCode = 4;

/// Runs the game as the command line asks; the summary line goes to `out`. Returns the exit code.
int runGame(const CommandLine& options, std::ostream& out);
