// The main-thread inbox: work from many threads runs on the draining thread, in order, once.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "engine/runtime/MainThreadInbox.h"

// Work goes in through post and runs inside drain, on whichever thread calls it, and drain returns
// how many items it ran. The first test drains while four threads are still posting; the second
// posts and drains from inside a running item.
TEST(MainThreadInbox, RunsWorkFromOtherThreadsOnTheDrainingThreadInPostOrder) {
    engine::MainThreadInbox inbox;
    std::vector<int> seen[4];
    std::vector<std::thread::id> ranOn;
    std::vector<std::thread> posters;
    for (int t = 0; t < 4; ++t) {
        posters.emplace_back([&, t] {
            for (int i = 0; i < 500; ++i)
                inbox.post([&, t, i] {
                    // seen and ranOn need no lock, because this body runs inside drain on the
                    // test's thread and not on the poster.
                    seen[t].push_back(i);
                    ranOn.push_back(std::this_thread::get_id());
                });
        });
    }
    std::size_t ran = 0;
    // 4 posters times 500 items make 2000. A lost item would keep this loop spinning rather than
    // fail a check.
    while (ran < 2000)
        ran += inbox.drain(); // drains while the posters are still at it
    for (auto& p : posters)
        p.join();
    ran += inbox.drain();
    EXPECT_EQ(ran, 2000u);
    for (const auto& s : seen) {
        ASSERT_EQ(s.size(), 500u);
        // Order is promised per poster, so each list must read 0 to 499, while items of different
        // posters may interleave.
        for (int i = 0; i < 500; ++i)
            EXPECT_EQ(s[static_cast<std::size_t>(i)], i);
    }
    for (const auto id : ranOn)
        EXPECT_EQ(id, std::this_thread::get_id());
    EXPECT_EQ(inbox.drain(), 0u);
}

TEST(MainThreadInbox, WorkPostedWhileDrainingWaitsForTheNextDrain) {
    engine::MainThreadInbox inbox;
    int runs = 0;
    inbox.post([&] {
        ++runs;
        EXPECT_EQ(inbox.drain(), 0u) << "a drain inside a drain does nothing";
        inbox.post([&] { ++runs; });
    });
    EXPECT_EQ(inbox.drain(), 1u);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(inbox.size(), 1u);
    EXPECT_EQ(inbox.drain(), 1u);
    EXPECT_EQ(runs, 2);
}
