// The game's pages booted headless with the two local ad networks presenting on the real ad page.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <thread>

#include "../GameUiKit.h"
#include "core/UserStorage.h"
#include "engine/platform/ads/desktop/DesktopCachedAds.h"
#include "engine/platform/ads/desktop/DesktopMobileAds.h"
#include "engine/ui/Button.h"
#include "scenes/GamePages.h"
#include "services/HRemoteCfg.h"
#include "services/ads/PWAdsHandler.h"
#include "support/AdsTestSupport.h"
#include "ui/pages/AdPageRelay.h"
#include "ui/pages/UIAdBanner.h"
#include "ui/pages/UIAdPage.h"
#include "ui/pages/UILoseMenu.h"

namespace localads {

/// Loads take a few real milliseconds; ads run for game seconds (1/60 s a frame).
inline engine::DesktopAdNetworkSettings quickNetwork(std::uint32_t seed) {
    engine::DesktopAdNetworkSettings s;
    s.minLoadSeconds = 0.002f;
    s.maxLoadSeconds = 0.01f;
    s.seed = seed;
    s.interstitialSeconds = 1.0f;
    s.interstitialCloseAfterSeconds = 0.5f;
    s.rewardedSeconds = 2.0f;
    return s;
}

/// The networks are installed for the adapters and the banner page, and outlive the pages.
class LocalAdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Install(&prefs);
        PWGoogleAdsHandler::InstallNetwork(&mobile);
        PWChartboostHandler::InstallNetwork(&cached);
        UIAdBanner::InstallSource(&mobile);
        HRemoteCfg::IsPending = false;
        HRemoteCfg::Initialize({{UILoseMenu::VIDEO_REWARDED_COINS, std::int64_t{35}}});
        h.world.registerScene(UILoseMenu::GAME_SCENE, [](engine::World& w, engine::Scene& scene) {
            w.createNode("GameStandIn", nullptr, &scene);
        });
        handler = h.boot();
        storage = h.world.createNode("Storage")->addComponent<UserStorage>();
        ads = PWAdsHandler::Instance();
        // As the start of a game does: both networks fill up.
        ads->RequestInterstitial();
        ads->RequestRewaredVideo();
        h.frames();
    }
    void TearDown() override {
        // An ad on screen reports to its network as the world goes: the networks outlive it.
        if (UIAdPage* page = UIAdPage::instance.get()) page->Dismiss();
        h.frames();
        UIAdBanner::InstallSource(nullptr);
        PWGoogleAdsHandler::InstallNetwork(nullptr);
        PWChartboostHandler::InstallNetwork(nullptr);
        HRemoteCfg::Initialize({});
        PlayerPrefs::Install(nullptr);
    }

    /// Frames until `done`, giving the networks' thread a moment between frames.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 2000) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        for (int i = 0; i < maxFrames && std::chrono::steady_clock::now() < deadline; ++i) {
            if (done()) return true;
            h.frames();
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return done();
    }
    /// Both networks hold an interstitial and a video.
    bool allReady() {
        return PWGoogleAdsHandler::Instance()->IsInterstitialLoaded() &&
               PWGoogleAdsHandler::Instance()->IsRewardBasedVideoLoaded() &&
               PWChartboostHandler::Instance()->IsInterstitialLoaded() &&
               PWChartboostHandler::Instance()->IsRewardedVideoLoaded();
    }
    template <class T> T* open(int frames = 40) {
        handler->GotoMenu(typeid(T), false, false);
        h.frames(frames);
        return h.page<T>();
    }
    static engine::Button* button(UIPage* page, const std::string& name) {
        for (engine::Button* b : page->getComponentsInChildren<engine::Button>(true))
            if (b->node()->name() == name) return b;
        return nullptr;
    }
    /// A real tap on a button's face, through the event system and the touch arbiter.
    void tap(UIPage* page, const std::string& name) {
        engine::Button* b = button(page, name);
        ASSERT_NE(b, nullptr) << name;
        const auto c = b->node()->getComponent<engine::RectTransform>()->worldCorners();
        h.click((engine::Vec2(c[0]) + engine::Vec2(c[2])) * 0.5f);
    }
    UILoseMenu* lose() { return h.page<UILoseMenu>(); }
    UIAdPage* adPage() { return UIAdPage::instance.get(); }
    UIAdBanner* banner() { return UIAdBanner::instance.get(); }

    adstest::MemoryPrefs prefs;
    AdPageRelay relay;
    engine::DesktopMobileAds mobile{relay, quickNetwork(21)};
    engine::DesktopCachedAds cached{relay, quickNetwork(22)};
    gametest::GameUiHarness h{GamePages::All()};
    UIHandler* handler = nullptr;
    UserStorage* storage = nullptr;
    PWAdsHandler* ads = nullptr;
};

} // namespace localads
