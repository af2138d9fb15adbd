// Random range rules, determinism by seed, and the per-frame input state.
#include <gtest/gtest.h>

#include "engine/runtime/Input.h"
#include "engine/runtime/Random.h"

// Pins the number generator's repeatability and bounds, then the input state that game code polls.
// Both are reached through static calls, so a test seeds or resets them before relying on them. In
// the input tests, injected events stay unseen until beginFrame, which publishes them and retires
// the one-frame edges of the frame before. Each check therefore follows an inject, beginFrame,
// read cycle, and moving a read ahead of beginFrame would look at the previous frame.
TEST(Random, SameSeedSameSequenceAndRangeRules) {
    engine::Random::seed(42);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 5; ++i)
        first.push_back(engine::Random::next());
    engine::Random::seed(42);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(engine::Random::next(), first[static_cast<std::size_t>(i)]);

    // Only 3, 4 and 5 can come out of range(3, 6), so 10000 draws that never hit 3 would mean the
    // lower bound is unreachable.
    bool sawMin = false;
    for (int i = 0; i < 10000; ++i) {
        const int v = engine::Random::range(3, 6);
        EXPECT_GE(v, 3);
        EXPECT_LT(v, 6) << "int ranges exclude the maximum";
        sawMin |= v == 3;
        const float f = engine::Random::range(-1.0f, 1.0f);
        EXPECT_GE(f, -1.0f);
        // The float overload may return its maximum, unlike the int one, so this bound is not
        // strict.
        EXPECT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin);
    EXPECT_EQ(engine::Random::range(5, 5), 5);
    // An empty or reversed int range gives back its first argument: (5, 5) and (5, 2) both yield
    // 5.
    EXPECT_EQ(engine::Random::range(5, 2), 5);
    EXPECT_FLOAT_EQ(engine::Random::range(2.0f, 2.0f), 2.0f);
}

TEST(Input, DownLastsOneFrameAndPositionsKeepTheirOrigin) {
    engine::Input::reset();
    engine::Input::injectPointerDown({10, 20});
    EXPECT_FALSE(engine::Input::getMouseButtonDown(0)) << "takes effect at the next frame";
    engine::Input::beginFrame();
    EXPECT_TRUE(engine::Input::getMouseButtonDown(0));
    EXPECT_TRUE(engine::Input::getMouseButton(0));
    EXPECT_EQ(engine::Input::mousePosition(), engine::Vec2(10, 20));
    // Nothing was injected since the last frame, so the down edge expires while the held state
    // stays.
    engine::Input::beginFrame();
    EXPECT_FALSE(engine::Input::getMouseButtonDown(0));
    EXPECT_TRUE(engine::Input::getMouseButton(0));
    engine::Input::injectPointerUp({12, 20});
    engine::Input::beginFrame();
    EXPECT_TRUE(engine::Input::getMouseButtonUp(0));
    EXPECT_FALSE(engine::Input::getMouseButton(0));
    EXPECT_FALSE(engine::Input::getMouseButtonDown(7)) << "unknown buttons read as up";
}

TEST(Input, TouchesMoveThenEndAndKeysReportDownOnce) {
    engine::Input::reset();
    engine::Input::injectTouch(3, {5, 5}, engine::TouchPhase::Began);
    engine::Input::injectKeyDown(engine::Key::Back);
    engine::Input::beginFrame();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::getTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_TRUE(engine::Input::getKeyDown(engine::Key::Back));
    engine::Input::injectTouch(3, {8, 9}, engine::TouchPhase::Moved);
    engine::Input::beginFrame();
    EXPECT_FALSE(engine::Input::getKeyDown(engine::Key::Back));
    EXPECT_TRUE(engine::Input::getKey(engine::Key::Back));
    // The delta is this frame's position less the last one's: (8, 9) - (5, 5) = (3, 4).
    EXPECT_EQ(engine::Input::getTouch(0).deltaPosition, engine::Vec2(3, 4));
    engine::Input::injectTouch(3, {8, 9}, engine::TouchPhase::Ended);
    engine::Input::beginFrame();
    EXPECT_EQ(engine::Input::getTouch(0).phase, engine::TouchPhase::Ended);
    // An ended touch stays listed for exactly one frame, so that pollers can see its end, and the
    // next beginFrame drops it.
    engine::Input::beginFrame();
    EXPECT_EQ(engine::Input::touchCount(), 0);
    EXPECT_EQ(engine::Input::getTouch(5).fingerId, 0) << "out of range reads as an empty touch";
}

TEST(Input, ATouchThatBeginsAndEndsInOneFrameBeginsInItAndEndsInTheNext) {
    engine::Input::reset();
    engine::Input::injectTouch(2, {5, 5}, engine::TouchPhase::Began);
    engine::Input::injectTouch(2, {6, 7}, engine::TouchPhase::Moved);
    engine::Input::injectTouch(2, {6, 7}, engine::TouchPhase::Ended);
    engine::Input::beginFrame();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::getTouch(0).phase, engine::TouchPhase::Began) << "a quick tap on a slow frame";
    // The move is folded into the first frame, so the position is already (6, 7). Only the end is
    // held back, as one touch can report just one phase per frame.
    EXPECT_EQ(engine::Input::getTouch(0).position, engine::Vec2(6, 7));
    engine::Input::beginFrame();
    ASSERT_EQ(engine::Input::touchCount(), 1);
    EXPECT_EQ(engine::Input::getTouch(0).phase, engine::TouchPhase::Ended);
    engine::Input::beginFrame();
    EXPECT_EQ(engine::Input::touchCount(), 0);
    engine::Input::reset();
}
