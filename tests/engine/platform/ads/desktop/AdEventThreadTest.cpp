// The ad networks' event thread: due order, post order for ties, its own thread, clean stop, and
// steps of a simulated clock.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/ads/desktop/detail/AdEventThread.h"
#include "engine/runtime/SimulatedClock.h"

using namespace std::chrono_literals;

TEST(AdEventThread, RunsTasksByDueTimeAndTiesInPostOrderOnItsOwnThread) {
    engine::AdEventThread thread;
    std::mutex mutex;
    std::vector<int> order;
    std::vector<std::thread::id> ids;
    auto note = [&](int n) {
        return [&, n] {
            std::lock_guard lock(mutex);
            order.push_back(n);
            ids.push_back(std::this_thread::get_id());
            EXPECT_TRUE(thread.onThisThread());
        };
    };
    thread.postAfter(40ms, note(3));
    thread.postAfter(20ms, note(2));
    for (int i = 0; i < 5; ++i)
        thread.post(note(10 + i));
    thread.postAfter(20ms, note(20));
    ASSERT_TRUE(thread.waitIdle(5s));
    EXPECT_EQ(order, (std::vector<int>{10, 11, 12, 13, 14, 2, 20, 3}));
    for (const auto id : ids)
        EXPECT_NE(id, std::this_thread::get_id());
    EXPECT_FALSE(thread.onThisThread());
    EXPECT_EQ(thread.pending(), 0u);
}

TEST(AdEventThread, DoesNotRunATaskBeforeItIsDue) {
    engine::AdEventThread thread;
    const auto posted = std::chrono::steady_clock::now();
    std::atomic<long long> ranAfterMs{-1};
    thread.postAfter(30ms, [&] {
        ranAfterMs =
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - posted)
                .count();
    });
    ASSERT_TRUE(thread.waitIdle(5s));
    EXPECT_GE(ranAfterMs.load(), 30);
}

TEST(AdEventThread, StoppingJoinsAndDropsWaitingTasks) {
    std::atomic<int> ran{0};
    std::atomic<bool> released{false};
    struct Witness {
        std::atomic<bool>* released;
        ~Witness() { released->store(true); }
    };
    const auto begin = std::chrono::steady_clock::now();
    {
        engine::AdEventThread thread;
        auto witness = std::make_shared<Witness>(Witness{&released});
        thread.postAfter(10s, [&ran, witness] { ++ran; });
        witness.reset();
        thread.post([&ran] { ++ran; });
        ASSERT_TRUE(thread.waitIdle(50ms) == false); // the 10 s task keeps it busy
        thread.stop();
        thread.post([&ran] { ++ran; }); // after stop: dropped
    }
    EXPECT_LT(std::chrono::steady_clock::now() - begin, 5s);
    EXPECT_EQ(ran.load(), 1);
    EXPECT_TRUE(released.load()) << "a dropped task's captures are released";
}

TEST(AdEventThread, OnASimulatedClockTasksRunOnlyInTheStepThatReachesThemAndTheStepWaitsForThem) {
    engine::SimulatedClock clock;
    engine::AdEventThread thread(clock);
    std::vector<int> order; // written by the thread only while the main thread waits in a step
    thread.postAfter(0.5s, [&] { order.push_back(2); });
    thread.post([&] {
        order.push_back(1);
        // Posted from a task for the time of the step it runs in: it runs in that step too.
        thread.post([&] { order.push_back(10); });
    });
    thread.postAfter(2s, [&] { order.push_back(3); });
    std::this_thread::sleep_for(20ms);
    EXPECT_TRUE(order.empty()) << "nothing runs between steps, however long the wait";

    clock.advance(0.25);
    EXPECT_EQ(order, (std::vector<int>{1, 10})) << "the step returned after its tasks ran";
    clock.advance(0.25);
    EXPECT_EQ(order, (std::vector<int>{1, 10, 2})) << "due exactly at the step's time";
    clock.advance(1.0);
    EXPECT_EQ(order.size(), 3u);
    clock.advance(0.5);
    EXPECT_EQ(order, (std::vector<int>{1, 10, 2, 3}));
    EXPECT_EQ(thread.pending(), 0u);
}

TEST(AdEventThread, StoppedThreadsAreNoLongerToldOfTheClock) {
    engine::SimulatedClock clock;
    int ran = 0;
    {
        engine::AdEventThread thread(clock);
        thread.postAfter(1s, [&] { ++ran; });
        thread.stop();
        clock.advance(2.0); // would hang or touch a stopped thread if it were still watching
    }
    clock.advance(2.0); // nor once it is gone
    EXPECT_EQ(ran, 0);
}
