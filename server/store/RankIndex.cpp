// RankIndex on GCC's policy-based tree with order statistics (libstdc++, no extra library).
#include "store/RankIndex.h"

#include <ext/pb_ds/assoc_container.hpp>
#include <ext/pb_ds/tree_policy.hpp>
#include <unordered_map>

namespace server {

namespace {
/// Board order: the higher score first, then the smaller id.
using Key = std::pair<std::int64_t, PlayerId>; // (-score, player)
using OrderTree = __gnu_pbds::tree<Key, __gnu_pbds::null_type, std::less<Key>, __gnu_pbds::rb_tree_tag,
                                   __gnu_pbds::tree_order_statistics_node_update>;
} // namespace

// Keeps two views of one board in step: the map gives a player's best score, and the tree, sorted
// by (-score, player), gives places. raise is the only method that changes them and must change
// both. rank asks best for the score first, because the tree can be searched only with the full
// key.
struct RankIndex::Tree {
    OrderTree order;
    std::unordered_map<PlayerId, std::int64_t> best;
};

RankIndex::RankIndex() : m_tree(std::make_unique<Tree>()) {}
RankIndex::~RankIndex() = default;
RankIndex::RankIndex(RankIndex&&) noexcept = default;
RankIndex& RankIndex::operator=(RankIndex&&) noexcept = default;

std::int64_t RankIndex::raise(PlayerId player, std::int64_t score) {
    auto [it, added] = m_tree->best.try_emplace(player, score);
    if (!added) {
        if (score <= it->second) return it->second;
        // The tree finds the entry by its old score, so this has to come before the score is
        // overwritten; otherwise the player would hold two places.
        m_tree->order.erase(Key{-it->second, player});
        it->second = score;
    }
    m_tree->order.insert(Key{-score, player});
    return score;
}

std::optional<std::int64_t> RankIndex::best(PlayerId player) const {
    const auto it = m_tree->best.find(player);
    if (it == m_tree->best.end()) return std::nullopt;
    return it->second;
}

std::optional<std::int64_t> RankIndex::rank(PlayerId player) const {
    const auto score = best(player);
    if (!score) return std::nullopt;
    // order_of_key counts the keys before this one. With (-90, 4), (-70, 2), (-70, 9), player 9
    // has two before it and ranks 3.
    return static_cast<std::int64_t>(m_tree->order.order_of_key(Key{-*score, player})) + 1;
}

std::vector<std::pair<PlayerId, std::int64_t>> RankIndex::slice(std::int64_t first,
                                                                std::int64_t count) const {
    std::vector<std::pair<PlayerId, std::int64_t>> out;
    if (first < 0 || count <= 0 || first >= size()) return out;
    auto it = m_tree->order.find_by_order(static_cast<std::size_t>(first));
    for (; it != m_tree->order.end() && static_cast<std::int64_t>(out.size()) < count; ++it)
        out.emplace_back(it->second, -it->first);
    return out;
}

std::int64_t RankIndex::size() const {
    return static_cast<std::int64_t>(m_tree->order.size());
}

} // namespace server
