// Cost of the ad policy in a frame: idle networks, and an ad counting down on screen.
#include <benchmark/benchmark.h>

#include <chrono>
#include <thread>

#include "SteadyFrames.h"
#include "engine/host/App.h"
#include "engine/platform/ads/desktop/DesktopCachedAds.h"
#include "engine/platform/ads/desktop/DesktopMobileAds.h"
#include "engine/platform/ads/desktop/HeadlessAdPresenter.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "services/ads/PWAdsHandler.h"
#include "services/ads/PWChartboostHandler.h"
#include "services/ads/PWGoogleAdsHandler.h"

namespace {

// Measures the frame cost of the ad handlers against simulated desktop networks, with or without
// an interstitial showing. Both benchmarks share runAdFrames, which installs the networks,
// requests ads, ticks until an interstitial is loaded, shows it if asked and lets pending work
// settle before the timed frames begin. The networks are locals here, so the handlers are pointed
// away from them before it returns.
void runAdFrames(benchmark::State& state, bool adOnScreen) {
    engine::Log::setEnabled(false);
    engine::Time::reset();
    engine::DesktopAdNetworkSettings settings;
    settings.minLoadSeconds = settings.maxLoadSeconds = 0.0f;
    settings.interstitialSeconds = 1.0e6f; // stays on screen for the whole run
    engine::HeadlessAdPresenter presenter;
    engine::DesktopMobileAds mobile(presenter, settings);
    engine::DesktopCachedAds cached(presenter, settings);
    PWGoogleAdsHandler::InstallNetwork(&mobile);
    PWChartboostHandler::InstallNetwork(&cached);
    {
        // This inner scope destroys the app, backend and world while both networks are still
        // installed.
        engine::World world;
        engine::HeadlessBackend backend;
        engine::App app(world, backend);
        app.addSystem(&presenter);
        PWAdsHandler* ads = PWAdsHandler::Instance();
        ads->RequestInterstitial();
        ads->RequestRewaredVideo();
        // Stops as soon as an interstitial is loaded and gives up after 50 ticks, so a failed load
        // cannot hang the benchmark. The sleeps add up to at least 100 ms of real time.
        for (int i = 0; i < 50 && !ads->IsInterstitialLoaded(); ++i) {
            app.tick();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        if (adOnScreen) ads->ShowInterstitial(false, true);
        // Waiting for both servers before the ten untimed ticks keeps leftover loading work out of
        // the measurement.
        mobile.server().waitIdle(std::chrono::seconds(1));
        cached.server().waitIdle(std::chrono::seconds(1));
        app.run(10); // the show's events are handed over here
        bench::tickSteadyFrames(state, app);
        // Reports what is really on screen after the timed frames, so a run whose ad never
        // appeared shows 0.
        state.counters["ad_on_screen"] = presenter.presenting() ? 1 : 0;
    }
    PWGoogleAdsHandler::InstallNetwork(nullptr);
    PWChartboostHandler::InstallNetwork(nullptr);
}

void BM_AdPolicyFrameIdle(benchmark::State& state) {
    runAdFrames(state, false);
}
void BM_AdPolicyFrameAdOnScreen(benchmark::State& state) {
    runAdFrames(state, true);
}
BENCHMARK(BM_AdPolicyFrameIdle)->Iterations(20000);
BENCHMARK(BM_AdPolicyFrameAdOnScreen)->Iterations(20000);

} // namespace
