// The timer-queue thread, on a real or a simulated clock.
#include "engine/runtime/TaskThread.h"

#include <algorithm>

namespace engine {

TaskThread::TaskThread(Clock& clock)
    : m_clock(clock), m_simulated(clock.simulated()), m_thread([this] { loop(); }), m_id(m_thread.get_id()) {
    if (m_simulated) m_clock.watch(*this);
}

TaskThread::~TaskThread() {
    stop();
}

void TaskThread::stop() {
    if (m_simulated) m_clock.unwatch(*this);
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

void TaskThread::postAfter(Seconds delay, std::function<void()> task) {
    if (!task) return;
    const double seconds = delay.count() > 0.0 ? delay.count() : 0.0;
    const double due = m_clock.now() + seconds;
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

bool TaskThread::waitIdle(Seconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_idle.wait_for(lock, timeout, [this] { return m_tasks.empty() && !m_running; });
}

bool TaskThread::dueInStep() const {
    return m_inStep && !m_tasks.empty() && m_tasks.front().due <= m_stepTime;
}

void TaskThread::clockAdvanced(double now) {
    std::unique_lock lock(m_mutex);
    if (m_stopping) return;
    m_stepTime = now;
    m_inStep = true;
    // Most steps have nothing due: no wake-up, no wait.
    if (dueInStep()) {
        m_wake.notify_all();
        m_idle.wait(lock, [this] { return m_stopping || (!m_running && !dueInStep()); });
    }
    m_inStep = false;
}

void TaskThread::loop() {
    std::unique_lock lock(m_mutex);
    while (!m_stopping) {
        if (m_tasks.empty()) {
            m_wake.wait(lock);
            continue;
        }
        if (m_simulated) {
            if (!dueInStep()) {
                m_wake.wait(lock);
                continue;
            }
        } else {
            const double wait = m_tasks.front().due - m_clock.now();
            if (wait > 0.0) {
                m_wake.wait_for(lock, Seconds(wait));
                continue;
            }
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
        // Both waiters check their own condition: idle for waitIdle, caught up for a clock step.
        m_idle.notify_all();
    }
    // Dropped tasks are destroyed on this thread, outside the lock, before join returns.
    std::vector<Task> dropped = std::move(m_tasks);
    m_tasks.clear();
    m_idle.notify_all();
    lock.unlock();
    dropped.clear();
}

} // namespace engine
