// Damaged store files are moved aside and replaced; places where no file can live fall back.
#include "FaultyVfs.h"
#include "PrefsTestFiles.h"

#include "engine/prefs/OpenPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>

#include <ostream>
#include <sqlite3.h>

#include <cerrno>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

namespace engine::test {
namespace {

/// A real store file, closed cleanly, holding Coins = 100 and enough keys to span several pages.
std::string validStoreBytes(const TempDir& scratch) {
    const fs::path file = scratch / "source.sqlite3";
    {
        // The store is destroyed at the end of this block, before the bytes are read. Only the
        // main file is read, so rows still sitting in the write-ahead log would be missing from
        // the result.
        auto store = SqlitePreferenceStore::open(file);
        EXPECT_NE(store, nullptr);
        store->setInt("Coins", 100);
        // Each key is 44 to 46 characters long, so 400 of them take at least 17,600 bytes, well
        // past the first 4096 bytes that the PagesZeroed case leaves intact.
        for (int i = 0; i < 400; ++i)
            store->setInt("Pen" + std::to_string(i) + std::string(40, 'x'), i);
    }
    return readBytes(file);
}

/// A database written by plain SQLite, not by the store.
std::string foreignDatabaseBytes(const TempDir& scratch, const char* sql) {
    const fs::path file = scratch / "foreign.sqlite3";
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    return readBytes(file);
}

/// A real store file with `sql` run on it afterwards by plain SQLite.
std::string alteredStoreBytes(const TempDir& scratch, const char* sql) {
    const fs::path file = scratch / "altered.sqlite3";
    // The temporary store dies at the end of this statement, so it is closed before plain SQLite
    // opens the same file.
    SqlitePreferenceStore::open(file)->setInt("Coins", 100);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
    sqlite3_close(db);
    return readBytes(file);
}

// The bytes come from a function rather than a stored string, so building the table writes no
// files; each case makes its contents when its test runs, in that test's scratch folder.
struct DamagedFile {
    const char* name;
    std::function<std::string(const TempDir& scratch)> bytes;
};

void PrintTo(const DamagedFile& c, std::ostream* out) {
    *out << c.name;
}

std::string garbage(std::size_t size) {
    std::string bytes(size, '\0');
    // The fixed seed gives the same bytes on every run. Unsigned overflow wraps, and bits 16 to 23
    // are used because the low bits of such a generator repeat after short cycles. With a 32-bit
    // unsigned the first state is 3554416254, which gives the byte 220, so the result cannot start
    // like the text header of a SQLite file.
    unsigned state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245u + 12345u;
        c = static_cast<char>(state >> 16);
    }
    return bytes;
}

// Wherever a case holds a Coins value it is nonzero, so old contents leaking into the new store
// would show against the 0 that the test expects.
const DamagedFile kDamagedFiles[] = {
    {"Garbage", [](const TempDir&) { return garbage(10000); }},
    {"Text", [](const TempDir&) { return std::string("Coins=100\nTopScore=7\n"); }},
    {"AllZeros", [](const TempDir&) { return std::string(8192, '\0'); }},
    {"HeaderOnly", [](const TempDir& s) { return validStoreBytes(s).substr(0, 100); }},
    {"TruncatedToHalf",
     [](const TempDir& s) {
         std::string bytes = validStoreBytes(s);
         return bytes.substr(0, bytes.size() / 2);
     }},
    {"PagesZeroed",
     [](const TempDir& s) {
         std::string bytes = validStoreBytes(s);
         // The first 4096 bytes keep the header and the start of the schema, so the file looks
         // like a store until the zeroed pages behind them are read.
         for (std::size_t i = 4096; i < bytes.size(); ++i)
             bytes[i] = '\0';
         return bytes;
     }},
    {"SchemaPageZeroed",
     [](const TempDir& s) {
         std::string bytes = validStoreBytes(s);
         // The 100-byte database header stays as it was while the rest of the first page, where
         // SQLite keeps its schema table, is wiped. The size check keeps the loop inside a shorter
         // file.
         for (std::size_t i = 100; i < 4096 && i < bytes.size(); ++i)
             bytes[i] = '\0';
         return bytes;
     }},
    {"AnotherProgramsDatabase",
     [](const TempDir& s) {
         return foreignDatabaseBytes(s, "CREATE TABLE scores (name TEXT, points INTEGER);"
                                        "INSERT INTO scores VALUES ('Coins', 100);");
     }},
    {"NewerSchemaVersion",
     [](const TempDir& s) {
         // The application_id is the one used in the cases below, but user_version is 2 where they
         // have 1, so even a readable Coins row must not be taken over.
         return foreignDatabaseBytes(s, "PRAGMA application_id = 1347568966; PRAGMA user_version = 2;"
                                        "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER, value);"
                                        "INSERT INTO prefs VALUES ('Coins', 0, 100);");
     }},
    {"PrefsIsAView",
     [](const TempDir& s) {
         // Selecting from this view yields Coins = 100 as a table would, but SQLite refuses to
         // insert into a view that has no trigger for it.
         return foreignDatabaseBytes(s,
                                     "PRAGMA application_id = 1347568966; PRAGMA user_version = 1;"
                                     "CREATE VIEW prefs AS SELECT 'Coins' AS key, 0 AS type, 100 AS value;");
     }},
    {"PrefsWithoutValueColumn",
     [](const TempDir& s) {
         return foreignDatabaseBytes(s, "PRAGMA application_id = 1347568966; PRAGMA user_version = 1;"
                                        "CREATE TABLE prefs (key TEXT PRIMARY KEY, type INTEGER);");
     }},
    // Opens and reads fine, but would refuse every write the store makes.
    {"PrefsWithAnExtraConstraint",
     [](const TempDir& s) {
         // CHECK (value < 0) accepts the stored -100 but would reject the 42 that the test writes
         // to Coins.
         return foreignDatabaseBytes(
             s, "PRAGMA application_id = 1347568966; PRAGMA user_version = 1;"
                "CREATE TABLE prefs (key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL,"
                " value CHECK (value < 0)) WITHOUT ROWID;"
                "INSERT INTO prefs VALUES ('Coins', 0, -100);");
     }},
    {"AnExtraTable", [](const TempDir& s) { return alteredStoreBytes(s, "CREATE TABLE extra (x);"); }},
    {"AnExtraIndex",
     [](const TempDir& s) { return alteredStoreBytes(s, "CREATE INDEX byValue ON prefs (value);"); }},
};

class DamagedFileTest : public testing::TestWithParam<DamagedFile> {
protected:
    fs::path file() const { return m_dir / "prefs.sqlite3"; }

    TempDir m_dir;
    // Source files are built here, away from m_dir, so they cannot be mistaken for files the
    // recovery left behind.
    TempDir m_scratch;
};

TEST_P(DamagedFileTest, IsMovedAsideAndAFreshStoreTakesOver) {
    const std::string damaged = GetParam().bytes(m_scratch);
    writeBytes(file(), damaged);
    // These side files carry the names SQLite looks for beside prefs.sqlite3. They belong to the
    // damaged file and must not be applied to the fresh one.
    writeBytes(m_dir / "prefs.sqlite3-wal", "stale log");
    writeBytes(m_dir / "prefs.sqlite3-journal", "stale journal");
    {
        LogCapture log;
        auto store = openPreferenceStore(file());
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(logHas(log, LogLevel::Warning, "moved it to")) << "no warning about the damaged file";
        EXPECT_FALSE(logHas(log, LogLevel::Warning, "in memory only")) << "should not fall back to memory";
        EXPECT_EQ(store->getInt("Coins", 0), 0) << "damaged contents must not leak into the new store";
        store->setInt("Coins", 42);
        store->setFloat("SOUND_VOLUME", 0.5f);
        // SQLite may itself discard an unusable log; what matters is that none stays with the new file.
        EXPECT_NE(readBytes(m_dir / "prefs.sqlite3-wal"), "stale log");
        EXPECT_FALSE(fs::exists(m_dir / "prefs.sqlite3-journal"));
    }

    std::vector<fs::path> copies;
    // Side files may be moved under the same prefix, so they are filtered out and only copies of
    // the main file are counted.
    for (const fs::path& path : filesStartingWith(m_dir.path(), "prefs.sqlite3.corrupt-"))
        if (!path.string().ends_with("-wal") && !path.string().ends_with("-shm") &&
            !path.string().ends_with("-journal"))
            copies.push_back(path);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(readBytes(copies[0]), damaged) << "the damaged file is kept as it was";

    LogCapture log;
    // The first store was closed at the end of the block above, so 42 and 0.5 must come from disk.
    // A missing key would give the fallbacks 0 and 1.0 instead.
    auto reopened = openPreferenceStore(file());
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
    EXPECT_EQ(reopened->getInt("Coins", 0), 42);
    EXPECT_FLOAT_EQ(reopened->getFloat("SOUND_VOLUME", 1.0f), 0.5f);
}

// GoogleTest appends the returned name to the test name, so case names must be unique and hold
// only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Files, DamagedFileTest, testing::ValuesIn(kDamagedFiles),
                         [](const testing::TestParamInfo<DamagedFile>& info) { return info.param.name; });

TEST(DamagedFileNamingTest, EachRecoveryKeepsItsOwnCopy) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    LogCapture log;
    // The three recoveries follow each other quickly. If two chose the same name, the later move
    // could replace the earlier copy and fewer than three would remain.
    for (int round = 0; round < 3; ++round) {
        writeBytes(file, "damaged " + std::to_string(round));
        auto store = SqlitePreferenceStore::open(file);
        ASSERT_NE(store, nullptr);
    }
    EXPECT_EQ(filesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").size(), 3u);
}

/// The "Permission denied" an ordinary user gets opening a mode 000 file, or creating one in a
/// folder without write permission.
FaultyVfs::Faults permissionDeniedAtOpen() {
    FaultyVfs::Faults f;
    f.openResult = SQLITE_CANTOPEN;
    // SQLITE_CANTOPEN alone covers many causes; the errno value is what marks this one as a
    // refused permission.
    f.openErrno = EACCES;
    return f;
}

/// Coins earned in a session are added to the stored balance.
MergeRule earnedCoinsAdd(std::string_view key) {
    // With 300 stored and 5 earned while the file was unreadable, Add gives 305 where Replace
    // would leave 5.
    return key == "Coins" ? MergeRule::Add : MergeRule::Replace;
}

/// While it lives, moving a file aside fails as it does in a folder this user may not write to.
class FailingRenames {
public:
    // replaceRename returns the function it displaces, which is kept so that the destructor can
    // put it back for later tests.
    FailingRenames() : m_previous(SqliteFile::replaceRename(&refuse)) {}
    ~FailingRenames() { SqliteFile::replaceRename(m_previous); }
    FailingRenames(const FailingRenames&) = delete;
    FailingRenames& operator=(const FailingRenames&) = delete;

private:
    static void refuse(const fs::path&, const fs::path&, std::error_code& error) {
        error = std::make_error_code(std::errc::permission_denied);
    }
    SqliteFile::RenameFunction m_previous;
};

// Permission bits do not bind root (CI runs as root): there the open is refused through the file
// system layer, as the bits refuse it for anyone else.
TEST(UnreadableFileTest, StaysWhereItIsAndIsWrittenOnceReadable) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    SqlitePreferenceStore::open(file)->setInt("Coins", 300);
    fs::permissions(file, fs::perms::none);
    FaultyVfs vfs;
    if (!permissionsAreEnforced(dir.path())) vfs.inject(permissionDeniedAtOpen());
    LogCapture log;
    auto store = SqlitePreferenceStore::open(file, &earnedCoinsAdd);
    ASSERT_NE(store, nullptr);
    EXPECT_FALSE(logHas(log, LogLevel::Warning, "moved it to"));
    EXPECT_TRUE(log.playerHeard(LogLevel::Warning, "kept in memory"));
    EXPECT_EQ(store->problem(), StorageProblem::Unreadable);
    store->setInt("Coins", 5);
    EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.sqlite3.corrupt-").empty());
    // Both the mode bits and the injected fault are lifted before the flush, which then has to
    // reach the file and merge the session's 5 into it.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    vfs.heal();
    store->flush();
    store.reset();
    EXPECT_EQ(SqlitePreferenceStore::open(file)->getInt("Coins", 0), 305)
        << "a blind session adds what it earned to what is stored";
}

/// What a place's permission bits refuse an ordinary user; injected where they do not bind (root).
enum class Refused { Nothing, CreatingTheFile, RenamingInTheFolder };

/// Places where no store file can be created: the store answers defaults and keeps writes in memory.
struct UnusablePlace {
    const char* name;
    Refused refused;
    /// The place may become usable later in the session (a folder made writable): the store waits
    /// on it in memory rather than giving it up.
    bool storeWaits;
    std::function<fs::path(const TempDir& dir)> prepare; // returns the store path
};

void PrintTo(const UnusablePlace& c, std::ostream* out) {
    *out << c.name;
}

const UnusablePlace kUnusablePlaces[] = {
    {"ParentIsARegularFile", Refused::Nothing, false,
     [](const TempDir& dir) {
         writeBytes(dir / "notADirectory", "x");
         return dir / "notADirectory" / "prefs.sqlite3";
     }},
    {"PathIsADirectory", Refused::Nothing, false,
     [](const TempDir& dir) {
         fs::create_directory(dir / "prefs.sqlite3");
         return dir / "prefs.sqlite3";
     }},
    {"ReadOnlyDirectory", Refused::CreatingTheFile, true,
     [](const TempDir& dir) {
         fs::create_directory(dir / "locked");
         fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         return dir / "locked" / "prefs.sqlite3";
     }},
    {"ReadOnlyDirectoryHoldingADamagedFile", Refused::RenamingInTheFolder, false,
     [](const TempDir& dir) {
         fs::create_directory(dir / "locked");
         writeBytes(dir / "locked" / "prefs.sqlite3", "damaged");
         fs::permissions(dir / "locked", fs::perms::owner_read | fs::perms::owner_exec);
         return dir / "locked" / "prefs.sqlite3";
     }},
};

class UnusablePlaceTest : public testing::TestWithParam<UnusablePlace> {
protected:
    TempDir m_dir;
};

TEST_P(UnusablePlaceTest, FallsBackToMemoryWithAWarning) {
    FaultyVfs vfs;
    // The rename hook is installed only if the case needs it, and as an optional at this level it
    // stays in force until the test ends.
    std::optional<FailingRenames> renames;
    if (!permissionsAreEnforced(m_dir.path())) {
        if (GetParam().refused == Refused::CreatingTheFile) vfs.inject(permissionDeniedAtOpen());
        if (GetParam().refused == Refused::RenamingInTheFolder) renames.emplace();
    }
    const fs::path file = GetParam().prepare(m_dir);
    // Only the damaged-file case has a regular file here; elsewhere this stays empty and the
    // comparison at the end is skipped.
    const std::string before = fs::is_regular_file(file) ? readBytes(file) : std::string();

    LogCapture log;
    // Only the ReadOnlyDirectory case expects a store here; the others expect null, which leaves
    // openPreferenceStore below to supply the memory fallback.
    EXPECT_EQ(SqlitePreferenceStore::open(file) != nullptr, GetParam().storeWaits);
    EXPECT_TRUE(log.playerHeard(LogLevel::Warning, "cannot use"));

    log.clear();
    auto store = openPreferenceStore(file);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log.playerHeard(LogLevel::Warning, "memory"));
    EXPECT_EQ(store->getInt("ads_i_max", 5), 5);
    store->setInt("Coins", 8);
    store->setFloat("SOUND_VOLUME", 0.2f);
    store->flush();
    EXPECT_EQ(store->getInt("Coins", 0), 8);
    EXPECT_FLOAT_EQ(store->getFloat("SOUND_VOLUME", 1.0f), 0.2f);
    if (fs::is_regular_file(file)) {
        EXPECT_EQ(readBytes(file), before) << "an existing file is left alone";
    }
}

INSTANTIATE_TEST_SUITE_P(Places, UnusablePlaceTest, testing::ValuesIn(kUnusablePlaces),
                         [](const testing::TestParamInfo<UnusablePlace>& info) { return info.param.name; });

} // namespace
} // namespace engine::test
