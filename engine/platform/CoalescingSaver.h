// One save at a time, none lost: how a folder is written to slow storage after every change.
#pragma once

#include <functional>

namespace engine {

/// request() starts a save at once when none is running; a request while one runs is remembered,
/// and however many arrive, exactly one more save starts when the running one reports finished().
/// So the last change is always in a save that starts after it, and saves never overlap.
class CoalescingSaver {
public:
    /// `start` begins one save; whoever runs it calls finished() once it has ended (at once or later).
    explicit CoalescingSaver(std::function<void()> start);

    void request();
    /// The running save ended; `ok` false counts a failure (the next request tries again).
    void finished(bool ok);

    bool running() const { return m_running; }
    /// A request arrived while the running save was under way.
    bool pending() const { return m_pending; }
    int savesStarted() const { return m_started; }
    int failures() const { return m_failures; }

private:
    void begin();

    std::function<void()> m_start;
    bool m_running = false;
    bool m_pending = false;
    bool m_inStart = false;
    int m_started = 0;
    int m_failures = 0;
};

} // namespace engine
