// The preference store on disk: one SQLite file in WAL mode, written through on every set.
#pragma once

#include "engine/prefs/PreferenceMap.h"
#include "engine/prefs/PreferenceStore.h"

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Every value is read into memory when the file opens, so reads never touch the disk. Every set
/// or delete is its own committed transaction before the call returns: it survives the process
/// being killed a moment later. The journal runs with synchronous=NORMAL, which in WAL mode means
/// the commit is in the log file but not yet forced to the platter; a power loss may take back the
/// last few writes (never the file's consistency). flush() forces everything to disk.
///
/// When a write fails (disk full, file made read-only behind our back) the value still changes in
/// memory, a warning is logged, and play goes on.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    /// Opens `file`, creating it and its directory when missing. A file that is not a usable store
    /// (not SQLite, damaged, another program's database, unreadable) is renamed to
    /// "<name>.corrupt-<UTC time>" together with its -wal, -shm and -journal files, a warning is
    /// logged and a fresh store takes its place. Returns nullptr, with a warning, when no file can
    /// be used at all (see openPreferenceStore for the fallback).
    static std::unique_ptr<SqlitePreferenceStore> open(const std::filesystem::path& file);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int getInt(std::string_view key, int defaultValue) const override;
    float getFloat(std::string_view key, float defaultValue) const override;
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    PreferenceEntries entries() const override { return m_values.entries(); }
    void flush() override;

    const std::filesystem::path& file() const { return m_file; }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const noexcept;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    /// Why an open attempt gave up: a damaged file is moved aside and the open retried; an
    /// environment problem (no space, locked by another process, directory not writable) is not
    /// the file's fault and must not cost the player their file.
    enum class Problem { None, DamagedFile, Environment };
    struct Attempt {
        std::unique_ptr<SqlitePreferenceStore> store;
        Problem problem = Problem::None;
        std::string reason;
    };

    SqlitePreferenceStore(std::filesystem::path file, Database db);

    static Attempt attempt(const std::filesystem::path& file);
    Attempt fail(Problem problem, std::string reason);
    Attempt failWithCode(int resultCode, bool fileExisted, const char* doing);
    Attempt setUp(bool fileExisted);
    bool createSchema();
    bool prepareStatements();
    bool loadValues(int& skippedRows);

    /// Runs a prepared write that has its parameters bound; warns once per run of failures.
    void runWrite(sqlite3_stmt* statement);
    void persist(std::string_view key, const PreferenceValue& value);

    std::filesystem::path m_file;
    PreferenceMap m_values;
    Database m_db; // declared before the statements: they are finalised first
    Statement m_upsert;
    Statement m_delete;
    Statement m_deleteAll;
    bool m_writesFailing = false;
};

} // namespace engine
