// What a leaderboard screen shows: the top of one board and where the player stands on it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

struct LeaderboardEntry {
    int rank = 0; ///< 1 is the best
    std::string playerId;
    std::string displayName;
    std::int64_t score = 0;
};

struct LeaderboardView {
    std::string leaderboardId;
    /// Best first; ties keep the order in which the scores were reached.
    std::vector<LeaderboardEntry> top;
    /// The signed-in player's own entry, also when it is not among `top`; none before a first score.
    std::optional<LeaderboardEntry> player;
};

} // namespace engine
