// The critically damped approach: formula, convergence and no overshoot.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/math/CriticalDamp.h"

TEST(CriticalDamp, FirstStepMatchesTheFormula) {
    float v = 0;
    const float dt = 1.0f / 60.0f, s = 0.3f;
    // For a smooth time of 0.3 and a step of 1/60, omega is about 6.67 and x about 0.111. That
    // makes k about 0.895, the new value about 0.0056 and the new velocity about 0.663.
    const float omega = 2 / s, x = omega * dt;
    const float k = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    const float change = 0 - 1, temp = (0 + omega * change) * dt;
    const float expected = 1 + (change + temp) * k;
    // The call also writes the new velocity into v, so the line below has to come after it.
    EXPECT_FLOAT_EQ(engine::criticalDamp(0, 1, v, s, std::numeric_limits<float>::infinity(), dt), expected);
    EXPECT_FLOAT_EQ(v, (0 - omega * temp) * k);
}

TEST(CriticalDamp, ConvergesWithoutOvershootInBothDirections) {
    for (float target : {1.0f, -1.0f}) {
        float value = 0, v = 0;
        // 120 steps of 1/60 are two seconds, twenty times the smooth time.
        for (int i = 0; i < 120; ++i) {
            value = engine::criticalDamp(value, target, v, 0.1f, std::numeric_limits<float>::infinity(),
                                         1.0f / 60);
            // Checked at each step and by magnitude, so one bound serves both targets; 1e-6 leaves
            // room for rounding.
            EXPECT_LE(std::fabs(value), 1.0f + 1e-6f);
        }
        EXPECT_NEAR(value, target, 1e-3f);
    }
    float v = 0;
    EXPECT_EQ(engine::criticalDamp(2, 2, v, 0.1f, 1e9f, 1.0f / 60), 2) << "at the target it stays";
    EXPECT_EQ(v, 0);
    v = 0;
    // The formula divides by the smooth time, so zero needs its own handling: one step must land
    // on the target.
    EXPECT_NEAR(engine::criticalDamp(0, 1, v, 0.0f, 1e9f, 1.0f), 1, 1e-6f) << "a zero smooth time snaps";
}
