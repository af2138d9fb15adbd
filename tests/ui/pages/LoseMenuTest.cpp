// The lose page: reward size, the video offer and its payment, the ads of the break, the buttons.
#include <gtest/gtest.h>

#include <climits>

#include "PagesTestKit.h"
#include <cstdlib>
#include <filesystem>

#include "engine/runtime/Log.h"
#include "engine/ui/UiSoftwareRaster.h"
#include "scenes/SceneBackdrop.h"
#include "services/PWGPGSHandler.h"
#include "services/PWHelper.h"
#include "ui/pages/UITextPopupMenu.h"

using namespace pagestest;

namespace {

// Checks the lose page's reward, video offer, ads and buttons, with the ad networks, sign-in and
// remote configuration driven by hand. The usual path is to prepare state, open the page, act on
// it and run frames until the result has come through. Order matters, because the page takes its
// reward size when it opens and learns of a video's end through the ad policy, frames later. The
// helpers for a video belong in sequence: the page must be open before takeVideo, which leaves a
// video playing for finishVideo to end.
class LoseMenuTest : public PagesTest {
protected:
    UILoseMenu* lose() { return page<UILoseMenu>(); }
    bool offerShown() { return lose()->m_rewardedVideoButton->node()->activeSelf(); }
    void videoReady(bool ready) { mobile.video().setLoaded(ready); }
    /// The network reports a video: rewarded then closed, or closed early.
    void finishVideo(bool rewarded) {
        // The reward has to be raised before the close, since a close with no reward before it
        // counts as a skipped video. The amount of 1.0 given here is not what gets paid: the page
        // pays its own m_rewardedCoins.
        if (rewarded) mobile.video().raiseRewarded({"coins", 1.0});
        mobile.video().raiseClosed();
        h.frames(); // the policy hears it in its update; the page judges it in the same frame or the next
        h.frames();
    }
    void takeVideo() {
        PWAdsHandler::SetShowCBRewardedVideo(0); // served by the mobile network, which the test drives
        videoReady(true);
        // The button follows the video's readiness in the page's update, so a frame must pass
        // before the offer can be seen and tapped.
        h.frames();
        ASSERT_TRUE(offerShown());
        tap(lose(), "ReviveButton");
        ASSERT_TRUE(ads->IsRewaredVideoShowing());
        videoReady(false); // the network's video is used up while it plays
    }
};

// The remote value is 64 bits wide and the paid one an int, so the limits have to be applied
// before the value is narrowed.
struct RewardCase {
    const char* name;
    std::int64_t remote;
    int paid;
};

class RewardSize : public LoseMenuTest, public ::testing::WithParamInterface<RewardCase> {};

TEST_P(RewardSize, RemoteRewardSaturatesToTheRange) {
    // Must come before open, as the page reads the value on opening; it replaces the 35 the base
    // fixture put there.
    HRemoteCfg::Initialize({{UILoseMenu::VIDEO_REWARDED_COINS, GetParam().remote}});
    open<UILoseMenu>();
    EXPECT_EQ(lose()->m_rewardedCoins, GetParam().paid);
}

// The range is 10 to 500, both ends included. The wide values catch narrowing before the clamp:
// 2^32 + 120 would be cut to 120 and pass as in range, and INT_MAX + 1 would turn negative and
// give 10, where both must give 500.
INSTANTIATE_TEST_SUITE_P(
    Table, RewardSize,
    ::testing::Values(RewardCase{"BelowTheFloor", 5, 10}, RewardCase{"AboveTheCap", 1000, 500},
                      RewardCase{"InRange", 120, 120}, RewardCase{"Floor", 10, 10},
                      RewardCase{"Cap", 500, 500}, RewardCase{"Negative", -40, 10},
                      RewardCase{"Past32BitsIsTheCapNotItsLowBits", (std::int64_t{1} << 32) + 120, 500},
                      RewardCase{"JustPastIntMaxIsTheCap", std::int64_t{INT_MAX} + 1, 500},
                      RewardCase{"Int64MinIsTheFloor", INT64_MIN, 10}),
    [](const ::testing::TestParamInfo<RewardCase>& info) { return std::string(info.param.name); });

TEST_F(LoseMenuTest, PendingRemoteConfigurationKeepsTheRewardItHas) {
    HRemoteCfg::IsPending = true;
    HRemoteCfg::Initialize({{UILoseMenu::VIDEO_REWARDED_COINS, std::int64_t{300}}});
    open<UILoseMenu>();
    EXPECT_EQ(lose()->m_rewardedCoins, 35) << "nothing read yet: the page's own default";

    HRemoteCfg::IsPending = false;
    // Opening the page again, with no close in between, is enough to make it read the
    // configuration again. The reward goes 35, 300, 300 over the three openings: the 80 is ignored
    // because it arrives while a fetch is pending.
    open<UILoseMenu>();
    EXPECT_EQ(lose()->m_rewardedCoins, 300);
    HRemoteCfg::IsPending = true;
    HRemoteCfg::Initialize({{UILoseMenu::VIDEO_REWARDED_COINS, std::int64_t{80}}});
    open<UILoseMenu>();
    EXPECT_EQ(lose()->m_rewardedCoins, 300) << "a pending fetch keeps the last value read";
}

TEST_F(LoseMenuTest, OfferIsShownExactlyWhileAVideoIsReadyAndNoneWasStarted) {
    open<UILoseMenu>();
    EXPECT_FALSE(offerShown()) << "no video loaded";
    videoReady(true);
    h.frames();
    EXPECT_TRUE(offerShown());
    videoReady(false);
    h.frames();
    EXPECT_FALSE(offerShown()) << "the video went away";
    // The mobile network's video is still unloaded here, so the offer can only come from the
    // cached network.
    cached.setRewardedVideoCached("Default", true);
    h.frames();
    EXPECT_TRUE(offerShown()) << "either network's video counts";
}

TEST_F(LoseMenuTest, CompletedVideoPaysOnceAndTheOfferStaysAwayUntilThePageOpensAgain) {
    open<UILoseMenu>();
    takeVideo();
    EXPECT_FALSE(offerShown());
    EXPECT_TRUE(lose()->m_waittingForVideo);
    videoReady(true); // the network has the next video ready before this one ends
    h.frames(30);
    EXPECT_FALSE(offerShown()) << "waiting for the outcome";
    EXPECT_EQ(lose()->RewardsPaid(), 0);

    // The reward and the close arrive together but are paid as one: the count goes to 1 and the
    // coins to 35, the amount the page read on opening.
    finishVideo(true);
    EXPECT_EQ(lose()->RewardsPaid(), 1);
    EXPECT_EQ(lose()->CoinsPaid(), 35);
    EXPECT_FALSE(lose()->m_waittingForVideo);
    EXPECT_EQ(ads->m_videoResult, VIDEO_AD_STATUS::INVALID) << "the flags were reset";
    mobile.video().raiseClosed(); // a stray second close
    // Two seconds' worth of frames give a late second payment time to show up. The next video is
    // still loaded, so only the page's own record of having shown one keeps the offer hidden.
    h.frames(120);
    EXPECT_EQ(lose()->CoinsPaid(), 35) << "paid exactly once";
    EXPECT_FALSE(offerShown()) << "one video per showing of the page";

    open<UILoseMenu>();
    EXPECT_TRUE(offerShown()) << "the next showing offers again";
}

TEST_F(LoseMenuTest, SkippedVideoPaysNothingAndTheOfferComesBackNextFrame) {
    open<UILoseMenu>();
    takeVideo();
    // Loading the next video first means that the offer has something to come back for; otherwise
    // it would stay hidden for want of a video.
    videoReady(true);
    mobile.video().raiseClosed();
    h.frames(); // the policy hears the close
    h.frames(); // the page judges it
    EXPECT_EQ(lose()->RewardsPaid(), 0);
    EXPECT_FALSE(lose()->m_waittingForVideo);
    // The frame that judges the outcome only ends the wait; the offer is checked one frame later.
    h.frames();
    EXPECT_TRUE(offerShown());
}

TEST_F(LoseMenuTest, VideoThatNeverReportsKeepsThePageWaiting) {
    open<UILoseMenu>();
    takeVideo();
    videoReady(true);
    // The wait has no time limit within these 600 frames. Only a report from the network ends it,
    // even with another video ready.
    h.frames(600);
    EXPECT_TRUE(lose()->m_waittingForVideo);
    EXPECT_FALSE(offerShown());
    EXPECT_EQ(lose()->RewardsPaid(), 0);
}

TEST_F(LoseMenuTest, TappingTheOfferWithNothingToShowStartsNoWait) {
    open<UILoseMenu>();
    videoReady(true);
    h.frames();
    lose()->m_bRewaredVideoShown = false;
    videoReady(false);
    cached.setRewardedVideoCached("Default", false);
    // Calls the handler directly, with no frame since the videos were unloaded. A frame in between
    // would hide the offer, and the case of a tap on an offer that has just run out could not be
    // reached.
    lose()->OnButtonClicked(button(lose(), "ReviveButton"));
    EXPECT_TRUE(lose()->m_waittingForVideo) << "the page waits as told";
    EXPECT_FALSE(ads->IsRewaredVideoShowing()) << "but no video started";
    h.frames(60);
    EXPECT_EQ(lose()->RewardsPaid(), 0);
}

TEST_F(LoseMenuTest, OpeningShowsTheBannerAndCountsAnInterstitialOpportunity) {
    storage->m_nRunApp = 1;
    // The ad is loaded and set to open when shown, so the count depends on how often the page has
    // been opened and not on the network.
    mobile.interstitials().back()->setLoaded(true);
    mobile.interstitials().back()->setOpensOnShow(true);
    for (int i = 1; i <= 5; ++i) {
        open<UILoseMenu>();
        // The first four openings only count up; the fifth shows the interstitial.
        EXPECT_EQ(PWAdsHandler::InterstitialsShown(), i == 5 ? 1 : 0) << "opening " << i;
    }
    EXPECT_GE(mobile.banners().back()->showCount(), 5);
}

TEST_F(LoseMenuTest, BestLabelShowsTheStoredBestAndScoreIsZeroWithoutARun) {
    // The best score is stored before the page opens, so that the label has it to read. No run was
    // played, hence the score of 0.
    storage->m_leaderboards[UserStorage::TOP_SCORE] = 412;
    open<UILoseMenu>();
    EXPECT_EQ(text(lose()->m_highScoreText), "412");
    EXPECT_EQ(text(lose()->m_scoreText), "0");
}

TEST_F(LoseMenuTest, ReplayAndHomeBothFadeOutAndReloadTheGameScene) {
    h.world.registerScene("Elsewhere", [](engine::World&, engine::Scene&) {});
    for (const char* name : {"RepplayButton", "HomeButton"}) {
        SCOPED_TRACE(name);
        // Each pass starts from another scene. Otherwise the second would find the game scene
        // already active from the first, and the name check would prove nothing.
        h.world.loadSceneNow("Elsewhere");
        h.frames();
        open<UILoseMenu>();
        tap(lose(), name);
        // The page is disabled as soon as the tap is handled; the fade and the scene load need the
        // frames that follow.
        EXPECT_FALSE(lose()->IsEnabled());
        h.frames(180);
        EXPECT_EQ(h.world.activeScene().name(), UILoseMenu::GAME_SCENE);
        EXPECT_FALSE(lose()->node()->activeSelf()) << "faded out";
    }
}

TEST_F(LoseMenuTest, ShareHidesTheBannerAndInvitesWithTheAppTexts) {
    open<UILoseMenu>();
    engine::ManualMobileAd& banner = *mobile.banners().back();
    // The banner may have been hidden before the tap, so the check is on the difference and not
    // the total.
    const int hidesBefore = banner.hideCount();
    engine::LogCapture log;
    tap(lose(), "ShareButton");
    EXPECT_EQ(banner.hideCount(), hidesBefore + 1);
    const std::string copied = services.clipboard.text();
    EXPECT_EQ(copied, std::string(Info::AppInfo::APP_NAME) + "\n" + Info::AppInfo::INVITE_MESSAGE + "\n" +
                          Info::AppInfo::INVITE_ACTION + "\n" + Info::AppInfo::INVITE_LINK);
    // The clipboard has the text straight after the tap, but the invite's result and the popup are
    // looked for only after the services settle and two frames run.
    services.settle();
    h.frames(2);
    EXPECT_TRUE(log.contains("SendInvite: 1 Invites sent successfully.", engine::LogLevel::Info));
    ASSERT_NE(UITextPopupMenu::instance.get(), nullptr);
    EXPECT_EQ(text(UITextPopupMenu::instance->m_popupText), engine::ClipboardShareSheet::kCopied);
    EXPECT_TRUE(lose()->IsEnabled()) << "the page stays";
}

TEST_F(LoseMenuTest, LeaderboardButtonSignsInFirstThenAsksForTheLeaderboardScreen) {
    open<UILoseMenu>();
    tap(lose(), "LeaderboardButton");
    EXPECT_EQ(services.games.interactiveSignIns, 1);
    EXPECT_EQ(services.games.leaderboardScreens, 0) << "not before the sign-in has ended";
    // Ends the sign-in that the tap began. The screen request waits for this, so its count goes
    // from 0 to 1 only in the frame after.
    ASSERT_TRUE(services.games.finishSignIn(true));
    h.frames();
    EXPECT_EQ(services.games.leaderboardScreens, 1);
    EXPECT_TRUE(lose()->IsEnabled());

    tap(lose(), "LeaderboardButton");
    EXPECT_EQ(services.games.interactiveSignIns, 1) << "signed in now: straight to the screen";
    EXPECT_EQ(services.games.leaderboardScreens, 2);
}

TEST_F(LoseMenuTest, ScreenshotShowsTheCardTheOfferAndTheButtons) {
    SceneBackdrop::AddCanvas(h.world, h.world.activeScene(), "Backdrop");
    storage->m_leaderboards[UserStorage::TOP_SCORE] = 87;
    // Loaded before opening so that the offer is in the picture; with no video its pixel would
    // show what lies behind.
    videoReady(true);
    open<UILoseMenu>(60);
    engine::UiTexture shot(engine::Screen::width(), engine::Screen::height());
    engine::UiSoftwareRaster::render(h.ui.drawList(), shot);
    const char* dir = std::getenv("BRICKLOFT_SCREENSHOT_DIR");
    const auto path =
        std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().string()) / "lose_page.png";
    ASSERT_TRUE(engine::UiSoftwareRaster::savePng(shot, path.string())) << path;

    // Screen y = 640 - page y on the 720 x 1280 reference.
    const engine::Rgba8 card = shot.pixel(360 - 250, 640 - 300);
    EXPECT_LT(card.r, 60);
    EXPECT_GT(card.b, card.r + 30) << "the navy score card";
    // The point is 200 right of the centre and 95 below it, so screen (560, 735). The colour
    // checks are loose bounds, which leave room for shading.
    const engine::Rgba8 offer = shot.pixel(360 + 200, 640 + 95);
    EXPECT_GT(offer.r, 230);
    EXPECT_GT(offer.g, 160);
    EXPECT_LT(offer.b, 110) << "the amber video offer";
    const engine::Rgba8 replay = shot.pixel(360 - 200, 640 + 265);
    EXPECT_GT(replay.g, replay.r + 60);
    EXPECT_GT(replay.g, replay.b + 40) << "the green replay button";
    const engine::Rgba8 rank = shot.pixel(360 + 165 + 55, 640 + 420);
    EXPECT_GT(rank.r, 220);
    EXPECT_LT(rank.g, 120) << "the coral leaderboard button";
}

} // namespace

namespace {

TEST_F(LoseMenuTest, AFetchedRewardIsClampedWhenThePageOpens) {
    services.serveRemoteConfig(R"({"VIDEO_REWARDED_COINS": 1000})");
    HRemoteCfg::FetchData();
    h.frames(2); // delivered, handed over, completed
    ASSERT_FALSE(HRemoteCfg::IsPending);
    // The configuration hands out the raw 1000, which shows that the cut to 500 is made by the
    // page.
    ASSERT_EQ(HRemoteCfg::GetInt(UILoseMenu::VIDEO_REWARDED_COINS), 1000);
    open<UILoseMenu>();
    EXPECT_EQ(lose()->m_rewardedCoins, 500);
}

TEST_F(LoseMenuTest, AFetchStillRunningKeepsThePagesOwnReward) {
    // A value of 200 is there to be read, yet the page must not use it while the fetch runs.
    // Getting 35 shows that it looks at the pending flag and not just at whether a value exists.
    HRemoteCfg::Initialize({{UILoseMenu::VIDEO_REWARDED_COINS, std::int64_t{200}}});
    HRemoteCfg::FetchData(); // nobody answers
    h.frames(2);
    ASSERT_TRUE(HRemoteCfg::IsPending);
    open<UILoseMenu>();
    EXPECT_EQ(lose()->m_rewardedCoins, 35);
}

} // namespace
