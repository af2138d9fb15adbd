// The full-screen ad page: marked, counted down, closed by the viewer, outcome reported once.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>

#include "PagesTestKit.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSoftwareRaster.h"
#include "scenes/HudCanvas.h"
#include "scenes/pages/UIAdPageTemplate.h"
#include "services/PWGPGSHandler.h"
#include "ui/pages/AdPageRelay.h"
#include "ui/pages/UIAdPage.h"

using namespace pagestest;
using engine::AdFormat;

namespace {

class AdPageTest : public PagesTest {
protected:
    void TearDown() override {
        // An ad still on screen would report to this fixture while the world goes.
        if (ad()) ad()->Dismiss();
        PagesTest::TearDown();
    }
    // Times are in seconds. A closeAfter of 0 shows the close button from the start, as the
    // rewarded video tests use it.
    static engine::AdShowRequest request(AdFormat format, float seconds, float closeAfter) {
        engine::AdShowRequest r;
        r.format = format;
        r.network = "Local mobile ads";
        r.placement = "unit-7";
        r.durationSeconds = seconds;
        r.closeButtonAfterSeconds = closeAfter;
        return r;
    }
    // Returns whether the relay took the ad. The callback writes into this fixture, so the ad has
    // to end before the fixture does.
    bool present(const engine::AdShowRequest& r) {
        return relay.present(r, [this](const engine::AdOutcome& o) {
            ++reports;
            outcome = o;
        });
    }
    UIAdPage* ad() { return page<UIAdPage>(); }
    // Looks at the whole chain of parents, since a button that is itself active is still unseen
    // under a hidden parent.
    bool closeShown() { return ad()->m_closeButton->node()->activeInHierarchy(); }
    void tapClose() {
        // Taps a place on the screen instead of pressing the button, so the tap goes through hit
        // testing and can also find nothing there.
        h.click(gametest::GameUiHarness::at({UIAdPageTemplate::kCloseX, UIAdPageTemplate::kCloseY}));
    }

    AdPageRelay relay;
    int reports = 0;
    std::optional<engine::AdOutcome> outcome;
};

TEST_F(AdPageTest, InterstitialCountsDownShowsCloseWhenAllowedAndReportsOnce) {
    open<UILoseMenu>();
    ASSERT_TRUE(present(request(AdFormat::Interstitial, 5.0f, 2.0f)));
    EXPECT_TRUE(relay.presenting());
    // The refusal comes back only as the return value. The refused request's callback does not
    // run, which is why the count below ends at 1.
    EXPECT_FALSE(present(request(AdFormat::Interstitial, 5.0f, 2.0f))) << "one ad at a time";
    EXPECT_GT(ad()->GetSortingOrder(), page<UILoseMenu>()->GetSortingOrder()) << "over the lose page";
    EXPECT_TRUE(handler->IsCurrMenu(typeid(UILoseMenu))) << "outside the menu stack";
    EXPECT_TRUE(page<UILoseMenu>()->IsEnabled()) << "the page below keeps its state";
    EXPECT_EQ(text(ad()->m_headlineText), "Advertisement");
    EXPECT_EQ(text(ad()->m_countdownText), "5");
    EXPECT_EQ(text(ad()->m_placementText), "Local mobile ads  -  unit-7");
    EXPECT_FALSE(ad()->m_rewardText->node()->activeSelf()) << "no reward line on interstitials";

    h.frames(60); // one second
    EXPECT_EQ(text(ad()->m_countdownText), "4");
    EXPECT_FALSE(closeShown());
    tapClose(); // where the close button will be: nothing there yet
    EXPECT_TRUE(ad()->presenting());
    // Asking the page directly follows the same rule as the tap: before the close button is due,
    // Close declines and the ad goes on.
    EXPECT_FALSE(ad()->Close());

    h.frames(60); // two seconds: the close button replaces the countdown
    EXPECT_TRUE(closeShown());
    EXPECT_FALSE(ad()->m_countdownBadge->node()->activeSelf());
    tapClose();
    EXPECT_FALSE(ad()->presenting());
    ASSERT_EQ(reports, 1);
    EXPECT_FALSE(outcome->watchedToEnd) << "closed with three seconds to go";
    EXPECT_FALSE(outcome->clicked);
    // The taps take time as well: 60 + 2 + 60 + 2 = 124 frames, about 2.07 seconds.
    EXPECT_NEAR(outcome->secondsWatched, 2.0f + 4.0f / 60.0f, 0.01f)
        << "two seconds and two taps of two frames";
    // The page is disabled as soon as the ad closes but stays visible for its fade of roughly 30
    // frames, so 40 are run before it is expected to be hidden.
    EXPECT_FALSE(ad()->IsEnabled());
    h.frames(40);
    EXPECT_FALSE(ad()->node()->activeSelf()) << "faded out";
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(ad()->PresentedCount(AdFormat::Interstitial), 1);
    // Closing at two of five seconds counts as presented, not as watched to the end.
    EXPECT_EQ(ad()->WatchedToEndCount(AdFormat::Interstitial), 0);
}

TEST_F(AdPageTest, AdWatchedToTheEndWaitsForTheViewerAndSaysSo) {
    ASSERT_TRUE(present(request(AdFormat::RewardedVideo, 3.0f, 0.0f)));
    EXPECT_TRUE(ad()->m_rewardText->node()->activeSelf());
    EXPECT_TRUE(closeShown()) << "closing early is allowed (and forfeits the reward)";
    // 200 frames are 3.3 seconds, past the ad's length of three. The remaining time stops at 0 and
    // does not turn negative.
    h.frames(200);
    EXPECT_TRUE(ad()->presenting()) << "the ad stays until closed";
    EXPECT_EQ(ad()->RemainingSeconds(), 0.0f);
    EXPECT_EQ(text(ad()->m_statusText), "Ad finished");
    EXPECT_EQ(text(ad()->m_rewardText), "Reward earned! Close the ad to collect it");
    tapClose();
    ASSERT_EQ(reports, 1);
    EXPECT_TRUE(outcome->watchedToEnd);
    EXPECT_EQ(ad()->WatchedToEndCount(AdFormat::RewardedVideo), 1);
}

TEST_F(AdPageTest, TapOnTheAdItselfIsAClick) {
    ASSERT_TRUE(present(request(AdFormat::Interstitial, 5.0f, 2.0f)));
    // Two thirds of a second in, the page has faded in but the close button is not due until two
    // seconds. A click on the ad ends it without waiting for that button.
    h.frames(40);
    tap(ad(), "LearnMoreButton");
    ASSERT_EQ(reports, 1);
    EXPECT_TRUE(outcome->clicked);
    EXPECT_FALSE(outcome->watchedToEnd);
}

TEST_F(AdPageTest, TheNetworkMayPresentTheNextAdFromTheReport) {
    // The first ad's report asks for the second ad. This works only if the page is free again
    // before it reports, and if nothing after the report disables it, which would switch off the
    // new ad.
    ASSERT_TRUE(relay.present(request(AdFormat::Interstitial, 1.0f, 0.0f), [this](const engine::AdOutcome&) {
        ++reports;
        EXPECT_TRUE(present(request(AdFormat::RewardedVideo, 1.0f, 0.0f)));
    }));
    h.frames(10);
    tapClose();
    // Still one: the second ad has not ended, and it is dismissed in TearDown.
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(ad()->presenting());
    EXPECT_EQ(ad()->Current().format, AdFormat::RewardedVideo);
    EXPECT_TRUE(ad()->IsEnabled());
}

TEST_F(AdPageTest, TheAdPageTakesEveryTapWhileOnScreen) {
    open<UILoseMenu>();
    ASSERT_TRUE(present(request(AdFormat::Interstitial, 5.0f, 2.0f)));
    h.frames(40);
    // The button's position is tapped, not its handler called, so only the ad page above can keep
    // the tap away. Either a sign-in or a leaderboard screen would show that it got through.
    tap(page<UILoseMenu>(), "LeaderboardButton"); // under the ad
    EXPECT_EQ(services.games.interactiveSignIns, 0);
    EXPECT_EQ(services.games.leaderboardScreens, 0);
}

TEST(AdPageRelayTest, WithoutAPageAdsAreTurnedAway) {
    // A world in which no ad page was ever created. The relay answers with false alone, so a
    // caller must not wait for a callback after a refusal.
    engine::World world;
    AdPageRelay relay;
    bool called = false;
    EXPECT_FALSE(relay.present({}, [&](const engine::AdOutcome&) { called = true; }));
    EXPECT_FALSE(relay.presenting());
    EXPECT_FALSE(called);
}

TEST(AdPageLifetimeTest, AdOnScreenWhenTheWorldGoesIsReportedClosed) {
    // Declared outside the block because the callback writes to them while the block's objects are
    // being destroyed.
    int reports = 0;
    engine::AdOutcome last;
    {
        gametest::GameUiHarness h{GamePages::All()};
        h.boot();
        AdPageRelay relay;
        engine::AdShowRequest r;
        r.durationSeconds = 5.0f;
        ASSERT_TRUE(relay.present(r, [&](const engine::AdOutcome& o) {
            ++reports;
            last = o;
        }));
        // Half a second of a five-second ad, so the outcome cannot count as watched to the end.
        h.frames(30);
    }
    EXPECT_EQ(reports, 1);
    EXPECT_FALSE(last.watchedToEnd);
}

TEST_F(AdPageTest, ScreenshotShowsTheMarkedAdOverEverything) {
    open<UILoseMenu>();
    // A red sheet on the HUD's layer, where the coin counter and the rescue button draw.
    engine::SceneNode* hud = h.world.createNode("HudLayer");
    hud->addComponent<engine::RectTransform>();
    hud->addComponent<engine::Canvas>()->sortingLayerId = HudCanvas::SORTING_LAYER;
    engine::SceneNode* sheet = h.world.createNode("Sheet", hud);
    auto* sheetRect = sheet->addComponent<engine::RectTransform>();
    // Anchors at opposite corners with no extra size stretch the sheet over its whole parent.
    sheetRect->setAnchors({0, 0}, {1, 1});
    sheetRect->setSizeDelta({0, 0});
    sheet->addComponent<engine::UiImage>()->color = {1, 0, 0, 1};
    ASSERT_TRUE(present(request(AdFormat::RewardedVideo, 15.0f, 0.0f)));
    // Four seconds: the page is fully opaque by then, and the progress bar has covered 4 of 15
    // seconds, a little over a quarter.
    h.frames(240);
    engine::UiTexture shot(engine::Screen::width(), engine::Screen::height());
    engine::UiSoftwareRaster::render(h.ui.drawList(), shot);
    // The folder can be set through the environment; without it the picture goes to the system's
    // temporary folder.
    const char* dir = std::getenv("BRICKLOFT_SCREENSHOT_DIR");
    const auto path =
        std::filesystem::path(dir ? dir : std::filesystem::temp_directory_path().string()) / "ad_page.png";
    ASSERT_TRUE(engine::UiSoftwareRaster::savePng(shot, path.string())) << path;

    // Screen y = 640 - page y on the 720 x 1280 reference.
    const engine::Rgba8 badge = shot.pixel(360 - 206, 640 - static_cast<int>(UIAdPageTemplate::kCloseY) - 24);
    // High red and green with low blue pin the colour to yellow; white would fail the blue check
    // and red the green one.
    EXPECT_GT(badge.r, 230);
    EXPECT_GT(badge.g, 170);
    EXPECT_LT(badge.b, 110) << "the yellow \"Advertisement\" badge";
    // The middle of the page's height, well to the right of the centre. The threshold is an
    // average of 230 per channel.
    const engine::Rgba8 creative = shot.pixel(360 + 250, 640 - 0);
    EXPECT_GT(creative.r + creative.g + creative.b, 3 * 230) << "the light creative card";
    const engine::Rgba8 sky = shot.pixel(20, 640);
    EXPECT_LT(sky.r + sky.g + sky.b, 3 * 90)
        << "opaque dark page: neither the lose page nor the HUD's layer is seen through it";
    // Sampled at x = 90, near the bar's left end, because only about the first quarter is filled
    // at this moment.
    const engine::Rgba8 progress = shot.pixel(360 - 270, 640 + 430);
    EXPECT_GT(progress.r, 220) << "the amber progress bar has started";
}

} // namespace
