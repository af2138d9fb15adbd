// Launch counting, silent sign-in from the second launch, best score kept and re-sent.
#include <gtest/gtest.h>

#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "core/UserStorage.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/runtime/Log.h"
#include "support/Probe.h"
#include "support/RecordingGamesService.h"

namespace {

// One string serves twice here: as the preference key of the stored best and as the board id in
// the recorded service calls.
const std::string kBoard = Info::GamesServices::LEADERBOARD_TOP_SCORE;

// The preferences and the recording service are declared before the world, so they outlive the
// storage that lives in it.
class UserStorageTest : public ::testing::Test {
protected:
    void SetUp() override { PlayerPrefs::Install(&prefs); }
    void TearDown() override { PlayerPrefs::Install(nullptr); }

    // The launch work is complete only after the first frame, so preferences a test wants to be
    // read must be stored before this call.
    UserStorage* launch() {
        UserStorage* storage = UserStorage::Instance();
        test::stepFrame(world); // before its first frame
        return storage;
    }

    engine::MemoryPreferenceStore prefs;
    test::RecordingGamesService games;
    engine::World world;
};

TEST_F(UserStorageTest, FirstLaunchCountsWithoutSilentSignIn) {
    UserStorage* storage = launch();
    EXPECT_EQ(storage->m_nRunApp, 1);
    EXPECT_EQ(prefs.getInt("RunApp", 0), 1);
    EXPECT_EQ(storage->m_nRateRemainning, 10);
    // Comparing the whole list checks the order as well as the absence of a "silent" entry on a
    // first launch.
    EXPECT_EQ(games.calls, (std::vector<std::string>{"default:" + kBoard, "submit:" + kBoard + "=0"}));
}

TEST_F(UserStorageTest, LaterLaunchSignsInSilentlyAndResendsTheStoredBest) {
    // A stored count of 1 makes this the second launch, which is enough to add the silent sign-in
    // between the default board and the submission.
    prefs.setInt("RunApp", 1);
    prefs.setInt(kBoard, 42);
    UserStorage* storage = launch();
    EXPECT_EQ(storage->m_nRunApp, 2);
    EXPECT_EQ(prefs.getInt("RunApp", 0), 2);
    EXPECT_EQ(storage->GetLeaderboard(UserStorage::TOP_SCORE), 42);
    EXPECT_EQ(games.calls,
              (std::vector<std::string>{"default:" + kBoard, "silent", "submit:" + kBoard + "=42"}));
}

TEST_F(UserStorageTest, SubmittingKeepsTheBest) {
    prefs.setInt(kBoard, 30);
    UserStorage* storage = launch();
    // Drops the calls made during launch, so the list compared below holds just the two
    // submissions.
    games.calls.clear();
    // 12 is below the stored 30, so 30 stays and is also what gets sent. The 31 that follows beats
    // it, so it is both stored and sent.
    storage->SubmitLeaderboard(UserStorage::TOP_SCORE, 12);
    EXPECT_EQ(prefs.getInt(kBoard, 0), 30);
    storage->SubmitLeaderboard(UserStorage::TOP_SCORE, 31);
    EXPECT_EQ(prefs.getInt(kBoard, 0), 31);
    EXPECT_EQ(games.calls,
              (std::vector<std::string>{"submit:" + kBoard + "=30", "submit:" + kBoard + "=31"}));
    storage->SubmitLeaderboard(7, 99); // an unknown board is ignored
    EXPECT_EQ(storage->GetLeaderboard(7), 0);
}

TEST_F(UserStorageTest, OnlyRateGameOfOneCountsAsRated) {
    // Only the first pair spells out its type; the others take theirs from it.
    for (const auto& [stored, rated] : {std::pair{1, true}, {0, false}, {2, false}, {-1, false}}) {
        SCOPED_TRACE(stored);
        // A fresh world on each pass makes Instance create a new storage, which reads the changed
        // preference again.
        engine::World fresh;
        prefs.setInt("RATE_GAME", stored);
        UserStorage* storage = UserStorage::Instance();
        test::stepFrame(fresh);
        EXPECT_EQ(storage->m_bRated, rated);
    }
}

// A damaged or edited file: a negative best reads as 0 (the player is told), and a launch count at
// the top of the range stays there instead of wrapping round.
TEST_F(UserStorageTest, StoredCountsOutsideTheirRangeAreHeldInside) {
    // Opened before launch, because the warning is given while the stored values are read.
    engine::LogCapture log;
    prefs.setInt(kBoard, -12);
    prefs.setInt("RunApp", 2147483647);
    UserStorage* storage = launch();
    EXPECT_EQ(storage->GetLeaderboard(UserStorage::TOP_SCORE), 0);
    EXPECT_TRUE(log.playerHeard(engine::LogLevel::Warning, "is negative"));
    EXPECT_EQ(storage->m_nRunApp, 2147483647);
    EXPECT_EQ(prefs.getInt("RunApp", 0), 2147483647);
    // The new score is compared with the held value 0 and not with the stored -12, so 5 wins and
    // replaces the damaged entry.
    storage->SubmitLeaderboard(UserStorage::TOP_SCORE, 5);
    EXPECT_EQ(prefs.getInt(kBoard, 0), 5);
}

// The three cases need two, one and no padding zeros.
TEST(PrefKeys, PenKeysAreThreeDigitsZeroPadded) {
    EXPECT_EQ(PrefKeys::PenKey(1), "Pen001");
    EXPECT_EQ(PrefKeys::PenKey(42), "Pen042");
    EXPECT_EQ(PrefKeys::PenKey(123), "Pen123");
}

} // namespace
