// The built game run as a process of its own, for figures only a fresh process shows: the time to
// its first frame and its peak memory.
#pragma once

#include <string>
#include <vector>

namespace bench {

/// What one run of the game binary gave.
struct GameProcessRun {
    bool ok = false;       ///< started, printed its summary line and exited with 0
    double summaryMs = 0;  ///< from the spawn to the summary line on its standard output
    double peakRssMiB = 0; ///< the process's high-water mark of resident memory
    std::string summary;   ///< the summary line
};

class GameProcess {
public:
    /// Runs the game binary the benchmarks were built with (`args` after the program name, `env`
    /// entries "NAME=value" added to this process's environment) to its end. Its standard error
    /// is dropped.
    static GameProcessRun run(const std::vector<std::string>& args, const std::vector<std::string>& env = {});
    /// The game binary's path.
    static std::string binary();
};

} // namespace bench
