// The preference store on disk: opening (with recovery from damaged files), loading, writing, and
// carrying on in memory while the file cannot be written.
#include "engine/prefs/SqlitePreferenceStore.h"

#include "engine/prefs/WalCheckpointer.h"
#include "engine/runtime/Log.h"

#include <sqlite3.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <optional>
#include <system_error>
#include <utility>

namespace engine {
namespace {

namespace fs = std::filesystem;

/// Marks the file as ours ("PREF"): a database of another program is never mistaken for a store.
constexpr int kApplicationId = 0x50524546;
constexpr int kSchemaVersion = 1;
/// Long enough to ride out another process's commit, short enough not to freeze a frame for long.
constexpr int kBusyTimeoutMs = 250;
/// Log pages after which the worker checkpoints: a small log fits a nearly full disk and keeps the next
/// launch quick, and the frame thread never pays for the copy.
constexpr int kCheckpointPages = 16;

// No type on `value`: SQLite then keeps each value's own storage class, so 3.0f stays REAL and
// is not folded into the integer 3. `type` is the PreferenceValue index (0 int, 1 float); it is
// needed because SQLite stores a NaN as NULL. A file is accepted only if its one table reads
// exactly so: anything else was not made by this code.
constexpr const char* kCreateTableSql = "CREATE TABLE prefs ("
                                        "key TEXT PRIMARY KEY NOT NULL, "
                                        "type INTEGER NOT NULL CHECK (type IN (0, 1)), "
                                        "value"
                                        ") WITHOUT ROWID";
constexpr const char* kSetHeaderSql = "PRAGMA application_id = 1347568966; PRAGMA user_version = 1;";
static_assert(kApplicationId == 1347568966, "the schema text repeats the application id");
static_assert(kSchemaVersion == 1, "the schema text repeats the schema version");

constexpr const char* kSelectAllSql = "SELECT key, type, value FROM prefs";
constexpr const char* kUpsertSql =
    "INSERT INTO prefs (key, type, value) VALUES (?1, ?2, ?3) "
    "ON CONFLICT (key) DO UPDATE SET type = excluded.type, value = excluded.value";
constexpr const char* kDeleteSql = "DELETE FROM prefs WHERE key = ?1";
constexpr const char* kDeleteAllSql = "DELETE FROM prefs";

std::string pathText(const fs::path& path) {
    return path.string();
}

void warnUnavailable(const fs::path& file, const std::string& reason) {
    Log::playerWarning("prefs: cannot use " + pathText(file) + " (" + reason + ")");
}

int execute(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr);
}

/// Runs a statement expected to answer one row and hands its first column to `read`.
template <typename Read> int queryFirstColumn(sqlite3* db, const char* sql, Read read) {
    sqlite3_stmt* statement = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &statement, nullptr);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) {
        read(statement);
        rc = SQLITE_OK;
    } else if (rc == SQLITE_DONE) {
        rc = SQLITE_ERROR;
    }
    sqlite3_finalize(statement);
    return rc;
}

int queryInt(sqlite3* db, const char* sql, long long& out) {
    return queryFirstColumn(db, sql, [&](sqlite3_stmt* s) { out = sqlite3_column_int64(s, 0); });
}

int queryText(sqlite3* db, const char* sql, std::string& out) {
    return queryFirstColumn(db, sql, [&](sqlite3_stmt* s) {
        const unsigned char* text = sqlite3_column_text(s, 0);
        out.assign(text ? reinterpret_cast<const char*>(text) : "",
                   static_cast<std::size_t>(sqlite3_column_bytes(s, 0)));
    });
}

struct DatabaseHeader {
    long long objects = 0; // tables, indexes and the like; none in a new file
    long long applicationId = 0;
    long long version = 0;
    std::string tableSql; // how the prefs table was created; empty without one
};

int readHeader(sqlite3* db, DatabaseHeader& header) {
    int rc = queryInt(db, "SELECT count(*) FROM sqlite_schema", header.objects);
    if (rc == SQLITE_OK) rc = queryInt(db, "PRAGMA application_id", header.applicationId);
    if (rc == SQLITE_OK) rc = queryInt(db, "PRAGMA user_version", header.version);
    if (rc == SQLITE_OK)
        rc = queryText(
            db,
            "SELECT coalesce((SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = 'prefs'), '')",
            header.tableSql);
    return rc;
}

/// The key's bytes exactly as given, never spliced into SQL.
bool bindKey(sqlite3_stmt* statement, std::string_view key) {
    if (key.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) return false;
    // An empty view may carry a null pointer, which SQLite would bind as NULL instead of "".
    const char* bytes = key.data() ? key.data() : "";
    return sqlite3_bind_text(statement, 1, bytes, static_cast<int>(key.size()), SQLITE_STATIC) == SQLITE_OK;
}

/// One row as stored by persist(); rows that could not have come from it are refused.
std::optional<PreferenceValue> readValue(sqlite3_stmt* statement) {
    if (sqlite3_column_type(statement, 1) != SQLITE_INTEGER) return std::nullopt;
    const long long type = sqlite3_column_int64(statement, 1);
    const int storage = sqlite3_column_type(statement, 2);
    if (type == 0) {
        if (storage != SQLITE_INTEGER) return std::nullopt;
        const long long value = sqlite3_column_int64(statement, 2);
        if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
            return std::nullopt;
        return PreferenceValue(std::in_place_type<int>, static_cast<int>(value));
    }
    if (type == 1) {
        if (storage == SQLITE_NULL)
            return PreferenceValue(std::in_place_type<float>, std::numeric_limits<float>::quiet_NaN());
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) return std::nullopt;
        const double value = sqlite3_column_double(statement, 2);
        if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max()) return std::nullopt;
        return PreferenceValue(std::in_place_type<float>, static_cast<float>(value));
    }
    return std::nullopt;
}

/// The saturated sum: a balance at the top of the range stays there rather than wrap to a debt.
int addSaturated(long long a, long long b) {
    const long long sum = a + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

const int* asInt(const PreferenceValue* value) {
    return value ? std::get_if<int>(value) : nullptr;
}

} // namespace

void SqlitePreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, MergeRules rules)
    : m_file(std::move(file)), m_rules(rules) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    // The last chance of this session to keep what the player earned.
    const bool saved = !m_paused || retryPending(true, kBusyTimeoutMs);
    // Joined before the connection closes; closing the last connection checkpoints what is left.
    m_checkpointer.reset();
    if (saved) return;
    Log::playerWarning("prefs: " + std::to_string(pendingChanges()) + " changes could not be saved to " +
                       pathText(m_file) + " before quitting (" + m_pauseReason + ")");
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const std::filesystem::path& given,
                                                                   MergeRules rules) {
    const fs::path file = SqliteFile::plainName(given);
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        warnUnavailable(file, "cannot create its directory: " + ec.message());
        return nullptr;
    }
    if (fs::is_directory(file, ec)) {
        warnUnavailable(file, "it is a directory");
        return nullptr;
    }

    Attempt attempt = connect(file, kBusyTimeoutMs);
    if (attempt.outcome == Outcome::DamagedFile) {
        // Closed before the move, and without touching the -wal, which goes with the copy.
        SqliteFile::keepLogOnClose(attempt.connection.db.get());
        attempt.connection = Connection{};
        std::string moveError;
        const std::optional<fs::path> movedTo = SqliteFile::moveAside(file, moveError);
        if (!movedTo) {
            warnUnavailable(file, attempt.reason + "; could not move it aside: " + moveError);
            return nullptr;
        }
        Log::playerWarning("prefs: " + pathText(file) + " is not a usable preference file (" +
                           attempt.reason + "); moved it to " + pathText(*movedTo) +
                           " and started a fresh one");
        attempt = connect(file, kBusyTimeoutMs);
        if (attempt.outcome == Outcome::DamagedFile) {
            warnUnavailable(file, attempt.reason);
            return nullptr;
        }
    }

    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file, rules));
    if (attempt.outcome == Outcome::Usable && !attempt.connection.readOnly) {
        if (attempt.skippedRows > 0)
            Log::playerWarning("prefs: ignored " + std::to_string(attempt.skippedRows) +
                               " unreadable entries in " + pathText(file));
        store->adopt(attempt);
        store->startCheckpointer();
        return store;
    }
    // The file stays where it is. The player still sees what they own if it can be read at all.
    StorageProblem problem = attempt.problem;
    std::string reason = attempt.reason;
    if (attempt.outcome == Outcome::Usable) { // opened, but read-only for this user
        problem = SqliteFile::problemOf(SQLITE_READONLY, 0, file);
        reason = "it is read-only for this user";
    }
    if (!attempt.values) attempt = readWithoutWriting(file);
    if (attempt.values) {
        store->m_values = *attempt.values;
        store->m_base = std::move(*attempt.values);
    } else {
        reason += "; its values could not be read, the game starts from the defaults";
    }
    store->pause(problem, reason);
    store->m_nextRetry = std::chrono::steady_clock::now() + retryInterval;
    return store;
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::connect(const std::filesystem::path& file,
                                                              int busyTimeoutMs) {
    Attempt attempt;
    SqliteFile::Opened opened = SqliteFile::openReadWrite(file, busyTimeoutMs);
    attempt.connection.db = std::move(opened.db);
    if (opened.resultCode != SQLITE_OK) {
        // Refusing to open is never the bytes' fault: the file stays.
        failWith(attempt, attempt.connection.db.get(), opened.resultCode, "open", file);
        attempt.outcome = Outcome::Environment;
        return attempt;
    }
    setUp(attempt, file);
    return attempt;
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::readWithoutWriting(const std::filesystem::path& file) {
    Attempt attempt;
    for (const SqliteFile::ReadMode mode :
         {SqliteFile::ReadMode::ReadOnly, SqliteFile::ReadMode::Immutable}) {
        attempt = Attempt{};
        SqliteFile::Opened opened = SqliteFile::openForReading(file, mode, 0);
        attempt.connection.db = std::move(opened.db);
        if (opened.resultCode != SQLITE_OK) continue;
        if (setUp(attempt, file) && attempt.values) break;
    }
    attempt.connection = Connection{}; // only the values are wanted: nothing may hold the file
    return attempt;
}

bool SqlitePreferenceStore::failWith(Attempt& attempt, sqlite3* db, int resultCode, const char* doing,
                                     const fs::path& file) {
    attempt.outcome = SqliteFile::isDamage(resultCode) ? Outcome::DamagedFile : Outcome::Environment;
    attempt.problem = SqliteFile::problemOf(db, resultCode, file);
    attempt.reason = SqliteFile::reason(db, resultCode, doing);
    return false;
}

bool SqlitePreferenceStore::setUp(Attempt& attempt, const fs::path& file) {
    Connection& connection = attempt.connection;
    sqlite3* db = connection.db.get();
    connection.readOnly = sqlite3_db_readonly(db, "main") == 1;

    // The first real read: a file that is not SQLite at all fails here.
    std::string check;
    int rc = queryText(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return failWith(attempt, db, rc, "check", file);
    if (check != "ok") {
        attempt.outcome = Outcome::DamagedFile;
        attempt.reason = "check: " + check;
        return false;
    }

    DatabaseHeader header;
    rc = readHeader(db, header);
    if (rc != SQLITE_OK) return failWith(attempt, db, rc, "read header", file);
    const bool fresh = header.objects == 0 && header.applicationId == 0;
    std::string notOurs;
    if (!fresh && header.applicationId != kApplicationId)
        notOurs = "not a preference database, application id " + std::to_string(header.applicationId);
    else if (!fresh && header.version != kSchemaVersion)
        notOurs = "unknown schema version " + std::to_string(header.version);
    else if (!fresh && (header.objects != 1 || header.tableSql != kCreateTableSql))
        notOurs = "unexpected tables";
    if (!notOurs.empty()) {
        attempt.outcome = Outcome::DamagedFile;
        attempt.reason = std::move(notOurs);
        return false;
    }

    PreferenceMap values;
    if (!fresh && !loadValues(db, values, attempt.skippedRows))
        return failWith(attempt, db, sqlite3_extended_errcode(db), "load", file);
    attempt.values = std::move(values);
    if (connection.readOnly) return true;

    // Only now, once the file is known to be ours or empty, may it be changed.
    std::string journalMode;
    rc = queryText(db, "PRAGMA journal_mode = WAL", journalMode);
    if (rc != SQLITE_OK) return failWith(attempt, db, rc, "set journal mode", file);
    if (journalMode != "wal")
        Log::warning("prefs: " + pathText(file) + " cannot use a write-ahead log (journal mode " +
                     journalMode + "); writes are slower");
    rc = execute(db, "PRAGMA synchronous = NORMAL");
    if (rc != SQLITE_OK) return failWith(attempt, db, rc, "set synchronous mode", file);

    if (fresh && !createSchema(db)) {
        const int code = sqlite3_extended_errcode(db);
        execute(db, "ROLLBACK");
        return failWith(attempt, db, code, "create schema", file);
    }
    if (!prepareStatements(connection))
        return failWith(attempt, db, sqlite3_extended_errcode(db), "prepare", file);
    return true;
}

bool SqlitePreferenceStore::createSchema(sqlite3* db) {
    return execute(db, "BEGIN") == SQLITE_OK && execute(db, kSetHeaderSql) == SQLITE_OK &&
           execute(db, kCreateTableSql) == SQLITE_OK && execute(db, "COMMIT") == SQLITE_OK;
}

bool SqlitePreferenceStore::prepareStatements(Connection& connection) {
    auto prepare = [&connection](const char* sql, Statement& out) {
        sqlite3_stmt* statement = nullptr;
        const int rc =
            sqlite3_prepare_v3(connection.db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        out.reset(statement);
        return rc == SQLITE_OK && statement;
    };
    return prepare(kUpsertSql, connection.upsert) && prepare(kDeleteSql, connection.remove) &&
           prepare(kDeleteAllSql, connection.removeAll);
}

bool SqlitePreferenceStore::loadValues(sqlite3* db, PreferenceMap& values, int& skippedRows) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(db, kSelectAllSql, -1, &raw, nullptr) != SQLITE_OK) return false;
    const Statement finalizer(raw);
    int rc;
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        const std::optional<PreferenceValue> value = readValue(raw);
        if (sqlite3_column_type(raw, 0) != SQLITE_TEXT || !value) {
            ++skippedRows;
            continue;
        }
        const unsigned char* key = sqlite3_column_text(raw, 0);
        const int bytes = sqlite3_column_bytes(raw, 0);
        values.set(std::string_view(reinterpret_cast<const char*>(key), static_cast<std::size_t>(bytes)),
                   *value);
    }
    return rc == SQLITE_DONE;
}

void SqlitePreferenceStore::adopt(Attempt& attempt) {
    if (attempt.values) {
        m_values = *attempt.values;
        m_base = std::move(*attempt.values);
    }
    m_connection = std::move(attempt.connection);
}

void SqlitePreferenceStore::startCheckpointer() {
    sqlite3* db = m_connection.db.get();
    if (!db) return;
    if (!m_checkpointer) m_checkpointer = std::make_unique<WalCheckpointer>(m_file);
    // Replaces SQLite's own checkpoint after a commit, which would sync on the caller's thread.
    sqlite3_wal_hook(
        db,
        [](void* self, sqlite3*, const char*, int pages) {
            if (pages >= kCheckpointPages) static_cast<SqlitePreferenceStore*>(self)->checkpointSoon();
            return SQLITE_OK;
        },
        this);
}

void SqlitePreferenceStore::checkpointSoon() {
    if (m_checkpointer) m_checkpointer->request();
}

void SqlitePreferenceStore::waitForCheckpoint() {
    if (m_checkpointer) m_checkpointer->waitIdle();
}

void SqlitePreferenceStore::pause(StorageProblem problem, const std::string& reason) {
    if (!m_paused)
        Log::playerWarning("prefs: cannot use " + pathText(m_file) + " for now (" + reason +
                           "); changes are kept in memory and saved as soon as the file can be written");
    m_paused = true;
    m_problem = problem == StorageProblem::None ? StorageProblem::Failing : problem;
    m_pauseReason = reason;
    reportHealth();
}

void SqlitePreferenceStore::reportHealth() {
    m_health.report(m_paused ? m_problem : StorageProblem::None, pendingChanges());
}

int SqlitePreferenceStore::getInt(std::string_view key, int defaultValue) const {
    return m_values.getInt(key, defaultValue);
}

float SqlitePreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    return m_values.getFloat(key, defaultValue);
}

bool SqlitePreferenceStore::hasKey(std::string_view key) const {
    return m_values.contains(key);
}

void SqlitePreferenceStore::setInt(std::string_view key, int value) {
    m_values.set(key, PreferenceValue(std::in_place_type<int>, value));
    write(key);
}

void SqlitePreferenceStore::setFloat(std::string_view key, float value) {
    m_values.set(key, PreferenceValue(std::in_place_type<float>, value));
    write(key);
}

void SqlitePreferenceStore::deleteKey(std::string_view key) {
    m_values.erase(key);
    write(key);
}

void SqlitePreferenceStore::deleteAll() {
    m_values.clear();
    writeClear();
}

void SqlitePreferenceStore::flush() {
    if (m_paused && !retryPending(true, 0)) return;
    // In WAL mode with synchronous=NORMAL a checkpoint syncs the log before copying it into the
    // database and syncs the database after: everything written so far is then durable.
    checkpointSoon();
}

void SqlitePreferenceStore::noteChange(std::string_view key) {
    for (const std::string& pending : m_pending)
        if (pending == key) return;
    m_pending.emplace_back(key);
}

void SqlitePreferenceStore::noteSaved(std::string_view key) {
    if (const PreferenceValue* value = m_values.find(key))
        m_base.set(key, *value);
    else
        m_base.erase(key);
}

void SqlitePreferenceStore::write(std::string_view key) {
    if (m_paused) {
        noteChange(key);
        reportHealth();
        retryPending(false, 0);
        return;
    }
    const int rc = writeCurrentValue(key);
    if (rc == SQLITE_OK) {
        noteSaved(key);
        return;
    }
    noteChange(key);
    pauseAfterFailedWrite(rc);
}

void SqlitePreferenceStore::setInts(std::span<const IntWrite> writes) {
    for (const IntWrite& w : writes)
        m_values.set(w.key, PreferenceValue(std::in_place_type<int>, w.value));
    writeTogether(writes);
}

void SqlitePreferenceStore::writeTogether(std::span<const IntWrite> writes) {
    if (writes.empty()) return;
    if (m_paused) {
        for (const IntWrite& w : writes)
            noteChange(w.key);
        reportHealth();
        retryPending(false, 0);
        return;
    }
    sqlite3* db = m_connection.db.get();
    int rc = db ? execute(db, "BEGIN IMMEDIATE") : SQLITE_MISUSE;
    for (std::size_t i = 0; rc == SQLITE_OK && i < writes.size(); ++i)
        rc = writeCurrentValue(writes[i].key);
    if (rc == SQLITE_OK) rc = execute(db, "COMMIT");
    if (rc == SQLITE_OK) {
        for (const IntWrite& w : writes)
            noteSaved(w.key);
        return;
    }
    const int failure = db ? sqlite3_extended_errcode(db) : rc;
    // Nothing of the group may stay behind in the file: the whole transaction goes.
    if (db) execute(db, "ROLLBACK");
    for (const IntWrite& w : writes)
        noteChange(w.key);
    pauseAfterFailedWrite(failure);
}

void SqlitePreferenceStore::pauseAfterFailedWrite(int resultCode) {
    sqlite3* db = m_connection.db.get();
    const std::string reason = SqliteFile::reason(db, resultCode, "write");
    Log::playerWarning("prefs: could not write to " + pathText(m_file) + " (" + reason +
                       "); changes are kept in memory for now and saved when writing works again");
    m_paused = true;
    m_problem = SqliteFile::problemOf(db, resultCode, m_file);
    if (m_problem == StorageProblem::None) m_problem = StorageProblem::Failing;
    m_pauseReason = reason;
    m_nextRetry = std::chrono::steady_clock::now() + retryInterval;
    reportHealth();
}

void SqlitePreferenceStore::writeClear() {
    m_base.clear(); // from here on the session adds to nothing
    if (!m_paused && runStatement(m_connection.removeAll.get()) == SQLITE_DONE) {
        m_pending.clear();
        return;
    }
    m_pending.clear();
    m_pendingClear = true;
    if (!m_paused) {
        pauseAfterFailedWrite(m_connection.db ? sqlite3_extended_errcode(m_connection.db.get())
                                              : SQLITE_MISUSE);
        return;
    }
    reportHealth();
    retryPending(false, 0);
}

int SqlitePreferenceStore::upsertOrDelete(std::string_view key, const PreferenceValue* value) {
    sqlite3_stmt* statement = value ? m_connection.upsert.get() : m_connection.remove.get();
    if (!statement) return SQLITE_MISUSE;
    int rc = value ? bindValue(key, *value) : (bindKey(statement, key) ? SQLITE_OK : SQLITE_TOOBIG);
    if (rc == SQLITE_OK) {
        rc = runStatement(statement);
        if (rc == SQLITE_DONE) rc = SQLITE_OK;
    }
    return rc;
}

int SqlitePreferenceStore::writeCurrentValue(std::string_view key) {
    return upsertOrDelete(key, m_values.find(key));
}

int SqlitePreferenceStore::bindValue(std::string_view key, const PreferenceValue& value) {
    sqlite3_stmt* statement = m_connection.upsert.get();
    if (!statement) return SQLITE_MISUSE;
    if (!bindKey(statement, key)) return SQLITE_TOOBIG;
    sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
    if (const int* number = std::get_if<int>(&value))
        sqlite3_bind_int(statement, 3, *number);
    else
        sqlite3_bind_double(statement, 3, static_cast<double>(std::get<float>(value)));
    return SQLITE_OK;
}

int SqlitePreferenceStore::runStatement(sqlite3_stmt* statement) {
    if (!statement) return SQLITE_MISUSE;
    const int rc = sqlite3_step(statement);
    sqlite3_reset(statement);
    // The key was bound without a copy; drop the pointer before the caller's string goes away.
    sqlite3_clear_bindings(statement);
    return rc;
}

bool SqlitePreferenceStore::retryPending(bool force, int busyTimeoutMs) {
    const auto now = std::chrono::steady_clock::now();
    if (!force && now < m_nextRetry) return false;
    m_nextRetry = now + retryInterval;
    // Within the session a retry must not stall frames behind someone else's lock: it asks once.
    auto saveWithTimeout = [this, busyTimeoutMs] {
        sqlite3_busy_timeout(m_connection.db.get(), busyTimeoutMs);
        const bool saved = saveMerged();
        sqlite3_busy_timeout(m_connection.db.get(), kBusyTimeoutMs);
        return saved;
    };
    bool written = m_connection.db && !m_connection.readOnly && saveWithTimeout();
    // A connection that failed may be the trouble itself (a file replaced or made read-only behind
    // its back): a fresh one sees the file as it is now.
    if (!written && (!reconnect(busyTimeoutMs) || !saveWithTimeout())) {
        reportHealth();
        return false;
    }
    const std::size_t saved = pendingChanges();
    m_pending.clear();
    m_pendingClear = false;
    m_paused = false;
    m_problem = StorageProblem::None;
    m_pauseReason.clear();
    reportHealth();
    startCheckpointer();
    Log::playerInfo("prefs: writing to " + pathText(m_file) + " works again; " + std::to_string(saved) +
                    " waiting changes are saved");
    return true;
}

bool SqlitePreferenceStore::reconnect(int busyTimeoutMs) {
    Attempt attempt = connect(m_file, busyTimeoutMs);
    // Whatever is wrong now, the file stays where it is for the rest of the session.
    if (attempt.outcome != Outcome::Usable || attempt.connection.readOnly) {
        if (!attempt.reason.empty()) m_pauseReason = attempt.reason;
        if (attempt.problem != StorageProblem::None) m_problem = attempt.problem;
        return false;
    }
    m_connection = std::move(attempt.connection);
    return true;
}

std::optional<PreferenceValue> SqlitePreferenceStore::merged(std::string_view key,
                                                             const PreferenceValue* inFile) const {
    const PreferenceValue* mine = m_values.find(key);
    if (!mine) return std::nullopt; // the session deleted it
    const int* mineInt = asInt(mine);
    const int* fileInt = asInt(inFile);
    const MergeRule rule = m_rules && mineInt ? m_rules(key) : MergeRule::Replace;
    if (rule == MergeRule::Add) {
        // What the session added to what it started from goes on top of what the file holds now.
        const int* baseInt = asInt(m_base.find(key));
        const long long added = static_cast<long long>(*mineInt) - (baseInt ? *baseInt : 0);
        return PreferenceValue(std::in_place_type<int>, addSaturated(fileInt ? *fileInt : 0, added));
    }
    if (rule == MergeRule::Max && fileInt && *fileInt > *mineInt) return *inFile;
    return *mine;
}

bool SqlitePreferenceStore::saveMerged() {
    sqlite3* db = m_connection.db.get();
    if (!db) return false;
    int rc = execute(db, "BEGIN IMMEDIATE");
    PreferenceMap inFile;
    int skipped = 0;
    if (rc == SQLITE_OK && !loadValues(db, inFile, skipped)) rc = sqlite3_extended_errcode(db);
    if (rc == SQLITE_OK && m_pendingClear) {
        // The session cleared everything: the file's old values are gone, its own stand alone.
        rc = runStatement(m_connection.removeAll.get()) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
        inFile.clear();
    }
    std::vector<std::pair<std::string, std::optional<PreferenceValue>>> results;
    results.reserve(m_pending.size());
    for (std::size_t i = 0; rc == SQLITE_OK && i < m_pending.size(); ++i) {
        const std::string& key = m_pending[i];
        std::optional<PreferenceValue> value = merged(key, inFile.find(key));
        rc = upsertOrDelete(key, value ? &*value : nullptr);
        results.emplace_back(key, value);
    }
    if (rc == SQLITE_OK) rc = execute(db, "COMMIT");
    if (rc != SQLITE_OK) {
        m_pauseReason = SqliteFile::reason(db, sqlite3_extended_errcode(db), "save");
        m_problem = SqliteFile::problemOf(db, sqlite3_extended_errcode(db), m_file);
        if (m_problem == StorageProblem::None) m_problem = StorageProblem::Failing;
        execute(db, "ROLLBACK");
        return false;
    }
    // Memory now holds what the file holds: its values, with the session's merged in.
    inFile.forEach([this](std::string_view key, const PreferenceValue& value) { m_values.set(key, value); });
    for (const auto& [key, value] : results) {
        if (value)
            m_values.set(key, *value);
        else
            m_values.erase(key);
    }
    m_base = m_values;
    return true;
}

} // namespace engine
