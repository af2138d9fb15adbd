// The data-folder claim at start: held, in use by another copy (refused), or not lockable (warned).
#include "InstanceLock.h"

#include <string>

#include "engine/runtime/Log.h"

// Tries to lock the data folder and turns the lock's state into a decision to start or not. A
// folder held elsewhere gives nullopt after an error message. Both other states return the lock
// object, so a result with a value does not prove that the folder is locked; the caller keeps it
// for as long as the claim should last.
std::optional<engine::DataDirLock> InstanceLock::claim(const std::filesystem::path& dataDir) {
    engine::DataDirLock lock = engine::DataDirLock::acquire(dataDir);
    switch (lock.state()) {
    case engine::DataDirLock::State::Held:
        return lock;
    case engine::DataDirLock::State::HeldElsewhere: {
        std::string who = lock.holderPid() > 0 ? " (process " + std::to_string(lock.holderPid()) + ")" : "";
        engine::Log::playerError(
            "brickloft: the game is already running with the data folder " + dataDir.string() + who +
            "; close that copy first, or start this one with --data-dir and another folder");
        return std::nullopt;
    }
    case engine::DataDirLock::State::Unavailable:
        break;
    }
    engine::Log::playerWarning("brickloft: cannot lock the data folder (" + lock.problem() +
                               "); a second copy of the game would not be stopped from using it too");
    return lock;
}
