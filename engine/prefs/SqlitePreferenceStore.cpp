// The preference store on disk: opening (with recovery from damaged files), loading, writing, and
// carrying on in memory while the file cannot be written.
#include "engine/prefs/SqlitePreferenceStore.h"

#include "engine/runtime/Log.h"

#include <sqlite3.h>

#include <array>
#include <chrono>
#include <cmath>
#include <ctime>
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

const char* utf8(const std::u8string& text) {
    return reinterpret_cast<const char*>(text.c_str());
}

/// UTC, sortable, and free of characters that some file systems refuse.
std::string utcStamp() {
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm parts{};
    gmtime_r(&now, &parts);
    std::array<char, 32> text{};
    const std::size_t length = std::strftime(text.data(), text.size(), "%Y%m%dT%H%M%SZ", &parts);
    return std::string(text.data(), length);
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
}

void renameOnDisk(const fs::path& from, const fs::path& to, std::error_code& error) {
    fs::rename(from, to, error);
}

SqlitePreferenceStore::RenameFunction g_rename = renameOnDisk;

constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

bool anyExists(const fs::path& path) {
    std::error_code ec;
    if (fs::exists(path, ec)) return true;
    for (std::string_view suffix : kCompanionSuffixes)
        if (fs::exists(withSuffix(path, suffix), ec)) return true;
    return false;
}

/// Renames a damaged file and its companions out of the way: the copy stays whole for a later
/// look, and nothing of the old file is left beside the fresh one.
std::optional<fs::path> moveAside(const fs::path& file, std::string& error) {
    const fs::path base = withSuffix(file, ".corrupt-" + utcStamp());
    fs::path target = base;
    for (int n = 1; anyExists(target); ++n) {
        if (n > 999) {
            error = "too many earlier damaged copies";
            return std::nullopt;
        }
        target = withSuffix(base, std::string("-").append(std::to_string(n)));
    }
    std::error_code ec;
    g_rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (std::string_view suffix : kCompanionSuffixes) {
        const fs::path companion = withSuffix(file, suffix);
        if (!fs::exists(companion, ec)) continue;
        g_rename(companion, withSuffix(target, suffix), ec);
        if (!ec) continue;
        std::error_code removeError;
        fs::remove(companion, removeError);
        if (removeError) {
            error = pathText(companion) + ": " + removeError.message();
            return std::nullopt;
        }
    }
    return target;
}

void warnUnavailable(const fs::path& file, const std::string& reason) {
    Log::playerWarning("prefs: cannot use " + pathText(file) + " (" + reason + ")");
}

/// Only SQLite's own verdict on the file's bytes makes it damaged; everything else is the
/// machine's state (space, I/O, locks, permissions) and passes.
bool isDamage(int resultCode) {
    const int primary = resultCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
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

/// A store file may come from anywhere (a backup, another device, a fuzzer): nothing in it may
/// run code or reach outside the database.
void harden(sqlite3* db, int busyTimeoutMs) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    execute(db, "PRAGMA cell_size_check = ON; PRAGMA mmap_size = 0;");
    sqlite3_busy_timeout(db, busyTimeoutMs);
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

} // namespace

void SqlitePreferenceStore::DatabaseCloser::operator()(sqlite3* db) const noexcept {
    sqlite3_close_v2(db);
}

void SqlitePreferenceStore::StatementFinalizer::operator()(sqlite3_stmt* statement) const noexcept {
    sqlite3_finalize(statement);
}

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file) : m_file(std::move(file)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() {
    if (!m_paused) return;
    // The last chance of this session to keep what the player earned.
    if (retryPending(true, kBusyTimeoutMs)) return;
    Log::playerWarning("prefs: " + std::to_string(pendingChanges()) + " changes could not be saved to " +
                       pathText(m_file) + " before quitting (" + m_pauseReason + ")");
}

SqlitePreferenceStore::RenameFunction SqlitePreferenceStore::replaceRename(RenameFunction rename) {
    return std::exchange(g_rename, rename ? rename : renameOnDisk);
}

std::unique_ptr<SqlitePreferenceStore> SqlitePreferenceStore::open(const std::filesystem::path& file) {
    std::error_code ec;
    if (file.has_parent_path()) {
        fs::create_directories(file.parent_path(), ec);
        if (ec) {
            warnUnavailable(file, "cannot create its directory: " + ec.message());
            return nullptr;
        }
    }
    if (fs::is_directory(file, ec)) {
        warnUnavailable(file, "it is a directory");
        return nullptr;
    }

    Attempt attempt = connect(file, kBusyTimeoutMs);
    if (attempt.problem == Problem::DamagedFile) {
        std::string moveError;
        const std::optional<fs::path> movedTo = moveAside(file, moveError);
        if (!movedTo) {
            warnUnavailable(file, attempt.reason + "; could not move it aside: " + moveError);
            return nullptr;
        }
        Log::playerWarning("prefs: " + pathText(file) + " is not a usable preference file (" +
                           attempt.reason + "); moved it to " + pathText(*movedTo) +
                           " and started a fresh one");
        attempt = connect(file, kBusyTimeoutMs);
        if (attempt.problem == Problem::DamagedFile) {
            warnUnavailable(file, attempt.reason);
            return nullptr;
        }
    }

    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file));
    if (attempt.skippedRows > 0)
        Log::playerWarning("prefs: ignored " + std::to_string(attempt.skippedRows) +
                           " unreadable entries in " + pathText(file));
    if (attempt.problem == Problem::None && !attempt.connection.readOnly) {
        store->adopt(attempt);
        return store;
    }
    // The file stays where it is; memory carries on from whatever could be read of it.
    if (attempt.values) {
        store->m_values = std::move(*attempt.values);
        store->m_loaded = true;
    }
    std::string reason = attempt.problem == Problem::None ? "it is read-only for this user" : attempt.reason;
    if (!store->m_loaded) reason += "; its values could not be read, the game starts from the defaults";
    store->pause(reason);
    store->m_nextRetry = std::chrono::steady_clock::now() + retryInterval;
    return store;
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::connect(const std::filesystem::path& file,
                                                              int busyTimeoutMs) {
    Attempt attempt;
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(
        utf8(file.u8string()), &raw,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    attempt.connection.db.reset(raw); // a handle comes back even when the open fails, and must be closed
    if (rc != SQLITE_OK) {
        // Refusing to open is never the bytes' fault: the file stays.
        failWith(attempt, raw, rc, "open");
        attempt.problem = Problem::Environment;
        return attempt;
    }
    sqlite3_extended_result_codes(raw, 1);
    harden(raw, busyTimeoutMs);
    setUp(attempt);
    return attempt;
}

bool SqlitePreferenceStore::failWith(Attempt& attempt, sqlite3* db, int resultCode, const char* doing) {
    attempt.problem = isDamage(resultCode) ? Problem::DamagedFile : Problem::Environment;
    std::string reason = std::string(doing) + ": " + sqlite3_errstr(resultCode);
    const char* detail = db ? sqlite3_errmsg(db) : nullptr;
    if (detail && reason.find(detail) == std::string::npos) reason += std::string(", ") + detail;
    // The system's own word says most to a player: "Permission denied", "No space left on device".
    const int systemError = db ? sqlite3_system_errno(db) : 0;
    if (systemError != 0) reason += std::string(" (") + std::generic_category().message(systemError) + ")";
    attempt.reason = std::move(reason);
    return false;
}

bool SqlitePreferenceStore::setUp(Attempt& attempt) {
    Connection& connection = attempt.connection;
    sqlite3* db = connection.db.get();
    connection.readOnly = sqlite3_db_readonly(db, "main") == 1;

    // The first real read: a file that is not SQLite at all fails here.
    std::string check;
    int rc = queryText(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return failWith(attempt, db, rc, "check");
    if (check != "ok") {
        attempt.problem = Problem::DamagedFile;
        attempt.reason = "check: " + check;
        return false;
    }

    DatabaseHeader header;
    rc = readHeader(db, header);
    if (rc != SQLITE_OK) return failWith(attempt, db, rc, "read header");
    const bool fresh = header.objects == 0 && header.applicationId == 0;
    std::string notOurs;
    if (!fresh && header.applicationId != kApplicationId)
        notOurs = "not a preference database, application id " + std::to_string(header.applicationId);
    else if (!fresh && header.version != kSchemaVersion)
        notOurs = "unknown schema version " + std::to_string(header.version);
    else if (!fresh && (header.objects != 1 || header.tableSql != kCreateTableSql))
        notOurs = "unexpected tables";
    if (!notOurs.empty()) {
        attempt.problem = Problem::DamagedFile;
        attempt.reason = std::move(notOurs);
        return false;
    }

    PreferenceMap values;
    if (!fresh && !loadValues(db, values, attempt.skippedRows))
        return failWith(attempt, db, sqlite3_extended_errcode(db), "load");
    attempt.values = std::move(values);
    if (connection.readOnly) return true;

    // Only now, once the file is known to be ours or empty, may it be changed.
    std::string journalMode;
    rc = queryText(db, "PRAGMA journal_mode = WAL", journalMode);
    if (rc != SQLITE_OK) return failWith(attempt, db, rc, "set journal mode");
    if (journalMode != "wal")
        Log::warning("prefs: " + pathText(fs::path(sqlite3_db_filename(db, "main"))) +
                     " cannot use a write-ahead log (journal mode " + journalMode + "); writes are slower");
    rc = execute(db, "PRAGMA synchronous = NORMAL");
    if (rc != SQLITE_OK) return failWith(attempt, db, rc, "set synchronous mode");

    if (fresh && !createSchema(db)) {
        const int code = sqlite3_extended_errcode(db);
        execute(db, "ROLLBACK");
        return failWith(attempt, db, code, "create schema");
    }
    if (!prepareStatements(connection)) return failWith(attempt, db, sqlite3_extended_errcode(db), "prepare");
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
    if (!m_loaded && attempt.values) m_values = std::move(*attempt.values);
    m_loaded = true;
    m_connection = std::move(attempt.connection);
}

void SqlitePreferenceStore::pause(const std::string& reason) {
    if (!m_paused)
        Log::playerWarning("prefs: cannot use " + pathText(m_file) + " for now (" + reason +
                           "); changes are kept in memory and saved as soon as the file can be written");
    m_paused = true;
    m_pauseReason = reason;
}

std::string SqlitePreferenceStore::lastError() const {
    sqlite3* db = m_connection.db.get();
    if (!db) return "no connection";
    std::string text = sqlite3_errmsg(db);
    if (const int systemError = sqlite3_system_errno(db); systemError != 0)
        text += " (" + std::generic_category().message(systemError) + ")";
    return text;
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
    sqlite3* db = m_connection.db.get();
    if (!db) return;
    const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    const int primary = rc & 0xff;
    if (rc != SQLITE_OK && primary != SQLITE_BUSY && primary != SQLITE_LOCKED)
        Log::playerWarning("prefs: could not flush " + pathText(m_file) + " (" + lastError() + ")");
}

void SqlitePreferenceStore::noteChange(std::string_view key) {
    for (const std::string& pending : m_pending)
        if (pending == key) return;
    m_pending.emplace_back(key);
}

void SqlitePreferenceStore::write(std::string_view key) {
    if (m_paused) {
        noteChange(key);
        retryPending(false, 0);
        return;
    }
    const PreferenceValue* value = m_values.find(key);
    sqlite3_stmt* statement = value ? m_connection.upsert.get() : m_connection.remove.get();
    const int rc = value ? bindValue(key, *value) : (bindKey(statement, key) ? SQLITE_OK : SQLITE_TOOBIG);
    const int result = rc == SQLITE_OK ? runStatement(statement) : rc;
    if (result == SQLITE_DONE) return;
    noteChange(key);
    pauseAfterFailedWrite(rc == SQLITE_OK ? lastError() : sqlite3_errstr(rc));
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
        retryPending(false, 0);
        return;
    }
    sqlite3* db = m_connection.db.get();
    int rc = db ? execute(db, "BEGIN IMMEDIATE") : SQLITE_MISUSE;
    for (std::size_t i = 0; rc == SQLITE_OK && i < writes.size(); ++i)
        rc = writeCurrentValue(writes[i].key);
    if (rc == SQLITE_OK) rc = execute(db, "COMMIT");
    if (rc == SQLITE_OK) return;
    const std::string reason = db ? lastError() : "no connection";
    // Nothing of the group may stay behind in the file: the whole transaction goes.
    if (db) execute(db, "ROLLBACK");
    for (const IntWrite& w : writes)
        noteChange(w.key);
    pauseAfterFailedWrite(reason);
}

void SqlitePreferenceStore::pauseAfterFailedWrite(const std::string& reason) {
    Log::playerWarning("prefs: could not write to " + pathText(m_file) + " (" + reason +
                       "); changes are kept in memory for now and saved when writing works again");
    m_paused = true;
    m_pauseReason = reason;
    m_nextRetry = std::chrono::steady_clock::now() + retryInterval;
}

void SqlitePreferenceStore::writeClear() {
    if (!m_paused && runStatement(m_connection.removeAll.get()) == SQLITE_DONE) {
        m_pending.clear();
        return;
    }
    m_pending.clear();
    m_pendingClear = true;
    if (!m_paused) {
        pauseAfterFailedWrite(lastError());
        return;
    }
    retryPending(false, 0);
}

int SqlitePreferenceStore::writeCurrentValue(std::string_view key) {
    const PreferenceValue* value = m_values.find(key);
    sqlite3_stmt* statement = value ? m_connection.upsert.get() : m_connection.remove.get();
    int rc = value ? bindValue(key, *value) : (bindKey(statement, key) ? SQLITE_OK : SQLITE_TOOBIG);
    if (rc == SQLITE_OK) rc = runStatement(statement) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    return rc;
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
    bool written = false;
    if (m_connection.db && !m_connection.readOnly) {
        sqlite3_busy_timeout(m_connection.db.get(), busyTimeoutMs);
        written = writePendingInOneTransaction();
        sqlite3_busy_timeout(m_connection.db.get(), kBusyTimeoutMs);
    }
    // A connection that failed may be the trouble itself (a file replaced or made read-only behind
    // its back): a fresh one sees the file as it is now.
    if (!written) {
        if (!reconnect(busyTimeoutMs)) return false;
        sqlite3_busy_timeout(m_connection.db.get(), busyTimeoutMs);
        written = writePendingInOneTransaction();
        sqlite3_busy_timeout(m_connection.db.get(), kBusyTimeoutMs);
        if (!written) return false;
    }
    const std::size_t saved = pendingChanges();
    m_pending.clear();
    m_pendingClear = false;
    m_paused = false;
    m_pauseReason.clear();
    Log::playerInfo("prefs: writing to " + pathText(m_file) + " works again; " + std::to_string(saved) +
                    " waiting changes are saved");
    return true;
}

bool SqlitePreferenceStore::reconnect(int busyTimeoutMs) {
    Attempt attempt = connect(m_file, busyTimeoutMs);
    // Whatever is wrong now, the file stays where it is for the rest of the session.
    if (attempt.problem != Problem::None || attempt.connection.readOnly) {
        if (!attempt.reason.empty()) m_pauseReason = attempt.reason;
        return false;
    }
    if (!m_loaded && attempt.values) mergeFileValues(*attempt.values);
    m_loaded = true;
    m_connection = std::move(attempt.connection);
    return true;
}

void SqlitePreferenceStore::mergeFileValues(const PreferenceMap& fileValues) {
    if (m_pendingClear) return; // the session cleared everything after the file was last seen
    auto pending = [this](std::string_view key) {
        for (const std::string& k : m_pending)
            if (k == key) return true;
        return false;
    };
    fileValues.forEach([&](std::string_view key, const PreferenceValue& stored) {
        const PreferenceValue* mine = m_values.find(key);
        if (!pending(key)) {
            m_values.set(key, stored);
            return;
        }
        const int* storedInt = std::get_if<int>(&stored);
        const int* mineInt = mine ? std::get_if<int>(mine) : nullptr;
        if (storedInt && mineInt && *storedInt > *mineInt) m_values.set(key, stored);
    });
}

bool SqlitePreferenceStore::writePendingInOneTransaction() {
    sqlite3* db = m_connection.db.get();
    if (!db) return false;
    int rc = execute(db, "BEGIN IMMEDIATE");
    if (rc == SQLITE_OK && m_pendingClear)
        rc = runStatement(m_connection.removeAll.get()) == SQLITE_DONE ? SQLITE_OK : SQLITE_ERROR;
    for (std::size_t i = 0; rc == SQLITE_OK && i < m_pending.size(); ++i)
        rc = writeCurrentValue(m_pending[i]);
    if (rc == SQLITE_OK) rc = execute(db, "COMMIT");
    if (rc == SQLITE_OK) return true;
    m_pauseReason = lastError();
    execute(db, "ROLLBACK");
    return false;
}

} // namespace engine
