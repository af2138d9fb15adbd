// Steady frames of the game's own pages: the lose page with its video offer, with the banner strip and
// with the ads test overlay, an ad on the ad page, and the coin shop.
#include <benchmark/benchmark.h>

#include "SteadyFrames.h"
#include "core/PlayerPrefs.h"
#include "core/UserStorage.h"
#include "engine/host/App.h"
#include "engine/platform/ads/AdBannerSource.h"
#include "engine/platform/ads/MobileAdSizing.h"
#include "engine/platform/ads/desktop/DesktopAdCreatives.h"
#include "engine/platform/ads/manual/ManualCachedAds.h"
#include "engine/platform/ads/manual/ManualMobileAds.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/runtime/Backend.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "scenes/GamePages.h"
#include "scenes/SceneBackdrop.h"
#include "scenes/UiRootTemplate.h"
#include "scenes/UiScenes.h"
#include "services/HRemoteCfg.h"
#include "services/ads/PWAdsHandler.h"
#include "services/ads/PWChartboostHandler.h"
#include "services/ads/PWGoogleAdsHandler.h"
#include "ui/UIHandler.h"
#include "ui/pages/AdPageRelay.h"
#include "ui/pages/UIAdBanner.h"
#include "ui/pages/UIAdPage.h"
#include "ui/pages/UILoseMenu.h"
#include "ui/pages/UIShopMenu.h"

namespace {

struct PagesBench {
    PagesBench() {
        engine::Time::reset();
        engine::Input::reset();
        engine::Screen::setSize(720, 1280);
        engine::Log::setEnabled(false);
        PlayerPrefs::Install(&prefs);
        PWGoogleAdsHandler::InstallNetwork(&mobile);
        PWChartboostHandler::InstallNetwork(&cached);
        HRemoteCfg::Initialize({{UILoseMenu::VIDEO_REWARDED_COINS, std::int64_t{35}}});
        app.addSystem(&ui);
        UiScenes::Register(world, ui, GamePages::All());
        SceneBackdrop::AddCanvas(world, world.activeScene(), "Backdrop");
        world.instantiate(*world.loadResource(UiRootTemplate::kPath));
        world.createNode("Storage")->addComponent<UserStorage>();
        PWAdsHandler::Initialize();
        app.tick();
        mobile.video().setLoaded(true); // the offer is up
        UIHandler::InstanceT()->GotoMenu<UILoseMenu>();
        settle();
    }
    ~PagesBench() {
        PWGoogleAdsHandler::InstallNetwork(nullptr);
        PWChartboostHandler::InstallNetwork(nullptr);
        PlayerPrefs::Install(nullptr);
        HRemoteCfg::Initialize({});
    }
    void settle() {
        for (int i = 0; i < 120; ++i)
            app.tick();
    }
    engine::MemoryPreferenceStore prefs;
    engine::ManualMobileAds mobile;
    engine::ManualCachedAds cached;
    AdPageRelay relay;
    engine::World world;
    engine::UiSystem ui{world};
    engine::HeadlessBackend backend;
    engine::App app{world, backend};
};

void run(benchmark::State& state, PagesBench& b) {
    bench::tickSteadyFrames(state, b.app);
    state.counters["quads"] = static_cast<double>(b.ui.drawList().size());
}

void BM_LosePageFrame(benchmark::State& state) {
    PagesBench b;
    run(state, b);
}
BENCHMARK(BM_LosePageFrame)->Iterations(5000);

// The coin shop open at rest: the pager, its icons, the carousel under its mask, the buy button.
void BM_ShopPageFrame(benchmark::State& state) {
    PagesBench b;
    UIHandler::InstanceT()->GotoMenu<UIShopMenu>();
    b.settle();
    run(state, b);
}
BENCHMARK(BM_ShopPageFrame)->Iterations(5000);

/// An ad long enough to stay on screen for the whole measurement. Its two countdown labels change
/// once a second of game time; each new text is rasterised again, which is all it allocates.
void BM_AdPageFrame(benchmark::State& state) {
    PagesBench b;
    engine::AdShowRequest request;
    request.format = engine::AdFormat::RewardedVideo;
    request.network = "Local mobile ads";
    request.durationSeconds = 1.0e6f;
    b.relay.present(request, [](const engine::AdOutcome&) {});
    b.settle();
    run(state, b);
    UIAdPage::instance->Dismiss();
}
BENCHMARK(BM_AdPageFrame)->Iterations(5000);

/// A banner that stays up: what the local network answers once its banner has loaded.
struct StandingBanner : engine::AdBannerSource {
    StandingBanner() {
        view.rect = engine::MobileAdSizing::place(engine::MobileAdSize::SmartBanner,
                                                  engine::MobileAdPosition::Bottom, {720, 1280});
        view.creative = engine::DesktopAdCreatives::make(1);
    }
    bool visibleBanner(engine::AdBannerView& out) const override {
        out = view;
        return true;
    }
    engine::AdBannerView view;
};

void BM_LosePageWithBannerFrame(benchmark::State& state) {
    StandingBanner banner;
    UIAdBanner::InstallSource(&banner);
    {
        PagesBench b;
        run(state, b);
    }
    UIAdBanner::InstallSource(nullptr);
}
BENCHMARK(BM_LosePageWithBannerFrame)->Iterations(5000);

/// The overlay's labels and buttons; its frame-rate text settles at one value with fixed frames.
void BM_AdsTestOverlayFrame(benchmark::State& state) {
    PagesBench b;
    PWAdsHandler::Instance()->ShowTestUI = true;
    b.settle();
    run(state, b);
    state.counters["texts_rasterised"] = static_cast<double>(b.ui.guiTexts().rasterCount());
}
BENCHMARK(BM_AdsTestOverlayFrame)->Iterations(5000);

} // namespace
