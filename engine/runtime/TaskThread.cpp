// The timer-queue thread.
#include "engine/runtime/TaskThread.h"

#include <algorithm>

namespace engine {

TaskThread::TaskThread() : m_thread([this] { loop(); }), m_id(m_thread.get_id()) {}

TaskThread::~TaskThread() {
    stop();
}

void TaskThread::stop() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable()) m_thread.join();
}

bool TaskThread::later(const Task& a, const Task& b) {
    return a.due != b.due ? a.due > b.due : a.order > b.order;
}

void TaskThread::postAfter(Clock::duration delay, std::function<void()> task) {
    if (!task) return;
    const Clock::time_point due = Clock::now() + std::max(delay, Clock::duration::zero());
    {
        std::lock_guard lock(m_mutex);
        if (m_stopping) return;
        m_tasks.push_back(Task{due, m_nextOrder++, std::move(task)});
        std::push_heap(m_tasks.begin(), m_tasks.end(), later);
    }
    m_wake.notify_all();
}

std::size_t TaskThread::pending() const {
    std::lock_guard lock(m_mutex);
    return m_tasks.size() + (m_running ? 1 : 0);
}

bool TaskThread::waitIdle(Clock::duration timeout) const {
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, timeout, [this] { return m_tasks.empty() && !m_running; });
}

void TaskThread::loop() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_tasks.empty()) {
            m_wake.wait(lock);
            continue;
        }
        const Clock::time_point due = m_tasks.front().due;
        if (Clock::now() < due) {
            m_wake.wait_until(lock, due);
            continue;
        }
        std::pop_heap(m_tasks.begin(), m_tasks.end(), later);
        std::function<void()> run = std::move(m_tasks.back().run);
        m_tasks.pop_back();
        m_running = true;
        lock.unlock();
        run();
        run = nullptr; // whatever the task captured is released before the thread is marked idle
        lock.lock();
        m_running = false;
        if (m_tasks.empty()) m_idle.notify_all();
    }
    // Dropped tasks are destroyed on this thread, outside the lock, before join returns.
    std::vector<Task> dropped = std::move(m_tasks);
    m_tasks.clear();
    m_idle.notify_all();
    lock.unlock();
    dropped.clear();
}

} // namespace engine
