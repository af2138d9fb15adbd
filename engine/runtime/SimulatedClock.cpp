// SimulatedClock: steps on demand, watchers told in order.
#include "engine/runtime/SimulatedClock.h"

#include <algorithm>

namespace engine {

void SimulatedClock::watch(Watcher& watcher) {
    std::lock_guard lock(m_mutex);
    if (std::find(m_watchers.begin(), m_watchers.end(), &watcher) == m_watchers.end())
        m_watchers.push_back(&watcher);
}

void SimulatedClock::unwatch(Watcher& watcher) {
    std::lock_guard lock(m_mutex);
    std::erase(m_watchers, &watcher);
}

void SimulatedClock::advance(double seconds) {
    const double now = m_now.load(std::memory_order_relaxed) + (seconds > 0.0 ? seconds : 0.0);
    // Stored before the watchers are told, so a task they run reads the new time and counts its
    // delay from it.
    m_now.store(now, std::memory_order_release);
    // Held through the callbacks: once unwatch returns, no step can still call that watcher.
    std::lock_guard lock(m_mutex);
    for (Watcher* watcher : m_watchers)
        watcher->clockAdvanced(now);
}

} // namespace engine
