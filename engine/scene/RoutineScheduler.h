// Keeps the started routines and resumes those whose wait is over, once per frame.
#pragma once

#include <memory>
#include <vector>

#include "engine/scene/Object.h"
#include "engine/scene/Routine.h"

namespace engine {

class Component;

class RoutineScheduler {
public:
    RoutineScheduler() = default;
    ~RoutineScheduler();
    RoutineScheduler(const RoutineScheduler&) = delete;
    RoutineScheduler& operator=(const RoutineScheduler&) = delete;

    /// Runs the routine up to its first wait (like the engine's start of a coroutine) and keeps it
    /// while `owner` lives and its node stays active.
    void start(Component* owner, Routine routine);
    /// Resumes every routine whose wait is over; `now` is the game time of this frame.
    void resumeDue(double now);
    void stopAll(const Component* owner);
    void clear();
    std::size_t count() const { return m_entries.size(); }

private:
    struct Entry {
        std::shared_ptr<ObjectCell> owner;
        Routine::Handle handle;
        bool stopRequested = false; ///< stopped while routines were being resumed
    };
    bool ownerGone(const Entry& e) const;
    void dropFinished();

    std::vector<Entry> m_entries;
    bool m_resuming = false;
};

} // namespace engine
