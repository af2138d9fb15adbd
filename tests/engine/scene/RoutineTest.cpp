// Waiting routines: resumed once per frame, by time, by condition, nested; stopped with their owner.
#include <gtest/gtest.h>

#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "support/Probe.h"

using engine::Routine;

namespace {

// Routines here are coroutines that a component starts and the world resumes as frames are
// stepped. Each runs at once up to its first co_await, then continues when its wait is over,
// whether that is a frame, a time, a condition or another routine. The tests watch local counters,
// flags and logs that the routines hold by reference, and a routine ends with its owner's
// deactivation or destruction.
Routine countFrames(int& counter) {
    for (;;) {
        ++counter;
        co_await engine::nextFrame();
    }
}

// The coroutine keeps a reference to flag, not a copy, so the caller's variable must live as long
// as the routine can be resumed.
Routine waitThenSet(float t, bool& flag) {
    co_await engine::seconds(t);
    flag = true;
}

Routine inner(std::vector<std::string>& log) {
    log.push_back("inner-begin");
    co_await engine::nextFrame();
    log.push_back("inner-end");
}

Routine outer(std::vector<std::string>& log) {
    log.push_back("outer-begin");
    co_await inner(log);
    log.push_back("outer-end");
}

} // namespace

class RoutineTest : public ::testing::Test {
protected:
    void SetUp() override { engine::Time::reset(); }
    engine::World world;
};

TEST_F(RoutineTest, ResumesOncePerFrame) {
    auto* owner = world.createNode("n")->addComponent<test::Probe>();
    int counter = 0;
    owner->startCoroutine(countFrames(counter));
    EXPECT_EQ(counter, 1) << "runs up to its first wait at once";
    test::stepFrame(world, 5);
    // One count comes from the start and five from the stepped frames.
    EXPECT_EQ(counter, 6);
}

TEST_F(RoutineTest, SecondsFollowGameTime) {
    auto* owner = world.createNode("n")->addComponent<test::Probe>();
    bool done = false;
    owner->startCoroutine(waitThenSet(0.5f, done));
    // With a step of 1/60 s, 29 frames are about 0.483 s and 31 about 0.517 s. Frame 30 is skipped
    // over, since rounding could put it on either side of 0.5 s.
    test::stepFrame(world, 29);
    EXPECT_FALSE(done);
    test::stepFrame(world, 2);
    EXPECT_TRUE(done);
}

TEST_F(RoutineTest, UntilChecksEachFrame) {
    auto* owner = world.createNode("n")->addComponent<test::Probe>();
    bool gate = false, passed = false;
    // The variables are passed as parameters because a coroutine's frame keeps its parameters.
    // Captures would sit in this temporary lambda, which is gone before the first resume.
    owner->startCoroutine([](bool& g, bool& p) -> Routine {
        co_await engine::until([&g] { return g; });
        p = true;
    }(gate, passed));
    test::stepFrame(world, 3);
    EXPECT_FALSE(passed);
    gate = true;
    test::stepFrame(world);
    EXPECT_TRUE(passed);
}

TEST_F(RoutineTest, NestedRoutineFinishesBeforeItsParentGoesOn) {
    auto* owner = world.createNode("n")->addComponent<test::Probe>();
    std::vector<std::string> log;
    owner->startCoroutine(outer(log));
    EXPECT_EQ(log, (std::vector<std::string>{"outer-begin", "inner-begin"}));
    // One step is enough for both: when inner finishes, outer goes on in the same frame.
    test::stepFrame(world);
    EXPECT_EQ(log, (std::vector<std::string>{"outer-begin", "inner-begin", "inner-end", "outer-end"}));
}

TEST_F(RoutineTest, StopsWhenOwnerIsDestroyedOrDeactivated) {
    auto* node = world.createNode("n");
    auto* owner = node->addComponent<test::Probe>();
    int a = 0;
    owner->startCoroutine(countFrames(a));
    node->setActive(false);
    test::stepFrame(world, 3);
    EXPECT_EQ(a, 1);
    // Deactivation ends the routine rather than pausing it, so activating the node again does not
    // bring it back and a new one is started below.
    EXPECT_EQ(world.routines().count(), 0u);

    node->setActive(true);
    int b = 0;
    owner->startCoroutine(countFrames(b));
    world.destroy(node);
    test::stepFrame(world, 3);
    EXPECT_EQ(b, 1) << "destroyed at the end of the first frame, before it could run again";
    EXPECT_EQ(world.routines().count(), 0u);
}

TEST_F(RoutineTest, StopAllFromInsideARoutineIsSafe) {
    auto* owner = world.createNode("n")->addComponent<test::Probe>();
    int steps = 0;
    owner->startCoroutine([](test::Probe* self, int& s) -> Routine {
        for (;;) {
            co_await engine::nextFrame();
            // The running routine is stopped from within, yet it still reaches its next co_await.
            // It is not resumed after that, so five frames give only two steps.
            if (++s == 2) self->stopAllCoroutines();
        }
    }(owner, steps));
    test::stepFrame(world, 5);
    EXPECT_EQ(steps, 2);
}
