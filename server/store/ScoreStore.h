// Where players and their best scores per board live: the one interface both stores implement.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace server {

using PlayerId = std::int64_t;

struct Player {
    PlayerId id = 0;
    std::string name;
};

/// One line of a board: the place (1 is the best), who, and their best score.
struct BoardEntry {
    std::int64_t rank = 0;
    PlayerId player = 0;
    std::string name;
    std::int64_t score = 0;
};

struct BoardPage {
    std::vector<BoardEntry> entries;
    std::int64_t total = 0; ///< players with a score on the board
};

/// A player's standing after a submission.
struct Standing {
    std::int64_t best = 0;
    std::int64_t rank = 0;
};

/// Ranks order by score, highest first; equal scores put the smaller player id (the earlier
/// player) first. Every call may come from any HTTP thread at once. A call that cannot reach the
/// store throws StoreError; a successful write is durable as the store promises (see README).
class ScoreStore {
public:
    virtual ~ScoreStore() = default;

    /// A new player with `tokenHash` (the SHA-256 of their token, never the token) as their key.
    virtual Player createPlayer(const std::string& name, const std::string& tokenHash) = 0;
    virtual std::optional<Player> playerByToken(const std::string& tokenHash) = 0;
    /// The player's name from now on, on every board (their id and token stay).
    virtual void renamePlayer(PlayerId player, const std::string& name) = 0;
    /// Keeps `score` as the player's best on `board` if it beats the best held; the standing after.
    virtual Standing submit(const std::string& board, const Player& player, std::int64_t score) = 0;
    virtual BoardPage top(const std::string& board, int limit) = 0;
    /// The player's entry with up to `span` entries above and below; nothing when the player has
    /// no score on the board.
    virtual std::optional<BoardPage> around(const std::string& board, PlayerId player, int span) = 0;
    /// The store answers (for /healthz).
    virtual bool healthy() = 0;
    /// "sqlite" or "redis".
    virtual const char* kind() const = 0;
};

} // namespace server
