// The game clock after very long sessions: frames still add their time, waits still come due.
#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>

#include "engine/runtime/Time.h"
#include "engine/scene/Routine.h"
#include "engine/scene/World.h"
#include "support/Probe.h"

namespace {

constexpr float kFrame = 1.0f / 60.0f;

engine::Routine waitThenSet(float t, bool& flag) {
    co_await engine::seconds(t);
    flag = true;
}

/// Runs the clock through `hours` of 60 fps frames (the clock alone: nothing else needs to run).
void playHours(double hours) {
    const auto frames = static_cast<std::uint64_t>(hours * 3600.0 * 60.0);
    for (std::uint64_t i = 0; i < frames; ++i)
        engine::Time::beginFrame(kFrame);
}

struct Session {
    const char* name;
    double hours;
};

void PrintTo(const Session& s, std::ostream* out) {
    *out << s.name;
}

class LongSession : public testing::TestWithParam<Session> {
protected:
    void SetUp() override {
        engine::Time::reset();
        playHours(GetParam().hours);
    }
    void TearDown() override { engine::Time::reset(); }
};

TEST_P(LongSession, AFrameStillAddsItsSixtiethOfASecond) {
    // The clock starts at the second frame, and 1/60 as a float is a hair more than 1/60.
    EXPECT_NEAR(engine::Time::time(), GetParam().hours * 3600.0, 0.05);
    for (int i = 0; i < 3; ++i) {
        const double before = engine::Time::time();
        engine::Time::beginFrame(kFrame);
        engine::Time::beginFrame(kFrame);
        EXPECT_NEAR(engine::Time::time() - before, 2.0 * kFrame, 1e-6) << "two frames";
    }
}

TEST_P(LongSession, TimedWaitsAndDelayedDestroysStillComeDue) {
    engine::World world;
    engine::SceneNode* node = world.createNode("Owner");
    auto* owner = node->addComponent<test::Probe>();
    engine::SceneNode* doomed = world.createNode("Doomed");
    bool done = false;
    owner->startCoroutine(waitThenSet(1.0f, done));
    world.destroy(doomed, 0.5f);
    engine::Ref<engine::SceneNode> watch(doomed);

    test::stepFrame(world, 25);
    EXPECT_TRUE(watch) << "destroyed too early";
    test::stepFrame(world, 10);
    EXPECT_FALSE(watch) << "the half-second destroy never came due";
    EXPECT_FALSE(done) << "the one-second wait ended too early";
    test::stepFrame(world, 30);
    EXPECT_TRUE(done) << "the one-second wait never came due";
}

INSTANTIATE_TEST_SUITE_P(Hours, LongSession,
                         testing::Values(Session{"ADayOfPlay", 24.0},
                                         Session{"HundredAndFortyFiveHours", 145.0}),
                         [](const testing::TestParamInfo<Session>& info) { return info.param.name; });

} // namespace

namespace {

// A slowed or stopped game clock still lets the UI measure how long a gesture took.
TEST(UnscaledClock, KeepsRealTimeWhateverTheTimeScale) {
    engine::Time::reset();
    engine::Time::setTimeScale(0.0f);
    for (int i = 0; i < 31; ++i)
        engine::Time::beginFrame(kFrame);
    EXPECT_DOUBLE_EQ(engine::Time::time(), 0.0);
    EXPECT_NEAR(engine::Time::unscaledTime(), 30.0 * kFrame, 1e-9);
    EXPECT_FLOAT_EQ(engine::Time::unscaledDeltaTime(), kFrame);
    engine::Time::setTimeScale(0.5f);
    engine::Time::beginFrame(kFrame);
    engine::Time::beginFrame(kFrame);
    EXPECT_NEAR(engine::Time::unscaledTime(), 32.0 * kFrame, 1e-9);
    EXPECT_NEAR(engine::Time::time(), 0.5 * kFrame, 1e-9);
    engine::Time::reset();
    EXPECT_DOUBLE_EQ(engine::Time::unscaledTime(), 0.0);
}

} // namespace
