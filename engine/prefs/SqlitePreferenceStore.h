// The preference store on disk: one SQLite file in WAL mode, written through on every set.
#pragma once

#include "engine/prefs/PreferenceMap.h"
#include "engine/prefs/PreferenceStore.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

/// Every value is read into memory when the file opens, so reads never touch the disk. Every set
/// or delete is its own committed transaction before the call returns: it survives the process
/// being killed a moment later. The journal runs with synchronous=NORMAL, which in WAL mode means
/// the commit is in the log file but not yet forced to the platter; a power loss may take back the
/// last few writes (never the file's consistency). flush() forces everything to disk.
///
/// Only a file that SQLite itself calls damaged or not a database (or a database that is not a
/// preference store) is ever moved aside. Any other trouble (disk full, I/O errors, the file
/// locked, read-only or not readable for this user) leaves the file where it is: the store goes
/// on in memory, tells the player, and saves the changes it holds once the file can be written
/// again. It tries again on a later write (at most once per retryInterval) and on flush() and
/// destruction. When the file could not even be read at open, the values found in it when it comes
/// back win over this session's for keys the session did not write, and an int the session wrote
/// keeps the larger of the two: nothing stored is lowered by a session that never saw it.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    /// Opens `file`, creating it and its directory when missing. A damaged file (see above) is
    /// renamed to "<name>.corrupt-<UTC time>" together with its -wal, -shm and -journal files, a
    /// warning is given and a fresh store takes its place. Returns nullptr, with a warning, only when
    /// no file can ever live at that path (it is a directory, its parent is a file) or a damaged file
    /// cannot be moved aside (see openPreferenceStore for the fallback).
    static std::unique_ptr<SqlitePreferenceStore> open(const std::filesystem::path& file);

    static constexpr std::chrono::milliseconds retryInterval{1000};

    /// How a damaged file and its companions are moved aside: std::filesystem::rename. Permission
    /// bits do not stop root, so a test that needs a folder nobody may rename in swaps in one that
    /// fails as that folder would. Returns the one it replaces; nullptr puts the real one back.
    using RenameFunction = void (*)(const std::filesystem::path& from, const std::filesystem::path& to,
                                    std::error_code& error);
    static RenameFunction replaceRename(RenameFunction rename);

    ~SqlitePreferenceStore() override;
    SqlitePreferenceStore(const SqlitePreferenceStore&) = delete;
    SqlitePreferenceStore& operator=(const SqlitePreferenceStore&) = delete;

    int getInt(std::string_view key, int defaultValue) const override;
    float getFloat(std::string_view key, float defaultValue) const override;
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    /// One transaction; while saving is paused the keys wait with the other changes, which are
    /// saved in one transaction too, so they still reach the file together or not at all.
    void setInts(std::span<const IntWrite> writes) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    PreferenceEntries entries() const override { return m_values.entries(); }
    /// Also saves the changes that are waiting for the file, when it can be written now.
    void flush() override;

    const std::filesystem::path& file() const { return m_file; }
    /// True while changes wait in memory because the file cannot be written.
    bool savingPaused() const { return m_paused; }
    /// Changes waiting for the file (keys set or deleted, and a pending delete-all).
    std::size_t pendingChanges() const { return m_pending.size() + (m_pendingClear ? 1 : 0); }

private:
    struct DatabaseCloser {
        void operator()(sqlite3* db) const noexcept;
    };
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    using Database = std::unique_ptr<sqlite3, DatabaseCloser>;
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    /// Why a connection attempt gave up: a damaged file may be moved aside; an environment problem
    /// (no space, I/O, locked, permissions) is not the file's fault and must not cost the player it.
    enum class Problem { None, DamagedFile, Environment };

    /// A connection checked to be a preference store, with its statements and the values read.
    struct Connection {
        Database db; // declared before the statements: they are finalised first
        Statement upsert;
        Statement remove;
        Statement removeAll;
        bool readOnly = false;
    };
    struct Attempt {
        Problem problem = Problem::None;
        std::string reason;
        Connection connection;
        /// The file's values, when they could be read (also when a later step failed).
        std::optional<PreferenceMap> values;
        int skippedRows = 0;
    };

    explicit SqlitePreferenceStore(std::filesystem::path file);

    static Attempt connect(const std::filesystem::path& file, int busyTimeoutMs);
    static bool setUp(Attempt& attempt);
    static bool failWith(Attempt& attempt, sqlite3* db, int resultCode, const char* doing);
    static bool createSchema(sqlite3* db);
    static bool prepareStatements(Connection& connection);
    static bool loadValues(sqlite3* db, PreferenceMap& values, int& skippedRows);

    /// Takes over a checked connection; `values` replace memory only when memory never saw the file.
    void adopt(Attempt& attempt);
    /// Keeps memory as it is and waits for the file; the player is told why.
    void pause(const std::string& reason);
    void noteChange(std::string_view key);
    /// Writes one change now, or queues it while saving is paused.
    void write(std::string_view key);
    void writeClear();
    /// Writes the keys' current values in one transaction now, or queues them while paused.
    void writeTogether(std::span<const IntWrite> writes);
    /// A write to the file failed: the change waits in memory and the player is told.
    void pauseAfterFailedWrite(const std::string& reason);
    /// Saves the queued changes if the file can be used again; `force` ignores retryInterval.
    bool retryPending(bool force, int busyTimeoutMs);
    bool reconnect(int busyTimeoutMs);
    /// The file's values come back after a session that never read them: see the class comment.
    void mergeFileValues(const PreferenceMap& fileValues);
    bool writePendingInOneTransaction();
    /// Upserts or deletes `key` as memory holds it now, inside whatever transaction is open.
    int writeCurrentValue(std::string_view key);
    int runStatement(sqlite3_stmt* statement);
    int bindValue(std::string_view key, const PreferenceValue& value);
    std::string lastError() const;

    std::filesystem::path m_file;
    PreferenceMap m_values;
    Connection m_connection;
    /// Memory holds what the file held at open plus this session's changes. False while the file
    /// has not been read (then its values are merged when it comes back).
    bool m_loaded = false;
    bool m_paused = false;
    std::vector<std::string> m_pending;
    bool m_pendingClear = false;
    std::string m_pauseReason;
    std::chrono::steady_clock::time_point m_nextRetry{};
};

} // namespace engine
