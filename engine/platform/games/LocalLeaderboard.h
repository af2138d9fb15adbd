// The games service's own records on this machine: players, best scores per board, achievements.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/platform/games/LeaderboardView.h"
#include "engine/prefs/SqliteFile.h"
#include "engine/prefs/StorageHealth.h"

struct sqlite3;

namespace engine {

/// A score the board starts with (the house table of an arcade cabinet), so a new board is not
/// empty. Seeded once per board, the first time the board is used.
struct HouseScore {
    std::string name;
    std::int64_t score = 0;
};

/// One SQLite file under SqliteFile's policy. Every value reaches SQL as a bound parameter. Not
/// thread-safe: the games service uses it from its own thread only. A file SQLite calls damaged is
/// moved aside and a fresh one takes its place. A file that cannot be written now (no space, a
/// read-only folder or file, a lock, permissions) stays where it is: the board carries on from a
/// copy in memory of whatever could be read of it, keeps every change in a list, and writes the
/// list into the file in one transaction once it can (tried at every change and at destruction). The changes
/// merge by their meaning: a score keeps the larger, achievement steps add, a sign-in takes the session's.
/// Its state goes to StorageHealth.
class LocalLeaderboard {
public:
    /// Null only when not even a board in memory can be made.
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
    /// True while changes wait in memory because the file cannot be written.
    bool savingPaused() const { return m_paused; }
    StorageProblem problem() const { return m_problem; }
    std::size_t pendingChanges() const { return m_waiting.size(); }
    /// Writes the waiting changes if the file can be written now.
    bool retryNow();

private:
    /// One change, as it is applied to the file or to the copy in memory.
    struct Change {
        enum class Kind { Player, Rename, Seed, Score, Achievement } kind;
        std::string id;    ///< player, board or achievement
        std::string other; ///< display name, or the player of a score or achievement
        std::int64_t number = 0;
        std::vector<HouseScore> house;
    };

    LocalLeaderboard(std::filesystem::path file, SqliteHandle db);
    /// A usable connection on the file (schema made), or the result code of why not.
    static SqliteHandle openFile(const std::filesystem::path& file, int& resultCode, StorageProblem& problem);
    /// A board in memory holding what can be read of `file` (nothing when it cannot be read).
    static SqliteHandle copyIntoMemory(const std::filesystem::path& file, sqlite3* from);
    static bool applyOne(sqlite3* db, const Change& change);
    /// In one transaction: all of them or none. SQLITE_OK or why not.
    static int applyAll(sqlite3* db, std::span<const Change> changes);
    bool write(Change change);
    bool retry();
    std::optional<LeaderboardEntry> entryOf(const std::string& board, const std::string& playerId);

    std::filesystem::path m_file;
    SqliteHandle m_db; ///< the file's connection, or the copy in memory while paused
    bool m_paused = false;
    StorageProblem m_problem = StorageProblem::None;
    std::vector<Change> m_waiting;
    StorageHealth::Reporter m_health;
};

} // namespace engine
