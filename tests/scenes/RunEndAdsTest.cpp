// Whole runs headless on the local ad networks: the lose page's interstitial pacing and video reward,
// with the ad page on screen and the autoplay bot's hands closing it.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "core/PlayerPrefs.h"
#include "core/UserStorage.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/ads/DesktopCachedAds.h"
#include "engine/platform/ads/DesktopMobileAds.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/App.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/AdAutoCloser.h"
#include "game/TheStack.h"
#include "scenes/GamePages.h"
#include "scenes/IngameScene.h"
#include "scenes/UiScenes.h"
#include "services/HRemoteCfg.h"
#include "services/ads/PWAdsHandler.h"
#include "services/ads/PWChartboostHandler.h"
#include "services/ads/PWGoogleAdsHandler.h"
#include "support/AdsTestSupport.h"
#include "ui/AdPageRelay.h"
#include "ui/PWGameLoader.h"
#include "ui/UIHandler.h"
#include "ui/pages/UIAdPage.h"
#include "ui/pages/UILoseMenu.h"
#include "ui/pages/UIRateMenu.h"

using namespace std::chrono_literals;

namespace {

engine::DesktopAdNetworkSettings quickLoads(std::uint32_t seed) {
    engine::DesktopAdNetworkSettings s; // the default ad lengths: 5 s interstitials, 15 s videos
    s.minLoadSeconds = 0.005f;
    s.maxLoadSeconds = 0.02f;
    s.seed = seed;
    return s;
}

/// The game scene with every page, the ad policy made at boot, the local networks presenting on
/// the ad page, and the bot's ad hands on a node that survives reloads.
class RunEndAds : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Time::reset();
        engine::Input::reset();
        engine::Screen::setSize(720, 1280);
        m_logWasOn = engine::Log::enabled();
        PlayerPrefs::Install(&prefs);
        PWGoogleAdsHandler::InstallNetwork(&mobile);
        PWChartboostHandler::InstallNetwork(&cached);
        HRemoteCfg::Initialize({{UILoseMenu::VIDEO_REWARDED_COINS, std::int64_t{35}}});
        PWGameLoader::onCreateServices = [] { PWAdsHandler::Initialize(); };
        app.addSystem(&physics);
        app.addSystem(&ui);
        app.addSystem(&render);
        render.setUiDrawList(&ui.drawList());
        UiScenes::Register(world, ui, GamePages::All());
        IngameScene::Register(world);
        world.loadSceneNow(IngameScene::NAME);
        engine::SceneNode* hands = world.createNode("Bot");
        closer = hands->addComponent<AdAutoCloser>(7);
        world.dontDestroyOnLoad(hands);
    }
    void TearDown() override {
        PWGameLoader::onCreateServices = nullptr;
        PWGoogleAdsHandler::InstallNetwork(nullptr);
        PWChartboostHandler::InstallNetwork(nullptr);
        PlayerPrefs::Install(nullptr);
        HRemoteCfg::Initialize({});
        engine::Log::setEnabled(m_logWasOn);
    }

    /// Frames until `done`, giving the networks' thread a moment between frames.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 4000) {
        const auto deadline = std::chrono::steady_clock::now() + 30s;
        for (int i = 0; i < maxFrames && std::chrono::steady_clock::now() < deadline; ++i) {
            if (done()) return true;
            app.tick();
            std::this_thread::sleep_for(50us);
        }
        return done();
    }
    static bool interstitialsReady() {
        return PWGoogleAdsHandler::Instance()->IsInterstitialLoaded() &&
               PWChartboostHandler::Instance()->IsInterstitialLoaded();
    }
    UILoseMenu* lose() { return UILoseMenu::instance.get(); }
    UIAdPage* adPage() { return UIAdPage::instance.get(); }
    /// Plays a run to its end the quick way: the controller loses, the lose page fades in.
    void loseARun() {
        TheStack* stack = TheStack::instance.get();
        ASSERT_NE(stack, nullptr);
        stack->m_bStarted = true;
        app.tick();
        stack->Lose();
        ASSERT_TRUE(runUntil([&] { return lose()->TransitionFactor() > 0.95f || adPage()->presenting(); }));
    }
    void replay() {
        const TheStack* before = TheStack::instance.get();
        engine::Button* replay = nullptr;
        for (engine::Button* b : lose()->getComponentsInChildren<engine::Button>(true))
            if (b->node()->name() == "RepplayButton") replay = b;
        ASSERT_NE(replay, nullptr);
        ASSERT_TRUE(runUntil([&] { return lose()->TransitionFactor() > 0.95f; }));
        engine::Input::injectTap(
            AdAutoCloser::ScreenCentre(*replay->node()->getComponent<engine::RectTransform>()));
        ASSERT_TRUE(runUntil([&] { return TheStack::instance.get() && TheStack::instance.get() != before; }))
            << "the game scene reloaded";
    }

    adstest::MemoryPrefs prefs;
    AdPageRelay relay;
    engine::DesktopMobileAds mobile{relay, quickLoads(11)};
    engine::DesktopCachedAds cached{relay, quickLoads(12)};
    engine::World world;
    engine::HeadlessBackend backend;
    engine::PhysicsSystem physics{world};
    engine::UiSystem ui{world};
    engine::NullRenderer renderer;
    engine::RenderSystem render{world, renderer};
    engine::App app{world, backend};
    AdAutoCloser* closer = nullptr;
    bool m_logWasOn = true;
};

TEST_F(RunEndAds, FiveRunsShowExactlyOneInterstitialAtTheFifthLosePage) {
    closer->m_fTakeVideoChance = 0.0f;
    std::vector<int> shownAt;
    for (int run = 1; run <= 5; ++run) {
        SCOPED_TRACE(run);
        ASSERT_TRUE(runUntil(interstitialsReady)) << "both networks filled before the run ends";
        loseARun();
        EXPECT_TRUE(UIHandler::InstanceT()->IsCurrMenu(typeid(UILoseMenu)));
        if (adPage()->presenting()) {
            shownAt.push_back(run);
            EXPECT_EQ(adPage()->Current().format, engine::AdFormat::Interstitial);
            ASSERT_TRUE(runUntil([&] { return !adPage()->presenting(); })) << "the bot closes it";
        }
        replay();
    }
    EXPECT_EQ(shownAt, std::vector<int>{5});
    EXPECT_EQ(PWAdsHandler::InterstitialsShown(), 1);
    EXPECT_EQ(adPage()->PresentedCount(engine::AdFormat::Interstitial), 1);
    EXPECT_EQ(adPage()->WatchedToEndCount(engine::AdFormat::Interstitial), 1)
        << "the bot waits out the countdown";
    EXPECT_EQ(closer->ClosesTapped(), 1);
    EXPECT_EQ(closer->OffersTaken(), 0);
    EXPECT_EQ(UserStorage::Instance()->m_nRunApp, 1) << "one launch: no rate prompt in the way";
}

TEST_F(RunEndAds, BotTakesTheVideoOnTheLosePageAndIsPaidOnce) {
    closer->m_fTakeVideoChance = 1.0f;
    ASSERT_TRUE(runUntil([] { return PWAdsHandler::Instance()->IsRewardBasedVideoLoaded(); }));
    loseARun();
    ASSERT_TRUE(runUntil([&] { return adPage()->presenting(); })) << "the bot tapped the offer";
    EXPECT_EQ(adPage()->Current().format, engine::AdFormat::RewardedVideo);
    EXPECT_TRUE(lose()->m_waittingForVideo);
    ASSERT_TRUE(runUntil([&] { return !adPage()->presenting(); }, 2000)) << "15 s of video, then close";
    ASSERT_TRUE(runUntil([&] { return !lose()->m_waittingForVideo; }));
    EXPECT_EQ(lose()->RewardsPaid(), 1);
    EXPECT_EQ(lose()->CoinsPaid(), 35);
    EXPECT_EQ(PWAdsHandler::RewardedVideosShown(), 1);
    EXPECT_EQ(adPage()->WatchedToEndCount(engine::AdFormat::RewardedVideo), 1);
    app.run(300);
    EXPECT_EQ(lose()->RewardsPaid(), 1) << "once per finished video";
    EXPECT_EQ(closer->OffersTaken(), 1) << "one video per showing";
}

TEST_F(RunEndAds, FromTheFifthLaunchTheRatePromptTakesTheLosePagesPlaceAndLeadsToIt) {
    closer->m_fTakeVideoChance = 0.0f;
    app.tick(); // the storage has counted this launch
    UserStorage* storage = UserStorage::Instance();
    storage->m_nRunApp = 5;
    storage->m_nRateRemainning = 0; // this run's end takes the countdown below zero
    TheStack::instance->m_nScoreCount = 17;
    TheStack::instance->m_bStarted = true;
    app.tick();
    TheStack::instance->Lose();
    UIHandler* handler = UIHandler::InstanceT();
    EXPECT_TRUE(handler->IsCurrMenu(typeid(UIRateMenu)));
    EXPECT_FALSE(lose()->node()->activeSelf()) << "the lose page is not opened this time";
    EXPECT_EQ(storage->m_nRateRemainning, 10) << "the countdown starts again";

    UIRateMenu* rate = handler->GetMenu<UIRateMenu>();
    ASSERT_TRUE(runUntil([&] { return rate->TransitionFactor() > 0.95f; }));
    engine::Button* later = nullptr;
    for (engine::Button* b : rate->getComponentsInChildren<engine::Button>(true))
        if (b->node()->name() == "MainMenuButton") later = b;
    ASSERT_NE(later, nullptr);
    engine::Input::injectTap(
        AdAutoCloser::ScreenCentre(*later->node()->getComponent<engine::RectTransform>()));
    app.run(2);
    EXPECT_TRUE(handler->IsCurrMenu(typeid(UILoseMenu)));
    EXPECT_EQ(lose()->m_scoreText->text(), "17") << "the run that just ended";

    replay();
    TheStack::instance->m_bStarted = true;
    app.tick();
    TheStack::instance->Lose();
    EXPECT_TRUE(handler->IsCurrMenu(typeid(UILoseMenu))) << "the next run ends on the lose page";
    EXPECT_EQ(storage->m_nRateRemainning, 9);
}

} // namespace
