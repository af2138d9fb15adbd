// SqliteFile: plain names, the read-write open and its fallbacks, the verdict on a failure, and
// moving a damaged file aside without ever replacing or deleting anything.
#include "engine/prefs/SqliteFile.h"

#include <sqlite3.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <unistd.h>
#include <utility>

#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <fcntl.h>
#endif

namespace engine {
namespace {

namespace fs = std::filesystem;

const char* utf8(const std::u8string& text) {
    return reinterpret_cast<const char*>(text.c_str());
}

fs::path withSuffix(const fs::path& path, std::string_view suffix) {
    fs::path result = path;
    result += std::string(suffix);
    return result;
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

/// A rename that fails with EEXIST rather than replace what is at `to`.
void renameNoReplace(const fs::path& from, const fs::path& to, std::error_code& error) {
    error.clear();
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
    if (errno != EINVAL && errno != ENOSYS) {
        error.assign(errno, std::generic_category());
        return;
    }
    // A file system without RENAME_NOREPLACE: a hard link is just as sure not to replace.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return;
    }
    if (errno == EEXIST) {
        error.assign(errno, std::generic_category());
        return;
    }
#endif
    if (fs::exists(to, error) || error) {
        if (!error) error = std::make_error_code(std::errc::file_exists);
        return;
    }
    fs::rename(from, to, error);
}

SqliteFile::RenameFunction g_rename = renameNoReplace;

constexpr std::array<std::string_view, 3> kCompanionSuffixes = {"-wal", "-shm", "-journal"};

bool anyExists(const fs::path& path) {
    std::error_code ec;
    if (fs::exists(path, ec)) return true;
    for (std::string_view suffix : kCompanionSuffixes)
        if (fs::exists(withSuffix(path, suffix), ec)) return true;
    return false;
}

/// The free "<file>.corrupt-<stamp>[-N]" name: none of it or its companions exists yet.
std::optional<fs::path> freeAsideName(const fs::path& file) {
    const fs::path base = withSuffix(file, ".corrupt-" + utcStamp());
    fs::path target = base;
    for (int n = 1; anyExists(target); ++n) {
        if (n > 999) return std::nullopt;
        target = withSuffix(base, std::string("-").append(std::to_string(n)));
    }
    return target;
}

/// "file:" and the path with every byte outside the unreserved set percent-encoded: the path
/// cannot add or change a URI parameter, whatever it holds ("?", "#", "%").
std::string fileUri(const fs::path& absolute, std::string_view parameters) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : absolute.u8string()) {
        const auto b = static_cast<unsigned char>(c);
        const bool plain = (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') ||
                           b == '/' || b == '-' || b == '.' || b == '_' || b == '~';
        if (plain) {
            uri += static_cast<char>(b);
        } else {
            uri += '%';
            uri += kHex[b >> 4];
            uri += kHex[b & 0xf];
        }
    }
    uri += '?';
    uri += parameters;
    return uri;
}

SqliteFile::Opened openWith(const std::string& name, int flags, int busyTimeoutMs) {
    SqliteFile::Opened opened;
    sqlite3* raw = nullptr;
    opened.resultCode =
        sqlite3_open_v2(name.c_str(), &raw, flags | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE, nullptr);
    opened.db.reset(raw);
    if (opened.resultCode == SQLITE_OK) {
        sqlite3_extended_result_codes(raw, 1);
        SqliteFile::harden(raw, busyTimeoutMs);
    }
    return opened;
}

bool folderWritable(const fs::path& file) {
    const fs::path folder = file.has_parent_path() ? file.parent_path() : fs::path(".");
    return ::access(folder.c_str(), W_OK) == 0;
}

} // namespace

void SqliteCloser::operator()(sqlite3* db) const noexcept {
    sqlite3_close_v2(db);
}

fs::path SqliteFile::plainName(const fs::path& file) {
    std::error_code ec;
    fs::path absolute = fs::absolute(file, ec);
    if (ec) absolute = fs::path(".") / file; // never a name that could begin with "file:"
    return absolute.lexically_normal();
}

SqliteFile::Opened SqliteFile::openReadWrite(const fs::path& file, int busyTimeoutMs) {
    return openWith(utf8(plainName(file).u8string()), SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                    busyTimeoutMs);
}

SqliteFile::Opened SqliteFile::openForReading(const fs::path& file, ReadMode mode, int busyTimeoutMs) {
    const fs::path name = plainName(file);
    if (mode == ReadMode::ReadOnly)
        return openWith(utf8(name.u8string()), SQLITE_OPEN_READONLY, busyTimeoutMs);
    // The one URI the game ever opens is built here from an encoded path, never taken from outside.
    return openWith(fileUri(name, "immutable=1"), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, busyTimeoutMs);
}

void SqliteFile::harden(sqlite3* db, int busyTimeoutMs) {
    sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_TRIGGER, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_VIEW, 0, nullptr);
    sqlite3_db_config(db, SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0, nullptr);
    sqlite3_exec(db, "PRAGMA cell_size_check = ON; PRAGMA mmap_size = 0;", nullptr, nullptr, nullptr);
    sqlite3_busy_timeout(db, busyTimeoutMs);
}

void SqliteFile::keepLogOnClose(sqlite3* db) {
    if (db) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
}

bool SqliteFile::isDamage(int resultCode) {
    const int primary = resultCode & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

StorageProblem SqliteFile::problemOf(int resultCode, int systemError, const fs::path& file) {
    const int primary = resultCode & 0xff;
    if (primary == SQLITE_OK || primary == SQLITE_ROW || primary == SQLITE_DONE) return StorageProblem::None;
    if (primary == SQLITE_FULL || resultCode == SQLITE_IOERR_SHMSIZE || systemError == ENOSPC ||
        systemError == EDQUOT)
        return StorageProblem::DiskFull;
    if (primary == SQLITE_BUSY || primary == SQLITE_LOCKED) return StorageProblem::Locked;
    if (systemError == EROFS || resultCode == SQLITE_READONLY_DIRECTORY)
        return StorageProblem::ReadOnlyFolder;
    const bool denied =
        systemError == EACCES || systemError == EPERM || primary == SQLITE_PERM || primary == SQLITE_AUTH;
    std::error_code ec;
    const bool exists = fs::exists(file, ec);
    if (primary == SQLITE_READONLY)
        return folderWritable(file) ? StorageProblem::ReadOnlyFile : StorageProblem::ReadOnlyFolder;
    if (primary == SQLITE_CANTOPEN || denied) {
        if (!exists) return StorageProblem::ReadOnlyFolder; // the file could not be created
        if (denied && ::access(file.c_str(), R_OK) == 0 && !folderWritable(file))
            return StorageProblem::ReadOnlyFolder; // readable, but its -wal or -shm cannot be made
        return StorageProblem::Unreadable;
    }
    return StorageProblem::Failing;
}

StorageProblem SqliteFile::problemOf(sqlite3* db, int resultCode, const fs::path& file) {
    return problemOf(resultCode, db ? sqlite3_system_errno(db) : 0, file);
}

std::string SqliteFile::reason(sqlite3* db, int resultCode, std::string_view doing) {
    std::string text = std::string(doing) + ": " + sqlite3_errstr(resultCode);
    const char* detail = db ? sqlite3_errmsg(db) : nullptr;
    if (detail && text.find(detail) == std::string::npos) text += std::string(", ") + detail;
    // The system's own word says most to a player: "Permission denied", "No space left on device".
    const int systemError = db ? sqlite3_system_errno(db) : 0;
    if (systemError != 0) text += " (" + std::generic_category().message(systemError) + ")";
    return text;
}

std::optional<fs::path> SqliteFile::moveAside(const fs::path& file, std::string& error) {
    std::optional<fs::path> target = freeAsideName(file);
    if (!target) {
        error = "too many earlier damaged copies";
        return std::nullopt;
    }
    std::error_code ec;
    g_rename(file, *target, ec);
    if (ec) {
        error = ec.message();
        return std::nullopt;
    }
    for (std::string_view suffix : kCompanionSuffixes) {
        const fs::path companion = withSuffix(file, suffix);
        if (!fs::exists(companion, ec)) continue;
        g_rename(companion, withSuffix(*target, suffix), ec);
        if (!ec) continue;
        if (suffix == "-shm") {
            // Only an index, rebuilt from the -wal: safe to drop, unsafe to leave beside a fresh file.
            std::error_code removeError;
            if (fs::remove(companion, removeError)) continue;
        }
        // A -wal or -journal holds changes: it stays with its file, so the file goes back.
        error = companion.string() + " cannot be moved: " + ec.message();
        std::error_code back;
        for (std::string_view moved : kCompanionSuffixes) {
            if (moved == suffix) break;
            if (fs::exists(withSuffix(*target, moved), back))
                g_rename(withSuffix(*target, moved), withSuffix(file, moved), back);
        }
        g_rename(*target, file, back);
        return std::nullopt;
    }
    return target;
}

SqliteFile::RenameFunction SqliteFile::replaceRename(RenameFunction rename) {
    return std::exchange(g_rename, rename ? rename : renameNoReplace);
}

} // namespace engine
