// The local games service: sign-ins that end on its own thread, reports while signed in, the screen.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

#include "engine/platform/games/DesktopGamesService.h"

namespace fs = std::filesystem;

namespace {

// Needs no lock: the service hands its views to the inbox, and they get here only when a test
// drains it on its own thread.
struct RecordingScreen : engine::GamesScreenPresenter {
    std::vector<engine::LeaderboardView> shown;
    void showLeaderboard(const engine::LeaderboardView& view) override { shown.push_back(view); }
};

// Every service a test makes uses the same database file, so making another one after the first is
// gone plays the part of the next launch. The screen and the inbox belong to the fixture and
// outlive those services.
class DesktopGamesServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("brickloft_games_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    std::unique_ptr<engine::DesktopGamesService> make() {
        engine::DesktopGamesSettings s;
        s.database = dir / "games.sqlite3";
        // Keeps the pretended sign-in delay to 10 ms, so tests that sign in several times stay
        // quick.
        s.signInSeconds = 0.01f;
        // Rivals above and below the 40 points that the test player reports, so the player's place
        // between them can be checked.
        s.houseScores = {{"ACE", 50}, {"BOB", 5}};
        auto service = std::make_unique<engine::DesktopGamesService>(s, screen, inbox);
        service->initialize({});
        return service;
    }
    /// Starts a sign-in and waits for its completion; the completion's thread is recorded.
    bool signIn(engine::DesktopGamesService& games, bool interactive) {
        std::promise<bool> result;
        auto done = [&result, this](bool ok) {
            // Recorded before the promise is set, so the test thread can read it without a race
            // once get() has returned.
            completedOn = std::this_thread::get_id();
            result.set_value(ok);
        };
        if (interactive)
            games.authenticate(done);
        else
            games.silentSignIn(done);
        auto f = result.get_future();
        EXPECT_EQ(f.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        return f.get();
    }
    // Reports to the one board these tests use and waits for the answer, so reports made one after
    // the other are also handled in that order.
    bool report(engine::DesktopGamesService& games, std::int64_t score) {
        std::promise<bool> result;
        games.reportScore("top", score, [&result](bool ok) { result.set_value(ok); });
        auto f = result.get_future();
        EXPECT_EQ(f.wait_for(std::chrono::seconds(5)), std::future_status::ready);
        return f.get();
    }

    fs::path dir;
    RecordingScreen screen;
    std::shared_ptr<engine::MainThreadInbox> inbox = std::make_shared<engine::MainThreadInbox>();
    std::thread::id completedOn;
};

TEST_F(DesktopGamesServiceTest, SilentSignInSucceedsOnlyForAPlayerWhoSignedInBefore) {
    {
        auto games = make();
        EXPECT_FALSE(signIn(*games, false)) << "never signed in on this machine";
        EXPECT_FALSE(games->isAuthenticated());
        EXPECT_TRUE(signIn(*games, true));
        EXPECT_TRUE(games->isAuthenticated());
        EXPECT_NE(completedOn, std::this_thread::get_id()) << "raised on the service's thread";
    }
    {
        auto games = make(); // the next launch
        EXPECT_TRUE(signIn(*games, false));
        games->signOut();
        EXPECT_FALSE(games->isAuthenticated());
        // isAuthenticated() turns false at once, but work may still be queued on the service's
        // thread. Waiting here makes sure that the sign-out is done before the service is
        // destroyed and the third launch reads the file.
        ASSERT_TRUE(games->waitIdle(std::chrono::seconds(5)));
    }
    auto games = make();
    EXPECT_FALSE(signIn(*games, false)) << "signed out stays signed out";
}

TEST_F(DesktopGamesServiceTest, ScoresAreKeptOnlyWhileSignedInAndTheScreenShowsThem) {
    auto games = make();
    EXPECT_FALSE(report(*games, 40)) << "refused while signed out";
    ASSERT_TRUE(signIn(*games, true));
    EXPECT_TRUE(report(*games, 40));
    EXPECT_TRUE(report(*games, 12)); // lower: the best stays
    games->setDefaultLeaderboardForUI("top");
    games->showLeaderboardUI();
    // Once the service is idle the view lies in the inbox, but nothing is drawn until drain()
    // runs. Without this wait drain() could come too early and find nothing.
    ASSERT_TRUE(games->waitIdle(std::chrono::seconds(5)));
    EXPECT_TRUE(screen.shown.empty()) << "drawn on the main thread, not on the service's";
    inbox->drain();
    ASSERT_EQ(screen.shown.size(), 1u);
    const engine::LeaderboardView& v = screen.shown[0];
    EXPECT_EQ(v.leaderboardId, "top");
    // The rows are ACE with 50, the player with 40 and BOB with 5. A last score of 12 would also
    // come second, so it is the check for 40, not the order, that proves the lower report did not
    // replace the best one.
    ASSERT_EQ(v.top.size(), 3u);
    EXPECT_EQ(v.top[0].displayName, "ACE");
    EXPECT_EQ(v.top[1].displayName, "You");
    EXPECT_EQ(v.top[1].score, 40);
    ASSERT_TRUE(v.player);
    EXPECT_EQ(v.player->rank, 2);
}

TEST_F(DesktopGamesServiceTest, TheScreenIsNotShownToASignedOutPlayer) {
    auto games = make();
    games->setDefaultLeaderboardForUI("top");
    games->showLeaderboardUI();
    ASSERT_TRUE(games->waitIdle(std::chrono::seconds(5)));
    // Drained all the same, to show that no view was queued, not merely that none was drawn yet.
    inbox->drain();
    EXPECT_TRUE(screen.shown.empty());
}

TEST_F(DesktopGamesServiceTest, AnUnusableFileFailsTheSignIn) {
    // A plain file now has the directory's name, so the database below it cannot be created.
    // Making the service still works; the trouble only shows when the sign-in answers false.
    std::ofstream(dir.string()) << "a file where the data directory should be";
    auto games = make();
    EXPECT_FALSE(signIn(*games, true));
    EXPECT_FALSE(games->isAuthenticated());
    // The service goes first, so nothing of it is still using the path when the file is removed.
    games.reset();
    fs::remove(dir);
}

} // namespace
