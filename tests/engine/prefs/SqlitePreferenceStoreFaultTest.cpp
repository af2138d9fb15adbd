// A sick disk never costs the player the save file: full, failing, locked and read-only files.
#include "FaultyVfs.h"
#include "PrefsTestFiles.h"

#include "engine/prefs/OpenPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/prefs/StorageHealth.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

namespace engine::test {
namespace {

constexpr int kStoredCoins = 500;
constexpr int kStoredBest = 40;

/// Another program's connection to the file, holding a lock while it lives.
class Blocker {
public:
    Blocker(const fs::path& file, const char* sql) {
        sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        char* error = nullptr;
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, &error) != SQLITE_OK)
            ADD_FAILURE() << sql << ": " << (error ? error : "?");
        sqlite3_free(error);
    }
    ~Blocker() { sqlite3_close_v2(m_db); }
    Blocker(const Blocker&) = delete;
    Blocker& operator=(const Blocker&) = delete;

private:
    sqlite3* m_db = nullptr;
};

/// What stands between the store and its file in one case.
struct Trouble {
    FaultyVfs& vfs;
    fs::path file;
    std::optional<Blocker>& blocker;
};

struct FaultCase {
    const char* name;
    bool beforeOpen;     ///< the trouble is there when the game starts (else it starts at the first write)
    bool valuesRead;     ///< the store could still read the file's values at open (another way)
    StorageProblem seen; ///< what the player is told
    std::function<void(Trouble&)> start;
};

void PrintTo(const FaultCase& c, std::ostream* out) {
    *out << c.name;
}

FaultyVfs::Faults diskFull(int writesBeforeFault) {
    FaultyVfs::Faults f;
    f.writeResult = SQLITE_FULL;
    f.writesBeforeFault = writesBeforeFault;
    return f;
}

const FaultCase kFaultCases[] = {
    // A full disk cannot grow the shared-memory index: the first read at open fails with an I/O
    // error; an immutable open still reads what the file holds.
    {"DiskFullAtOpen", true, true, StorageProblem::DiskFull,
     [](Trouble& t) {
         FaultyVfs::Faults f = diskFull(0);
         f.shmResult = SQLITE_IOERR_SHMSIZE;
         t.vfs.inject(f);
     }},
    {"DiskFullAtFirstWrite", false, true, StorageProblem::DiskFull,
     [](Trouble& t) { t.vfs.inject(diskFull(0)); }},
    {"DiskFullMidTransaction", false, true, StorageProblem::DiskFull,
     [](Trouble& t) { t.vfs.inject(diskFull(1)); }},
    {"IoErrorOnRead", true, false, StorageProblem::Failing,
     [](Trouble& t) {
         FaultyVfs::Faults f;
         f.readResult = SQLITE_IOERR_READ;
         t.vfs.inject(f);
     }},
    // A mode 444 file, or one owned by root after a run as root.
    {"ReadOnlyAtOpen", true, true, StorageProblem::ReadOnlyFile,
     [](Trouble& t) {
         FaultyVfs::Faults f;
         f.openReadOnly = true;
         t.vfs.inject(f);
     }},
    // A folder on a read-only mount: the index beside the file cannot be made.
    {"ReadOnlyFolderAtOpen", true, true, StorageProblem::ReadOnlyFolder,
     [](Trouble& t) {
         FaultyVfs::Faults f;
         f.shmResult = SQLITE_IOERR_SHMOPEN;
         f.faultErrno = EROFS;
         t.vfs.inject(f);
     }},
    // A mode 000 file: the open is refused with "Permission denied".
    {"PermissionDeniedAtOpen", true, false, StorageProblem::Unreadable,
     [](Trouble& t) {
         FaultyVfs::Faults f;
         f.openResult = SQLITE_CANTOPEN;
         f.openErrno = EACCES;
         t.vfs.inject(f);
     }},
    // Another program holds the file in exclusive locking mode: only an immutable open reads it.
    {"LockedByAnotherConnectionAtOpen", true, true, StorageProblem::Locked,
     [](Trouble& t) {
         t.blocker.emplace(t.file, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
     }},
    {"LockedByAnotherConnectionAtFirstWrite", false, true, StorageProblem::Locked,
     [](Trouble& t) { t.blocker.emplace(t.file, "BEGIN EXCLUSIVE"); }},
};

/// The game's rules in small: coins and launches add, the best keeps the larger.
MergeRule gameLikeRules(std::string_view key) {
    if (key == "Coins" || key == "RunApp") return MergeRule::Add;
    if (key == "TopScore") return MergeRule::Max;
    return MergeRule::Replace;
}

class StoreFaultTest : public testing::TestWithParam<FaultCase> {
protected:
    fs::path file() const { return m_dir / "prefs.sqlite3"; }

    void SetUp() override {
        auto store = SqlitePreferenceStore::open(file());
        ASSERT_NE(store, nullptr);
        store->setInt("Coins", kStoredCoins);
        store->setInt("TopScore", kStoredBest);
        store->setInt("RunApp", 7);
        store->setFloat("SOUND_VOLUME", 0.5f);
    }

    /// What the game does with the store in a session: it counts the launch, earns 10 coins and
    /// ends a run with a score of 45.
    static void play(PreferenceStore& store) {
        store.setInt("RunApp", store.getInt("RunApp", 0) + 1);
        store.setInt("Coins", store.getInt("Coins", 0) + 10);
        store.setInt("TopScore", std::max(store.getInt("TopScore", 0), 45));
    }

    void expectFileInPlace(const std::string& bytesBefore) {
        EXPECT_TRUE(fs::is_regular_file(file()));
        EXPECT_TRUE(filesStartingWith(m_dir.path(), "prefs.sqlite3.corrupt").empty())
            << "a healthy file was moved aside";
        EXPECT_EQ(readBytes(file()), bytesBefore) << "the file was changed while it could not be used";
    }

    TempDir m_dir;
};

TEST_P(StoreFaultTest, TheFileStaysNothingIsLoweredAndThePlayerIsTold) {
    const FaultCase& c = GetParam();
    const std::string bytesBefore = readBytes(file());
    FaultyVfs vfs;
    std::optional<Blocker> blocker;
    Trouble trouble{vfs, file(), blocker};
    {
        LogCapture log;
        Log::setEnabled(false); // as the boot does: the player must hear of it all the same
        if (c.beforeOpen) c.start(trouble);
        std::unique_ptr<PreferenceStore> store = openPreferenceStore(file(), &gameLikeRules);
        ASSERT_NE(store, nullptr);
        auto* sqlite = dynamic_cast<SqlitePreferenceStore*>(store.get());
        ASSERT_NE(sqlite, nullptr) << "the store must stay on the file, waiting for it";
        EXPECT_EQ(store->getInt("Coins", 0), c.valuesRead ? kStoredCoins : 0)
            << "the balance the player sees";
        EXPECT_EQ(store->getInt("TopScore", 0), c.valuesRead ? kStoredBest : 0);
        if (!c.beforeOpen) c.start(trouble);

        play(*store);
        EXPECT_EQ(store->getInt("Coins", 0), (c.valuesRead ? kStoredCoins : 0) + 10) << "play goes on";
        EXPECT_TRUE(sqlite->savingPaused());
        EXPECT_EQ(sqlite->problem(), c.seen) << [&] {
            std::string all;
            for (const LogLine& line : log.lines())
                all += line.text + "\n";
            return all;
        }();
        EXPECT_EQ(StorageHealth::current(), c.seen) << "what the notice in the game says";
        EXPECT_EQ(StorageHealth::waitingChanges(), 3u);
        EXPECT_TRUE(log.playerHeard(LogLevel::Warning, file().string())) << "the player was not told";
        EXPECT_TRUE(log.playerHeard(LogLevel::Warning, "kept in memory"));
        expectFileInPlace(bytesBefore);
        EXPECT_TRUE(vfs.faultsHit() > 0 || blocker) << "the trouble never reached the store";

        // Later in the session the disk gets space, the lock goes, the file is made writable.
        vfs.heal();
        blocker.reset();
        store->setInt("Pen001", 1);
        store->flush();
        EXPECT_FALSE(sqlite->savingPaused());
        EXPECT_EQ(StorageHealth::current(), StorageProblem::None) << "the notice is gone";
        EXPECT_TRUE(log.playerHeard(LogLevel::Info, "works again; 4 waiting changes are saved"));
        EXPECT_EQ(store->getInt("Coins", 0), kStoredCoins + 10) << "memory holds what the file holds";
    }

    auto reopened = SqlitePreferenceStore::open(file());
    ASSERT_NE(reopened, nullptr);
    EXPECT_TRUE(filesStartingWith(m_dir.path(), "prefs.sqlite3.corrupt").empty());
    // What the session earned is added to what is stored, whether or not it could read the file.
    EXPECT_EQ(reopened->getInt("Coins", 0), kStoredCoins + 10);
    EXPECT_EQ(reopened->getInt("TopScore", 0), 45);
    EXPECT_EQ(reopened->getInt("RunApp", 0), 8);
    EXPECT_FLOAT_EQ(reopened->getFloat("SOUND_VOLUME", 1.0f), 0.5f);
    EXPECT_EQ(reopened->getInt("Pen001", 0), 1);
}

// The trouble never clears: the file is exactly as it was when the game quits, and the player hears
// that this session's changes were not saved.
TEST_P(StoreFaultTest, TroubleToTheEndLeavesTheFileAsItWas) {
    const FaultCase& c = GetParam();
    const std::string bytesBefore = readBytes(file());
    FaultyVfs vfs;
    std::optional<Blocker> blocker;
    Trouble trouble{vfs, file(), blocker};
    LogCapture log;
    Log::setEnabled(false);
    if (c.beforeOpen) c.start(trouble);
    StorageHealth::resetLostChanges();
    {
        std::unique_ptr<PreferenceStore> store = openPreferenceStore(file(), &gameLikeRules);
        if (!c.beforeOpen) c.start(trouble);
        play(*store);
        store->flush();
    }
    EXPECT_TRUE(log.playerHeard(LogLevel::Warning, "could not be saved"));
    EXPECT_EQ(StorageHealth::lostChanges(), 3u) << "what the exit code reads";
    StorageHealth::resetLostChanges();
    blocker.reset();
    vfs.heal();
    expectFileInPlace(bytesBefore);
    auto reopened = SqlitePreferenceStore::open(file());
    ASSERT_NE(reopened, nullptr);
    EXPECT_EQ(reopened->getInt("Coins", 0), kStoredCoins);
    EXPECT_EQ(reopened->getInt("TopScore", 0), kStoredBest);
}

INSTANTIATE_TEST_SUITE_P(Faults, StoreFaultTest, testing::ValuesIn(kFaultCases),
                         [](const testing::TestParamInfo<FaultCase>& info) { return info.param.name; });

// A write that fails now is tried again on a later write once the retry interval has passed,
// without anyone calling flush.
TEST(StoreRetryTest, ALaterWriteSavesWhatWasWaiting) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    FaultyVfs vfs;
    LogCapture log;
    auto store = SqlitePreferenceStore::open(file);
    ASSERT_NE(store, nullptr);
    vfs.inject(diskFull(0));
    store->setInt("Coins", 20);
    EXPECT_TRUE(store->savingPaused());
    vfs.heal();
    store->setInt("TopScore", 3); // too soon: waits with the rest
    EXPECT_TRUE(store->savingPaused());
    EXPECT_EQ(store->pendingChanges(), 2u);
    std::this_thread::sleep_for(SqlitePreferenceStore::retryInterval);
    store->setInt("RunApp", 1);
    EXPECT_FALSE(store->savingPaused());
    auto reader = SqlitePreferenceStore::open(file);
    EXPECT_EQ(reader->getInt("Coins", 0), 20);
    EXPECT_EQ(reader->getInt("TopScore", 0), 3);
    EXPECT_EQ(reader->getInt("RunApp", 0), 1);
}

// Only SQLite's own word makes a file damaged: an I/O error while reading a file that is in fact
// damaged still leaves it in place; once reads work, the damage is found and handled as usual.
TEST(StoreRetryTest, ADamagedFileBehindAnIoErrorIsMovedAsideOnlyWhenReadable) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    writeBytes(file, "not a database at all, but nobody can tell yet");
    {
        FaultyVfs vfs;
        FaultyVfs::Faults f;
        f.readResult = SQLITE_IOERR_READ;
        vfs.inject(f);
        LogCapture log;
        auto store = SqlitePreferenceStore::open(file);
        ASSERT_NE(store, nullptr);
        EXPECT_TRUE(filesStartingWith(dir.path(), "prefs.sqlite3.corrupt").empty());
    }
    LogCapture log;
    auto store = SqlitePreferenceStore::open(file);
    ASSERT_NE(store, nullptr);
    EXPECT_TRUE(log.playerHeard(LogLevel::Warning, "moved it to"));
    EXPECT_EQ(filesStartingWith(dir.path(), "prefs.sqlite3.corrupt").size(), 1u);
}

} // namespace
} // namespace engine::test

namespace engine::test {
namespace {

struct MergeCase {
    const char* key;
    int stored;   ///< what the file held, unseen by the session
    int session;  ///< what the session ended with, from the default 0
    int expected; ///< what the file holds once saving works
};

// A session that could not read the file (mode 000) earns, then the file comes back.
TEST(StoreMergeTest, EarningsAddBestsKeepTheLargerSwitchesTakeTheSessions) {
    const MergeCase cases[] = {
        {"Coins", 160, 4108, 4268}, {"RunApp", 7, 1, 8}, {"TopScore", 90, 45, 90},
        {"TopScore2", 10, 45, 45},  {"SOUND", 1, 0, 0},
    };
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    {
        auto writer = SqlitePreferenceStore::open(file);
        for (const MergeCase& c : cases)
            writer->setInt(c.key, c.stored);
    }
    auto rules = [](std::string_view key) {
        return key.starts_with("TopScore") ? MergeRule::Max : gameLikeRules(key);
    };
    FaultyVfs vfs;
    FaultyVfs::Faults denied;
    denied.openResult = SQLITE_CANTOPEN;
    denied.openErrno = EACCES;
    vfs.inject(denied);
    LogCapture log;
    auto store = SqlitePreferenceStore::open(file, rules);
    ASSERT_NE(store, nullptr);
    for (const MergeCase& c : cases) {
        EXPECT_EQ(store->getInt(c.key, 0), 0) << c.key << ": the file could not be read";
        store->setInt(c.key, c.session);
    }
    vfs.heal();
    store->flush();
    EXPECT_FALSE(store->savingPaused());
    EXPECT_TRUE(log.playerHeard(LogLevel::Info, "5 waiting changes are saved"));
    for (const MergeCase& c : cases)
        EXPECT_EQ(store->getInt(c.key, 0), c.expected) << c.key << ": memory shows what is stored";
    store.reset();
    auto reopened = SqlitePreferenceStore::open(file);
    for (const MergeCase& c : cases)
        EXPECT_EQ(reopened->getInt(c.key, 0), c.expected) << c.key;
}

// The balance saved once is the new base: a second blind stretch adds only what it earned since.
TEST(StoreMergeTest, EachSaveAddsOnlyWhatWasEarnedSinceTheLast) {
    TempDir dir;
    const fs::path file = dir / "prefs.sqlite3";
    SqlitePreferenceStore::open(file)->setInt("Coins", 160);
    FaultyVfs vfs;
    LogCapture log;
    auto store = SqlitePreferenceStore::open(file, &gameLikeRules);
    for (int stretch = 0; stretch < 2; ++stretch) {
        vfs.inject(diskFull(0));
        store->setInt("Coins", store->getInt("Coins", 0) + 13);
        EXPECT_TRUE(store->savingPaused());
        vfs.heal();
        store->flush();
        EXPECT_FALSE(store->savingPaused());
    }
    store.reset();
    EXPECT_EQ(SqlitePreferenceStore::open(file)->getInt("Coins", 0), 160 + 13 + 13);
}

} // namespace
} // namespace engine::test
