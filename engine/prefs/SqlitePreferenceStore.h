// The preference store on disk: one SQLite file in WAL mode, written through on every set.
#pragma once

#include "engine/prefs/MergeRule.h"
#include "engine/prefs/PreferenceMap.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/prefs/SqliteFile.h"
#include "engine/prefs/StorageHealth.h"

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct sqlite3_stmt;

namespace engine {

class WalCheckpointer;

/// Every value is read into memory when the file opens, so reads never touch the disk. Every set
/// or delete is its own committed transaction before the call returns: it survives the process
/// being killed a moment later. The journal runs with synchronous=NORMAL, which in WAL mode means
/// the commit is in the log file but not yet forced to the platter; a power loss may take back the
/// last few writes (never the file's consistency). The log is checkpointed into the file (and
/// synced) by a worker thread, never by the caller's: a slow disk does not hold up a frame.
///
/// The file follows SqliteFile's policy. Only a file that SQLite itself calls damaged or not a
/// database (or a database that is not a preference store) is moved aside. Any other trouble
/// (disk full, I/O errors, the file locked, read-only or not readable for this user) leaves the
/// file where it is: the values are read another way if they can be, the store goes on in memory,
/// tells the player (and StorageHealth), and saves the changes it holds once the file can be
/// written again. It tries again on a later write (at most once per retryInterval) and on flush()
/// and destruction. Saving merges each changed key with what the file holds then, by the key's
/// MergeRule: coins earned are added to the stored balance, a best keeps the larger.
class SqlitePreferenceStore final : public PreferenceStore {
public:
    /// Opens `file`, creating it and its directory when missing. A damaged file (see above) is
    /// moved aside (SqliteFile::moveAside), a warning is given and a fresh store takes its place.
    /// Returns nullptr, with a warning, only when no file can ever live at that path (it is a
    /// directory, its parent is a file) or a damaged file cannot be moved aside (see
    /// openPreferenceStore for the fallback).
    static std::unique_ptr<SqlitePreferenceStore> open(const std::filesystem::path& file,
                                                       MergeRules rules = nullptr);

    static constexpr std::chrono::milliseconds retryInterval{1000};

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
    /// Saves the changes that are waiting for the file, when it can be written now, and has the
    /// worker checkpoint the log (without waiting for it).
    void flush() override;

    const std::filesystem::path& file() const { return m_file; }
    /// True while changes wait in memory because the file cannot be written.
    bool savingPaused() const { return m_paused; }
    /// Why, while saving is paused.
    StorageProblem problem() const { return m_problem; }
    /// Changes waiting for the file (keys set or deleted, and a pending delete-all).
    std::size_t pendingChanges() const { return m_pending.size() + (m_pendingClear ? 1 : 0); }
    /// Blocks until the worker has checkpointed everything committed so far (tests, benchmarks).
    void waitForCheckpoint();

private:
    struct StatementFinalizer {
        void operator()(sqlite3_stmt* statement) const noexcept;
    };
    using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

    /// Why a connection attempt gave up: a damaged file may be moved aside; an environment problem
    /// (no space, I/O, locked, permissions) is not the file's fault and must not cost the player it.
    enum class Outcome { Usable, DamagedFile, Environment };

    /// A connection checked to be a preference store, with its statements.
    struct Connection {
        SqliteHandle db; // declared before the statements: they are finalised first
        Statement upsert;
        Statement remove;
        Statement removeAll;
        bool readOnly = false;
    };
    struct Attempt {
        Outcome outcome = Outcome::Usable;
        StorageProblem problem = StorageProblem::None;
        std::string reason;
        Connection connection;
        /// The file's values, when they could be read (also when a later step failed).
        std::optional<PreferenceMap> values;
        int skippedRows = 0;
    };

    SqlitePreferenceStore(std::filesystem::path file, MergeRules rules);

    static Attempt connect(const std::filesystem::path& file, int busyTimeoutMs);
    /// The values of a file that cannot be opened for writing, read as SqliteFile allows.
    static Attempt readWithoutWriting(const std::filesystem::path& file);
    static bool setUp(Attempt& attempt, const std::filesystem::path& file);
    static bool failWith(Attempt& attempt, sqlite3* db, int resultCode, const char* doing,
                         const std::filesystem::path& file);
    static bool createSchema(sqlite3* db);
    static bool prepareStatements(Connection& connection);
    static bool loadValues(sqlite3* db, PreferenceMap& values, int& skippedRows);

    /// Takes over a checked connection and its values.
    void adopt(Attempt& attempt);
    /// Keeps memory as it is and waits for the file; the player is told why.
    void pause(StorageProblem problem, const std::string& reason);
    void reportHealth();
    void noteChange(std::string_view key);
    /// Writes one change now, or queues it while saving is paused.
    void write(std::string_view key);
    void writeClear();
    /// Writes the keys' current values in one transaction now, or queues them while paused.
    void writeTogether(std::span<const IntWrite> writes);
    /// A write to the file failed: the change waits in memory and the player is told.
    void pauseAfterFailedWrite(int resultCode);
    /// Saves the queued changes if the file can be used again; `force` ignores retryInterval.
    bool retryPending(bool force, int busyTimeoutMs);
    bool reconnect(int busyTimeoutMs);
    /// In one transaction: reads what the file holds now, merges the waiting changes into it by
    /// their rules and writes them. Memory then holds the file's values merged with the session's.
    bool saveMerged();
    /// The value to store for a waiting `key`, given what the file holds now.
    std::optional<PreferenceValue> merged(std::string_view key, const PreferenceValue* inFile) const;
    int upsertOrDelete(std::string_view key, const PreferenceValue* value);
    /// Upserts or deletes `key` as memory holds it now, inside whatever transaction is open.
    int writeCurrentValue(std::string_view key);
    /// The file now holds `key` as memory does.
    void noteSaved(std::string_view key);
    int runStatement(sqlite3_stmt* statement);
    int bindValue(std::string_view key, const PreferenceValue& value);
    void startCheckpointer();
    void checkpointSoon();

    std::filesystem::path m_file;
    MergeRules m_rules;
    PreferenceMap m_values;
    /// What the file held, as far as this session knows: the values read at open (none when they
    /// could not be read) with every save since. What the session added is m_values - m_base.
    PreferenceMap m_base;
    Connection m_connection;
    bool m_paused = false;
    StorageProblem m_problem = StorageProblem::None;
    std::vector<std::string> m_pending;
    bool m_pendingClear = false;
    std::string m_pauseReason;
    std::chrono::steady_clock::time_point m_nextRetry{};
    StorageHealth::Reporter m_health;
    std::unique_ptr<WalCheckpointer> m_checkpointer; ///< last: stops before the connection closes
};

} // namespace engine
