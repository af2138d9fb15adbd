// Reads the leaderboard server's JSON answers: a new player, a score's verdict, a board's entries.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/games/LeaderboardView.h"

namespace engine {

/// Answers come from the network: anything that is not the expected shape reads as none (or as
/// an empty error text), never as a partial value. Texts are taken as they are (the page draws
/// them as text); numbers must be integers within their range.
class ServerAnswers {
public:
    static constexpr std::size_t kMaxBytes = 256 * 1024;
    static constexpr std::size_t kMaxEntries = 200;
    static constexpr std::size_t kMaxTextBytes = 256;

    struct NewPlayer {
        std::string id; ///< the server's number, kept as its decimal text
        std::string token;
    };
    /// `POST /v1/players` 201: {"id": 17, "name": N, "token": T}.
    static std::optional<NewPlayer> newPlayer(std::string_view body);

    struct Board {
        std::vector<LeaderboardEntry> entries; ///< as the server ordered them
        std::int64_t total = 0;
    };
    /// `GET /v1/boards/B/top` and `.../around/P`: {"entries": [{"rank", "player", "name", "score"}],
    /// "total"}.
    static std::optional<Board> board(std::string_view body);

    /// The "error" text of a refusal ({"error": "why"}), or "" when there is none.
    static std::string error(std::string_view body);
};

} // namespace engine
