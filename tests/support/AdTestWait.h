// Waiting helpers for tests of the threaded ad networks.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace adstest {

/// Polls `done` until it is true or `timeout` passes.
inline bool waitFor(const std::function<bool()>& done,
                    std::chrono::milliseconds timeout = std::chrono::seconds(5)) {
    const auto end = std::chrono::steady_clock::now() + timeout;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

/// Event names with the thread each arrived on; safe to write from any thread.
class EventLog {
public:
    void add(std::string name) {
        std::lock_guard lock(m_mutex);
        m_names.push_back(std::move(name));
        m_threads.push_back(std::this_thread::get_id());
    }
    std::vector<std::string> names() const {
        std::lock_guard lock(m_mutex);
        return m_names;
    }
    std::vector<std::thread::id> threads() const {
        std::lock_guard lock(m_mutex);
        return m_threads;
    }
    std::size_t size() const {
        std::lock_guard lock(m_mutex);
        return m_names.size();
    }
    bool has(const std::string& name) const {
        std::lock_guard lock(m_mutex);
        for (const auto& n : m_names)
            if (n == name) return true;
        return false;
    }

private:
    mutable std::mutex m_mutex;
    std::vector<std::string> m_names;
    std::vector<std::thread::id> m_threads;
};

} // namespace adstest
