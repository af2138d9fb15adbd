// Hands work from other threads (SDK callbacks) to the main thread, which runs it when it drains.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <vector>

namespace engine {

/// post() from any thread; drain() on the main thread runs what was posted before it, in order.
/// Work posted while draining waits for the next drain. Draining an empty inbox takes one lock
/// and allocates nothing; after warm-up a drain reuses its buffers.
class MainThreadInbox {
public:
    MainThreadInbox();
    void post(std::function<void()> work);
    /// Runs the queued work; returns how much ran. A drain from inside queued work does nothing.
    std::size_t drain();
    std::size_t size() const;

private:
    mutable std::mutex m_mutex;
    std::vector<std::function<void()>> m_queued;
    std::vector<std::function<void()>> m_running; ///< only touched by the draining thread
    bool m_draining = false;
};

} // namespace engine
