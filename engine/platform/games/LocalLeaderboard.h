// The games service's own records on this machine: players, best scores per board, achievements.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/platform/games/LeaderboardView.h"

struct sqlite3;

namespace engine {

/// A score the board starts with (the house table of an arcade cabinet), so a new board is not
/// empty. Seeded once per board, the first time the board is used.
struct HouseScore {
    std::string name;
    std::int64_t score = 0;
};

/// One SQLite file. Every value reaches SQL as a bound parameter. Not thread-safe: the games
/// service uses it from its own thread only. A file that is not a usable database is moved aside
/// (".corrupt") once and a fresh one takes its place.
class LocalLeaderboard {
public:
    static std::unique_ptr<LocalLeaderboard> open(const std::filesystem::path& file);
    ~LocalLeaderboard();
    LocalLeaderboard(const LocalLeaderboard&) = delete;
    LocalLeaderboard& operator=(const LocalLeaderboard&) = delete;

    /// Creates or renames the player and marks whether they are signed in.
    bool savePlayer(const std::string& playerId, const std::string& displayName, bool signedIn);
    /// None when the player was never seen.
    std::optional<bool> isSignedIn(const std::string& playerId);
    std::optional<std::string> playerName(const std::string& playerId);
    /// A new name for the player, on their scores too.
    bool renamePlayer(const std::string& playerId, const std::string& displayName, bool signedIn);
    /// Adds the house scores when the board has never been used; true when it already was.
    bool seedBoard(const std::string& board, const std::vector<HouseScore>& house);
    /// Keeps the better of the held and the new score.
    bool reportScore(const std::string& board, const std::string& playerId, std::int64_t score);
    bool incrementAchievement(const std::string& achievementId, const std::string& playerId, int steps);
    /// Steps reached so far (0 when none).
    std::int64_t achievementSteps(const std::string& achievementId, const std::string& playerId);
    /// The first `count` entries of the board and the player's own.
    LeaderboardView view(const std::string& board, const std::string& playerId, int count);

    const std::filesystem::path& file() const { return m_file; }

private:
    LocalLeaderboard(std::filesystem::path file, sqlite3* db) : m_file(std::move(file)), m_db(db) {}
    static sqlite3* openDatabase(const std::filesystem::path& file);
    std::optional<LeaderboardEntry> entryOf(const std::string& board, const std::string& playerId);

    std::filesystem::path m_file;
    sqlite3* m_db = nullptr;
};

} // namespace engine
