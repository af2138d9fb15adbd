// A background thread running posted tasks one at a time, each no earlier than its due time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {

/// Runs posted tasks one at a time on its own thread, each no earlier than its due time; tasks
/// due at the same moment run in the order they were posted. Destruction stops the thread and
/// joins it: a task already running finishes, tasks still waiting are dropped unrun.
class TaskThread {
public:
    using Clock = std::chrono::steady_clock;

    TaskThread();
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    /// Any thread. Runs `task` as soon as the thread is free.
    void post(std::function<void()> task) { postAfter(Clock::duration::zero(), std::move(task)); }
    /// Any thread. Runs `task` once `delay` has passed.
    void postAfter(Clock::duration delay, std::function<void()> task);

    /// Tasks waiting or running.
    std::size_t pending() const;
    /// Blocks until no task is waiting or running, or `timeout` has passed; true when idle.
    bool waitIdle(Clock::duration timeout) const;
    /// True when called from a task.
    bool onThisThread() const { return std::this_thread::get_id() == m_id; }
    /// Stops and joins the thread (idempotent; the destructor calls it). Later posts are dropped.
    /// Never call it from a task.
    void stop();

private:
    struct Task {
        Clock::time_point due;
        std::uint64_t order;
        std::function<void()> run;
    };
    /// Heap order: the earliest due (then the earliest posted) on top.
    static bool later(const Task& a, const Task& b);
    void loop();

    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    mutable std::condition_variable m_idle;
    std::vector<Task> m_tasks;
    std::uint64_t m_nextOrder = 0;
    bool m_running = false;
    bool m_stopping = false;
    std::thread m_thread; ///< after the state it uses, so it starts once that exists
    std::thread::id m_id;
};

} // namespace engine
