// Values written as a group reach the file together or not at all, whatever fails and whenever the
// process dies.
#include "FaultyVfs.h"
#include "PrefsTestFiles.h"

#include "engine/prefs/SqlitePreferenceStore.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdlib>
#include <string>

namespace engine::test {
namespace {

constexpr int kCoinsBefore = 500;
constexpr int kCoinsAfter = 300;

/// A purchase: the price paid, the item bought and the item selected, as one group.
const PreferenceStore::IntWrite kPurchase[] = {{"Coins", kCoinsAfter}, {"Pen002", 1}, {"CurrPen", 2}};

enum class FileHolds { Neither, Both, Torn };

FileHolds whatTheFileHolds(const fs::path& file) {
    auto store = SqlitePreferenceStore::open(file);
    if (!store) return FileHolds::Torn;
    const bool paid = store->getInt("Coins", 0) == kCoinsAfter;
    const bool owned = store->getInt("Pen002", 0) == 1;
    const bool selected = store->getInt("CurrPen", 0) == 2;
    if (paid && owned && selected) return FileHolds::Both;
    if (store->getInt("Coins", 0) == kCoinsBefore && !store->hasKey("Pen002") && !store->hasKey("CurrPen"))
        return FileHolds::Neither;
    return FileHolds::Torn;
}

class GroupWriteTest : public testing::Test {
protected:
    void SetUp() override {
        auto store = SqlitePreferenceStore::open(file());
        ASSERT_NE(store, nullptr);
        store->setInt("Coins", kCoinsBefore);
        store->flush();
    }
    fs::path file() const { return m_dir / "prefs.sqlite3"; }

    TempDir m_dir;
};

// The disk fails at each write in turn while the group is committed, and the process is killed
// right after, before anything could be retried: the file holds the whole purchase or none of it.
// Written as three single sets, one of these points would leave the coins paid and no item.
TEST_F(GroupWriteTest, ADiskFailingAtAnyWriteNeverTearsTheGroup) {
    GTEST_FLAG_SET(death_test_style, "fast");
    bool sawNeither = false, sawBoth = false;
    for (int writesBeforeFault = 0; writesBeforeFault < 12 && !sawBoth; ++writesBeforeFault) {
        SCOPED_TRACE("the disk fails after " + std::to_string(writesBeforeFault) + " writes");
        const fs::path copy = m_dir / ("case" + std::to_string(writesBeforeFault) + ".sqlite3");
        fs::copy_file(file(), copy);
        EXPECT_EXIT(
            {
                FaultyVfs vfs;
                LogCapture log;
                auto store = SqlitePreferenceStore::open(copy);
                if (!store || store->savingPaused()) std::_Exit(2);
                FaultyVfs::Faults f;
                f.writeResult = SQLITE_FULL;
                f.writesBeforeFault = writesBeforeFault;
                vfs.inject(f);
                store->setInts(kPurchase);
                if (store->getInt("Coins", 0) != kCoinsAfter || store->getInt("Pen002", 0) != 1)
                    std::_Exit(3);
                std::_Exit(0); // killed: no destructor, no retry
            },
            testing::ExitedWithCode(0), "");
        const FileHolds holds = whatTheFileHolds(copy);
        ASSERT_NE(holds, FileHolds::Torn);
        sawNeither |= holds == FileHolds::Neither;
        sawBoth |= holds == FileHolds::Both;
    }
    EXPECT_TRUE(sawNeither) << "no case failed the group's commit";
    EXPECT_TRUE(sawBoth) << "no case let the group's commit through";
}

// The group that could not be written waits in memory and is saved as a whole once the disk heals.
TEST_F(GroupWriteTest, AGroupThatFailedIsSavedWholeLater) {
    FaultyVfs vfs;
    LogCapture log;
    auto store = SqlitePreferenceStore::open(file());
    ASSERT_NE(store, nullptr);
    FaultyVfs::Faults f;
    f.writeResult = SQLITE_FULL;
    vfs.inject(f);
    store->setInts(kPurchase);
    EXPECT_TRUE(store->savingPaused());
    EXPECT_EQ(store->pendingChanges(), 3u);
    EXPECT_EQ(store->getInt("Coins", 0), kCoinsAfter) << "play goes on with the purchase";
    EXPECT_TRUE(logHas(log, LogLevel::Warning, "kept in memory"));
    EXPECT_EQ(whatTheFileHolds(file()), FileHolds::Neither);

    vfs.heal();
    store->flush();
    EXPECT_FALSE(store->savingPaused());
    store.reset();
    EXPECT_EQ(whatTheFileHolds(file()), FileHolds::Both);
}

// Another program holds the file: the group is refused as a whole by the lock and kept in memory.
TEST_F(GroupWriteTest, ALockedFileTakesNoneOfTheGroup) {
    LogCapture log;
    auto store = SqlitePreferenceStore::open(file());
    ASSERT_NE(store, nullptr);
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file().c_str(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr), SQLITE_OK);
    store->setInts(kPurchase);
    EXPECT_TRUE(store->savingPaused());
    sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close_v2(other);
    EXPECT_EQ(whatTheFileHolds(file()), FileHolds::Neither);
    store->flush();
    EXPECT_EQ(whatTheFileHolds(file()), FileHolds::Both);
}

} // namespace
} // namespace engine::test
