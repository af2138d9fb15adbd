// LocalLeaderboard: the schema, prepared statements with bound values, ranks by score then order.
#include "engine/platform/games/LocalLeaderboard.h"

#include <sqlite3.h>
#include <string_view>
#include <system_error>

#include "engine/runtime/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players (
    id TEXT PRIMARY KEY NOT NULL,
    name TEXT NOT NULL,
    signed_in INTEGER NOT NULL DEFAULT 0
);
CREATE TABLE IF NOT EXISTS boards (id TEXT PRIMARY KEY NOT NULL);
CREATE TABLE IF NOT EXISTS scores (
    board TEXT NOT NULL,
    player TEXT NOT NULL,
    name TEXT NOT NULL,
    score INTEGER NOT NULL,
    seq INTEGER NOT NULL,
    PRIMARY KEY (board, player)
);
CREATE TABLE IF NOT EXISTS achievements (
    id TEXT NOT NULL,
    player TEXT NOT NULL,
    steps INTEGER NOT NULL,
    PRIMARY KEY (id, player)
);
)sql";

/// A prepared statement, finalised when it goes out of scope.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    Statement& text(int index, std::string_view value) {
        if (m_stmt)
            sqlite3_bind_text(m_stmt, index, value.data(), static_cast<int>(value.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& integer(int index, std::int64_t value) {
        if (m_stmt) sqlite3_bind_int64(m_stmt, index, value);
        return *this;
    }
    /// SQLITE_ROW, SQLITE_DONE or an error code.
    int step() { return m_stmt ? sqlite3_step(m_stmt) : SQLITE_ERROR; }
    bool run() { return step() == SQLITE_DONE; }
    std::int64_t columnInt(int i) const { return sqlite3_column_int64(m_stmt, i); }
    std::string columnText(int i) const {
        const unsigned char* t = sqlite3_column_text(m_stmt, i);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, i)))
                 : std::string();
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

/// The file may have come from anywhere: nothing in it may run code.
void harden(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
}

std::string pathText(const fs::path& p) {
    const std::u8string u = p.u8string();
    return std::string(u.begin(), u.end());
}

} // namespace

sqlite3* LocalLeaderboard::openDatabase(const fs::path& file) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(pathText(file).c_str(), &db,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (rc == SQLITE_OK) {
        harden(db);
        if (sqlite3_exec(db, "PRAGMA journal_mode = WAL;", nullptr, nullptr, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, kSchema, nullptr, nullptr, nullptr) == SQLITE_OK)
            return db;
    }
    Log::warning("games: cannot use " + pathText(file) + " (" +
                 (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)) + ")");
    sqlite3_close_v2(db);
    return nullptr;
}

std::unique_ptr<LocalLeaderboard> LocalLeaderboard::open(const fs::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) fs::create_directories(file.parent_path(), ec);
    sqlite3* db = openDatabase(file);
    if (!db && fs::is_regular_file(file, ec)) {
        // Not a database of ours (or damaged): keep it for a look, start a fresh board.
        fs::path aside = file;
        aside += ".corrupt";
        fs::rename(file, aside, ec);
        for (const char* suffix : {"-wal", "-shm"}) {
            fs::path companion = file;
            companion += suffix;
            fs::remove(companion, ec);
        }
        Log::warning("games: moved " + pathText(file) + " aside to " + pathText(aside));
        db = openDatabase(file);
    }
    if (!db) return nullptr;
    return std::unique_ptr<LocalLeaderboard>(new LocalLeaderboard(file, db));
}

LocalLeaderboard::~LocalLeaderboard() {
    sqlite3_close_v2(m_db);
}

bool LocalLeaderboard::savePlayer(const std::string& playerId, const std::string& displayName,
                                  bool signedIn) {
    Statement s(m_db, "INSERT INTO players (id, name, signed_in) VALUES (?1, ?2, ?3) "
                      "ON CONFLICT (id) DO UPDATE SET name = excluded.name, signed_in = excluded.signed_in");
    return s.text(1, playerId).text(2, displayName).integer(3, signedIn ? 1 : 0).run();
}

std::optional<bool> LocalLeaderboard::isSignedIn(const std::string& playerId) {
    Statement s(m_db, "SELECT signed_in FROM players WHERE id = ?1");
    s.text(1, playerId);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return s.columnInt(0) != 0;
}

std::optional<std::string> LocalLeaderboard::playerName(const std::string& playerId) {
    Statement s(m_db, "SELECT name FROM players WHERE id = ?1");
    s.text(1, playerId);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return s.columnText(0);
}

bool LocalLeaderboard::renamePlayer(const std::string& playerId, const std::string& displayName,
                                    bool signedIn) {
    if (!savePlayer(playerId, displayName, signedIn)) return false;
    Statement s(m_db, "UPDATE scores SET name = ?2 WHERE player = ?1");
    return s.text(1, playerId).text(2, displayName).run();
}

bool LocalLeaderboard::seedBoard(const std::string& board, const std::vector<HouseScore>& house) {
    Statement mark(m_db, "INSERT OR IGNORE INTO boards (id) VALUES (?1)");
    if (!mark.text(1, board).run()) return false;
    if (sqlite3_changes(m_db) == 0) return true;
    int n = 0;
    for (const HouseScore& h : house) {
        Statement s(m_db, "INSERT OR IGNORE INTO scores (board, player, name, score, seq) VALUES "
                          "(?1, ?2, ?3, ?4, (SELECT coalesce(max(seq), 0) + 1 FROM scores))");
        s.text(1, board).text(2, "house:" + std::to_string(++n)).text(3, h.name).integer(4, h.score).run();
    }
    return true;
}

bool LocalLeaderboard::reportScore(const std::string& board, const std::string& playerId,
                                   std::int64_t score) {
    Statement s(m_db, "INSERT INTO scores (board, player, name, score, seq) VALUES "
                      "(?1, ?2, coalesce((SELECT name FROM players WHERE id = ?2), ?2), ?3, "
                      "(SELECT coalesce(max(seq), 0) + 1 FROM scores)) "
                      "ON CONFLICT (board, player) DO UPDATE SET score = excluded.score, seq = excluded.seq, "
                      "name = excluded.name WHERE excluded.score > scores.score");
    return s.text(1, board).text(2, playerId).integer(3, score).run();
}

bool LocalLeaderboard::incrementAchievement(const std::string& achievementId, const std::string& playerId,
                                            int steps) {
    if (steps <= 0) return true;
    Statement s(m_db,
                "INSERT INTO achievements (id, player, steps) VALUES (?1, ?2, ?3) "
                "ON CONFLICT (id, player) DO UPDATE SET steps = min(steps + excluded.steps, 1000000000)");
    return s.text(1, achievementId).text(2, playerId).integer(3, steps).run();
}

std::int64_t LocalLeaderboard::achievementSteps(const std::string& achievementId,
                                                const std::string& playerId) {
    Statement s(m_db, "SELECT steps FROM achievements WHERE id = ?1 AND player = ?2");
    s.text(1, achievementId).text(2, playerId);
    return s.step() == SQLITE_ROW ? s.columnInt(0) : 0;
}

std::optional<LeaderboardEntry> LocalLeaderboard::entryOf(const std::string& board,
                                                          const std::string& playerId) {
    Statement s(m_db, "SELECT me.name, me.score, "
                      "(SELECT count(*) FROM scores o WHERE o.board = me.board AND "
                      "(o.score > me.score OR (o.score = me.score AND o.seq < me.seq))) + 1 "
                      "FROM scores me WHERE me.board = ?1 AND me.player = ?2");
    s.text(1, board).text(2, playerId);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    LeaderboardEntry e;
    e.playerId = playerId;
    e.displayName = s.columnText(0);
    e.score = s.columnInt(1);
    e.rank = static_cast<int>(s.columnInt(2));
    return e;
}

LeaderboardView LocalLeaderboard::view(const std::string& board, const std::string& playerId, int count) {
    LeaderboardView v;
    v.leaderboardId = board;
    Statement s(m_db, "SELECT player, name, score FROM scores WHERE board = ?1 "
                      "ORDER BY score DESC, seq ASC LIMIT ?2");
    s.text(1, board).integer(2, count > 0 ? count : 0);
    while (s.step() == SQLITE_ROW) {
        LeaderboardEntry e;
        e.rank = static_cast<int>(v.top.size()) + 1;
        e.playerId = s.columnText(0);
        e.displayName = s.columnText(1);
        e.score = s.columnInt(2);
        v.top.push_back(std::move(e));
    }
    v.player = entryOf(board, playerId);
    return v;
}

} // namespace engine
