// The SQLite store's file behaviour: write-through, durability, journal mode, failing writes.
#include "FaultyVfs.h"
#include "PrefsTestFiles.h"

#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace engine::test {
namespace {

/// A plain SQLite connection of our own, to look at the file the way another process would.
class RawConnection {
public:
    explicit RawConnection(const fs::path& file) {
        // Without SQLITE_OPEN_CREATE a missing file is a failure rather than a new empty database,
        // so the check cannot create what it is looking for.
        if (sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK)
            ADD_FAILURE() << "cannot open " << file << ": " << sqlite3_errmsg(m_db);
    }
    // SQLite usually hands back a handle even when opening fails, and it must be closed too;
    // sqlite3_close_v2 also accepts null.
    ~RawConnection() { sqlite3_close_v2(m_db); }
    RawConnection(const RawConnection&) = delete;
    RawConnection& operator=(const RawConnection&) = delete;

    bool execute(const char* sql) {
        char* error = nullptr;
        const int rc = sqlite3_exec(m_db, sql, nullptr, nullptr, &error);
        if (rc != SQLITE_OK) ADD_FAILURE() << sql << ": " << (error ? error : "?");
        sqlite3_free(error);
        return rc == SQLITE_OK;
    }

    std::optional<std::string> text(const char* sql) {
        sqlite3_stmt* statement = nullptr;
        std::optional<std::string> result;
        // The order matters: stepping needs a prepared statement and the column needs a row. A bad
        // statement, no row and a NULL value all give nullopt.
        if (sqlite3_prepare_v2(m_db, sql, -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW && sqlite3_column_text(statement, 0))
            result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        // The text belongs to the statement, so it is copied into result before this call releases
        // it.
        sqlite3_finalize(statement);
        return result;
    }

private:
    sqlite3* m_db = nullptr;
};

class SqlitePreferenceStoreTest : public testing::Test {
protected:
    fs::path file() const { return m_dir / "prefs.sqlite3"; }
    std::unique_ptr<SqlitePreferenceStore> open() {
        auto store = SqlitePreferenceStore::open(file());
        // A fatal assertion cannot be used in a function that returns a value, so a null store is
        // reported here and still returned.
        EXPECT_NE(store, nullptr);
        return store;
    }

    TempDir m_dir;
};

TEST_F(SqlitePreferenceStoreTest, CreatesTheFileAndMissingDirectories) {
    const fs::path nested = m_dir / "a" / "b" / "prefs.sqlite3";
    LogCapture log;
    auto store = SqlitePreferenceStore::open(nested);
    ASSERT_NE(store, nullptr);
    store->setInt("RunApp", 1);
    EXPECT_TRUE(fs::is_regular_file(nested));
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

TEST_F(SqlitePreferenceStoreTest, UsesAWriteAheadLog) {
    auto store = open();
    store->setInt("RunApp", 1);
    RawConnection raw(file());
    // Write-ahead logging is recorded in the database file itself, so a separate connection sees
    // the mode the store chose.
    EXPECT_EQ(raw.text("PRAGMA journal_mode"), "wal");
}

TEST_F(SqlitePreferenceStoreTest, ASetIsCommittedBeforeItReturns) {
    auto writer = open();
    writer->setInt("Coins", 75);
    writer->setFloat("SOUND_VOLUME", 0.5f);

    // A second connection sees only committed rows, and the writer is neither flushed nor closed
    // first. 0.5 is exact in binary, so its text has no rounding digits.
    RawConnection raw(file());
    EXPECT_EQ(raw.text("SELECT value FROM prefs WHERE key = 'Coins'"), "75");
    EXPECT_EQ(raw.text("SELECT value FROM prefs WHERE key = 'SOUND_VOLUME'"), "0.5");

    auto reader = open();
    EXPECT_EQ(reader->getInt("Coins", 0), 75);
    writer->deleteKey("Coins");
    EXPECT_EQ(raw.text("SELECT count(*) FROM prefs WHERE key = 'Coins'"), "0");
}

// The process dies right after the set, without closing the store: the value must be there.
TEST_F(SqlitePreferenceStoreTest, ASetSurvivesTheProcessDying) {
    // The fast style forks without starting the program again, so the child writes into the same
    // m_dir that the parent inspects. A re-run would build a fixture of its own.
    GTEST_FLAG_SET(death_test_style, "fast");
    // std::_Exit runs no destructors, so the store is never closed. Code 2 tells a failed open
    // apart from a finished run.
    EXPECT_EXIT(
        {
            auto store = SqlitePreferenceStore::open(file());
            if (!store) std::_Exit(2);
            store->setInt("TopScore", 31);
            store->setInt("Coins", 12);
            store->setInt("Coins", 13);
            std::_Exit(0);
        },
        testing::ExitedWithCode(0), "");
    // A clean close of the last connection would normally fold the log into the database file and
    // delete it.
    EXPECT_TRUE(fs::exists(m_dir / "prefs.sqlite3-wal")) << "the values should still sit in the log";
    auto store = open();
    EXPECT_EQ(store->getInt("TopScore", 0), 31);
    EXPECT_EQ(store->getInt("Coins", 0), 13);
}

// After a flush the worker copies the log into the database file: the file then holds the
// values even without its log.
TEST_F(SqlitePreferenceStoreTest, FlushCopiesTheLogIntoTheDatabaseFile) {
    auto store = open();
    store->setInt("Coins", 250);
    store->setFloat("SOUND_VOLUME", 0.75f);
    store->flush();
    store->waitForCheckpoint();

    TempDir copyDir;
    // The -wal file is not copied, so values that were still only in the log would be missing from
    // the copy.
    fs::copy_file(file(), copyDir / "prefs.sqlite3");
    auto copy = SqlitePreferenceStore::open(copyDir / "prefs.sqlite3");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getInt("Coins", 0), 250);
    EXPECT_FLOAT_EQ(copy->getFloat("SOUND_VOLUME", 1.0f), 0.75f);
}

TEST_F(SqlitePreferenceStoreTest, AFailedWriteIsKeptInMemoryWarnedOnceAndSavedLater) {
    auto store = open();
    store->setInt("Coins", 1);
    LogCapture log;
    {
        RawConnection blocker(file());
        // In WAL mode this blocks other writers but not readers, so the store's writes fail while
        // a third connection can still read the committed 1.
        ASSERT_TRUE(blocker.execute("BEGIN EXCLUSIVE"));
        store->setInt("Coins", 2);
        store->setInt("TopScore", 9);
        EXPECT_EQ(store->getInt("Coins", 0), 2);
        EXPECT_EQ(store->getInt("TopScore", 0), 9);
        EXPECT_EQ(log.count(LogLevel::Warning), 1u);
        EXPECT_TRUE(logHas(log, LogLevel::Warning, "changes are kept in memory"));
        EXPECT_EQ(RawConnection(file()).text("SELECT value FROM prefs WHERE key = 'Coins'"), "1");
        blocker.execute("ROLLBACK");
    }
    // Coins is set again but TopScore is not, so 9 can reach the file only if the store kept the
    // failed write and retried it.
    store->setInt("Coins", 3);
    store->flush();
    EXPECT_TRUE(logHas(log, LogLevel::Info, "works again"));
    store.reset();
    auto reopened = open();
    EXPECT_EQ(reopened->getInt("Coins", 0), 3);
    EXPECT_EQ(reopened->getInt("TopScore", 0), 9) << "the write that failed was made later";
}

TEST_F(SqlitePreferenceStoreTest, AReadOnlyFileIsReadAndWritesStayInMemory) {
    open()->setInt("Coins", 35);
    const std::string before = readBytes(file());
    fs::permissions(file(), fs::perms::owner_read);
    // Root writes a mode 400 file all the same: there the file opens read-only as it would for
    // anyone else.
    FaultyVfs vfs;
    if (!permissionsAreEnforced(m_dir.path())) {
        FaultyVfs::Faults readOnly;
        readOnly.openReadOnly = true;
        vfs.inject(readOnly);
    }
    LogCapture log;
    auto store = open();
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getInt("Coins", 0), 35);
    store->setInt("Coins", 36);
    store->setInt("Coins", 37);
    EXPECT_EQ(store->getInt("Coins", 0), 37);
    // One warning in total means that the two texts below belong to the same message, and that the
    // second write added none.
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_TRUE(log.playerHeard(LogLevel::Warning, "read-only"));
    EXPECT_TRUE(logHas(log, LogLevel::Warning, "changes are kept in memory"));
    store.reset();
    EXPECT_EQ(readBytes(file()), before);
    EXPECT_TRUE(filesStartingWith(m_dir.path(), "prefs.sqlite3.corrupt").empty());

    // Made writable again before the next launch: nothing was lost or lowered.
    fs::permissions(file(), fs::perms::owner_read | fs::perms::owner_write);
    vfs.heal();
    EXPECT_EQ(open()->getInt("Coins", 0), 35);
}

// Rows that the store could not have written are skipped; the rest of the file is kept.
TEST_F(SqlitePreferenceStoreTest, UnreadableRowsAreSkippedAndTheFileIsKept) {
    open()->setInt("Coins", 40);
    {
        RawConnection raw(file());
        // Type 0 is read as an int and 1 as a float here. The text, 10000000000 (above
        // 2147483647), 1e300 (above a float's roughly 3.4e38), the fraction 2.5 and the blob key
        // make the five skipped rows; the integer 2 stored as a float is accepted as 2.0.
        raw.execute("INSERT INTO prefs VALUES ('textValue', 0, 'abc');"
                    "INSERT INTO prefs VALUES ('tooBigForInt', 0, 10000000000);"
                    "INSERT INTO prefs VALUES ('tooBigForFloat', 1, 1e300);"
                    "INSERT INTO prefs VALUES ('intAsReal', 0, 2.5);"
                    "INSERT INTO prefs VALUES (CAST('blobKey' AS BLOB), 0, 1);"
                    "INSERT INTO prefs VALUES ('floatFromInteger', 1, 2);");
    }
    LogCapture log;
    auto store = open();
    EXPECT_TRUE(logHas(log, LogLevel::Warning, "ignored 5 unreadable entries"));
    EXPECT_FALSE(logHas(log, LogLevel::Warning, "moved it to"));
    EXPECT_EQ(store->getInt("Coins", 0), 40);
    EXPECT_FLOAT_EQ(store->getFloat("floatFromInteger", 0.0f), 2.0f);
    for (const char* key : {"textValue", "tooBigForInt", "tooBigForFloat", "intAsReal", "blobKey"})
        EXPECT_FALSE(store->hasKey(key)) << key;
}

TEST_F(SqlitePreferenceStoreTest, AnEmptyFileIsTakenAsANewStore) {
    // SQLite takes a zero-length file as an empty database, so this counts as a first launch and
    // not as damage: nothing is moved aside.
    writeBytes(file(), "");
    LogCapture log;
    open()->setInt("RunApp", 1);
    EXPECT_EQ(open()->getInt("RunApp", 0), 1);
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
    EXPECT_TRUE(filesStartingWith(m_dir.path(), "prefs.sqlite3.corrupt").empty());
}

} // namespace
} // namespace engine::test
