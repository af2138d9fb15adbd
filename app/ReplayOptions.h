// The command-line options a replay file keeps: those that change how the game plays.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "CommandLine.h"

namespace engine {
class ReplayFile;
}

class ReplayOptions {
public:
    /// `options`' flags that change play, as a replay's header holds them (name, value).
    static std::vector<std::pair<std::string, std::string>> of(const CommandLine& options);
    /// Sets `options` as the recording was made: the seed, the flags that change play and the
    /// frames. False, with `error`, for an option this build does not know or a bad value.
    static bool apply(const engine::ReplayFile& file, CommandLine& options, std::string& error);
};
