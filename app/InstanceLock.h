// One copy of the game per data folder: the claim made at start and what a second copy says.
#pragma once

#include <filesystem>
#include <optional>

#include "engine/platform/DataDirLock.h"

class InstanceLock {
public:
    /// The exit code of a copy that finds its data folder in use by another copy.
    static constexpr int kAlreadyRunningExitCode = 3;

    /// Claims `dataDir` for this run. Nothing when another copy holds it: the player has been told
    /// (and this copy must not start, or the two would overwrite each other's progress). A folder
    /// that cannot be locked at all (read-only, say) is only warned about: the save file there
    /// has its own protection and the game plays from memory if it cannot write.
    static std::optional<engine::DataDirLock> claim(const std::filesystem::path& dataDir);
};
