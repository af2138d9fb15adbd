// The shared store: players and boards in Redis, so any number of servers serve one set of boards.
#pragma once

#include <string>
#include <vector>

#include "store/RedisConnection.h"
#include "store/ScoreStore.h"

namespace server {

/// Keys (see README): `bl:{BOARD}:scores`, a sorted set of player ids (12 digits, so their order
/// as text is their order as numbers) scored with minus the best, so ascending order is board
/// order and equal scores rank the smaller id first; `bl:player:ID`, a hash with the name and the
/// token's hash; `bl:{BOARD}:names`, the names of the board's players by id, so that a page reads
/// them in one command; `bl:token:HASH`, the player's id; `bl:players:next`, the last id given. Every
/// key of a board carries the board in braces: Redis Cluster keeps a board on one shard. Nothing is
/// kept in the server between requests. A board's name of a player is written by a rename (after
/// the player's own) and by the player's first score there, never over one already written: a
/// submission that read the player before a rename cannot bring the old name back.
class RedisScoreStore final : public ScoreStore {
public:
    /// Throws StoreError when Redis cannot be reached. `boards`: the boards a rename reaches.
    RedisScoreStore(const std::string& host, int port, std::vector<std::string> boards);

    Player createPlayer(const std::string& name, const std::string& tokenHash) override;
    std::optional<Player> playerByToken(const std::string& tokenHash) override;
    void renamePlayer(PlayerId player, const std::string& name) override;
    Standing submit(const std::string& board, const Player& player, std::int64_t score) override;
    BoardPage top(const std::string& board, int limit) override;
    std::optional<BoardPage> around(const std::string& board, PlayerId player, int span) override;
    bool healthy() override;
    const char* kind() const override { return "redis"; }

    /// Many players in a few round trips, for seeding a benchmark (as SqliteScoreStore::seed).
    std::vector<PlayerId>
    seed(const std::string& board,
         const std::vector<std::tuple<std::string, std::string, std::int64_t>>& players);

    static std::string boardKey(const std::string& board) { return "bl:{" + board + "}:scores"; }
    /// The names of the board's players (member -> name), beside the board on its shard.
    static std::string namesKey(const std::string& board) { return "bl:{" + board + "}:names"; }
    static std::string member(PlayerId id);

private:
    /// Entries from the 0-based place `first` to `last` (inclusive), with names.
    BoardPage range(RedisConnection& c, const std::string& board, std::int64_t first, std::int64_t last);
    RedisPool m_pool;
    std::vector<std::string> m_boards;
};

} // namespace server
