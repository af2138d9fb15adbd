// The game's simulated clock: seconds that pass only as frames are run.
#pragma once

#include <atomic>
#include <mutex>
#include <vector>

#include "engine/runtime/Clock.h"

namespace engine {

/// Advanced by the frame loop (App) at the start of every frame by that frame's game time, so in a
/// headless run it reads frames / 60. Watchers (threads that deliver timed work) are told of each
/// step and have delivered everything due by then when advance returns.
class SimulatedClock final : public Clock {
public:
    double now() const override { return m_now.load(std::memory_order_acquire); }
    bool simulated() const override { return true; }
    /// Main thread, like advance. Watching twice is watching once.
    void watch(Watcher& watcher) override;
    void unwatch(Watcher& watcher) override;

    /// Moves time on by `seconds` (a negative step counts as none) and tells every watcher, in the
    /// order they started watching. Main thread. Watchers must not watch or unwatch from inside.
    void advance(double seconds);

private:
    std::atomic<double> m_now{0.0};
    std::mutex m_mutex;
    std::vector<Watcher*> m_watchers;
};

} // namespace engine
