// The games-service handler: pending scores and steps, the two sign-ins, screens asked for while
// signed out, and the hand-over of completions to the main thread.
#include <gtest/gtest.h>

#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "services/PWGPGSHandler.h"
#include "support/TestServicesPlatform.h"

namespace {

// The handler calls the manual games service, whose completions are queued in the pump's inbox.
// Draining that inbox runs them on the test's thread, so each test decides when a sign-in takes
// effect.
class PWGPGSHandlerTest : public ::testing::Test {
protected:
    // The sleep timeout is global and a silent sign-in changes it, so it is reset on both sides of
    // each test.
    void SetUp() override { engine::Screen::setSleepTimeout(engine::Screen::kSystemSetting); }
    void TearDown() override { engine::Screen::setSleepTimeout(engine::Screen::kSystemSetting); }
    PW::PWGPGSHandler& gpgs() { return *PW::PWGPGSHandler::Instance(); }
    /// The service ends the waiting sign-in on its thread; the main thread picks it up.
    void finishSignIn(bool ok) {
        // A failed ASSERT in a helper returns from the helper only; the calling test carries on.
        ASSERT_TRUE(services.games.finishSignIn(ok));
        services.pump.inbox()->drain();
    }

    engine::LogCapture log;
    test::TestServicesPlatform services;
    // An alias into services, so it has to be declared after it.
    engine::ManualGamesService& games = services.games;
};

TEST_F(PWGPGSHandlerTest, MakingTheInstanceSetsUpTheService) {
    gpgs();
    EXPECT_EQ(games.initializeCalls, 1);
    EXPECT_TRUE(games.debugLog);
    EXPECT_TRUE(games.active);
    EXPECT_TRUE(log.contains("PWGPGSHandler2", engine::LogLevel::Info));
}

TEST_F(PWGPGSHandlerTest, ScoresWhileSignedOutWaitReducedToTheBestAndGoOutOnSignIn) {
    // For "top" the larger of 100 and 80 is kept, so the later, lower score changes nothing.
    // "other" has its own entry, which makes two in all.
    gpgs().SubmitLeaderboard("top", 100);
    gpgs().SubmitLeaderboard("top", 80);
    gpgs().SubmitLeaderboard("other", 3);
    ASSERT_TRUE(gpgs().m_leaderboardsPending);
    EXPECT_EQ(gpgs().m_leaderboardsPending->size(), 2u);
    EXPECT_EQ(gpgs().m_leaderboardsPending->at("top"), 100);
    EXPECT_TRUE(log.contains("Dont login to google play services yet!!!", engine::LogLevel::Warning));
    EXPECT_TRUE(games.scores.empty());

    // The argument tells an automatic sign-in (true) from one that was asked for (false). The two
    // are refused under different conditions, as later tests show.
    gpgs().Authenticate(false);
    finishSignIn(true);
    ASSERT_EQ(games.scores.size(), 2u);
    // "top" was submitted first, yet "other" goes out first: pending scores leave in the order of
    // their keys, not of submission.
    EXPECT_EQ(games.scores[0].id, "other");
    EXPECT_EQ(games.scores[1].id, "top");
    EXPECT_EQ(games.scores[1].value, 100) << "exactly one report, with the best";
    EXPECT_TRUE(gpgs().m_leaderboardsPending->empty());
    EXPECT_TRUE(log.contains("SubmitLeaderboard + top 100", engine::LogLevel::Info));
    EXPECT_TRUE(log.contains("Login successful!", engine::LogLevel::Info));

    gpgs().SubmitLeaderboard("top", 120);
    EXPECT_EQ(games.scores.back().value, 120) << "signed in: straight to the service";
}

TEST_F(PWGPGSHandlerTest, PendingStepsKeepTheLargerValueNotTheSum) {
    // The values 3, 5 and 4 tell the possible rules apart: the largest is 5, the last is 4 and the
    // sum is 12.
    gpgs().SubmitAchievement("a", 3);
    gpgs().SubmitAchievement("a", 5);
    gpgs().SubmitAchievement("a", 4);
    EXPECT_EQ(gpgs().m_achievementsPending->at("a"), 5);
    gpgs().Authenticate(false);
    finishSignIn(true);
    ASSERT_EQ(games.achievements.size(), 1u);
    EXPECT_EQ(games.achievements[0].value, 5);
    EXPECT_TRUE(gpgs().m_achievementsPending->empty());
}

TEST_F(PWGPGSHandlerTest, TheCompletionWaitsForTheMainThread) {
    gpgs().SubmitLeaderboard("top", 10);
    gpgs().Authenticate(false);
    // Calls the service directly instead of the fixture's helper, because the helper also drains
    // the inbox and the state in between is what is tested.
    ASSERT_TRUE(games.finishSignIn(true));
    EXPECT_TRUE(gpgs().Authenticating()) << "raised on another thread: nothing has happened here yet";
    EXPECT_EQ(gpgs().m_leaderboardsPending->size(), 1u);
    services.pump.inbox()->drain();
    EXPECT_FALSE(gpgs().Authenticating());
    EXPECT_TRUE(gpgs().m_leaderboardsPending->empty());
}

TEST_F(PWGPGSHandlerTest, TheLeaderboardAskedForWhileSignedOutOpensAfterTheSignInItStarts) {
    gpgs().ShowLeaderboardUI();
    EXPECT_EQ(games.interactiveSignIns, 1);
    EXPECT_TRUE(gpgs().m_bShowLeaderboardUI);
    EXPECT_EQ(games.leaderboardScreens, 0);
    // The flag remembers the request across the sign-in. The success opens the screen once and
    // clears the flag, so a later sign-in does not open it again.
    finishSignIn(true);
    EXPECT_EQ(games.leaderboardScreens, 1);
    EXPECT_FALSE(gpgs().m_bShowLeaderboardUI);
}

TEST_F(PWGPGSHandlerTest, AFailedSignInDropsTheScreenAndALaterSilentSuccessDoesNotOpenIt) {
    gpgs().ShowLeaderboardUI();
    finishSignIn(false);
    EXPECT_FALSE(gpgs().m_bShowLeaderboardUI);
    EXPECT_TRUE(log.contains("Failed to sign in with Google Play Games.", engine::LogLevel::Warning));
    // If the failure had left the flag set, this success would open a screen the player asked for
    // long ago.
    gpgs().TrySilentSignIn();
    finishSignIn(true);
    EXPECT_EQ(games.leaderboardScreens, 0);
}

TEST_F(PWGPGSHandlerTest, AFailedSignInKeepsThePendingScoresForTheNextOne) {
    gpgs().SubmitLeaderboard("top", 42);
    gpgs().Authenticate(false);
    finishSignIn(false);
    // Unlike the requested screen, scores survive a failure. The silent sign-in then sends them
    // just as an interactive one would.
    EXPECT_EQ(gpgs().m_leaderboardsPending->at("top"), 42);
    gpgs().TrySilentSignIn();
    finishSignIn(true);
    ASSERT_EQ(games.scores.size(), 1u);
    EXPECT_EQ(games.scores[0].value, 42);
}

TEST_F(PWGPGSHandlerTest, AnAutomaticSignInNeverRepeatsAnInteractiveOneOfTheProcess) {
    gpgs().Authenticate(false);
    // The first sign-in fails on purpose, so the automatic one is not turned down merely because
    // the player is already signed in. Clearing the log afterwards makes the empty-log check cover
    // only the second call.
    finishSignIn(false);
    log.clear();
    gpgs().Authenticate(true);
    EXPECT_EQ(games.interactiveSignIns, 1);
    EXPECT_TRUE(log.lines().empty()) << "nothing, not even a warning";
}

TEST_F(PWGPGSHandlerTest, RepeatedSignInsAreRefusedWithAWarning) {
    // This sign-in is left unanswered while the next two calls are made. Each is refused with one
    // warning, hence two, whether it is silent or interactive.
    gpgs().Authenticate(false);
    gpgs().TrySilentSignIn();
    gpgs().Authenticate(false);
    EXPECT_EQ(games.interactiveSignIns, 1);
    EXPECT_EQ(games.silentSignIns, 0);
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 2u);
    EXPECT_TRUE(log.contains("Ignoring repeated call to Authenticate().", engine::LogLevel::Warning));
    finishSignIn(true);
    gpgs().TrySilentSignIn();
    EXPECT_EQ(games.silentSignIns, 0) << "already signed in";
}

TEST_F(PWGPGSHandlerTest, SilentSignInKeepsTheScreenAwakeAndLeavesTheAuthenticatingFlag) {
    gpgs().TrySilentSignIn();
    EXPECT_EQ(games.silentSignIns, 1);
    // The flag covers interactive sign-ins only, so it reads false although a silent one is still
    // waiting for its answer.
    EXPECT_FALSE(gpgs().Authenticating());
    EXPECT_EQ(engine::Screen::sleepTimeout(), engine::Screen::kNeverSleep);
    EXPECT_TRUE(log.contains("TrySilentSignIn", engine::LogLevel::Info));
}

TEST_F(PWGPGSHandlerTest, TheDefaultLeaderboardGoesToTheServiceAndSignOutKeepsTheFlags) {
    gpgs().SetDefaultLeaderboardForUI("top");
    EXPECT_EQ(games.defaultLeaderboard, "top");
    gpgs().Authenticate(false);
    finishSignIn(true);
    gpgs().SignOut();
    EXPECT_FALSE(gpgs().Authenticated());
    // The flag stays true after signing out, so it does not tell whether the player is signed in
    // now; Authenticated() does.
    EXPECT_TRUE(gpgs().m_bSingedIn);
}

TEST_F(PWGPGSHandlerTest, ACompletionForAReleasedInstanceIsDropped) {
    gpgs().Authenticate(false);
    // The instance goes while its sign-in is still open. The late completion must neither touch it
    // nor create a new one, which is why HasInstance() is checked after the drain.
    PW::PWGPGSHandler::ReleaseInstance();
    ASSERT_TRUE(games.finishSignIn(true));
    services.pump.inbox()->drain(); // would reach freed memory if it were delivered
    EXPECT_FALSE(PW::PWGPGSHandler::HasInstance());
}

TEST(PWGPGSHandlerOffline, WithoutAServiceSignInsFailAndScoresWait) {
    PW::ServicesPlatform::Install(nullptr);
    engine::LogCapture log;
    PW::PWGPGSHandler& gpgs = *PW::PWGPGSHandler::Instance();
    gpgs.SubmitLeaderboard("top", 9);
    gpgs.ShowLeaderboardUI();
    // Without a service the request stays set, whereas a failed sign-in on a real service clears
    // it.
    EXPECT_TRUE(gpgs.m_bShowLeaderboardUI);
    EXPECT_FALSE(gpgs.Authenticated());
    EXPECT_EQ(gpgs.m_leaderboardsPending->at("top"), 9);
    PW::ServicesPlatform::Install(nullptr);
}

} // namespace
