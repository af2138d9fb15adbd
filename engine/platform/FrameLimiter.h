// Paces frames to a requested rate: swap interval where the display allows it, waiting otherwise.
#pragma once

namespace engine {

/// How a window reaches its target rate: the GL swap interval, and the limiter's period (0 = off).
struct FramePacing {
    int swapInterval = 1;
    double limiterPeriod = 0; ///< seconds
};

/// Deadline pacing: each frame may start no earlier than one period after the previous one's start.
/// A frame that runs late by more than a period does not cause a burst of short frames afterwards:
/// the schedule restarts from it. The arithmetic is separate from the sleeping so it can be tested
/// with made-up clocks.
class FrameLimiter {
public:
    /// The pacing for a display of `refreshHz` (0 = unknown) and a target of `targetFps` (0 = none).
    /// When vsync alone gives the target (refresh an integer multiple of it) the swap interval does the
    /// pacing and the limiter only guards against drivers that ignore vsync (offscreen, some
    /// compositors) with a period 10 % shorter, so it never fights the display. Otherwise (144 Hz,
    /// vsync off, unknown refresh) the limiter waits for every 1 / target deadline.
    static FramePacing pacingFor(int refreshHz, int targetFps, bool vsync);

    /// period <= 0 switches the limiter off. Restarts the schedule.
    void setPeriod(double seconds);
    double period() const { return m_period; }

    /// Given the time now (seconds, any monotonic origin), returns how long to wait before the next
    /// frame starts and books that start.
    double nextWait(double now);

    /// nextWait on the steady clock, then sleeps (and yields through the last millisecond, since
    /// sleeps overshoot).
    void wait();

private:
    double m_period = 0;
    double m_nextStart = 0;
    bool m_started = false;
};

} // namespace engine
