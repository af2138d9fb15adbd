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
    /// What the screen can show: the board, the board on its way, or no board (no connection).
    enum class Status : std::uint8_t { Ready, Loading, Offline };
    Status status = Status::Ready;
    /// The shared online board (ranks among every player, `total` of them), not this machine's own.
    bool online = false;
    std::string leaderboardId;
    /// Best first; ties keep the order in which the scores were reached.
    std::vector<LeaderboardEntry> top;
    /// The signed-in player's own entry, also when it is not among `top`; none before a first score.
    std::optional<LeaderboardEntry> player;
    /// Online, for a player below `top`: the entries next to theirs (theirs included), best first.
    std::vector<LeaderboardEntry> around;
    /// Online: the players on the board.
    std::int64_t total = 0;
    /// A fresher board for a screen that may be open: it is not opened for it.
    bool onlyIfShown = false;
};

} // namespace engine
