// The embedded store's ranks: board order, ties, bests that only rise, slices of a large board.
#include <gtest/gtest.h>

#include "store/RankIndex.h"

namespace {

using server::RankIndex;

// The players arrive out of order, 3 before 2, so the tie at 50 shows that the lower id wins and
// not the first to score. raise() returns the best that holds after the call, not the score passed
// in.
TEST(RankIndex, OrdersByScoreThenByTheEarlierPlayer_ABestOnlyRises) {
    RankIndex index;
    EXPECT_EQ(index.raise(3, 50), 50);
    EXPECT_EQ(index.raise(1, 30), 30);
    EXPECT_EQ(index.raise(2, 50), 50);
    EXPECT_EQ(index.raise(1, 10), 30) << "a lower score keeps the best";
    EXPECT_EQ(index.raise(4, 0), 0);
    using Row = std::pair<server::PlayerId, std::int64_t>;
    EXPECT_EQ(index.slice(0, 10), (std::vector<Row>{{2, 50}, {3, 50}, {1, 30}, {4, 0}}));
    EXPECT_EQ(index.rank(2), 1);
    EXPECT_EQ(index.rank(3), 2);
    EXPECT_EQ(index.rank(4), 4);
    EXPECT_EQ(index.rank(9), std::nullopt);
    // Player 4 moves from last to first without being entered a second time, so the size stays 4.
    EXPECT_EQ(index.raise(4, 60), 60);
    EXPECT_EQ(index.rank(4), 1);
    EXPECT_EQ(index.size(), 4);
    // A slice is cut short at the end of the board; an offset at the size or below zero gives
    // nothing.
    EXPECT_EQ(index.slice(3, 5), (std::vector<Row>{{1, 30}}));
    EXPECT_TRUE(index.slice(4, 5).empty());
    EXPECT_TRUE(index.slice(-1, 5).empty());
}

TEST(RankIndex, PlacesOnALargeBoardMatchACount) {
    RankIndex index;
    // 7919 shares no factor with 1000, so every score from 0 to 999 falls to exactly 20 players
    // and ties are plentiful.
    for (server::PlayerId p = 1; p <= 20000; ++p)
        index.raise(p, (p * 7919) % 1000);
    for (server::PlayerId p : {1, 777, 12345, 20000}) {
        const std::int64_t score = *index.best(p);
        std::int64_t above = 0;
        for (server::PlayerId q = 1; q <= 20000; ++q) {
            const std::int64_t s = *index.best(q);
            // Player 1 scores 919: the 80 higher scores hold 80 * 20 = 1600 players, so the rank
            // is 1601 and the slice offset 1600.
            above += s > score || (s == score && q < p);
        }
        EXPECT_EQ(index.rank(p), above + 1) << p;
        EXPECT_EQ(index.slice(above, 1).front().first, p);
    }
}

} // namespace
