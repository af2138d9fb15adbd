// Main-thread hand-over queue.
#include "engine/runtime/MainThreadInbox.h"

namespace engine {

MainThreadInbox::MainThreadInbox() {
    // Room for a burst of callbacks (an ad network's cache answers), so the first ones in play
    // do not grow the queues.
    m_queued.reserve(16);
    m_running.reserve(16);
}

void MainThreadInbox::post(std::function<void()> work) {
    if (!work) return;
    std::lock_guard lock(m_mutex);
    m_queued.push_back(std::move(work));
}

std::size_t MainThreadInbox::drain() {
    {
        std::lock_guard lock(m_mutex);
        if (m_draining || m_queued.empty()) return 0;
        m_draining = true;
        // The swap lets the work run without the lock, so it may call post itself; such work lands
        // in m_queued for the next drain.
        m_running.swap(m_queued);
    }
    const std::size_t count = m_running.size();
    for (auto& work : m_running)
        work();
    // Must precede clearing m_draining, since the next drain swaps this vector into m_queued.
    m_running.clear();
    std::lock_guard lock(m_mutex);
    m_draining = false;
    return count;
}

std::size_t MainThreadInbox::size() const {
    std::lock_guard lock(m_mutex);
    return m_queued.size();
}

} // namespace engine
