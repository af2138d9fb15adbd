// Frame pacing: which displays vsync alone can pace, and the deadline arithmetic on made-up clocks.
#include "engine/platform/FrameLimiter.h"

#include <gtest/gtest.h>

#include <cmath>

namespace engine {
namespace {

// Checks the frame limiter in two parts: the choice between vsync and the limiter for a given
// display, and the wait before a frame. The limiter never reads a clock here, since nextWait gets
// the current time as an argument, so the tests play out seconds of frames without sleeping. A
// period has to be set before it asks for any waiting.
TEST(FrameLimiter, PacingForDisplays) {
    struct Case {
        const char* name;
        int refresh, target;
        bool vsync;
        int swapInterval;
        double limiterPeriod;
    };
    const double p60 = 1.0 / 60;
    // If the refresh rate is about a multiple of the target, the swap interval is that multiple
    // and the limiter gets 0.9 of the period, short enough not to compete with vsync: 120 / 60 =
    // 2, with 15 ms. For 144 / 60 = 2.4 no interval fits, so the limiter takes the full 16.67 ms.
    const Case cases[] = {
        {"60 Hz display: vsync paces, limiter only guards", 60, 60, true, 1, p60 * 0.9},
        {"59 Hz counts as 60", 59, 60, true, 1, p60 * 0.9},
        {"120 Hz: every second vblank", 120, 60, true, 2, p60 * 0.9},
        {"144 Hz: no multiple, limiter paces", 144, 60, true, 1, p60},
        {"75 Hz: limiter paces", 75, 60, true, 1, p60},
        {"unknown refresh: limiter paces", 0, 60, true, 1, p60},
        {"vsync off: limiter paces", 60, 60, false, 0, p60},
        {"no target: vsync only", 144, 0, true, 1, 0},
        {"no target, no vsync: unlimited", 144, 0, false, 0, 0},
        {"30 fps on 60 Hz", 60, 30, true, 2, 0.9 / 30},
    };
    for (const Case& c : cases) {
        const FramePacing pacing = FrameLimiter::pacingFor(c.refresh, c.target, c.vsync);
        EXPECT_EQ(pacing.swapInterval, c.swapInterval) << c.name;
        EXPECT_NEAR(pacing.limiterPeriod, c.limiterPeriod, 1e-12) << c.name;
    }
}

TEST(FrameLimiter, HoldsSixtyOnAFasterDisplay) {
    // A 144 Hz display with vsync: each present returns on the next vblank after the wait ends.
    FrameLimiter limiter;
    limiter.setPeriod(1.0 / 60);
    const double vblank = 1.0 / 144;
    double now = 0;
    double firstStart = 0, lastStart = 0;
    const int frames = 600;
    for (int i = 0; i < frames; ++i) {
        now += 0.002;                           // the frame's own work
        now = std::ceil(now / vblank) * vblank; // swap waits for a vblank
        const double wait = limiter.nextWait(now);
        EXPECT_GE(wait, 0);
        now += wait;
        if (i == 0) firstStart = now;
        lastStart = now;
    }
    // 600 frame starts enclose 599 intervals.
    const double fps = (frames - 1) / (lastStart - firstStart);
    EXPECT_NEAR(fps, 60.0, 0.5);
}

// Deadlines are 0.1 apart from the first call: 1.1, 1.2, 1.3, 1.4. The call at 1.35 is 0.05 late
// but the next deadline stays 1.4, so 1.36 waits 0.04. At 2.0 the schedule restarts, the next
// deadline is 2.1, and 2.01 waits 0.09.
TEST(FrameLimiter, WaitsForTheDeadlineAndRestartsAfterALongFrame) {
    FrameLimiter limiter;
    limiter.setPeriod(0.1);
    EXPECT_DOUBLE_EQ(limiter.nextWait(1.0), 0) << "the first frame never waits";
    EXPECT_NEAR(limiter.nextWait(1.03), 0.07, 1e-9);
    EXPECT_NEAR(limiter.nextWait(1.2), 0.0, 1e-9) << "exactly on time";
    EXPECT_NEAR(limiter.nextWait(1.35), 0.0, 1e-9) << "a little late: no wait, schedule kept";
    EXPECT_NEAR(limiter.nextWait(1.36), 0.04, 1e-9) << "the schedule catches up the small delay";
    EXPECT_NEAR(limiter.nextWait(2.0), 0.0, 1e-9) << "far behind";
    EXPECT_NEAR(limiter.nextWait(2.01), 0.09, 1e-9) << "no burst of short frames after a hitch";
}

TEST(FrameLimiter, OffMeansNoWaiting) {
    FrameLimiter limiter;
    EXPECT_EQ(limiter.nextWait(0), 0);
    EXPECT_EQ(limiter.nextWait(0.001), 0);
    // A negative period is stored as 0, which means off.
    limiter.setPeriod(-1);
    EXPECT_EQ(limiter.period(), 0);
    EXPECT_EQ(limiter.nextWait(0.002), 0);
}

} // namespace
} // namespace engine
