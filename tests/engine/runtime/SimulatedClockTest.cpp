// The simulated clock: time moves only by its steps, never back, and its watchers hear each step
// in the order they began watching.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/runtime/SimulatedClock.h"

namespace {

using engine::SimulatedClock;

// Drives a simulated clock by explicit steps and logs what its watchers are told. Each advance
// moves the time, or leaves it for a zero or negative step, and then calls clockAdvanced on the
// current watchers with the resulting time. Recorders turn those calls into name@time strings in
// one shared vector, so a single comparison checks order, count and values.
struct Recorder : engine::Clock::Watcher {
    std::string name;
    // Borrowed, not owned: the vector has to outlive the recorder, so the tests declare it first.
    std::vector<std::string>* heard;
    Recorder(std::string n, std::vector<std::string>* into) : name(std::move(n)), heard(into) {}
    void clockAdvanced(double now) override { heard->push_back(name + "@" + std::to_string(now)); }
};

TEST(SimulatedClock, StartsAtZeroAndMovesOnlyByItsSteps) {
    SimulatedClock clock;
    EXPECT_TRUE(clock.simulated());
    EXPECT_EQ(clock.now(), 0.0);
    clock.advance(0.25);
    clock.advance(0.5);
    EXPECT_DOUBLE_EQ(clock.now(), 0.75);
    clock.advance(0.0);
    EXPECT_DOUBLE_EQ(clock.now(), 0.75);
}

TEST(SimulatedClock, ANegativeStepCountsAsNoneButStillTellsTheWatchers) {
    SimulatedClock clock;
    std::vector<std::string> heard;
    Recorder r("r", &heard);
    clock.watch(r);
    clock.advance(1.0);
    clock.advance(-0.5);
    clock.advance(-1e9);
    EXPECT_DOUBLE_EQ(clock.now(), 1.0) << "time never runs back";
    clock.advance(0.5);
    EXPECT_DOUBLE_EQ(clock.now(), 1.5);
    // Four steps give four entries. The two negative ones repeat 1.0, and 0.5 is then added to 1.0
    // rather than to a reduced time.
    EXPECT_EQ(heard, (std::vector<std::string>{"r@" + std::to_string(1.0), "r@" + std::to_string(1.0),
                                               "r@" + std::to_string(1.0), "r@" + std::to_string(1.5)}));
}

TEST(SimulatedClock, WatchersHearEachStepInTheOrderTheyStartedAndOnlyWhileWatching) {
    SimulatedClock clock;
    std::vector<std::string> heard;
    Recorder a("a", &heard), b("b", &heard);
    clock.watch(b);
    clock.watch(a);
    clock.watch(b); // watching twice is watching once
    clock.advance(2.0);
    clock.unwatch(b);
    clock.advance(1.0);
    clock.unwatch(b); // not watching: nothing happens
    // b comes first because it was watched first, and its second watch adds no entry. Once b is
    // gone, only a hears the step to 2 + 1 = 3.
    EXPECT_EQ(heard, (std::vector<std::string>{"b@" + std::to_string(2.0), "a@" + std::to_string(2.0),
                                               "a@" + std::to_string(3.0)}));
}

} // namespace
