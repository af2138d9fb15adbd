// SqliteScoreStore: the file, the writer thread's shared commits, and reads from memory.
#include "store/SqliteScoreStore.h"

#include <chrono>
#include <future>
#include <sqlite3.h>

#include "store/StoreError.h"

namespace server {

namespace {

// Keeps players and scores in SQLite and answers reads from maps in memory. A writing method wraps
// its SQL in a lambda and hands it to commit, which queues it and blocks; writerLoop runs the
// queued lambdas in one transaction and answers them. Only then does the calling thread make the
// same change in memory, under m_memory held exclusively, so a failed write leaves memory as it
// was. Reads hold m_memory shared and do not touch SQLite. The constructor uses the connection
// before the writer thread starts and the destructor after it has joined; in between it belongs to
// that thread.
const char* const kSchema = R"sql(
CREATE TABLE IF NOT EXISTS players(
  id INTEGER PRIMARY KEY,
  name TEXT NOT NULL,
  token_hash TEXT NOT NULL UNIQUE,
  created INTEGER NOT NULL);
CREATE TABLE IF NOT EXISTS scores(
  board TEXT NOT NULL,
  player INTEGER NOT NULL,
  score INTEGER NOT NULL,
  achieved INTEGER NOT NULL,
  PRIMARY KEY(board, player)) WITHOUT ROWID;
)sql";

std::int64_t nowSeconds() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

std::string text(sqlite3_stmt* s, int column) {
    const auto* p = sqlite3_column_text(s, column);
    // The byte count is asked for after the text, so it measures the UTF-8 form just fetched. SQL
    // NULL becomes an empty string.
    return p ? std::string(reinterpret_cast<const char*>(p),
                           static_cast<std::size_t>(sqlite3_column_bytes(s, column)))
             : std::string();
}

/// A prepared statement, reset for its next use when the scope ends.
class Bound {
public:
    explicit Bound(sqlite3_stmt* s) : m_s(s) {}
    // Runs also when check throws, after the error message has been read. SQLite refuses new
    // bindings on a statement that was stepped and not reset, so without this the next use of the
    // shared statement would fail.
    ~Bound() {
        sqlite3_reset(m_s);
        sqlite3_clear_bindings(m_s);
    }
    Bound(const Bound&) = delete;
    Bound& operator=(const Bound&) = delete;
    Bound& bind(int i, std::int64_t v) {
        sqlite3_bind_int64(m_s, i, v);
        return *this;
    }
    Bound& bind(int i, const std::string& v) {
        // SQLITE_TRANSIENT makes SQLite copy the bytes, so the string need not outlive the call.
        // Parameters count from 1, as ?1 does in the SQL.
        sqlite3_bind_text(m_s, i, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    int step() { return sqlite3_step(m_s); }
    sqlite3_stmt* get() const { return m_s; }

private:
    sqlite3_stmt* m_s;
};

} // namespace

struct SqliteScoreStore::Statements {
    sqlite3* db = nullptr;
    sqlite3_stmt* insertPlayer = nullptr;
    sqlite3_stmt* renamePlayer = nullptr;
    sqlite3_stmt* raiseScore = nullptr;

    // The caller owns the result: the destructor finalizes only the three statements held as
    // fields, so loadMemory finalizes its own.
    sqlite3_stmt* prepare(const char* sql) {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &s, nullptr) != SQLITE_OK)
            throw StoreError(std::string("cannot prepare a statement: ") + sqlite3_errmsg(db));
        return s;
    }
    // Finalizing a null statement does nothing, so this also works when preparing stopped halfway.
    ~Statements() {
        sqlite3_finalize(insertPlayer);
        sqlite3_finalize(renamePlayer);
        sqlite3_finalize(raiseScore);
    }
    void check(int rc, const char* what) const {
        if (rc != SQLITE_DONE && rc != SQLITE_ROW && rc != SQLITE_OK)
            throw StoreError(std::string(what) + ": " + sqlite3_errmsg(db));
    }
    // A token hash already in the table breaks its UNIQUE rule, so the step fails and check
    // throws; writerLoop then undoes this write alone.
    PlayerId addPlayer(const std::string& name, const std::string& tokenHash) {
        Bound b(insertPlayer);
        b.bind(1, name).bind(2, tokenHash).bind(3, nowSeconds());
        check(b.step(), "cannot add a player");
        // The id column is the table's rowid, so this is the new player's id. No other insert can
        // come between, since one thread at a time uses the connection.
        return sqlite3_last_insert_rowid(db);
    }
    void rename(PlayerId player, const std::string& name) {
        Bound b(renamePlayer);
        b.bind(1, player).bind(2, name);
        check(b.step(), "cannot rename a player");
    }
    void raise(const std::string& board, PlayerId player, std::int64_t score) {
        Bound b(raiseScore);
        b.bind(1, board).bind(2, player).bind(3, score).bind(4, nowSeconds());
        check(b.step(), "cannot keep a score");
    }
};

// Shared by the waiting caller and the writer's batch. The promise is answered once, after the
// batch's COMMIT has succeeded or failed.
struct SqliteScoreStore::Write {
    std::function<void(Statements&)> sql;
    std::promise<void> done;
};

SqliteScoreStore::SqliteScoreStore(const std::filesystem::path& file,
                                   const std::vector<std::string>& boards) {
    // The boards must exist before loadMemory, which skips the scores of any board not listed
    // here. The thread starts last, once the statements and the memory it works beside are ready.
    for (const std::string& board : boards)
        m_boards.try_emplace(board);
    openFile(file);
    loadMemory();
    m_writer = std::thread([this] { writerLoop(); });
}

SqliteScoreStore::~SqliteScoreStore() {
    {
        std::lock_guard lock(m_queueLock);
        m_stopping = true;
    }
    m_queueChanged.notify_all();
    if (m_writer.joinable()) m_writer.join();
    // Statements go before the connection they were prepared on, and both only after the join,
    // since the writer uses them until its queue is empty.
    m_statements.reset();
    sqlite3_close_v2(m_db);
}

void SqliteScoreStore::openFile(const std::filesystem::path& file) {
    // NOMUTEX turns off SQLite's own locking of the connection, so two threads must never use m_db
    // at once.
    if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                        nullptr) != SQLITE_OK) {
        const std::string why = m_db ? sqlite3_errmsg(m_db) : "out of memory";
        // A failed open can still hand back a connection, which holds the error message and has to
        // be closed.
        sqlite3_close_v2(m_db);
        m_db = nullptr;
        throw StoreError("cannot open " + file.string() + ": " + why);
    }
    // Acknowledged means on disk: every commit syncs the log (one commit serves many writes).
    const char* setup = "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL; PRAGMA busy_timeout=5000;";
    char* error = nullptr;
    for (const char* sql : {setup, kSchema}) {
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK) {
            const std::string why = error ? error : "unknown error";
            sqlite3_free(error);
            throw StoreError("cannot set up " + file.string() + ": " + why);
        }
    }
    m_statements = std::make_unique<Statements>();
    m_statements->db = m_db;
    m_statements->insertPlayer =
        m_statements->prepare("INSERT INTO players(name, token_hash, created) VALUES(?1, ?2, ?3)");
    m_statements->renamePlayer = m_statements->prepare("UPDATE players SET name = ?2 WHERE id = ?1");
    // The WHERE makes a lower or equal score change nothing: with 50 stored, 40 leaves both the
    // score and its time, while 70 replaces both. A row left alone is still a successful step, not
    // an error.
    m_statements->raiseScore = m_statements->prepare(
        "INSERT INTO scores(board, player, score, achieved) VALUES(?1, ?2, ?3, ?4) "
        "ON CONFLICT(board, player) DO UPDATE SET score = excluded.score, achieved = excluded.achieved "
        "WHERE excluded.score > scores.score");
}

void SqliteScoreStore::loadMemory() {
    sqlite3_stmt* players = m_statements->prepare("SELECT id, name, token_hash FROM players");
    while (sqlite3_step(players) == SQLITE_ROW) {
        const PlayerId id = sqlite3_column_int64(players, 0);
        m_names.emplace(id, text(players, 1));
        m_tokens.emplace(text(players, 2), id);
    }
    sqlite3_finalize(players);
    sqlite3_stmt* scores = m_statements->prepare("SELECT board, player, score FROM scores");
    while (sqlite3_step(scores) == SQLITE_ROW) {
        const auto board = m_boards.find(text(scores, 0));
        if (board != m_boards.end())
            board->second.raise(sqlite3_column_int64(scores, 1), sqlite3_column_int64(scores, 2));
    }
    sqlite3_finalize(scores);
}

void SqliteScoreStore::writerLoop() {
    for (;;) {
        std::deque<std::shared_ptr<Write>> batch;
        {
            std::unique_lock lock(m_queueLock);
            // Writes that arrive while a batch is committing gather in m_queue and form the next
            // batch. On stopping, a queue that still holds writes is taken and committed once more
            // before the loop returns.
            m_queueChanged.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            if (m_queue.empty()) return; // stopping, and every write answered
            batch.swap(m_queue);
        }
        // Each write in a savepoint of its own: one that fails is undone alone, the others commit.
        std::vector<std::exception_ptr> failures(batch.size());
        sqlite3_exec(m_db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
        for (std::size_t i = 0; i < batch.size(); ++i) {
            sqlite3_exec(m_db, "SAVEPOINT w", nullptr, nullptr, nullptr);
            try {
                batch[i]->sql(*m_statements);
                sqlite3_exec(m_db, "RELEASE w", nullptr, nullptr, nullptr);
            } catch (...) {
                failures[i] = std::current_exception();
                // ROLLBACK TO undoes the changes but leaves the savepoint open, so it must be
                // released as well.
                sqlite3_exec(m_db, "ROLLBACK TO w; RELEASE w", nullptr, nullptr, nullptr);
            }
        }
        const bool committed = sqlite3_exec(m_db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
        // The message is read before the ROLLBACK below, which would replace it.
        const std::string why = committed ? "" : sqlite3_errmsg(m_db);
        if (!committed) sqlite3_exec(m_db, "ROLLBACK", nullptr, nullptr, nullptr);
        // Tells whether the latest batch committed. One write that failed in its savepoint does
        // not clear it, and a later commit sets it again.
        m_healthy = committed;
        for (std::size_t i = 0; i < batch.size(); ++i) {
            if (!committed)
                batch[i]->done.set_exception(
                    std::make_exception_ptr(StoreError("the commit failed: " + why)));
            else if (failures[i])
                batch[i]->done.set_exception(failures[i]);
            else
                batch[i]->done.set_value();
        }
    }
}

void SqliteScoreStore::commit(std::function<void(Statements&)> write) {
    auto w = std::make_shared<Write>();
    w->sql = std::move(write);
    std::future<void> done = w->done.get_future();
    {
        std::lock_guard lock(m_queueLock);
        // Checked under the same lock as the push, so no write can join the queue after the writer
        // has found it empty and left, which would block its caller forever.
        if (m_stopping) throw StoreError("the store is closing");
        m_queue.push_back(w);
    }
    m_queueChanged.notify_one();
    // Blocks until the writer answers and rethrows its failure. This wait is why callers may
    // capture their locals by reference in the lambda.
    done.get();
}

Player SqliteScoreStore::createPlayer(const std::string& name, const std::string& tokenHash) {
    PlayerId id = 0;
    // The writer thread fills in id; commit returns only after that, so it is set when read below.
    commit([&](Statements& s) { id = s.addPlayer(name, tokenHash); });
    std::unique_lock lock(m_memory);
    m_names.emplace(id, name);
    m_tokens.emplace(tokenHash, id);
    return {id, name};
}

std::optional<Player> SqliteScoreStore::playerByToken(const std::string& tokenHash) {
    std::shared_lock lock(m_memory);
    const auto it = m_tokens.find(tokenHash);
    if (it == m_tokens.end()) return std::nullopt;
    // Each place that adds a token adds the player's name under the same exclusive lock, so at()
    // finds one.
    return Player{it->second, m_names.at(it->second)};
}

void SqliteScoreStore::renamePlayer(PlayerId player, const std::string& name) {
    commit([&](Statements& s) { s.rename(player, name); });
    std::unique_lock lock(m_memory);
    m_names[player] = name;
}

// Boards are added only in the constructor, so the lookup itself needs no lock. Reading or
// changing the returned index does need m_memory.
RankIndex& SqliteScoreStore::boardIndex(const std::string& board) {
    const auto it = m_boards.find(board);
    if (it == m_boards.end()) throw StoreError("no board " + board);
    return it->second;
}

Standing SqliteScoreStore::submit(const std::string& board, const Player& who, std::int64_t score) {
    const PlayerId player = who.id;
    boardIndex(board); // an unknown board never reaches the file
    commit([&](Statements& s) { s.raise(board, player, score); });
    // Taken after the commit, so readers are not held up while the disk syncs.
    std::unique_lock lock(m_memory);
    RankIndex& index = boardIndex(board);
    const std::int64_t best = index.raise(player, score);
    return {best, *index.rank(player)};
}

// The caller holds m_memory. `first` counts from 0 and ranks from 1, so a page with first = 20
// starts at rank 21.
BoardPage SqliteScoreStore::pageOf(const RankIndex& index, std::int64_t first, std::int64_t count) const {
    BoardPage page;
    page.total = index.size();
    std::int64_t rank = first + 1;
    for (const auto& [player, score] : index.slice(first, count)) {
        const auto name = m_names.find(player);
        page.entries.push_back({rank++, player, name == m_names.end() ? std::string() : name->second, score});
    }
    return page;
}

BoardPage SqliteScoreStore::top(const std::string& board, int limit) {
    std::shared_lock lock(m_memory);
    return pageOf(boardIndex(board), 0, limit);
}

std::optional<BoardPage> SqliteScoreStore::around(const std::string& board, PlayerId player, int span) {
    std::shared_lock lock(m_memory);
    const RankIndex& index = boardIndex(board);
    const auto rank = index.rank(player);
    if (!rank) return std::nullopt;
    // With rank 5 and span 2, first is 2 and the count 5, giving places 3 to 7. With rank 1, first
    // stops at 0 and the count is 3, giving places 1 to 3.
    const std::int64_t first = std::max<std::int64_t>(0, *rank - 1 - span);
    return pageOf(index, first, *rank - first + span);
}

bool SqliteScoreStore::healthy() {
    return m_healthy;
}

std::vector<PlayerId>
SqliteScoreStore::seed(const std::string& board,
                       const std::vector<std::tuple<std::string, std::string, std::int64_t>>& players) {
    std::vector<PlayerId> ids(players.size());
    // The whole list is one write in one savepoint, so a single failing player undoes them all and
    // nothing reaches memory.
    commit([&](Statements& s) {
        for (std::size_t i = 0; i < players.size(); ++i) {
            const auto& [name, hash, score] = players[i];
            ids[i] = s.addPlayer(name, hash);
            // A score of 0 is kept as a real score; only negative ones mean none.
            if (score >= 0) s.raise(board, ids[i], score);
        }
    });
    std::unique_lock lock(m_memory);
    RankIndex& index = boardIndex(board);
    for (std::size_t i = 0; i < players.size(); ++i) {
        const auto& [name, hash, score] = players[i];
        m_names.emplace(ids[i], name);
        m_tokens.emplace(hash, ids[i]);
        if (score >= 0) index.raise(ids[i], score);
    }
    return ids;
}

} // namespace server
