// Frame pacing arithmetic and the sleep that enforces it.
#include "engine/platform/FrameLimiter.h"

#include <chrono>
#include <cmath>
#include <thread>

namespace engine {
namespace {

// Turns a target rate into a swap interval plus a limiter period, and enforces a period by
// sleeping up to a deadline. pacingFor only computes; once setPeriod has a period, each wait()
// reads the steady clock, asks nextWait for the delay and sleeps it off. m_nextStart carries the
// schedule from call to call.
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

} // namespace

FramePacing FrameLimiter::pacingFor(int refreshHz, int targetFps, bool vsync) {
    if (targetFps <= 0) return {vsync ? 1 : 0, 0};
    const double period = 1.0 / targetFps;
    if (!vsync) return {0, period};
    if (refreshHz > 0) {
        const double ratio = static_cast<double>(refreshHz) / targetFps;
        // 120 Hz at 60 fps has ratio 2: swap interval 2, period 15 ms. 144 / 60 = 2.4 is 0.4 away
        // from 2, beyond the 0.06 allowed.
        const double whole = std::round(ratio);
        // 59.94 Hz and 60 Hz both count as 60; 120 Hz as twice 60; 144 Hz as no multiple.
        if (whole >= 1 && std::fabs(ratio - whole) <= 0.03 * whole)
            return {static_cast<int>(whole), period * 0.9};
    }
    return {1, period};
}

void FrameLimiter::setPeriod(double seconds) {
    m_period = seconds > 0 ? seconds : 0;
    m_started = false;
}

double FrameLimiter::nextWait(double now) {
    if (m_period <= 0) return 0;
    if (!m_started) {
        m_started = true;
        m_nextStart = now + m_period;
        return 0;
    }
    const double wait = m_nextStart > now ? m_nextStart - now : 0;
    const double start = now + wait;
    // With a 10 ms period and a deadline at 100 ms, a call at 105 books 110, but one at 115 books
    // 125.
    if (start - m_nextStart > m_period)
        m_nextStart = start + m_period; // far behind: restart the schedule rather than catch up
    else
        m_nextStart += m_period;
    return wait;
}

void FrameLimiter::wait() {
    const double now = steadySeconds();
    const double wait = nextWait(now);
    if (wait <= 0) return;
    const double until = now + wait;
    constexpr double spinTail = 0.001;
    if (wait > spinTail) std::this_thread::sleep_for(std::chrono::duration<double>(wait - spinTail));
    while (steadySeconds() < until)
        std::this_thread::yield();
}

} // namespace engine
