// LocalLeaderboard: the schema, prepared statements with bound values, ranks by score then order.
#include "engine/platform/games/LocalLeaderboard.h"

#include <span>
#include <sqlite3.h>
#include <string_view>
#include <system_error>

#include "engine/runtime/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

/// Long enough to ride out another program's commit; the service's thread waits, never a frame.
constexpr int kBusyTimeoutMs = 250;

// A row in boards marks a board as already seeded. The key of scores allows one row per player and
// board, and seq grows with each stored score, so equal scores can be ordered by who got there
// first. IF NOT EXISTS lets the same text run over a file or copy that holds some of the tables.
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
    // A failed prepare leaves m_stmt null. The binds then do nothing and step() answers
    // SQLITE_ERROR, so callers can chain the binds and check only the end.
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &m_stmt, nullptr); }
    ~Statement() { sqlite3_finalize(m_stmt); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool ok() const { return m_stmt != nullptr; }
    Statement& text(int index, std::string_view value) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the caller's string need not outlive
        // the call. Parameter indexes start at 1, while the column readers below count from 0.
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
    // For statements that return no rows: a row counts as failure here, just as an error does.
    bool run() { return step() == SQLITE_DONE; }
    std::int64_t columnInt(int i) const { return sqlite3_column_int64(m_stmt, i); }
    std::string columnText(int i) const {
        // The text is fetched before its byte count, because the fetch may convert the value and
        // change its length. SQL NULL becomes an empty string.
        const unsigned char* t = sqlite3_column_text(m_stmt, i);
        return t ? std::string(reinterpret_cast<const char*>(t),
                               static_cast<std::size_t>(sqlite3_column_bytes(m_stmt, i)))
                 : std::string();
    }

private:
    sqlite3_stmt* m_stmt = nullptr;
};

// Copies the UTF-8 bytes into a plain string, since a u8string cannot be joined to the log texts.
std::string pathText(const fs::path& p) {
    const std::u8string u = p.u8string();
    return std::string(u.begin(), u.end());
}

// On failure this gives the extended code, which tells apart causes that the basic code lumps
// together.
int execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK ? SQLITE_OK
                                                                         : sqlite3_extended_errcode(db);
}

/// The tables all exist already: nothing needs writing to use the file.
bool hasSchema(sqlite3* db) {
    // A file with only some of the tables counts fewer than 4, so the caller runs the schema again
    // and fills in the rest.
    Statement s(db, "SELECT count(*) FROM sqlite_schema WHERE type = 'table' AND "
                    "name IN ('players', 'boards', 'scores', 'achievements')");
    return s.step() == SQLITE_ROW && s.columnInt(0) == 4;
}

/// SQLITE_OK, or the code of why the file's bytes or its reading failed.
int checkReadable(sqlite3* db) {
    // A sound file answers with the single row "ok". Otherwise the rows describe faults, so
    // reading the first one is enough. If the check cannot run at all, the connection's own error
    // code is returned instead.
    Statement s(db, "PRAGMA quick_check");
    if (!s.ok()) return sqlite3_extended_errcode(db);
    const int rc = s.step();
    if (rc != SQLITE_ROW) return sqlite3_extended_errcode(db);
    return s.columnText(0) == "ok" ? SQLITE_OK : SQLITE_CORRUPT;
}

} // namespace

// Takes over the connection and starts as not paused; open() sets the paused state afterwards when
// the connection is a copy in memory.
LocalLeaderboard::LocalLeaderboard(fs::path file, SqliteHandle db)
    : m_file(std::move(file)), m_db(std::move(db)) {}

// Each step runs only while resultCode is still SQLITE_OK, so the first failure decides the code
// and the problem handed back. The connection is returned only when all steps passed.
SqliteHandle LocalLeaderboard::openFile(const fs::path& file, int& resultCode, StorageProblem& problem) {
    SqliteFile::Opened opened = SqliteFile::openReadWrite(file, kBusyTimeoutMs);
    sqlite3* db = opened.db.get();
    resultCode = opened.resultCode;
    if (resultCode == SQLITE_OK) resultCode = checkReadable(db);
    // SQLite may open a write-protected file for reading although writing was asked for. With the
    // tables already there, nothing below would have to write, and the failure would only show at
    // the first change.
    if (resultCode == SQLITE_OK && sqlite3_db_readonly(db, "main") == 1) resultCode = SQLITE_READONLY;
    if (resultCode == SQLITE_OK) resultCode = execute(db, "PRAGMA journal_mode = WAL");
    // Looking first spares a file that is already set up the write lock.
    if (resultCode == SQLITE_OK && !hasSchema(db)) {
        resultCode = execute(db, "BEGIN IMMEDIATE");
        if (resultCode == SQLITE_OK) resultCode = execute(db, kSchema);
        if (resultCode == SQLITE_OK) resultCode = execute(db, "COMMIT");
        // Undoes a half-made schema. The result is ignored, so resultCode keeps the first failure.
        if (resultCode != SQLITE_OK) execute(db, "ROLLBACK");
    }
    problem = SqliteFile::problemOf(db, resultCode, file);
    // Has to happen before the return below, where the handle lets go of the connection.
    if (SqliteFile::isDamage(resultCode)) SqliteFile::keepLogOnClose(db);
    if (resultCode != SQLITE_OK) return {};
    return std::move(opened.db);
}

// With `from` set, that open connection is copied; with null, the file is opened for reading here.
// An unreadable file still gives a board with empty tables. The handle is empty only if the memory
// database or its tables cannot be made.
SqliteHandle LocalLeaderboard::copyIntoMemory(const fs::path& file, sqlite3* from) {
    sqlite3* raw = nullptr;
    sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr);
    SqliteHandle memory(raw);
    if (!raw) return {};
    SqliteHandle reader;
    // Tries the plain read-only mode first and the immutable one only if that gave nothing
    // readable. `reader` is declared outside the loop because `from` points into it until the
    // backup is done.
    for (const auto mode : {SqliteFile::ReadMode::ReadOnly, SqliteFile::ReadMode::Immutable}) {
        if (from) break;
        SqliteFile::Opened opened = SqliteFile::openForReading(file, mode, 0);
        if (opened.resultCode == SQLITE_OK && checkReadable(opened.db.get()) == SQLITE_OK) {
            reader = std::move(opened.db);
            from = reader.get();
        }
    }
    if (from) {
        // A step of -1 copies all pages in one go. The results are not checked: if nothing was
        // copied, the schema below still makes the tables.
        if (sqlite3_backup* backup = sqlite3_backup_init(raw, "main", from, "main")) {
            sqlite3_backup_step(backup, -1);
            sqlite3_backup_finish(backup);
        }
    }
    SqliteFile::harden(raw, 0);
    // Whatever could be read, the board in memory has every table.
    if (execute(raw, kSchema) != SQLITE_OK) return {};
    return memory;
}

// Ends in one of three ways: a board on the file, a paused board in memory, or null. Only damage
// moves the file aside; a lock or a full disk leaves it in place and leads to the copy in memory.
std::unique_ptr<LocalLeaderboard> LocalLeaderboard::open(const fs::path& given) {
    const fs::path file = SqliteFile::plainName(given);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec || fs::is_directory(file, ec)) {
        // No file can ever live there (its folder is a file, or it is a folder): no board at all.
        Log::playerWarning("games: cannot keep a board at " + pathText(file));
        return nullptr;
    }
    int rc = SQLITE_OK;
    StorageProblem problem = StorageProblem::None;
    SqliteHandle db = openFile(file, rc, problem);
    if (!db && SqliteFile::isDamage(rc)) {
        // SQLite says the bytes are not a board: keep them for a look, start a fresh one.
        std::string error;
        if (const std::optional<fs::path> aside = SqliteFile::moveAside(file, error)) {
            Log::playerWarning("games: " + pathText(file) + " is not a usable games file; moved it to " +
                               pathText(*aside) + " and started a fresh one");
            // The second attempt overwrites rc and problem, so a paused board reports why the
            // fresh file failed and not the old damage.
            db = openFile(file, rc, problem);
        } else {
            Log::playerWarning("games: " + pathText(file) + " is damaged and could not be moved aside (" +
                               error + ")");
        }
    }
    if (db) return std::unique_ptr<LocalLeaderboard>(new LocalLeaderboard(file, std::move(db)));
    SqliteHandle memory = copyIntoMemory(file, nullptr);
    if (!memory) return nullptr;
    std::unique_ptr<LocalLeaderboard> board(new LocalLeaderboard(file, std::move(memory)));
    // A paused board needs a reason to report, so a failure without a known problem counts as
    // Failing.
    board->m_problem = problem == StorageProblem::None ? StorageProblem::Failing : problem;
    board->m_paused = true;
    board->m_health.report(board->m_problem, 0);
    Log::playerWarning("games: cannot write " + pathText(file) + " for now (" +
                       std::string(describe(board->m_problem)) +
                       "); the board is kept in memory and saved as soon as the file can be written");
    return board;
}

// A last try, made only when changes are waiting. If it fails, they are lost with this object, and
// the warning says how many.
LocalLeaderboard::~LocalLeaderboard() {
    if (!m_paused || m_waiting.empty() || retry()) return;
    Log::playerWarning("games: " + std::to_string(m_waiting.size()) + " changes could not be saved to " +
                       pathText(m_file) + " before quitting (" + std::string(describe(m_problem)) + ")");
}

// Runs one change on either database, inside the transaction that applyAll() opened. On false, the
// connection still holds the error for applyAll() to read.
bool LocalLeaderboard::applyOne(sqlite3* db, const Change& change) {
    switch (change.kind) {
    case Change::Kind::Player: {
        Statement s(db,
                    "INSERT INTO players (id, name, signed_in) VALUES (?1, ?2, ?3) "
                    "ON CONFLICT (id) DO UPDATE SET name = excluded.name, signed_in = excluded.signed_in");
        return s.text(1, change.id).text(2, change.other).integer(3, change.number).run();
    }
    case Change::Kind::Rename: {
        // Matching no rows is a success too, so a player without scores can be renamed.
        Statement s(db, "UPDATE scores SET name = ?2 WHERE player = ?1");
        return s.text(1, change.id).text(2, change.other).run();
    }
    case Change::Kind::Seed: {
        Statement mark(db, "INSERT OR IGNORE INTO boards (id) VALUES (?1)");
        if (!mark.text(1, change.id).run()) return false;
        // No row changed means the board was marked before, so its house scores are left alone.
        // This matters when a waiting seed reaches a file that was seeded in the meantime. The
        // count must be read before another insert replaces it.
        if (sqlite3_changes(db) == 0) return true;
        int n = 0;
        for (const HouseScore& h : change.house) {
            // The players are named house:1, house:2 and so on. Each seq is one above the highest
            // in the table, starting at 1 when it is empty, so equal house scores rank in list
            // order.
            Statement s(db, "INSERT OR IGNORE INTO scores (board, player, name, score, seq) VALUES "
                            "(?1, ?2, ?3, ?4, (SELECT coalesce(max(seq), 0) + 1 FROM scores))");
            if (!s.text(1, change.id)
                     .text(2, "house:" + std::to_string(++n))
                     .text(3, h.name)
                     .integer(4, h.score)
                     .run())
                return false;
        }
        return true;
    }
    case Change::Kind::Score: {
        // Only a higher score replaces the held one. With 500 held, reporting 500 or 400 changes
        // nothing and still succeeds, and the old seq keeps its place among ties; 600 takes a new
        // seq behind all others. The name comes from players, or is the id when there is no such
        // row.
        Statement s(db,
                    "INSERT INTO scores (board, player, name, score, seq) VALUES "
                    "(?1, ?2, coalesce((SELECT name FROM players WHERE id = ?2), ?2), ?3, "
                    "(SELECT coalesce(max(seq), 0) + 1 FROM scores)) "
                    "ON CONFLICT (board, player) DO UPDATE SET score = excluded.score, seq = excluded.seq, "
                    "name = excluded.name WHERE excluded.score > scores.score");
        return s.text(1, change.id).text(2, change.other).integer(3, change.number).run();
    }
    case Change::Kind::Achievement: {
        // Adds to the held steps, so 5 held and 3 reported give 8. The cap applies to this sum,
        // not to the first insert.
        Statement s(db,
                    "INSERT INTO achievements (id, player, steps) VALUES (?1, ?2, ?3) "
                    "ON CONFLICT (id, player) DO UPDATE SET steps = min(steps + excluded.steps, 1000000000)");
        return s.text(1, change.id).text(2, change.other).integer(3, change.number).run();
    }
    }
    return false;
}

// Stops at the first change that fails. Its code is read before ROLLBACK, which would replace it
// on the connection. An empty list still takes the write lock and commits, so it shows whether the
// file can be written.
int LocalLeaderboard::applyAll(sqlite3* db, std::span<const Change> changes) {
    int rc = execute(db, "BEGIN IMMEDIATE");
    for (std::size_t i = 0; rc == SQLITE_OK && i < changes.size(); ++i)
        if (!applyOne(db, changes[i])) rc = sqlite3_extended_errcode(db);
    if (rc == SQLITE_OK) rc = execute(db, "COMMIT");
    if (rc != SQLITE_OK) execute(db, "ROLLBACK");
    return rc;
}

bool LocalLeaderboard::write(Change change) {
    // The service's own thread may wait on the disk: every change while paused tries the file.
    if (m_paused) retry();
    // Tested anew and not as an else: a retry that worked has cleared m_paused, and the change
    // then goes straight to the file.
    if (!m_paused) {
        const int rc = applyAll(m_db.get(), std::span(&change, 1));
        if (rc == SQLITE_OK) return true;
        // The file cannot take it: carry on from a copy of what it holds, and keep the change.
        m_problem = SqliteFile::problemOf(m_db.get(), rc, m_file);
        if (m_problem == StorageProblem::None) m_problem = StorageProblem::Failing;
        Log::playerWarning("games: could not write to " + pathText(m_file) + " (" +
                           SqliteFile::reason(m_db.get(), rc, "write") +
                           "); changes are kept in memory and saved when writing works again");
        // applyAll() has rolled the failed change back, so the copy lacks it and the code below
        // applies it exactly once.
        SqliteHandle memory = copyIntoMemory(m_file, m_db.get());
        if (!memory) return false;
        m_db = std::move(memory);
        m_paused = true;
    }
    // Applied to the copy so that reads show it at once, and listed for the file only if that
    // worked. It must run before the move, which empties the change.
    const bool applied = applyAll(m_db.get(), std::span(&change, 1)) == SQLITE_OK;
    if (applied) m_waiting.push_back(std::move(change));
    m_health.report(m_problem, m_waiting.size());
    return applied;
}

bool LocalLeaderboard::retryNow() {
    return !m_paused || retry();
}

// Works on a new connection and leaves m_db and the list untouched until the commit has succeeded,
// so a failed try loses nothing.
bool LocalLeaderboard::retry() {
    int rc = SQLITE_OK;
    StorageProblem problem = StorageProblem::None;
    SqliteHandle file = openFile(m_file, rc, problem);
    // The waiting changes go into what the file holds now, all of them or none.
    const int written = file ? applyAll(file.get(), m_waiting) : rc;
    if (written != SQLITE_OK) {
        if (file) problem = SqliteFile::problemOf(file.get(), written, m_file);
        // Without a new reason, the earlier one stays.
        if (problem != StorageProblem::None) m_problem = problem;
        m_health.report(m_problem, m_waiting.size());
        return false;
    }
    const std::size_t saved = m_waiting.size();
    // The copy can go: each change it took while paused is in the list just committed. Reads now
    // show the file, merged with what it held: a waiting 600 does not replace a 700 found there.
    m_db = std::move(file);
    m_waiting.clear();
    m_paused = false;
    m_problem = StorageProblem::None;
    m_health.report(StorageProblem::None, 0);
    Log::playerInfo("games: writing to " + pathText(m_file) + " works again; " + std::to_string(saved) +
                    " waiting changes are saved");
    return true;
}

bool LocalLeaderboard::savePlayer(const std::string& playerId, const std::string& displayName,
                                  bool signedIn) {
    return write({Change::Kind::Player, playerId, displayName, signedIn ? 1 : 0, {}});
}

std::optional<bool> LocalLeaderboard::isSignedIn(const std::string& playerId) {
    Statement s(m_db.get(), "SELECT signed_in FROM players WHERE id = ?1");
    s.text(1, playerId);
    // None also stands for a failed query. While paused, this reads the copy in memory and so sees
    // the waiting changes.
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return s.columnInt(0) != 0;
}

std::optional<std::string> LocalLeaderboard::playerName(const std::string& playerId) {
    Statement s(m_db.get(), "SELECT name FROM players WHERE id = ?1");
    s.text(1, playerId);
    if (s.step() != SQLITE_ROW) return std::nullopt;
    return s.columnText(0);
}

bool LocalLeaderboard::renamePlayer(const std::string& playerId, const std::string& displayName,
                                    bool signedIn) {
    // Two separate transactions. If the second fails, the player already has the new name while
    // older scores keep the former one; later scores take theirs from the player's row.
    if (!savePlayer(playerId, displayName, signedIn)) return false;
    // The board's rows carry the name they were set under: they follow it through the same writes.
    return write({Change::Kind::Rename, playerId, displayName, 0, {}});
}

bool LocalLeaderboard::seedBoard(const std::string& board, const std::vector<HouseScore>& house) {
    {
        // Spares a known board the write transaction. The inner scope finalises the statement
        // before write(), which may replace the connection it belongs to.
        Statement known(m_db.get(), "SELECT 1 FROM boards WHERE id = ?1");
        if (known.text(1, board).step() == SQLITE_ROW) return true;
    }
    // The mark and the house rows in one transaction: a kill halfway leaves none of them.
    return write({Change::Kind::Seed, board, {}, 0, house});
}

bool LocalLeaderboard::reportScore(const std::string& board, const std::string& playerId,
                                   std::int64_t score) {
    return write({Change::Kind::Score, board, playerId, score, {}});
}

bool LocalLeaderboard::incrementAchievement(const std::string& achievementId, const std::string& playerId,
                                            int steps) {
    // Nothing to add counts as success; a negative number would otherwise lower the held steps.
    if (steps <= 0) return true;
    return write({Change::Kind::Achievement, achievementId, playerId, steps, {}});
}

std::int64_t LocalLeaderboard::achievementSteps(const std::string& achievementId,
                                                const std::string& playerId) {
    Statement s(m_db.get(), "SELECT steps FROM achievements WHERE id = ?1 AND player = ?2");
    s.text(1, achievementId).text(2, playerId);
    return s.step() == SQLITE_ROW ? s.columnInt(0) : 0;
}

std::optional<LeaderboardEntry> LocalLeaderboard::entryOf(const std::string& board,
                                                          const std::string& playerId) {
    // The rank is one more than the number of better entries, where an equal score reached earlier
    // counts as better. With 900, 700 (seq 2) and 700 (seq 5), the last has two ahead of it and
    // ranks 3. This must match the order used in view().
    Statement s(m_db.get(), "SELECT me.name, me.score, "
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
    Statement s(m_db.get(), "SELECT player, name, score FROM scores WHERE board = ?1 "
                            "ORDER BY score DESC, seq ASC LIMIT ?2");
    // SQLite takes a negative LIMIT as no limit, so counts below zero become 0 and give an empty
    // top.
    s.text(1, board).integer(2, count > 0 ? count : 0);
    while (s.step() == SQLITE_ROW) {
        LeaderboardEntry e;
        // The first row gets 1. Since seq is unique, this agrees with the rank that entryOf()
        // counts.
        e.rank = static_cast<int>(v.top.size()) + 1;
        e.playerId = s.columnText(0);
        e.displayName = s.columnText(1);
        e.score = s.columnInt(2);
        v.top.push_back(std::move(e));
    }
    // Looked up on its own, so a player below the first `count` rows is still found.
    v.player = entryOf(board, playerId);
    return v;
}

} // namespace engine
