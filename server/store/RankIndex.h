// The ranks of one board in memory: best score per player, and places found in logarithmic time.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "store/ScoreStore.h"

namespace server {

/// Not thread-safe: its owner locks. Holds (score, player) pairs in board order; the order-statistic
/// tree behind it answers "how many rank above" and "the n-th entry" without walking the board, so
/// a player's place on a board of a million costs the same as on a board of ten.
class RankIndex {
public:
    RankIndex();
    ~RankIndex();
    RankIndex(RankIndex&&) noexcept;
    RankIndex& operator=(RankIndex&&) noexcept;

    /// Keeps the higher of the held best and `score`; the best after.
    std::int64_t raise(PlayerId player, std::int64_t score);
    std::optional<std::int64_t> best(PlayerId player) const;
    /// 1-based place of the player, or nothing without a score.
    std::optional<std::int64_t> rank(PlayerId player) const;
    /// Up to `count` (player, score) pairs from the 0-based place `first` down.
    std::vector<std::pair<PlayerId, std::int64_t>> slice(std::int64_t first, std::int64_t count) const;
    std::int64_t size() const;

private:
    struct Tree;
    std::unique_ptr<Tree> m_tree;
};

} // namespace server
