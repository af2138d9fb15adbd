// Composition root: the only place that knows every subsystem.
#include "GameMain.h"

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "SummaryLine.h"
#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "engine/anim/SkeletonSystem.h"
#include "engine/audio/AudioDevice.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/SdlBackend.h"
#include "engine/platform/Window.h"
#include "engine/platform/ads/DesktopAdNetworkSettings.h"
#include "engine/platform/ads/DesktopCachedAds.h"
#include "engine/platform/ads/DesktopMobileAds.h"
#include "engine/prefs/OpenPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/App.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "game/AdAutoCloser.h"
#include "game/AutoPlayer.h"
#include "game/TheStack.h"
#include "scenes/GamePages.h"
#include "scenes/IngameScene.h"
#include "scenes/LogoScene.h"
#include "scenes/UiScenes.h"
#include "services/HRemoteCfg.h"
#include "services/ads/PWAdsHandler.h"
#include "services/ads/PWChartboostHandler.h"
#include "services/ads/PWGoogleAdsHandler.h"
#include "ui/AdPageRelay.h"
#include "ui/PWGameLoader.h"
#include "ui/pages/UILoseMenu.h"

namespace {

/// The window and renderer of a run: a GL window when one is wanted and can be had, else the null
/// renderer (headless, or no display).
struct Display {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;

    static Display open(const CommandLine& options) {
        Display d;
        const bool wantGl = !options.headless || !options.screenshot.empty();
        if (wantGl) {
            engine::WindowConfig config;
            config.hidden = options.headless;
            if (options.headless) {
                // A hidden window for screenshots draws at the headless screen size, pixel for pixel.
                config.width = engine::Screen::width();
                config.height = engine::Screen::height();
                config.highDpi = false;
            }
            d.window = engine::Window::create(config);
            if (d.window) d.renderer = engine::GlRenderer::create();
            if (!d.renderer) {
                d.window.reset();
                engine::Log::warning("No GL display available; running without drawing");
            } else if (options.headless) {
                engine::Screen::setSize(d.window->drawableWidth(), d.window->drawableHeight());
            }
        }
        if (!d.renderer) d.renderer = std::make_unique<engine::NullRenderer>();
        return d;
    }
};

std::unique_ptr<engine::PreferenceStore> openPrefs(const CommandLine& options) {
    std::optional<std::filesystem::path> dataDirOverride;
    if (!options.dataDir.empty()) dataDirOverride = options.dataDir;
    const engine::DataPaths paths = engine::DataPaths::fromEnvironment("brickloft", dataDirOverride);
    return engine::openPreferenceStore(paths.dataDir() / "prefs.sqlite3");
}

/// The local ad networks with their default timings; each draws its fills from the run's seed.
engine::DesktopAdNetworkSettings adNetwork(const CommandLine& options, std::uint32_t salt) {
    engine::DesktopAdNetworkSettings settings;
    settings.seed = static_cast<std::uint32_t>(options.seed * 2654435761u) ^ salt;
    if (options.adLoadSeconds) settings.minLoadSeconds = settings.maxLoadSeconds = *options.adLoadSeconds;
    return settings;
}

/// What boot does for the services: the remote defaults (the ad settings as the policy holds them
/// before it loads the stored ones, and the video reward), then the ad policy, which starts both
/// networks once per process and loads the stored ad settings.
bool g_remoteDefaultsRegistered = false; ///< once per run of the game; every scene's boot comes here

void createServices() {
    if (!g_remoteDefaultsRegistered) {
        g_remoteDefaultsRegistered = true;
        HRemoteCfg::Initialize({
            {PWAdsHandler::FiBAdsCfg_I_MAX, std::int64_t{PWAdsHandler::GetIMax()}},
            {PWAdsHandler::FiBAdsCfg_I_MIN, std::int64_t{PWAdsHandler::GetIMin()}},
            {PWAdsHandler::FiBAdsCfg_SHOW_CB_I, std::int64_t{PWAdsHandler::GetShowCBI()}},
            {PWAdsHandler::FiBAdsCfg_SHOW_CB_RV, std::int64_t{PWAdsHandler::GetShowCBRewardedVideo()}},
            {UILoseMenu::VIDEO_REWARDED_COINS, std::int64_t{UILoseMenu::DEFAULT_REWAWRDED}},
        });
    }
    PWAdsHandler::Initialize();
}

/// The two local ad networks, presenting through the UI's ad page, installed for the adapters while
/// this lives. The relay outlives the networks, and the networks outlive the adapters' use of them.
struct LocalAdNetworks {
    AdPageRelay screen;
    engine::DesktopMobileAds mobile;
    engine::DesktopCachedAds cached;

    explicit LocalAdNetworks(const CommandLine& options)
        : mobile(screen, adNetwork(options, 0x4d0b11e5u)), cached(screen, adNetwork(options, 0xcac4ed01u)) {
        PWGoogleAdsHandler::InstallNetwork(&mobile);
        PWChartboostHandler::InstallNetwork(&cached);
        g_remoteDefaultsRegistered = false;
        PWGameLoader::onCreateServices = createServices;
    }
    ~LocalAdNetworks() {
        PWGameLoader::onCreateServices = nullptr;
        PWGoogleAdsHandler::InstallNetwork(nullptr);
        PWChartboostHandler::InstallNetwork(nullptr);
    }
    LocalAdNetworks(const LocalAdNetworks&) = delete;
    LocalAdNetworks& operator=(const LocalAdNetworks&) = delete;
};

/// The bots of --autoplay: one plays the tower and replays, one watches the adverts out.
void addAutoplayBots(engine::World& world, const CommandLine& options) {
    engine::SceneNode* bot = world.createNode("AutoPlayer");
    bot->addComponent<AutoPlayer>(options.autoplayError, options.seed);
    bot->addComponent<AdAutoCloser>(options.seed);
    world.dontDestroyOnLoad(bot);
}

/// Runs the frames; with a screenshot wanted, the last frame is read back.
void runFrames(engine::App& app, engine::RenderSystem& render, const CommandLine& options) {
    const std::uint64_t frames = options.frames;
    if (!options.screenshot.empty() && frames > 0) {
        app.run(frames - 1);
        render.requestScreenshot(options.screenshot);
        app.run(1);
    } else {
        app.run(frames);
    }
}

/// The one JSON line a run ends with; its keys are read by scripts and must stay stable.
std::string summaryOf(engine::World& world, const engine::App& app) {
    SummaryLine summary;
    summary.add("frames", static_cast<long long>(app.framesRun()));
    summary.add("frame_us_median", static_cast<double>(app.medianFrameMicros()));
    summary.add("scene", UiScenes::ActiveSceneName(world));
    if (const std::string page = UiScenes::CurrentPageName(); page.empty())
        summary.addNull("page");
    else
        summary.add("page", page);
    const TheStack* stack = TheStack::instance.get();
    summary.add("score", static_cast<long long>(stack ? stack->Score() : 0));
    summary.add("dead", stack ? stack->Dead() : false);
    summary.add("best", static_cast<long long>(PlayerPrefs::GetInt(PrefKeys::TOP_SCORE, 0)));
    summary.add("coins", static_cast<long long>(PlayerPrefs::GetInt(PrefKeys::COINS, 0)));
    summary.add("runs", static_cast<long long>(TheStack::RunsEnded()));
    summary.add("interstitials", static_cast<long long>(PWAdsHandler::InterstitialsShown()));
    summary.add("rewarded", static_cast<long long>(PWAdsHandler::RewardedVideosShown()));
    return summary.str();
}

} // namespace

int runGame(const CommandLine& options, std::ostream& out) {
    engine::Time::reset();
    engine::Random::seed(options.seed);
    std::unique_ptr<engine::PreferenceStore> prefs = openPrefs(options);
    PlayerPrefs::Install(prefs.get());

    // Headless runs are silent on every machine, sound card or not.
    if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::AudioDevice audio;
    Display display = Display::open(options);
    LocalAdNetworks ads(options);
    {
        engine::World world;
        std::unique_ptr<engine::Backend> backend;
        if (options.headless || !display.window)
            backend = std::make_unique<engine::HeadlessBackend>();
        else
            backend = std::make_unique<engine::SdlBackend>(*display.window);

        // Stage order inside a frame: physics, then the UI's events and canvases, then the 3D and
        // the UI's quads over it (the render system's end of frame comes after the UI's).
        engine::PhysicsSystem physics(world);
        engine::UiSystem ui(world);
        engine::RenderSystem render(world, *display.renderer,
                                    options.headless ? nullptr : display.window.get());
        render.setUiDrawList(&ui.drawList());
        engine::SkeletonSystem skeletons(world);
        engine::ParticleSystem particles(world, render);
        engine::App app(world, *backend);
        app.addSystem(&physics);
        app.addSystem(&ui);
        app.addSystem(&render);
        app.addSystem(&skeletons);
        app.addSystem(&particles);

        UiScenes::Register(world, ui, GamePages::All());
        IngameScene::Register(world);
        world.loadSceneNow(LogoScene::kName);
        if (options.autoplay) addAutoplayBots(world, options);

        runFrames(app, render, options);
        out << summaryOf(world, app) << std::endl;
    }
    PlayerPrefs::Install(nullptr);
    return 0;
}
