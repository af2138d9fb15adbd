// Whether every file the game keeps is being saved: what the in-game notice and the exit code read.
#pragma once

#include <cstddef>

#include "engine/prefs/StorageProblem.h"

namespace engine {

/// Process-wide and thread-safe: each store (the preferences on the main thread, the games
/// service on its own) holds a Reporter and says whenever its state changes. A reporter that goes
/// while changes still wait for its file adds them to the lost count, which the program's exit
/// code reads after everything is closed.
class StorageHealth {
public:
    class Reporter {
    public:
        Reporter();
        ~Reporter();
        Reporter(const Reporter&) = delete;
        Reporter& operator=(const Reporter&) = delete;

        /// `waiting`: changes kept in memory that have not reached the file.
        void report(StorageProblem problem, std::size_t waiting);

    private:
        int m_id;
    };

    /// The most pressing problem of all live stores; None when every one saves.
    static StorageProblem current();
    /// Changes waiting in all live stores.
    static std::size_t waitingChanges();
    /// Changes that were still waiting when their store went, since the last reset.
    static std::size_t lostChanges();
    static void resetLostChanges();
    /// Bumped on every report: a reader redraws only when it moved.
    static unsigned version();
};

} // namespace engine
