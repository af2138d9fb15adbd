// A background thread running posted tasks one at a time, each no earlier than its due time.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/runtime/Clock.h"
#include "engine/runtime/RealClock.h"

namespace engine {

/// Runs posted tasks one at a time on its own thread, each no earlier than its due time on the
/// given clock; tasks due at the same moment run in the order they were posted. Destruction stops
/// the thread and joins it: a task already running finishes, tasks still waiting are dropped unrun.
///
/// On a real clock a task runs as soon as it is due. On a simulated clock tasks run only while the
/// clock steps: each step runs every task due by the new time (including tasks those tasks post
/// for that time) before the step returns, and nothing runs between steps, so a task posted during
/// a frame runs at the start of the first frame whose time has reached its due time, on every run.
class TaskThread : private Clock::Watcher {
public:
    using Seconds = std::chrono::duration<double>;

    /// `clock` must outlive the thread.
    explicit TaskThread(Clock& clock = RealClock::shared());
    ~TaskThread();
    TaskThread(const TaskThread&) = delete;
    TaskThread& operator=(const TaskThread&) = delete;

    /// Any thread. Runs `task` as soon as the thread is free (on a simulated clock: at its next step).
    void post(std::function<void()> task) { postAfter(Seconds::zero(), std::move(task)); }
    /// Any thread. Runs `task` once `delay` has passed on the clock.
    void postAfter(Seconds delay, std::function<void()> task);

    /// Tasks waiting or running.
    std::size_t pending() const;
    /// Blocks until no task is waiting or running, or `timeout` (real time) has passed; true when
    /// idle. On a simulated clock waiting tasks only run when the clock steps.
    bool waitIdle(Seconds timeout) const;
    /// True when called from a task.
    bool onThisThread() const { return std::this_thread::get_id() == m_id; }
    /// Stops and joins the thread (idempotent; the destructor calls it). Later posts are dropped.
    /// Never call it from a task.
    void stop();

    const Clock& clock() const { return m_clock; }

private:
    struct Task {
        double due;
        std::uint64_t order;
        std::function<void()> run;
    };
    /// Heap order: the earliest due (then the earliest posted) on top.
    static bool later(const Task& a, const Task& b);
    void loop();
    /// A simulated clock's step: runs what is due by `now` on the thread and waits for it.
    void clockAdvanced(double now) override;
    /// With the lock held: a simulated step is open and its earliest task is due.
    bool dueInStep() const;

    Clock& m_clock;
    const bool m_simulated;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    mutable std::condition_variable m_idle;
    std::vector<Task> m_tasks;
    std::uint64_t m_nextOrder = 0;
    double m_stepTime = 0.0; ///< simulated: the time of the step in progress
    bool m_inStep = false;   ///< simulated: a step is open, tasks due by m_stepTime may run
    bool m_running = false;
    bool m_stopping = false;
    std::thread m_thread; ///< after the state it uses, so it starts once that exists
    std::thread::id m_id;
};

} // namespace engine
