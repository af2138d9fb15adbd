// Easing curves, steps towards a target and the timed move and scale handlers.
#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "util/Math.h"

using engine::Vec3;
using PW::Math;

TEST(Math, EasingCurvesClampAndHitTheirFixedPoints) {
    // At 0.25 the two curves differ: 6t^5 - 15t^4 + 10t^3 gives 0.103515625, and 3t^2 - 2t^3 gives
    // 0.15625. Inputs of -1 and 2 check the clamping to 0 and 1.
    struct Case {
        float t, smooth, fast;
    } cases[] = {{-1, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f},
                 {1, 1, 1},  {2, 1, 1}, {0.25f, 0.103515625f, 0.15625f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_FLOAT_EQ(Math::SmoothStep(c.t), c.smooth);
        EXPECT_FLOAT_EQ(Math::SmoothStepFast(c.t), c.fast);
        EXPECT_FLOAT_EQ(Math::SmoothIn(c.t), c.smooth);
        // SmoothOut is the same curve run backwards, so feeding it 1 - t must give the value
        // SmoothStep has at t.
        EXPECT_FLOAT_EQ(Math::SmoothOut(1 - c.t), c.smooth);
    }
}

TEST(Math, SmoothInOutFactorRisesHoldsAndFalls) {
    // In from 1 over 1 s, out from 3 over 1 s.
    EXPECT_FLOAT_EQ(Math::SmoothInOutFactor(0.5f, 1, 1, 3, 1), 0);
    EXPECT_FLOAT_EQ(Math::SmoothInOutFactor(1.5f, 1, 1, 3, 1), 0.5f);
    EXPECT_FLOAT_EQ(Math::SmoothInOutFactor(2.5f, 1, 1, 3, 1), 1);
    EXPECT_FLOAT_EQ(Math::SmoothInOutFactor(3.5f, 1, 1, 3, 1), 0.5f);
    EXPECT_FLOAT_EQ(Math::SmoothInOutFactor(4.0f, 1, 1, 3, 1), 0);
}

TEST(Math, StepsNeverOvershoot) {
    EXPECT_FLOAT_EQ(Math::StepToDesiredValue(0, 10, 2), 2);
    EXPECT_FLOAT_EQ(Math::StepToDesiredValue(0, -10, 2), -2);
    EXPECT_FLOAT_EQ(Math::StepToDesiredValue(0, 1, 2), 1);
    // The step functions return the change to apply, not the new position, so being on the target
    // gives zero. A zero distance must not be normalised, as NaN would fail this comparison.
    EXPECT_EQ(Math::StepToDesiredVector3({1, 1, 1}, {1, 1, 1}, 2), Vec3(0));
    const Vec3 step = Math::StepToDesiredVector3({0, 0, 0}, {10, 0, 0}, 2);
    EXPECT_FLOAT_EQ(glm::length(step), 2);
    EXPECT_FLOAT_EQ(step.x, 2);
    EXPECT_EQ(Math::StepToDesiredVector3({0, 0, 0}, {0, 1, 0}, 5), Vec3(0, 1, 0));
    const engine::Rgba c = Math::StepToDesiredColor({0, 0, 0, 0}, {1, 1, 1, 1}, 1);
    // The colour distance counts all four channels: its length is 2, so a step of 1 moves each
    // channel by 1 / 2.
    EXPECT_FLOAT_EQ(c.r, 0.5f);
    EXPECT_EQ(Math::StepToDesiredColor({1, 0, 0, 1}, {1, 0, 0, 1}, 1), engine::Rgba(0));
}

TEST(Math, MoveHandlerEdges) {
    engine::Time::reset();
    Vec3 from{0, 0, 0}, to{10, 0, 0}, out;
    // A negative timer means the move has not begun: the output stays at the start, and the return
    // value is 0 in mode 1 but 1 in mode 0.
    EXPECT_FLOAT_EQ(Math::MoveHandler(1, from, to, out, 1, -1), 0);
    EXPECT_EQ(out, from);
    EXPECT_FLOAT_EQ(Math::MoveHandler(0, from, to, out, 1, -1), 1);
    EXPECT_EQ(out, from);

    // At a distance of 0.005 the target counts as reached, so each mode snaps to it whatever the
    // timer says.
    Vec3 near{0.005f, 0, 0};
    for (int mode : {0, 1, 2}) {
        EXPECT_FLOAT_EQ(Math::MoveHandler(mode, from, near, out, 1, 0.3f), 1);
        EXPECT_EQ(out, near);
    }

    // Fly-in: the straight part lasts ten frame times at speed factor 1.
    const float dt = engine::Time::deltaTime();
    EXPECT_NEAR(Math::MoveHandler(1, from, to, out, 1, 5 * dt), 0.5f, 1e-4f);
    EXPECT_NEAR(out.x, 5, 1e-3f);
    EXPECT_NEAR(Math::MoveHandler(1, from, to, out, 1, 10 * dt + 1.0f), 1, 1e-4f)
        << "settled after the wobble";

    // Back-off then accelerate: first away from the target, then -1 exactly on arrival.
    Math::MoveHandler(0, from, to, out, 1, 0.05f);
    EXPECT_LT(out.x, 0);
    float result = 0;
    float t = 0;
    // The limit on t ends the loop if arrival is never reported, so a regression fails the next
    // check instead of hanging.
    while ((result = Math::MoveHandler(0, from, to, out, 1, t)) != -1 && t < 5)
        t += dt;
    EXPECT_EQ(result, -1);
    EXPECT_EQ(out, to);

    // Landing exactly on the target is arrival too: one unit away, frame time 0.1 s, timer 1.
    engine::Time::beginFrame(0.1f);
    Vec3 oneAway{1, 0, 0};
    EXPECT_EQ(Math::MoveHandler(0, from, oneAway, out, 1, 1.0f), -1);
    EXPECT_EQ(out, oneAway);
    // The frame time is shared static state, so the 0.1 s set above must not leak into later
    // tests.
    engine::Time::reset();
}

TEST(Math, ScaleHandlersSettleAtTheirRestValues) {
    engine::Time::reset();
    EXPECT_FLOAT_EQ(Math::ScaleHandler(1, 1, 0), 1);
    EXPECT_NEAR(Math::ScaleHandler(1, 1, 5), 0.7f, 1e-5f);
    EXPECT_FLOAT_EQ(Math::ScaleHandler(0, 1, 0), 0.7f);
    EXPECT_NEAR(Math::ScaleHandler(0, 1, 5), 1, 1e-5f);
    EXPECT_NEAR(Math::ScaleHandler2(1, 1, 1), 1, 1e-6f);
    // Still in motion at 0.1, which keeps the mirror check below from passing merely because both
    // offsets are 0.
    EXPECT_NE(Math::ScaleHandler2(1, 1, 0.1f), 1);
    // The two modes swing to opposite sides of 1 by the same amount.
    EXPECT_NEAR(Math::ScaleHandler2(0, 1, 0.1f) - 1, -(Math::ScaleHandler2(1, 1, 0.1f) - 1), 1e-6f);
}
