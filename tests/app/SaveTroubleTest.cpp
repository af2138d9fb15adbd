// The shipped game on a sick disk, through the one game host and real files: what the player sees
// at launch, what is stored once the trouble is gone, the exit code, and data folders that look
// like SQLite URIs.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <sstream>
#include <string>

#include "GameHost.h"
#include "GameMain.h"
#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "engine/prefs/FaultyVfs.h"
#include "engine/prefs/StorageHealth.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/UiText.h"
#include "game/TheStack.h"
#include "support/GameHostFixture.h"
#include "support/WithNumber.h"
#include "ui/UISaveNotice.h"

namespace {

namespace fs = std::filesystem;
using engine::StorageProblem;
using engine::test::FaultyVfs;

constexpr int kStoredCoins = 160;

/// Another program holding both files in exclusive locking mode while it lives.
class Holder {
public:
    explicit Holder(const fs::path& dir) {
        for (const char* name : {"prefs.sqlite3", "games.sqlite3"}) {
            sqlite3* db = nullptr;
            sqlite3_open_v2((dir / name).c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
            sqlite3_exec(db, "PRAGMA locking_mode = EXCLUSIVE; BEGIN EXCLUSIVE; COMMIT;", nullptr, nullptr,
                         nullptr);
            m_dbs.push_back(db);
        }
    }
    ~Holder() {
        for (sqlite3* db : m_dbs)
            sqlite3_close_v2(db);
    }
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;

private:
    std::vector<sqlite3*> m_dbs;
};

struct LaunchFault {
    const char* name;
    StorageProblem seen;
    bool balanceSeen; ///< the stored balance can still be read and shown
    std::function<void(FaultyVfs&, std::optional<Holder>&, const fs::path&)> start;
};

void PrintTo(const LaunchFault& c, std::ostream* out) {
    *out << c.name;
}

const LaunchFault kFaults[] = {
    {"DiskFull", StorageProblem::DiskFull, true,
     [](FaultyVfs& vfs, std::optional<Holder>&, const fs::path&) {
         FaultyVfs::Faults f;
         f.writeResult = SQLITE_FULL;
         f.shmResult = SQLITE_IOERR_SHMSIZE;
         vfs.inject(f);
     }},
    {"ReadOnlyFolder", StorageProblem::ReadOnlyFolder, true,
     [](FaultyVfs& vfs, std::optional<Holder>&, const fs::path&) {
         FaultyVfs::Faults f;
         f.shmResult = SQLITE_IOERR_SHMOPEN;
         f.faultErrno = EROFS;
         vfs.inject(f);
     }},
    {"Unreadable", StorageProblem::Unreadable, false,
     [](FaultyVfs& vfs, std::optional<Holder>&, const fs::path&) {
         FaultyVfs::Faults f;
         f.openResult = SQLITE_CANTOPEN;
         f.openErrno = EACCES;
         vfs.inject(f);
     }},
    {"LockedByAnotherProcess", StorageProblem::Locked, true,
     [](FaultyVfs&, std::optional<Holder>& holder, const fs::path& dir) { holder.emplace(dir); }},
};

/// The notices of the pages, as the player would see them: the text of the one shown, or "".
std::string noticeShown(engine::World& world) {
    for (UISaveNotice* notice : world.findObjectsOfType<UISaveNotice>()) {
        const engine::SceneNode* chip = notice->m_chip.get();
        if (chip && chip->activeInHierarchy() && notice->m_text) return notice->m_text->text();
    }
    return "";
}

class SaveTrouble : public testing::TestWithParam<LaunchFault> {
protected:
    void SetUp() override {
        // The files as an earlier launch left them.
        CommandLine options = test_support::headlessOptions();
        options.dataDir = m_dir.path().string();
        GameHost host(options);
        host.run(300); // into the game: the launch is counted
        PlayerPrefs::SetInt(PrefKeys::COINS, kStoredCoins);
        engine::StorageHealth::resetLostChanges();
    }

    test_support::ScratchDataDir m_dir;
};

TEST_P(SaveTrouble, TheHomePageSaysWhyAndTheEarningsAreAddedOnceItSaves) {
    const LaunchFault& c = GetParam();
    FaultyVfs vfs;
    std::optional<Holder> holder;
    c.start(vfs, holder, m_dir.path());
    int stored = 0;
    {
        CommandLine options = test_support::headlessOptions();
        options.dataDir = m_dir.path().string();
        options.autoplay = true;
        GameHost host(options);
        host.run(300); // the logo, then the home page
        EXPECT_EQ(noticeShown(host.world()), UISaveNotice::TextFor(c.seen)) << "what the player is told";
        const TheStack* stack = TheStack::instance.get();
        ASSERT_NE(stack, nullptr);
        ASSERT_NE(stack->m_coinText.get(), nullptr);
        const int shownAtLaunch = c.balanceSeen ? kStoredCoins : 0;
        EXPECT_EQ(stack->m_coinText->text(), test::withNumber("x", shownAtLaunch)) << "the balance in view";

        // The bot plays a while; then the space comes back, the lock goes, the file is readable.
        host.addBotsIfAsked();
        host.run(1500);
        const int earned = PlayerPrefs::GetCount(PrefKeys::COINS) - shownAtLaunch;
        EXPECT_GT(earned, 0) << "the bot earned something";
        vfs.heal();
        holder.reset();
        PlayerPrefs::Save();
        EXPECT_EQ(PlayerPrefs::GetCount(PrefKeys::COINS), kStoredCoins + earned)
            << "what the session earned is added to what was stored";
        for (int frames = 0; frames < 6000 && !noticeShown(host.world()).empty(); frames += 30)
            host.run(30);
        EXPECT_EQ(noticeShown(host.world()), "") << "gone once every file saves again";
        stored = PlayerPrefs::GetCount(PrefKeys::COINS);
    }
    EXPECT_EQ(engine::StorageHealth::lostChanges(), 0u);
    CommandLine options = test_support::headlessOptions();
    options.dataDir = m_dir.path().string();
    GameHost again(options);
    EXPECT_EQ(PlayerPrefs::GetCount(PrefKeys::COINS), stored);
    EXPECT_EQ(PlayerPrefs::GetCount(PrefKeys::RUN_APP), 2) << "both launches counted";
}

INSTANTIATE_TEST_SUITE_P(AtLaunch, SaveTrouble, testing::ValuesIn(kFaults),
                         [](const testing::TestParamInfo<LaunchFault>& info) { return info.param.name; });

/// A headless run through the command line's own entry point: its exit code.
int runHeadless(const fs::path& dataDir, std::uint64_t frames) {
    CommandLine options = test_support::headlessOptions();
    options.dataDir = dataDir.string();
    options.frames = frames;
    std::ostringstream out;
    return runGame(options, out);
}

// Mid-session and to the end: the disk fills after the launch and never empties.
TEST(SaveTroubleExit, ARunThatEndsWithUnsavedChangesExitsWithItsOwnCode) {
    test_support::ScratchDataDir dir;
    EXPECT_EQ(runHeadless(dir.path(), 300), 0) << "a healthy run";
    FaultyVfs vfs;
    FaultyVfs::Faults full;
    full.writeResult = SQLITE_FULL;
    vfs.inject(full);
    EXPECT_EQ(runHeadless(dir.path(), 300), kUnsavedChangesExitCode) << "the launch count could not be saved";
    vfs.heal();
    EXPECT_EQ(runHeadless(dir.path(), 300), 0);
}

// A data folder is a folder, whatever its name: the lock, the analytics and both databases land
// in the one folder of that literal name, and what is saved there is there at the next launch.
TEST(DataFolderNames, NamesThatLookLikeSqliteUrisArePlainFolders) {
    test_support::ScratchDataDir scratch;
    const fs::path before = fs::current_path();
    fs::current_path(scratch.path());
    for (const std::string name :
         {"file:saves", "file:saves?mode=memory", "plain?mode=memory&cache=shared"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(runHeadless(name, 300), 0);
        EXPECT_EQ(runHeadless(name, 300), 0);
        const fs::path folder = scratch.path() / name;
        for (const char* file : {"instance.lock", "prefs.sqlite3", "games.sqlite3", "analytics.jsonl"})
            EXPECT_TRUE(fs::exists(folder / file)) << file;
        CommandLine options = test_support::headlessOptions();
        options.dataDir = name;
        GameHost host(options);
        EXPECT_EQ(PlayerPrefs::GetCount(PrefKeys::RUN_APP), 2) << "kept on disk, not in memory";
    }
    fs::current_path(before);
}

} // namespace
