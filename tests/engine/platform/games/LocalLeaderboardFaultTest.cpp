// The games file on a sick disk: the board stays in view, nothing is moved aside, and what the
// session did reaches the file once it can be written.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "engine/platform/games/LocalLeaderboard.h"
#include "engine/prefs/FaultyVfs.h"
#include "engine/prefs/PrefsTestFiles.h"
#include "engine/prefs/StorageHealth.h"

namespace engine::test {
namespace {

/// Another program's connection to the file, holding a lock while it lives.
class Holder {
public:
    Holder(const fs::path& file, const char* sql) {
        sqlite3_open_v2(file.c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        if (sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr) != SQLITE_OK) ADD_FAILURE() << sql;
    }
    ~Holder() { sqlite3_close_v2(m_db); }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

private:
    sqlite3* m_db = nullptr;
};

/// Counts rows of the file as another program sees them (without the board's connection).
long long rowsInFile(const fs::path& file, const char* sql) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* s = nullptr;
    long long n = -1;
    if (sqlite3_prepare_v2(db, sql, -1, &s, nullptr) == SQLITE_OK && sqlite3_step(s) == SQLITE_ROW)
        n = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    sqlite3_close_v2(db);
    return n;
}

struct Trouble {
    FaultyVfs& vfs;
    fs::path file;
    std::optional<Holder>& holder;
};

struct GamesFaultCase {
    const char* name;
    bool atLaunch;       ///< there when the board opens (else it starts mid-session)
    bool boardSeen;      ///< the stored board can still be read at launch
    StorageProblem seen; ///< what the player is told
    std::function<void(Trouble&)> start;
};

void PrintTo(const GamesFaultCase& c, std::ostream* out) {
    *out << c.name;
}

FaultyVfs::Faults full() {
    FaultyVfs::Faults f;
    f.writeResult = SQLITE_FULL;
    return f;
}

const GamesFaultCase kCases[] = {
    {"DiskFullAtLaunch", true, true, StorageProblem::DiskFull,
     [](Trouble& t) {
         FaultyVfs::Faults f = full();
         f.shmResult = SQLITE_IOERR_SHMSIZE;
         t.vfs.inject(f);
     }},
    {"DiskFullMidSession", false, true, StorageProblem::DiskFull, [](Trouble& t) { t.vfs.inject(full()); }},
    {"ReadOnlyFileAtLaunch", true, true, StorageProblem::ReadOnlyFile,
     [](Trouble& t) {
         FaultyVfs::Faults f;
         f.openReadOnly = true;
         t.vfs.inject(f);
     }},
    {"ReadOnlyFolderAtLaunch", true, true, StorageProblem::ReadOnlyFolder,
     [](Trouble& t) {
         FaultyVfs::Faults f;
         f.shmResult = SQLITE_IOERR_SHMOPEN;
         f.faultErrno = EROFS;
         t.vfs.inject(f);
     }},
    {"UnreadableAtLaunch", true, false, StorageProblem::Unreadable,
     [](Trouble& t) {
         FaultyVfs::Faults f;
         f.openResult = SQLITE_CANTOPEN;
         f.openErrno = EACCES;
         t.vfs.inject(f);
     }},
    {"LockedAtLaunch", true, true, StorageProblem::Locked,
     [](Trouble& t) {
         t.holder.emplace(t.file, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;");
     }},
    {"LockedMidSession", false, true, StorageProblem::Locked,
     [](Trouble& t) { t.holder.emplace(t.file, "BEGIN EXCLUSIVE"); }},
};

class GamesFileFaultTest : public testing::TestWithParam<GamesFaultCase> {
protected:
    fs::path file() const { return m_dir / "games.sqlite3"; }

    void SetUp() override {
        auto board = LocalLeaderboard::open(file());
        ASSERT_NE(board, nullptr);
        ASSERT_TRUE(board->savePlayer("me", "Me", true));
        ASSERT_TRUE(board->reportScore("top", "me", 40));
        ASSERT_TRUE(board->incrementAchievement("a", "me", 3));
    }

    TempDir m_dir;
};

TEST_P(GamesFileFaultTest, TheBoardStaysInViewAndTheSessionReachesTheFileLater) {
    const GamesFaultCase& c = GetParam();
    FaultyVfs vfs;
    std::optional<Holder> holder;
    Trouble trouble{vfs, file(), holder};
    LogCapture log;
    Log::setEnabled(false);
    StorageHealth::resetLostChanges();
    if (c.atLaunch) c.start(trouble);
    auto board = LocalLeaderboard::open(file());
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->view("top", "me", 10).top.size(), c.boardSeen ? 1u : 0u) << "what the player sees";
    EXPECT_EQ(board->isSignedIn("me"), c.boardSeen ? std::optional<bool>(true) : std::nullopt);
    if (!c.atLaunch) c.start(trouble);

    // A session: a better score, a worse one, two more achievement steps, a sign-out.
    EXPECT_TRUE(board->reportScore("top", "me", 55));
    EXPECT_TRUE(board->reportScore("top", "me", 20));
    EXPECT_TRUE(board->incrementAchievement("a", "me", 2));
    EXPECT_TRUE(board->savePlayer("me", "Me", false));
    EXPECT_TRUE(board->savingPaused());
    EXPECT_EQ(board->problem(), c.seen);
    EXPECT_EQ(StorageHealth::current(), c.seen) << "what the notice in the game says";
    EXPECT_EQ(board->view("top", "me", 10).player->score, 55) << "the session's own board";
    EXPECT_TRUE(filesStartingWith(m_dir.path(), "games.sqlite3.corrupt").empty())
        << "a healthy file was moved";

    vfs.heal();
    holder.reset();
    EXPECT_TRUE(board->retryNow());
    EXPECT_EQ(StorageHealth::current(), StorageProblem::None) << "the notice is gone";
    EXPECT_TRUE(log.playerHeard(LogLevel::Info, "works again; 4 waiting changes are saved"));
    board.reset();
    EXPECT_EQ(StorageHealth::lostChanges(), 0u);

    board = LocalLeaderboard::open(file());
    EXPECT_EQ(board->view("top", "me", 10).player->score, 55) << "the best of the stored and the session's";
    EXPECT_EQ(board->achievementSteps("a", "me"), 5) << "steps add";
    EXPECT_EQ(board->isSignedIn("me"), false) << "the session's sign-out";
    EXPECT_TRUE(filesStartingWith(m_dir.path(), "games.sqlite3.corrupt").empty());
}

// The trouble lasts to the end: the file is as it was, and the changes count as lost for the exit code.
TEST_P(GamesFileFaultTest, TroubleAtExitLeavesTheFileAsItWasAndCountsTheLoss) {
    const GamesFaultCase& c = GetParam();
    FaultyVfs vfs;
    std::optional<Holder> holder;
    Trouble trouble{vfs, file(), holder};
    LogCapture log;
    StorageHealth::resetLostChanges();
    if (c.atLaunch) c.start(trouble);
    {
        auto board = LocalLeaderboard::open(file());
        if (!c.atLaunch) c.start(trouble);
        board->reportScore("top", "me", 99);
    }
    EXPECT_TRUE(log.playerHeard(LogLevel::Warning, "could not be saved"));
    EXPECT_EQ(StorageHealth::lostChanges(), 1u);
    StorageHealth::resetLostChanges();
    vfs.heal();
    holder.reset();
    auto board = LocalLeaderboard::open(file());
    EXPECT_EQ(board->view("top", "me", 10).player->score, 40);
}

INSTANTIATE_TEST_SUITE_P(Faults, GamesFileFaultTest, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<GamesFaultCase>& info) { return info.param.name; });

// The mark and the house rows go in together: a failure halfway leaves none of them in the file,
// and the whole set arrives once writing works.
TEST(GamesFileSeedingTest, TheHouseRowsAreSeededAllOrNone) {
    TempDir dir;
    const fs::path file = dir / "games.sqlite3";
    FaultyVfs vfs;
    LogCapture log;
    auto board = LocalLeaderboard::open(file);
    ASSERT_NE(board, nullptr);
    std::vector<HouseScore> house;
    for (int i = 0; i < 8; ++i)
        // Not "H" + std::to_string(i): GCC 12 warns falsely on that at -O2 (-Wrestrict).
        house.push_back({std::string("H").append(std::to_string(i)), 100 - i});
    FaultyVfs::Faults f = full();
    f.writesBeforeFault = 2;
    vfs.inject(f);
    EXPECT_TRUE(board->seedBoard("top", house));
    vfs.heal();
    EXPECT_EQ(rowsInFile(file, "SELECT count(*) FROM scores"), 0);
    EXPECT_EQ(rowsInFile(file, "SELECT count(*) FROM boards"), 0);
    EXPECT_EQ(board->view("top", "me", 10).top.size(), 8u) << "the session sees the board seeded";
    EXPECT_TRUE(board->retryNow());
    EXPECT_EQ(rowsInFile(file, "SELECT count(*) FROM scores"), 8);
}

} // namespace
} // namespace engine::test
