// Ads as a player meets them on the pages, with the local networks: a refused show always answered,
// a tapped video that still pays, the banner strip, the test overlay, and pages clear of the banner.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>

#include "LocalAdsTestKit.h"
#include "engine/platform/ads/AdBannerSource.h"
#include "engine/platform/ads/MobileAdSizing.h"
#include "engine/runtime/Log.h"
#include "engine/ui/UiSoftwareRaster.h"
#include "engine/ui/UiText.h"
#include "scenes/HudCanvas.h"
#include "scenes/pages/UILoseMenuTemplate.h"
#include "services/PWGPGSHandler.h"
#include "ui/pages/UIHomeMenu.h"
#include "ui/pages/UITextPopupMenu.h"

using namespace localads;

namespace {

// Counts the lines that start with the prefix: `rfind` from position 0 can match only there, and
// each match adds 1. Text after the prefix is ignored, so a line may carry more detail than the
// caller gives.
int countLines(const engine::LogCapture& log, const std::string& prefix) {
    int n = 0;
    for (const auto& line : log.lines())
        n += line.text.rfind(prefix, 0) == 0;
    return n;
}

// --- refused shows ------------------------------------------------------------------------------

enum class Refusal { AnotherAdUp, NoAdPage, Offline };

// One refused show: `secondNetwork` and `video` choose which network shows which format, and
// `refusal` chooses why it cannot. `answer` is matched as the start of a log line, so it must
// begin with the adapter's first word.
struct RefusedCase {
    const char* name;
    bool secondNetwork;
    bool video;
    Refusal refusal;
    const char* answer; ///< the adapter's log line that answers the show
};

// GoogleTest finds this by argument-dependent lookup and prints the name on a failure; otherwise
// it would dump the struct's raw bytes.
void PrintTo(const RefusedCase& c, std::ostream* os) {
    *os << c.name;
}

class RefusedOnTheLosePage : public LocalAdsTest, public ::testing::WithParamInterface<RefusedCase> {};

// Loads all the ads, arranges the obstacle, opens the lose page and lets its show be refused. It
// then checks for one failure answer, no payment and restored page state, and finally removes the
// obstacle and taps the page as a player would.
TEST_P(RefusedOnTheLosePage, EndsInOneFailureAndTheLosePageStaysUsable) {
    const RefusedCase& c = GetParam();
    storage->m_nRunApp = 1;
    // 1 sends the format to the `cached` network and 0 to the `mobile` one; `server` below has to
    // be picked by the same flag.
    PWAdsHandler::SetShowCBI(c.secondNetwork ? 1 : 0);
    PWAdsHandler::SetShowCBRewardedVideo(c.secondNetwork ? 1 : 0);
    // Waiting for loaded ads first makes the show itself fail, instead of there being nothing to
    // show.
    ASSERT_TRUE(runUntil([&] { return allReady(); }));
    int otherAdEnded = 0;
    engine::AdShowRequest other;
    // Kept short so that the wait for this ad's close button at the end of the test is brief.
    other.durationSeconds = 0.5f;
    if (c.refusal == Refusal::AnotherAdUp) {
        ASSERT_TRUE(relay.present(other, [&](const engine::AdOutcome&) { ++otherAdEnded; }));
    }
    if (c.refusal == Refusal::NoAdPage) {
        // The page that ads are drawn on is removed, and it is looked up again only after a frame
        // has passed.
        h.world.destroy(adPage()->node());
        h.frames();
        ASSERT_EQ(adPage(), nullptr);
    }
    engine::DesktopAdServer& server = c.secondNetwork ? cached.server() : mobile.server();
    // Goes offline only after loading, so the ad is at hand and just the show meets the dead
    // connection.
    if (c.refusal == Refusal::Offline) server.setOnline(false);

    // Capturing starts after the obstacle is in place, so lines logged during loading and setup
    // are not counted as answers.
    engine::LogCapture log;
    if (!c.video) ads->m_ignoreInterstitial = 1; // this opening is the one that shows
    open<UILoseMenu>(2);
    if (c.video) {
        ASSERT_TRUE(lose()->m_rewardedVideoButton->node()->activeSelf()) << "the offer is up";
        // A tap as the page gets it (with another ad up, no tap reaches the page).
        lose()->OnButtonClicked(button(lose(), "ReviveButton"));
        ASSERT_TRUE(lose()->m_waittingForVideo);
    }
    // The answer is waited for over several frames because it need not arrive within the call that
    // asked for the show.
    ASSERT_TRUE(runUntil([&] { return countLines(log, c.answer) > 0; })) << "the show is answered";
    // Leaves time for a second answer to turn up; without these frames the count of one below
    // would prove little.
    h.frames(10);
    EXPECT_EQ(countLines(log, c.answer), 1) << "exactly one answer";
    // The first two prefixes are the mobile adapter's opening lines for its two formats;
    // `didDisplay` covers any display line of the cached one. Summing them lets one check serve
    // every row.
    EXPECT_EQ(countLines(log, "HandleInterstitialOpened") + countLines(log, "HandleRewardBasedVideoOpened") +
                  countLines(log, "didDisplay"),
              0)
        << "nothing went on screen";
    EXPECT_EQ(PWAdsHandler::InterstitialsShown() + PWAdsHandler::RewardedVideosShown(), 0);
    if (c.video) {
        EXPECT_FALSE(lose()->m_waittingForVideo) << "the wait is over";
        EXPECT_EQ(lose()->RewardsPaid(), 0);
        EXPECT_FALSE(lose()->m_bRewaredVideoShown);
        EXPECT_TRUE(lose()->m_rewardedVideoButton->node()->activeSelf())
            << "the offer is back: the video is still there";
        // The result is back at its idle value, so a later video does not start with the outcome
        // of this one.
        EXPECT_EQ(ads->m_videoResult, VIDEO_AD_STATUS::INVALID);
    } else {
        // The counter was 1 before the page opened and must be 1 again after the failure, so the
        // next opening is once more the one that shows.
        EXPECT_EQ(ads->m_ignoreInterstitial, 1) << "the opportunity was given back";
    }

    // The player goes on: the other ad ends, the network comes back, the page answers taps.
    if (c.refusal == Refusal::AnotherAdUp) {
        // The other ad is closed only when its close button is up, as a player would have to do
        // it.
        ASSERT_TRUE(runUntil([&] { return adPage()->CloseButtonVisible(); }));
        adPage()->Close();
        // Its callback has run exactly once, and only now: the refused show did not end the ad
        // that was already up.
        EXPECT_EQ(otherAdEnded, 1);
    }
    // Done for every row, though only the offline ones had switched the server off.
    server.setOnline(true);
    h.frames(40);
    PW::PWGPGSHandler* games = PW::PWGPGSHandler::Instance();
    // Checked before the tap, so that the flag seen afterwards can only come from the tap.
    ASSERT_FALSE(games->m_bShowLeaderboardUI);
    tap(lose(), "LeaderboardButton");
    EXPECT_TRUE(games->m_bShowLeaderboardUI) << "the leaderboard asked for, behind a sign-in";
    EXPECT_TRUE(games->Authenticating());
    // Rows without an ad page stop here: the page was destroyed, so `adPage()` is null and nothing
    // could show the retry. Interstitial rows have no revive offer to tap.
    if (c.refusal != Refusal::NoAdPage && c.video) {
        tap(lose(), "ReviveButton");
        ASSERT_TRUE(runUntil([&] { return adPage()->presenting(); })) << "the same video shows now";
        EXPECT_EQ(adPage()->Current().format, engine::AdFormat::RewardedVideo);
    }
}

// Two networks, two formats and three refusals make twelve rows. The same refusal reads
// differently per network: another ad being up is a sentence from the mobile adapter but the code
// `AlreadyVisible` with a location from the cached one.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedOnTheLosePage,
    ::testing::Values(
        RefusedCase{
            "MobileInterstitialAnotherAdUp", false, false, Refusal::AnotherAdUp,
            "HandleInterstitialFailedToShow event received with message: Another ad is already on screen"},
        RefusedCase{
            "MobileInterstitialNoAdPage", false, false, Refusal::NoAdPage,
            "HandleInterstitialFailedToShow event received with message: No screen to show the ad on"},
        RefusedCase{"MobileInterstitialOffline", false, false, Refusal::Offline,
                    "HandleInterstitialFailedToShow event received with message: Network Error"},
        RefusedCase{"MobileVideoAnotherAdUp", false, true, Refusal::AnotherAdUp,
                    "HandleRewardBasedVideoFailedToShow event received with message: Another ad is already "
                    "on screen"},
        RefusedCase{
            "MobileVideoNoAdPage", false, true, Refusal::NoAdPage,
            "HandleRewardBasedVideoFailedToShow event received with message: No screen to show the ad on"},
        RefusedCase{"MobileVideoOffline", false, true, Refusal::Offline,
                    "HandleRewardBasedVideoFailedToShow event received with message: Network Error"},
        RefusedCase{"CachedInterstitialAnotherAdUp", true, false, Refusal::AnotherAdUp,
                    "didFailToShowInterstitial: AlreadyVisible at location Default"},
        RefusedCase{"CachedInterstitialNoAdPage", true, false, Refusal::NoAdPage,
                    "didFailToShowInterstitial: NoScreen at location Default"},
        RefusedCase{"CachedInterstitialOffline", true, false, Refusal::Offline,
                    "didFailToShowInterstitial: InternetUnavailable at location Default"},
        RefusedCase{"CachedVideoAnotherAdUp", true, true, Refusal::AnotherAdUp,
                    "didFailToShowRewardedVideo: AlreadyVisible at location Default"},
        RefusedCase{"CachedVideoNoAdPage", true, true, Refusal::NoAdPage,
                    "didFailToShowRewardedVideo: NoScreen at location Default"},
        RefusedCase{"CachedVideoOffline", true, true, Refusal::Offline,
                    "didFailToShowRewardedVideo: InternetUnavailable at location Default"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// --- a tap on the video ---------------------------------------------------------------------------

class TapThrough : public LocalAdsTest, public ::testing::WithParamInterface<bool> {};

// Follows a tap on the ad's link in the middle of a rewarded video. The tap must only count and
// announce the link: the video keeps playing, the lose page keeps waiting, and the reward comes
// once, after the video is watched out and closed.
TEST_P(TapThrough, LearnMoreOpensTheLinkTheVideoGoesOnAndStillPays) {
    const bool secondNetwork = GetParam();
    PWAdsHandler::SetShowCBRewardedVideo(secondNetwork ? 1 : 0);
    ASSERT_TRUE(runUntil([&] { return allReady(); }));
    open<UILoseMenu>();
    engine::LogCapture log;
    tap(lose(), "ReviveButton");
    ASSERT_TRUE(adPage()->presenting());
    ASSERT_EQ(adPage()->Current().format, engine::AdFormat::RewardedVideo);
    ASSERT_NE(adPage()->Current().creative, nullptr);
    // Lets the video run for a while, so the tap falls in the middle of it and not on its first
    // frame.
    h.frames(30);

    tap(adPage(), "LearnMoreButton");
    EXPECT_TRUE(adPage()->presenting()) << "the video goes on";
    EXPECT_EQ(adPage()->ClickCount(), 1);
    UITextPopupMenu* popup = UITextPopupMenu::instance.get();
    ASSERT_NE(popup, nullptr);
    // Cuts the host out of the link by dropping the 8 characters of the scheme and the closing
    // slash. For a link of 18 characters that is `substr(8, 9)`, the 9 characters between. It
    // holds only for links that have no path after the host.
    const std::string host =
        adPage()->Current().creative->link.substr(8, adPage()->Current().creative->link.size() - 9);
    EXPECT_EQ(popup->m_popupText->text(), "Would open " + host);
    EXPECT_TRUE(popup->IsEnabled());
    EXPECT_GT(popup->GetSortingOrder(), adPage()->GetSortingOrder()) << "read over the ad";
    EXPECT_TRUE(log.contains("Ad link (not opened on this platform): " + adPage()->Current().creative->link,
                             engine::LogLevel::Info));
    // The tap has not answered the show, so the page still waits for the video's outcome.
    EXPECT_TRUE(lose()->m_waittingForVideo);

    // Closing waits until no time remains, because the test is about a video watched to its end;
    // the page learns the outcome some frames after the close.
    ASSERT_TRUE(runUntil([&] { return adPage()->RemainingSeconds() <= 0.0f; }));
    EXPECT_TRUE(adPage()->Close());
    ASSERT_TRUE(runUntil([&] { return !lose()->m_waittingForVideo; }));
    EXPECT_EQ(lose()->RewardsPaid(), 1) << "watched to the end after the tap";
    EXPECT_EQ(lose()->CoinsPaid(), 35);
    // The networks report the tap in their own terms: the cached one as a click, the mobile one as
    // leaving the application.
    EXPECT_TRUE(log.contains(secondNetwork ? "didClickRewardedVideo: Default"
                                           : "HandleRewardBasedVideoLeftApplication event received",
                             engine::LogLevel::Info));
    // A second payment for the same video would show up within these frames.
    h.frames(60);
    EXPECT_EQ(lose()->RewardsPaid(), 1);
}

INSTANTIATE_TEST_SUITE_P(BothNetworks, TapThrough, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "CachedAds" : "MobileAds");
                         });

// Unlike a rewarded video, an interstitial ends with the tap itself, while its link is still
// announced in the popup.
TEST_F(LocalAdsTest, ATappedInterstitialOpensItsLinkAndEnds) {
    ASSERT_TRUE(runUntil([&] { return allReady(); }));
    ads->m_ignoreInterstitial = 1;
    open<UILoseMenu>(2);
    ASSERT_TRUE(runUntil([&] { return adPage()->presenting(); }));
    tap(adPage(), "LearnMoreButton");
    EXPECT_FALSE(adPage()->presenting());
    EXPECT_EQ(UITextPopupMenu::instance->m_popupText->text().rfind("Would open ", 0), 0u);
    // The network's answer to the show comes through its event thread, not within the tap.
    ASSERT_TRUE(runUntil([&] { return PWAdsHandler::InterstitialsShown() >= 1; }));
    // The wait above accepts one or more, so these frames and the exact check after them catch a
    // show that is counted twice.
    h.frames(10);
    EXPECT_EQ(PWAdsHandler::InterstitialsShown(), 1);
}

// --- the banner strip ---------------------------------------------------------------------------

TEST_F(LocalAdsTest, BannerIsDrawnWhereTheNetworkPutsItAndFollowsShowHideAndDestroy) {
    // The banner's own status is enough here; the full-screen ads play no part in this test.
    ASSERT_TRUE(runUntil([&] { return PWGoogleAdsHandler::Instance()->m_bannerStatus == AdStatus::Loaded; }));
    h.frames(2);
    EXPECT_FALSE(banner()->Showing()) << "loaded hidden until a page shows it";
    open<UILoseMenu>(2);
    ASSERT_TRUE(banner()->Showing());
    // The expected place comes from the same sizing rules the network uses, for a 720 x 1280
    // screen, so position and drawing are checked against one source.
    const engine::UiRect want = engine::MobileAdSizing::place(engine::MobileAdSize::SmartBanner,
                                                              engine::MobileAdPosition::Bottom, {720, 1280});
    EXPECT_EQ(banner()->ScreenRect().y, want.y);
    EXPECT_EQ(banner()->ScreenRect().height, 100);
    const auto corners = banner()->m_strip->worldCorners(); // lower-left origin
    // Corner 0 is the lower left and corner 2 the upper right: the strip spans the full 720 width,
    // from the bottom edge up to 100.
    EXPECT_NEAR(corners[0].y, 0, 0.5f);
    EXPECT_NEAR(corners[2].y, 100, 0.5f);
    EXPECT_NEAR(corners[2].x, 720, 0.5f);
    ASSERT_NE(banner()->Creative(), nullptr);
    EXPECT_EQ(banner()->m_advertiserText->text(), banner()->Creative()->advertiser);

    // Each request is followed by a frame before the strip is checked, and the strip's node has to
    // go inactive along with the flag.
    ads->HideBanner();
    h.frames();
    EXPECT_FALSE(banner()->Showing());
    EXPECT_FALSE(banner()->m_strip->node()->activeSelf());
    ads->ShowBanner();
    h.frames();
    EXPECT_TRUE(banner()->Showing());
    // The banner was shown again just before, so its disappearance here is the work of the destroy
    // and not of the earlier hide.
    PWGoogleAdsHandler::Instance()->DestroyBanner();
    h.frames();
    EXPECT_FALSE(banner()->Showing());
}

// Reads the same pixel twice, once with the lose page up and once with a full-screen ad up, so the
// drawing order is tested by what ends up visible.
TEST_F(LocalAdsTest, BannerIsOverThePagesAndUnderAFullScreenAd) {
    ASSERT_TRUE(runUntil([&] { return allReady(); }));
    open<UILoseMenu>();
    ASSERT_TRUE(runUntil([&] { return banner()->Showing(); }));
    h.frames(30);
    engine::UiTexture shot(720, 1280);
    engine::UiSoftwareRaster::render(h.ui.drawList(), shot);
    // Rows count from the top here, so 1280 - 5 is five pixels above the bottom edge, well inside
    // the strip of 100. The sum of the channels must pass 705, an average above 235 each.
    const engine::Rgba8 strip = shot.pixel(360, 1280 - 5);
    EXPECT_GT(strip.r + strip.g + strip.b, 3 * 235) << "the white strip over the lose page's backdrop";

    lose()->OnButtonClicked(button(lose(), "ReviveButton"));
    ASSERT_TRUE(adPage()->presenting());
    h.frames(40);
    engine::UiSoftwareRaster::render(h.ui.drawList(), shot);
    // The limit of 270 means an average below 90 per channel, far from the strip's white.
    const engine::Rgba8 covered = shot.pixel(360, 1280 - 5);
    EXPECT_LT(covered.r + covered.g + covered.b, 3 * 90) << "the full-screen ad covers the strip";
    // The strip is hidden by drawing order alone; nothing has switched it off.
    EXPECT_TRUE(banner()->Showing()) << "still up underneath";
}

// --- the test overlay ---------------------------------------------------------------------------

TEST_F(LocalAdsTest, F3TogglesTheTestOverlayWhichDrawsAndRunsItsButtons) {
    // Counts the quads from `guiStart()` to the end of the draw list, which is the overlay's
    // share; zero means it draws nothing.
    auto guiQuads = [&] { return h.ui.drawList().size() - h.ui.drawList().guiStart(); };
    ASSERT_TRUE(runUntil([&] { return allReady(); }));
    h.frames();
    EXPECT_EQ(guiQuads(), 0u);
    // The key is down for one frame and then released, so the second F3 at the end of the test
    // counts as a new press.
    engine::Input::injectKeyDown(engine::Key::F3);
    h.frames();
    engine::Input::injectKeyUp(engine::Key::F3);
    h.frames();
    ASSERT_TRUE(ads->ShowTestUI);
    // One quad at least for the frame rate and two for each of seven buttons, face and caption: 1
    // + 7 * 2 = 15.
    EXPECT_GE(guiQuads(), 15u) << "the frame rate, seven buttons with their captions";

    // The "Show Interstitial" button: left column, 57.5 % down the screen, drawn grey.
    const engine::Vec2 centre{720 * (0.1f + 0.175f), 1280 * (0.575f + 0.075f)}; // top-left origin
    engine::UiTexture shot(720, 1280);
    // The red ground makes the colour check meaningful: where no button is drawn, red and green
    // differ by 255 and the test fails.
    engine::UiSoftwareRaster::render(h.ui.drawList(), shot, {255, 0, 0, 255});
    // The centre is about (198, 832) and the button spans roughly 72 to 324 across and 736 to 928
    // down. The sample at (98, 892) is therefore on the face but well away from the middle, where
    // a caption would spoil the colour.
    const engine::Rgba8 face = shot.pixel(static_cast<int>(centre.x) - 100, static_cast<int>(centre.y) + 60);
    EXPECT_LT(std::abs(face.r - face.g), 40) << "a grey face over the red ground";
    EXPECT_LT(face.r, 120);
    const auto path = std::filesystem::path(std::getenv("BRICKLOFT_SCREENSHOT_DIR")
                                                ? std::getenv("BRICKLOFT_SCREENSHOT_DIR")
                                                : std::filesystem::temp_directory_path().string()) /
                      "ads_test_overlay.png";
    // The picture is kept for looking at, in the directory from the environment variable or else
    // the temporary one. A save that reports failure fails the test, so the directory must be
    // writable.
    EXPECT_TRUE(engine::UiSoftwareRaster::savePng(shot, path.string()));

    // Pointer input counts from the lower left while `centre` counts from the top, so y is turned
    // over: 1280 - 832 = 448.
    h.click({centre.x, 1280 - centre.y});
    EXPECT_TRUE(adPage()->presenting()) << "the button showed the mobile network's interstitial";
    adPage()->Dismiss();

    engine::Input::injectKeyDown(engine::Key::F3);
    h.frames();
    engine::Input::injectKeyUp(engine::Key::F3);
    h.frames();
    EXPECT_FALSE(ads->ShowTestUI);
    EXPECT_EQ(guiQuads(), 0u);
}

// --- pages clear of the banner ------------------------------------------------------------------

struct ShapeCase {
    // Becomes the last part of the test's name, so it may hold only letters, digits and
    // underscores.
    const char* name;
    int width, height;
};

void PrintTo(const ShapeCase& c, std::ostream* os) {
    *os << c.name;
}

class ClearOfTheBanner : public LocalAdsTest, public ::testing::WithParamInterface<ShapeCase> {};

// Opens the lose and home pages on one screen shape and compares the buttons' corners, in pixels
// from the lower left, with the banner's height and the top of the screen.
TEST_P(ClearOfTheBanner, ThePagesButtonsStayAboveTheStripAndOnScreen) {
    const ShapeCase& c = GetParam();
    // Set before any page is opened, so that the pages are laid out for this shape.
    engine::Screen::setSize(c.width, c.height);
    const engine::Vec2 screen{static_cast<float>(c.width), static_cast<float>(c.height)};
    // The height of the banner size that fits this screen. As the strip stands on the bottom edge,
    // this is also the y of its upper edge.
    const float strip =
        engine::MobileAdSizing::pixelSize(engine::MobileAdSizing::fittingSize(screen), screen).y;
    // An `ASSERT` inside the lambda leaves only the lambda, so a missing button is reported and
    // the remaining ones are still checked.
    auto check = [&](UIPage* page, const char* name) {
        engine::Button* b = button(page, name);
        ASSERT_NE(b, nullptr) << name;
        const auto corners = b->node()->getComponent<engine::RectTransform>()->worldCorners();
        EXPECT_GE(corners[0].y, strip) << name << " above the strip";
        EXPECT_LE(corners[2].y, static_cast<float>(c.height)) << name << " on screen";
    };
    // No ad is waited for here, so the revive offer is switched on by hand to have its button
    // measured with the others.
    lose()->m_rewardedVideoButton->node()->setActive(true);
    open<UILoseMenu>();
    for (const char* name :
         {"RepplayButton", "HomeButton", "ShareButton", "LeaderboardButton", "ReviveButton"})
        check(lose(), name);
    // The names follow the lose page's node tree; renaming or regrouping a node there means
    // changing this path as well.
    engine::SceneNode* title =
        lose()->node()->findChild("SafeArea")->findChild("TitleBox")->findChild("Title");
    ASSERT_NE(title, nullptr);
    const float scale = lose()->m_canvas->scaleFactor();
    const float counterBottom = HudCanvas::COUNTER_MARGIN + HudCanvas::COUNTER_SIZE.y;
    // The counter's figures are in canvas units, and the scale turns them into pixels measured
    // down from the top. They are scaled with the lose page's factor, so the check relies on the
    // HUD's canvas scaling alike. The half pixel allows for rounding.
    EXPECT_LE(title->getComponent<engine::RectTransform>()->worldCorners()[2].y,
              static_cast<float>(c.height) - counterBottom * scale + 0.5f)
        << "under the HUD's coin counter";
    open<UIHomeMenu>();
    check(h.page<UIHomeMenu>(), "SettingsButton");
}

// The shapes run from a tall 9 x 21 phone to a square, because both the banner's height and the
// canvas scale can change with the shape.
INSTANTIATE_TEST_SUITE_P(Table, ClearOfTheBanner,
                         ::testing::Values(ShapeCase{"Phone9x16", 360, 640},
                                           ShapeCase{"Phone9x19_5", 360, 780},
                                           ShapeCase{"Phone9x21", 360, 840}, ShapeCase{"Tablet3x4", 480, 640},
                                           ShapeCase{"Square", 640, 640}, ShapeCase{"Reference", 720, 1280}),
                         [](const ::testing::TestParamInfo<ShapeCase>& info) {
                             return std::string(info.param.name);
                         });

} // namespace
