// The ad policy on the local networks, driven through real frames of the headless loop on the
// loop's simulated clock, as the headless game runs them.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/UserStorage.h"
#include "engine/host/App.h"
#include "engine/platform/ads/desktop/DesktopCachedAds.h"
#include "engine/platform/ads/desktop/DesktopMobileAds.h"
#include "engine/platform/ads/desktop/HeadlessAdPresenter.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/SimulatedClock.h"
#include "engine/runtime/Time.h"
#include "services/ads/PWAdsHandler.h"
#include "support/AdsTestSupport.h"

namespace {

engine::DesktopAdNetworkSettings localNetwork(std::uint32_t seed) {
    engine::DesktopAdNetworkSettings s; // the default ad lengths: 5 s interstitials, 15 s videos
    s.minLoadSeconds = 0.01f;
    s.maxLoadSeconds = 0.03f;
    s.seed = seed;
    return s;
}

class AdsFramesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::reset();
        m_logWasOn = engine::Log::enabled();
        engine::Log::setEnabled(false); // as the boot does
        PlayerPrefs::Install(&prefs);
        PWGoogleAdsHandler::InstallNetwork(&mobile);
        PWChartboostHandler::InstallNetwork(&cached);
        app.setSimulatedClock(&clock);
        app.addSystem(&presenter);
        // What the boot and the game scene do: count the launch, create the ad policy.
        world.createNode("Storage")->addComponent<UserStorage>();
        PWAdsHandler::Initialize();
        app.tick();
    }
    void TearDown() override {
        PWGoogleAdsHandler::InstallNetwork(nullptr);
        PWChartboostHandler::InstallNetwork(nullptr);
        PlayerPrefs::Install(nullptr);
        engine::Log::setEnabled(m_logWasOn);
    }

    /// Runs frames until `done`.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 5000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            app.tick();
        }
        return done();
    }
    PWAdsHandler* ads() { return PWAdsHandler::Instance(); }

    adstest::MemoryPrefs prefs;
    engine::SimulatedClock clock;
    engine::HeadlessAdPresenter presenter;
    engine::DesktopMobileAds mobile{presenter, localNetwork(1), clock};
    engine::DesktopCachedAds cached{presenter, localNetwork(2), clock};
    engine::World world;
    engine::HeadlessBackend backend;
    engine::App app{world, backend};
    bool m_logWasOn = true;
};

TEST_F(AdsFramesTest, FirstInterstitialAtTheFifthOpportunityThenEveryThird) {
    ASSERT_EQ(world.findObjectOfType<UserStorage>()->m_nRunApp, 1);
    std::vector<int> shownAt;
    for (int opportunity = 1; opportunity <= 11; ++opportunity) {
        ads()->RequestInterstitial(); // each run's start tops both networks up
        ASSERT_TRUE(runUntil([&] {
            return PWGoogleAdsHandler::Instance()->IsInterstitialLoaded() &&
                   PWChartboostHandler::Instance()->IsInterstitialLoaded();
        })) << opportunity;
        ads()->ShowInterstitial(true, false); // the lose page opens
        if (presenter.presenting()) {
            shownAt.push_back(opportunity);
            EXPECT_EQ(presenter.current().format, engine::AdFormat::Interstitial);
            EXPECT_EQ(presenter.current().network, "Local mobile ads")
                << "the mobile network serves by default";
            ASSERT_TRUE(runUntil([&] { return !presenter.presenting(); }));
            ASSERT_TRUE(runUntil(
                [&] { return PWGoogleAdsHandler::Instance()->m_interstitialStatus == AdStatus::Closed; }));
        }
    }
    EXPECT_EQ(shownAt, (std::vector<int>{5, 8, 11}));
    EXPECT_EQ(PWAdsHandler::InterstitialsShown(), 3);
    EXPECT_EQ(presenter.presentedCount(engine::AdFormat::Interstitial), 3);
}

TEST_F(AdsFramesTest, NetworkEventsTakeEffectOnlyInAFrame) {
    PWGoogleAdsHandler* google = PWGoogleAdsHandler::Instance();
    ASSERT_TRUE(runUntil([&] { return google->m_interstitialStatus == AdStatus::Loaded; }));
    google->DestroyInterstitial();
    google->RequestInterstitial();
    ASSERT_EQ(google->m_interstitialStatus, AdStatus::Requesting);
    EXPECT_FALSE(google->IsInterstitialLoaded()) << "nothing is due before the clock moves";
    // The clock steps past the load's delay: the network finishes the load and raises its event on
    // its own thread before the step returns.
    clock.advance(1.0);
    EXPECT_TRUE(google->IsInterstitialLoaded());
    EXPECT_EQ(mobile.server().waitIdle(std::chrono::seconds(0)), true) << "nothing left in flight";
    EXPECT_EQ(google->m_interstitialStatus, AdStatus::Requesting) << "not applied off the frame";
    app.tick();
    EXPECT_EQ(google->m_interstitialStatus, AdStatus::Loaded);
}

TEST_F(AdsFramesTest, RewardedVideoWatchedToTheEndEarnsTheReward) {
    ads()->RequestRewaredVideo();
    ASSERT_TRUE(runUntil([&] {
        return PWGoogleAdsHandler::Instance()->IsRewardBasedVideoLoaded() &&
               PWChartboostHandler::Instance()->IsRewardedVideoLoaded();
    }));
    ads()->ShowRewardBasedVideo(true);
    ASSERT_TRUE(ads()->IsRewaredVideoShowing());
    EXPECT_EQ(presenter.current().network, "Local cached ads")
        << "the second network serves videos by default";
    const std::uint64_t shownAt = engine::Time::frameCount();
    ASSERT_TRUE(runUntil([&] { return ads()->IsRewaredVideoFinished(); }));
    EXPECT_GE(engine::Time::frameCount() - shownAt, 15u * 60u) << "the video runs its 15 s of game time";
    EXPECT_TRUE(ads()->IsRewaredVideoShown());
    ads()->ResetRewardedVideoFlags();
    EXPECT_EQ(PWAdsHandler::RewardedVideosShown(), 1);
    EXPECT_EQ(presenter.watchedToEndCount(engine::AdFormat::RewardedVideo), 1);
}

TEST_F(AdsFramesTest, RewardedVideoClosedEarlyEarnsNothingAndTheOfferComesBack) {
    PWAdsHandler::SetShowCBRewardedVideo(0); // the mobile network this time
    ads()->RequestRewaredVideo();
    ASSERT_TRUE(runUntil([&] { return PWGoogleAdsHandler::Instance()->IsRewardBasedVideoLoaded(); }));
    ads()->ShowRewardBasedVideo(true);
    ASSERT_TRUE(presenter.presenting());
    EXPECT_EQ(presenter.current().network, "Local mobile ads");
    for (int i = 0; i < 120; ++i)
        app.tick();
    ASSERT_TRUE(presenter.close()); // the player taps the close button after two seconds
    ASSERT_TRUE(runUntil([&] { return ads()->IsRewaredVideoFinished(); }));
    EXPECT_FALSE(ads()->IsRewaredVideoShown());
    EXPECT_EQ(ads()->m_videoResult, VIDEO_AD_STATUS::FAILED);
    ads()->ResetRewardedVideoFlags();
    // The cached network filled up meanwhile, so another video can be offered at once.
    EXPECT_TRUE(runUntil([&] { return ads()->IsRewardBasedVideoLoaded(); }));
}

} // namespace
