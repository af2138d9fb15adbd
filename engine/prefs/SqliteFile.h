// How every SQLite file the game keeps is opened, read when it cannot be written, and moved aside.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <system_error>

#include "engine/prefs/StorageProblem.h"

struct sqlite3;

namespace engine {

struct SqliteCloser {
    void operator()(sqlite3* db) const noexcept;
};
/// A connection, closed when it goes (also one whose open failed: SQLite hands those back too).
using SqliteHandle = std::unique_ptr<sqlite3, SqliteCloser>;

/// The one policy for the game's SQLite files (the preferences, the games service's records):
/// - a file name is a path, never a URI: names are made absolute (so none begins with "file:")
///   and opened without SQLITE_OPEN_URI;
/// - open read-write first; when that fails for want of space, permission or a lock, the values
///   are read another way (read-only, then immutable) so the player still sees what they own;
/// - only SQLite's own verdict (not a database, corrupt) makes a file damaged, and only a damaged
///   file is moved aside, under a new time-stamped name that never replaces an earlier copy;
/// - a -wal is never deleted: it holds committed changes. It moves with its file or nothing moves.
class SqliteFile {
public:
    /// The name SQLite is given for `file`: absolute and lexically normal.
    static std::filesystem::path plainName(const std::filesystem::path& file);

    struct Opened {
        SqliteHandle db;
        int resultCode = 0; ///< SQLITE_OK or why the open failed (the handle then says more)
    };
    /// Read-write, created when missing, extended result codes, hardened (see harden).
    static Opened openReadWrite(const std::filesystem::path& file, int busyTimeoutMs);

    /// The other ways to read a file that cannot be opened for writing, in the order to try them.
    enum class ReadMode {
        ReadOnly,  ///< a read-only connection: sees the -wal, needs the -shm index
        Immutable, ///< no locks, no index and no -wal: what was last checkpointed into the file
    };
    static Opened openForReading(const std::filesystem::path& file, ReadMode mode, int busyTimeoutMs);

    /// Nothing in a file from elsewhere (a backup, another device) may run code or reach outside.
    static void harden(sqlite3* db, int busyTimeoutMs);

    /// Closing the last connection normally copies the -wal into the file and deletes it; a
    /// connection to a damaged file must leave the -wal alone, for the copy moved aside.
    static void keepLogOnClose(sqlite3* db);

    /// Whether SQLite says the bytes themselves are bad (SQLITE_NOTADB, SQLITE_CORRUPT).
    static bool isDamage(int resultCode);
    /// What stands in the way, from a result code, the system's errno (0 when none) and the file.
    static StorageProblem problemOf(int resultCode, int systemError, const std::filesystem::path& file);
    /// The problem behind the last failure on `db`.
    static StorageProblem problemOf(sqlite3* db, int resultCode, const std::filesystem::path& file);
    /// "doing: SQLite's words, its detail (the system's words)" for a failed call on `db`.
    static std::string reason(sqlite3* db, int resultCode, std::string_view doing);

    /// Renames a damaged `file` with its -wal, -shm and -journal to "<name>.corrupt-<UTC time>"
    /// (with "-N" added when that name is taken). Where the -wal or -journal cannot follow, the
    /// file is put back and nothing is deleted. The new name, or nothing with `error` set.
    static std::optional<std::filesystem::path> moveAside(const std::filesystem::path& file,
                                                          std::string& error);

    /// How moveAside renames: never over an existing name. Permission bits do not stop root, so a
    /// test that needs a folder nobody may rename in swaps in one that fails as that folder would.
    /// Returns the one it replaces; nullptr puts the real one back.
    using RenameFunction = void (*)(const std::filesystem::path& from, const std::filesystem::path& to,
                                    std::error_code& error);
    static RenameFunction replaceRename(RenameFunction rename);
};

} // namespace engine
