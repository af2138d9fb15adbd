// The preference store on disk: opening (with recovery from damaged files), loading and writing.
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
    fs::rename(file, target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (std::string_view suffix : kCompanionSuffixes) {
        const fs::path companion = withSuffix(file, suffix);
        if (!fs::exists(companion, ec)) continue;
        fs::rename(companion, withSuffix(target, suffix), ec);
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
    Log::warning("prefs: cannot use " + pathText(file) + " (" + reason + ")");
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
void harden(sqlite3* db) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    execute(db, "PRAGMA cell_size_check = ON; PRAGMA mmap_size = 0;");
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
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

SqlitePreferenceStore::SqlitePreferenceStore(std::filesystem::path file, Database db)
    : m_file(std::move(file)), m_db(std::move(db)) {}

SqlitePreferenceStore::~SqlitePreferenceStore() = default;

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

    Attempt first = attempt(file);
    if (first.store) return std::move(first.store);
    if (first.problem == Problem::Environment) {
        warnUnavailable(file, first.reason);
        return nullptr;
    }

    std::string moveError;
    const std::optional<fs::path> movedTo = moveAside(file, moveError);
    if (!movedTo) {
        warnUnavailable(file, first.reason + "; could not move it aside: " + moveError);
        return nullptr;
    }
    Log::warning("prefs: " + pathText(file) + " is not a usable preference file (" + first.reason +
                 "); moved it to " + pathText(*movedTo) + " and started a fresh one");

    Attempt second = attempt(file);
    if (second.store) return std::move(second.store);
    warnUnavailable(file, second.reason);
    return nullptr;
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::attempt(const std::filesystem::path& file) {
    std::error_code ec;
    const bool existed = fs::exists(file, ec);
    sqlite3* raw = nullptr;
    const int rc = sqlite3_open_v2(utf8(file.u8string()), &raw,
                                   SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    Database db(raw); // a handle comes back even when the open fails, and must be closed
    std::unique_ptr<SqlitePreferenceStore> store(new SqlitePreferenceStore(file, std::move(db)));
    Attempt result = rc == SQLITE_OK ? store->setUp(existed) : store->failWithCode(rc, existed, "open");
    if (result.problem == Problem::None) result.store = std::move(store);
    return result;
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::fail(Problem problem, std::string reason) {
    Attempt result;
    result.problem = problem;
    result.reason = std::move(reason);
    return result;
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::failWithCode(int resultCode, bool fileExisted,
                                                                   const char* doing) {
    Problem problem = Problem::DamagedFile;
    switch (resultCode & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
    case SQLITE_NOMEM:
    case SQLITE_FULL:
    case SQLITE_INTERRUPT:
        problem = Problem::Environment;
        break;
    // Refused access to a file that exists is an unreadable file; refused creation is not.
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_AUTH:
        problem = fileExisted ? Problem::DamagedFile : Problem::Environment;
        break;
    default:
        break;
    }
    std::string reason = std::string(doing) + ": " + sqlite3_errstr(resultCode);
    const char* detail = m_db ? sqlite3_errmsg(m_db.get()) : nullptr;
    if (detail && reason.find(detail) == std::string::npos) reason += std::string(", ") + detail;
    return fail(problem, std::move(reason));
}

SqlitePreferenceStore::Attempt SqlitePreferenceStore::setUp(bool fileExisted) {
    sqlite3* db = m_db.get();
    harden(db);

    // The first real read: a file that is not SQLite at all fails here.
    std::string check;
    int rc = queryText(db, "PRAGMA quick_check", check);
    if (rc != SQLITE_OK) return failWithCode(rc, fileExisted, "check");
    if (check != "ok") return fail(Problem::DamagedFile, "check: " + check);

    DatabaseHeader header;
    rc = readHeader(db, header);
    if (rc != SQLITE_OK) return failWithCode(rc, fileExisted, "read header");
    const bool fresh = header.objects == 0 && header.applicationId == 0;
    if (!fresh && header.applicationId != kApplicationId)
        return fail(Problem::DamagedFile,
                    "not a preference database, application id " + std::to_string(header.applicationId));
    if (!fresh && header.version != kSchemaVersion)
        return fail(Problem::DamagedFile, "unknown schema version " + std::to_string(header.version));
    if (!fresh && (header.objects != 1 || header.tableSql != kCreateTableSql))
        return fail(Problem::DamagedFile, "unexpected tables");

    // Only now, once the file is known to be ours or empty, may it be changed.
    std::string journalMode;
    rc = queryText(db, "PRAGMA journal_mode = WAL", journalMode);
    if (rc != SQLITE_OK) return failWithCode(rc, fileExisted, "set journal mode");
    if (journalMode != "wal")
        Log::warning("prefs: " + pathText(m_file) + " cannot use a write-ahead log (journal mode " +
                     journalMode + "); writes are slower");
    rc = execute(db, "PRAGMA synchronous = NORMAL");
    if (rc != SQLITE_OK) return failWithCode(rc, fileExisted, "set synchronous mode");

    if (fresh && !createSchema()) {
        const int code = sqlite3_errcode(db);
        execute(db, "ROLLBACK");
        return failWithCode(code, fileExisted, "create schema");
    }
    if (!prepareStatements()) return failWithCode(sqlite3_errcode(db), fileExisted, "prepare");
    int skippedRows = 0;
    if (!loadValues(skippedRows)) return failWithCode(sqlite3_errcode(db), fileExisted, "load");
    if (skippedRows > 0)
        Log::warning("prefs: ignored " + std::to_string(skippedRows) + " unreadable entries in " +
                     pathText(m_file));
    return {};
}

bool SqlitePreferenceStore::createSchema() {
    sqlite3* db = m_db.get();
    return execute(db, "BEGIN") == SQLITE_OK && execute(db, kSetHeaderSql) == SQLITE_OK &&
           execute(db, kCreateTableSql) == SQLITE_OK && execute(db, "COMMIT") == SQLITE_OK;
}

bool SqlitePreferenceStore::prepareStatements() {
    auto prepare = [this](const char* sql, Statement& out) {
        sqlite3_stmt* statement = nullptr;
        const int rc =
            sqlite3_prepare_v3(m_db.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr);
        out.reset(statement);
        return rc == SQLITE_OK && statement;
    };
    return prepare(kUpsertSql, m_upsert) && prepare(kDeleteSql, m_delete) &&
           prepare(kDeleteAllSql, m_deleteAll);
}

bool SqlitePreferenceStore::loadValues(int& skippedRows) {
    sqlite3_stmt* raw = nullptr;
    if (sqlite3_prepare_v2(m_db.get(), kSelectAllSql, -1, &raw, nullptr) != SQLITE_OK) return false;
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
        m_values.set(std::string_view(reinterpret_cast<const char*>(key), static_cast<std::size_t>(bytes)),
                     *value);
    }
    return rc == SQLITE_DONE;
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
    const PreferenceValue stored(std::in_place_type<int>, value);
    m_values.set(key, stored);
    persist(key, stored);
}

void SqlitePreferenceStore::setFloat(std::string_view key, float value) {
    const PreferenceValue stored(std::in_place_type<float>, value);
    m_values.set(key, stored);
    persist(key, stored);
}

void SqlitePreferenceStore::deleteKey(std::string_view key) {
    m_values.erase(key);
    sqlite3_stmt* statement = m_delete.get();
    if (!bindKey(statement, key)) return runWrite(nullptr);
    runWrite(statement);
}

void SqlitePreferenceStore::deleteAll() {
    m_values.clear();
    runWrite(m_deleteAll.get());
}

void SqlitePreferenceStore::flush() {
    // In WAL mode with synchronous=NORMAL a checkpoint syncs the log before copying it into the
    // database and syncs the database after: everything written so far is then durable.
    const int rc =
        sqlite3_wal_checkpoint_v2(m_db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
        Log::warning("prefs: could not flush " + pathText(m_file) + " (" + sqlite3_errmsg(m_db.get()) + ")");
}

void SqlitePreferenceStore::persist(std::string_view key, const PreferenceValue& value) {
    sqlite3_stmt* statement = m_upsert.get();
    if (!bindKey(statement, key)) return runWrite(nullptr);
    sqlite3_bind_int(statement, 2, static_cast<int>(value.index()));
    if (const int* number = std::get_if<int>(&value))
        sqlite3_bind_int(statement, 3, *number);
    else
        sqlite3_bind_double(statement, 3, static_cast<double>(std::get<float>(value)));
    runWrite(statement);
}

void SqlitePreferenceStore::runWrite(sqlite3_stmt* statement) {
    int rc = SQLITE_TOOBIG; // no statement: the key could not be bound
    if (statement) {
        rc = sqlite3_step(statement);
        sqlite3_reset(statement);
        // The key was bound without a copy; drop the pointer before the caller's string goes away.
        sqlite3_clear_bindings(statement);
    }
    if (rc == SQLITE_DONE) {
        if (m_writesFailing) Log::info("prefs: writing to " + pathText(m_file) + " works again");
        m_writesFailing = false;
        return;
    }
    if (!m_writesFailing)
        Log::warning("prefs: could not write to " + pathText(m_file) + " (" +
                     (statement ? sqlite3_errmsg(m_db.get()) : sqlite3_errstr(rc)) +
                     "); changes are kept in memory for now");
    m_writesFailing = true;
}

} // namespace engine
