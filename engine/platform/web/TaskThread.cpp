// Task threads in a browser page: the page has one thread, so their tasks run from its timers, or
// from the steps of a simulated clock.
#include "engine/runtime/TaskThread.h"

#include <algorithm>
#include <deque>
#include <emscripten/eventloop.h>

namespace engine {
namespace {

/// The browser timer a queue has set, if any.
struct PendingTimer {
    const void* queue = nullptr;
    long id = 0;
    bool armed = false;
};

/// One entry per task thread (the ad networks and the local services: a handful), so a plain table
/// does. (A deque: a task may make another queue's entry while an entry is in use.)
PendingTimer& timerOf(const void* queue) {
    static std::deque<PendingTimer> timers;
    for (PendingTimer& t : timers)
        if (t.queue == queue) return t;
    timers.push_back(PendingTimer{queue});
    return timers.back();
}

void clearTimer(PendingTimer& timer) {
    if (timer.armed) emscripten_clear_timeout(timer.id);
    timer.armed = false;
}

/// Set while a timer runs its queue: loop() then runs what is due before setting the next timer.
bool s_timerFired = false;

} // namespace

// A page has no threads: the queue never starts its thread. On the wall clock its tasks run on the
// page's thread from a browser timer set for the earliest one, between frames, so what they hand
// to the main thread's inbox arrives at a later frame, as it would from the desktop's thread. On a
// simulated clock they run inside the clock's steps, as the desktop's thread does while the step
// waits for it.
TaskThread::TaskThread(Clock& clock)
    : m_clock(clock), m_simulated(clock.simulated()), m_id(std::this_thread::get_id()) {
    if (m_simulated) m_clock.watch(*this);
}

TaskThread::~TaskThread() {
    stop();
}

void TaskThread::stop() {
    if (m_stopping) return;
    if (m_simulated) m_clock.unwatch(*this);
    m_stopping = true;
    clearTimer(timerOf(this));
    std::vector<Task> dropped = std::move(m_tasks);
    m_tasks.clear();
}

bool TaskThread::later(const Task& a, const Task& b) {
    return a.due != b.due ? a.due > b.due : a.order > b.order;
}

void TaskThread::postAfter(Seconds delay, std::function<void()> task) {
    if (!task || m_stopping) return;
    const double seconds = delay.count() > 0.0 ? delay.count() : 0.0;
    m_tasks.push_back(Task{m_clock.now() + seconds, m_nextOrder++, std::move(task)});
    std::push_heap(m_tasks.begin(), m_tasks.end(), later);
    // Never run from here: a poster expects its event later. A task posted by a running task is
    // picked up by the loop running it; otherwise the timer is set again for the earliest task.
    if (!m_running && !m_simulated) loop();
}

std::size_t TaskThread::pending() const {
    return m_tasks.size() + (m_running ? 1 : 0);
}

bool TaskThread::waitIdle(Seconds) const {
    // Nothing can run while the page's only thread waits here: the answer is the state as it is.
    return m_tasks.empty() && !m_running;
}

bool TaskThread::dueInStep() const {
    return m_inStep && !m_tasks.empty() && m_tasks.front().due <= m_stepTime;
}

void TaskThread::clockAdvanced(double now) {
    if (m_stopping) return;
    m_stepTime = now;
    m_inStep = true;
    m_running = true;
    while (!m_stopping && dueInStep()) {
        std::pop_heap(m_tasks.begin(), m_tasks.end(), later);
        std::function<void()> run = std::move(m_tasks.back().run);
        m_tasks.pop_back();
        run();
    }
    m_running = false;
    m_inStep = false;
}

void TaskThread::loop() {
    PendingTimer& timer = timerOf(this);
    clearTimer(timer);
    if (s_timerFired) {
        s_timerFired = false;
        m_running = true;
        while (!m_stopping && !m_tasks.empty() && m_clock.now() >= m_tasks.front().due) {
            std::pop_heap(m_tasks.begin(), m_tasks.end(), later);
            std::function<void()> run = std::move(m_tasks.back().run);
            m_tasks.pop_back();
            run();
        }
        m_running = false;
    }
    if (m_stopping || m_tasks.empty()) return;
    const double ms = std::max(0.0, (m_tasks.front().due - m_clock.now()) * 1000.0);
    timer.id = emscripten_set_timeout(
        [](void* queue) {
            timerOf(queue).armed = false;
            s_timerFired = true;
            static_cast<TaskThread*>(queue)->loop();
        },
        ms, this);
    timer.armed = true;
}

} // namespace engine
