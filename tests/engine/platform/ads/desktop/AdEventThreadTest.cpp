// The ad networks' event thread: due order, post order for ties, its own thread, clean stop.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/platform/ads/desktop/detail/AdEventThread.h"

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
    const auto posted = engine::AdEventThread::Clock::now();
    std::atomic<long long> ranAfterMs{-1};
    thread.postAfter(30ms, [&] {
        ranAfterMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                         engine::AdEventThread::Clock::now() - posted)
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
