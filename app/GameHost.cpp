// GameHost: the composition root, the only place that knows every subsystem.
#include "GameHost.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <ostream>

#include "GameStateDigest.h"
#include "OnlineServices.h"
#include "ReplayOptions.h"
#include "SummaryLine.h"
#include "autoplay/AdAutoCloser.h"
#include "autoplay/AutoPlayer.h"
#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "engine/anim/SkeletonSystem.h"
#include "engine/audio/AudioDevice.h"
#include "engine/host/App.h"
#include "engine/host/EngineLoop.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/FullscreenToggle.h"
#include "engine/platform/GamepadRumble.h"
#include "engine/platform/SdlBackend.h"
#include "engine/platform/Window.h"
#include "engine/platform/ads/desktop/DesktopAdNetworkSettings.h"
#include "engine/platform/ads/desktop/DesktopCachedAds.h"
#include "engine/platform/ads/desktop/DesktopMobileAds.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/OpenPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/replay/RecordingWebRequests.h"
#include "engine/replay/ReplayFile.h"
#include "engine/replay/ReplayPlayer.h"
#include "engine/replay/ReplayRecorder.h"
#include "engine/replay/ReplayWriter.h"
#include "engine/replay/ReplayedWebRequests.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/QuitSignals.h"
#include "engine/runtime/Random.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/SimulatedClock.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "game/TheStack.h"
#include "scenes/BrickloftGame.h"
#include "scenes/UiScenes.h"
#include "services/ads/PWAdsHandler.h"
#include "ui/pages/AdPageRelay.h"

namespace {

/// The screen a headless run pretends to have unless --window says otherwise: the portrait reference.
constexpr WindowSize kHeadlessSize{720, 1280};

WindowSize headlessSize(const CommandLine& options) {
    return options.window ? *options.window : kHeadlessSize;
}

/// A frame of a headless run, and the frame time a replay writes no line for.
constexpr float kFrameStep = 1.0f / 60.0f;

/// The session kept in memory: as much as the leaderboard server takes (an hour of play needs a
/// small part of it); a longer session cannot prove its scores.
constexpr std::size_t kSessionMemoryBytes = 4u * 1024u * 1024u;

/// A fresh folder under the system's temporary one, or an empty path (with a warning).
std::filesystem::path makeScratchDir() {
    std::error_code ec;
    const std::string pattern =
        (std::filesystem::temp_directory_path(ec) / "brickloft-replay-XXXXXX").string();
    std::string name = pattern;
    if (ec || !mkdtemp(name.data())) {
        engine::Log::warning("No scratch folder for the replay in " + pattern);
        return {};
    }
    return name;
}

/// The screen a replay was recorded on (its first frame's), or none.
std::optional<std::pair<int, int>> recordedScreen(const engine::ReplayFile* replay) {
    if (!replay) return std::nullopt;
    for (const engine::ReplayRecord& r : replay->records) {
        if (r.frame > 1) break;
        if (r.kind == engine::ReplayRecord::Kind::Screen) return std::pair(r.width, r.height);
    }
    return std::nullopt;
}

/// The local ad networks with their default timings; each draws its fills from the run's seed.
engine::DesktopAdNetworkSettings adNetwork(const CommandLine& options, std::uint32_t salt) {
    engine::DesktopAdNetworkSettings settings;
    settings.seed = static_cast<std::uint32_t>(options.seed * 2654435761u) ^ salt;
    if (options.adLoadSeconds) settings.minLoadSeconds = settings.maxLoadSeconds = *options.adLoadSeconds;
    return settings;
}

} // namespace

/// The two local ad networks, presenting through the UI's ad page. The relay outlives the
/// networks, and the networks outlive the game's use of them.
struct LocalAdNetworks {
    AdPageRelay screen;
    engine::DesktopMobileAds mobile;
    engine::DesktopCachedAds cached;

    LocalAdNetworks(const CommandLine& options, engine::Clock& clock)
        : mobile(screen, adNetwork(options, 0x4d0b11e5u), clock),
          cached(screen, adNetwork(options, 0xcac4ed01u), clock) {}
};

/// The window and renderer the host made itself: a GL window when one is wanted and can be had,
/// else the null renderer (headless, or no display).
struct GameHost::Display {
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::Renderer> renderer;

    static std::unique_ptr<Display> open(const CommandLine& options,
                                         std::optional<std::pair<int, int>> size) {
        auto d = std::make_unique<Display>();
        const bool wantGl = !options.headless || !options.screenshot.empty();
        if (wantGl) {
            engine::WindowConfig config;
            config.hidden = options.headless;
            if (size && !options.headless) {
                // A replay is watched on the screen it was played on, pixel for pixel.
                config.width = size->first;
                config.height = size->second;
                config.highDpi = false;
            } else if (options.window) {
                config.width = options.window->width;
                config.height = options.window->height;
            }
            if (options.headless) {
                // A hidden window for screenshots draws at the headless screen size, pixel for pixel.
                config.width = headlessSize(options).width;
                config.height = headlessSize(options).height;
                config.highDpi = false;
            }
            d->window = engine::Window::create(config);
            if (d->window) d->renderer = engine::GlRenderer::create();
            if (!d->renderer) {
                d->window.reset();
                engine::Log::warning("No GL display available; running without drawing");
            }
        }
        if (!d->renderer) d->renderer = std::make_unique<engine::NullRenderer>();
        return d;
    }
};

GameHost::GameHost(const CommandLine& options) : GameHost(options, Backends{}) {}

GameHost::GameHost(const CommandLine& options, const Backends& backends)
    : GameHost(options, backends, Session{}) {}

GameHost::GameHost(const CommandLine& options, const Backends& backends, const Session& session)
    : m_options(options) {
    // A replay names every address it used itself (and is answered from the file anyway).
    if (!session.replay) m_options.takeServicesFromServer();
    if (session.replay && m_options.dataDir.empty()) {
        // The services' files (the leaderboard, the analytics log) of a replay go to a folder of
        // its own, gone with the host: the player's data folder is not the replay's business.
        m_scratchDir = makeScratchDir();
        if (!m_scratchDir.empty()) m_options.dataDir = m_scratchDir.string();
    }
    m_dataDir = DataPathsFor(m_options).dataDir();
    engine::Application::setPersistentDataPath(m_dataDir.string());
    engine::Time::reset();
    engine::Random::seed(options.seed);
    engine::ParticleEmitter::restartSeeds(options.seed);
    engine::Input::reset();
    engine::Screen::setSize(headlessSize(options).width, headlessSize(options).height);
    const SafeAreaInsets& inset = options.safeArea;
    engine::Screen::setSafeAreaInsets({inset.left, inset.top, inset.right, inset.bottom});
    if (session.replay) {
        // A replay never touches the player's own stored values.
        if (!backends.prefs) m_ownedPrefs = std::make_unique<engine::MemoryPreferenceStore>();
        openPrefs(backends.prefs ? backends.prefs : m_ownedPrefs.get());
        startFromRecordedPrefs(*session.replay);
    } else {
        openPrefs(backends.prefs);
    }

    // Headless runs are silent unless a driver is named (SDL_AUDIODRIVER=disk captures the mix).
    if (options.headless) setenv("SDL_AUDIODRIVER", "dummy", 0);
    // Headless the dummy driver plays to nowhere: a short buffer keeps the exit's drain short.
    m_audio = std::make_unique<engine::AudioDevice>(
        engine::AudioDevice::Options{.silentBufferFrames = engine::AudioDevice::kSilentBufferFrames});
    openDisplay(backends, recordedScreen(session.replay));
    if (backends.backend) {
        m_backend = backends.backend;
    } else if (options.headless || !m_window) {
        auto headless = std::make_unique<engine::HeadlessBackend>();
        headless->setRealTimePacing(options.realTime);
        m_ownedBackend = std::move(headless);
    } else {
        auto sdl = std::make_unique<engine::SdlBackend>(*m_window, m_prefs);
        m_ownedHaptics = std::make_unique<engine::GamepadRumble>(sdl->gamepads());
        m_ownedBackend = std::move(sdl);
    }
    if (!m_backend) m_backend = m_ownedBackend.get();
    engine::Backend& loopBackend = sessionBackend(session);

    // The networks and services count the game's seconds: their delays end and their events reach
    // the game in the same frames on every run, so every session (recorded, in memory at least, to
    // prove its scores) plays again as it was played. In a window the game's seconds are the
    // recorded frame times.
    m_clock = std::make_unique<engine::SimulatedClock>();
    engine::Clock& clock = *m_clock;
    m_ads = std::make_unique<LocalAdNetworks>(options, clock);
    OnlineServices::Session online;
    online.replay = [this](std::function<void(std::optional<std::string>)> done) {
        requestSessionReplay(std::move(done));
    };
    online.replaying = session.replay != nullptr;
    online.prefs = m_prefs;
    // A recorded or replayed session keeps no picture cache: every picture is a web request, so
    // the replay holds it and answers it again in the same order.
    if (!m_writer && !m_player) online.cacheDir = DataPathsFor(m_options).cacheDir();
    m_online = std::make_unique<OnlineServices>(m_options, m_dataDir, m_window != nullptr, backends,
                                                sessionWeb(session), clock, online);

    m_loop =
        std::make_unique<engine::EngineLoop>(loopBackend, *m_renderer, options.headless ? nullptr : m_window);
    m_loop->app().setSimulatedClock(m_clock.get());
    m_online->addTo(*m_loop);
    addSystem<engine::SkeletonSystem>(m_loop->world());
    addSystem<engine::ParticleSystem>(m_loop->world(), m_loop->render());
    if (m_recorder) m_loop->addSystem(*m_recorder);
    if (m_player) m_loop->addSystem(*m_player);
    GameServices services(m_online->platform());
    services.mobileAds = &m_ads->mobile;
    services.cachedAds = &m_ads->cached;
    services.adBanners = &m_ads->mobile;
    services.gamesService = backends.gamesService;
    services.haptics = backends.haptics ? backends.haptics : m_ownedHaptics.get();
    m_game = std::make_unique<BrickloftGame>(*m_loop, services);
    m_game->Start();
}

void GameHost::keepSystem(std::unique_ptr<engine::FrameSystem> system) {
    m_loop->addSystem(*system);
    m_systems.push_back(std::move(system));
}

GameHost::~GameHost() {
    endSession();
    // The world goes first (coins in flight are credited, pages let go of the ad networks), then
    // the game's services, the networks, the display and last the store everything was saved to.
    // The added systems go before the loop whose render system the particles draw through.
    for (auto system = m_systems.rbegin(); system != m_systems.rend(); ++system)
        m_loop->removeSystem(**system);
    while (!m_systems.empty())
        m_systems.pop_back();
    m_loop.reset();
    m_game.reset();
    m_online.reset();
    m_ads.reset();
    m_player.reset();
    m_recorder.reset();
    m_ownedHaptics.reset();
    m_ownedBackend.reset();
    m_display.reset();
    m_audio.reset();
    PlayerPrefs::Install(nullptr);
    m_ownedPrefs.reset();
    if (!m_scratchDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(m_scratchDir, ec);
    }
}

engine::DataPaths GameHost::DataPathsFor(const CommandLine& options) {
    std::optional<std::filesystem::path> dataDirOverride;
    if (!options.dataDir.empty()) dataDirOverride = options.dataDir;
    return engine::DataPaths::fromEnvironment("brickloft", dataDirOverride);
}

std::unique_ptr<engine::PreferenceStore> GameHost::OpenPreferences(const std::filesystem::path& file) {
    return engine::openPreferenceStore(file, &PrefKeys::MergeRuleOf);
}

void GameHost::openPrefs(engine::PreferenceStore* given) {
    engine::PreferenceStore* prefs = given;
    if (!prefs) {
        m_ownedPrefs = OpenPreferences(m_dataDir / "prefs.sqlite3");
        prefs = m_ownedPrefs.get();
    }
    m_prefs = prefs;
    PlayerPrefs::Install(prefs);
}

void GameHost::startFromRecordedPrefs(const engine::ReplayFile& replay) {
    m_prefs->deleteAll();
    for (const auto& [key, value] : replay.prefs) {
        if (const int* i = std::get_if<int>(&value))
            m_prefs->setInt(key, *i);
        else
            m_prefs->setFloat(key, std::get<float>(value));
    }
}

engine::Backend& GameHost::sessionBackend(const Session& session) {
    auto digest = [this] { return GameStateDigest::of(world()); };
    if (session.replay) {
        m_player = std::make_unique<engine::ReplayPlayer>(*m_backend, *session.replay, digest);
        return *m_player;
    }
    // Every session is recorded, in memory at least, so that a new best can be sent with the run
    // that reached it (the leaderboard server plays it again).
    engine::ReplayWriter* writer = session.record;
    if (writer) {
        writer->keepInMemory(kSessionMemoryBytes);
    } else {
        m_memoryWriter = engine::ReplayWriter::inMemory(kSessionMemoryBytes);
        writer = m_memoryWriter.get();
    }
    {
        engine::ReplayFile header;
        header.build = BRICKLOFT_VERSION;
        header.seed = m_options.seed;
        header.options = ReplayOptions::of(m_options);
        header.step = kFrameStep;
        header.prefs = storedValuesOfPlay();
        writer->begin(header);
        m_writer = session.record;
        m_recorder = std::make_unique<engine::ReplayRecorder>(*m_backend, *writer, digest, kFrameStep);
        return *m_recorder;
    }
}

void GameHost::requestSessionReplay(std::function<void(std::optional<std::string>)> done) {
    if (!m_recorder) {
        done(std::nullopt);
        return;
    }
    m_recorder->requestSnapshot([this] { return storedValuesOfPlay(); }, std::move(done));
}

std::function<std::unique_ptr<engine::WebRequests>(engine::WebRequests&)>
GameHost::sessionWeb(const Session& session) {
    // A replay answers every request from the file and reaches nothing outside it; a recording
    // writes down every answer the platform's service gives.
    if (m_player)
        return [this, file = session.replay](engine::WebRequests&) -> std::unique_ptr<engine::WebRequests> {
            return std::make_unique<engine::ReplayedWebRequests>(*file, [this] { return m_player->frame(); });
        };
    // Every session is recorded (in memory at least): the answers go with it, so the leaderboard
    // server can play it again without reaching anything either.
    engine::ReplayWriter* writer = session.record ? session.record : m_memoryWriter.get();
    if (m_recorder && writer)
        return [this, writer](engine::WebRequests& real) -> std::unique_ptr<engine::WebRequests> {
            return std::make_unique<engine::RecordingWebRequests>(real, *writer,
                                                                  [this] { return m_recorder->frames(); });
        };
    return {};
}

engine::PreferenceEntries GameHost::storedValuesOfPlay() const {
    engine::PreferenceEntries entries = m_prefs->entries();
    // The window's fullscreen choice is the desktop's, not the game's: a replay neither starts
    // from it nor checks it.
    std::erase_if(entries, [](const auto& e) { return e.first == engine::FullscreenToggle::kPrefKey; });
    return entries;
}

std::string GameHost::recordingPath() const {
    return m_writer ? m_writer->path().string() : std::string();
}

const char* GameHost::replayVerdictName() const {
    using Verdict = engine::ReplayPlayer::Verdict;
    switch (m_player ? m_player->verdict() : Verdict::Playing) {
    case Verdict::Matched:
        return "match";
    case Verdict::Diverged:
        return "diverged";
    case Verdict::Stopped:
        return "stopped";
    case Verdict::Playing:
        break;
    }
    return "playing";
}

int GameHost::endSession() {
    if (m_sessionEnded) return 0;
    m_sessionEnded = true;
    if (m_recorder && !m_recorder->finish(storedValuesOfPlay())) {
        engine::Log::playerError("brickloft: the replay " + recordingPath() +
                                 " could not be written in full");
        return 1;
    }
    if (!m_player) return 0;
    using Verdict = engine::ReplayPlayer::Verdict;
    switch (m_player->finish(storedValuesOfPlay())) {
    case Verdict::Diverged:
        engine::Log::playerError("brickloft: the replay " + m_options.replay +
                                 " does not match this build: " + m_player->problem());
        return 1;
    case Verdict::Stopped:
        engine::Log::playerInfo("brickloft: the replay " + m_options.replay + " stopped at frame " +
                                std::to_string(m_player->frame()) + " of " +
                                std::to_string(m_player->frames()));
        return 0;
    case Verdict::Matched:
    case Verdict::Playing:
        return 0;
    }
    return 0;
}

void GameHost::openDisplay(const Backends& backends, std::optional<std::pair<int, int>> size) {
    if (backends.renderer) {
        m_window = backends.window;
        m_renderer = backends.renderer;
    } else {
        m_display = Display::open(m_options, size);
        m_window = m_display->window.get();
        m_renderer = m_display->renderer.get();
    }
    // The screen is the window's drawable (a backend made later keeps it so on resizes).
    if (m_window) engine::Screen::setSize(m_window->drawableWidth(), m_window->drawableHeight());
}

void GameHost::addBotsIfAsked() {
    if (!m_options.autoplay) return;
    engine::World& w = world();
    engine::SceneNode* bot = w.createNode("AutoPlayer");
    bot->addComponent<AutoPlayer>(m_options.autoplayError, m_options.seed)->m_bWaitForPerfect =
        m_options.autoplayPatient;
    bot->addComponent<AdAutoCloser>(m_options.seed);
    w.dontDestroyOnLoad(bot);
}

int GameHost::runAsAsked(std::ostream& out) {
    const int code = runFrames(out);
    if (code != 0 && m_writer)
        engine::Log::playerError("brickloft: the replay of this session is in " + recordingPath());
    return code;
}

int GameHost::runFrames(std::ostream& out) {
    const bool screenshot = !m_options.screenshot.empty();
    if (screenshot && !m_window) {
        // The null renderer would hand back a flat picture of the clear colour: none is better.
        engine::Log::playerError("brickloft: --screenshot needs a GL display and none could be opened");
        endSession();
        return 1;
    }
    addBotsIfAsked();
    const std::uint64_t frames = m_options.frames;
    if (!screenshot) {
        run(frames);
    } else {
        // The last frame: the last of the N asked for, or the one after a quit (N = 0 or a signal).
        if (frames != 1) run(frames == 0 ? 0 : frames - 1);
        m_loop->render().requestScreenshot(m_options.screenshot);
        tick();
    }
    const int sessionCode = endSession();
    out << summary() << std::endl;
    if (engine::QuitSignals::requested())
        engine::Log::playerInfo(std::string("brickloft: ") + engine::QuitSignals::signalName() +
                                ": stopped after " + std::to_string(app().framesRun()) + " frames");
    return screenshot && !m_loop->render().screenshotOk() ? 1 : sessionCode;
}

std::string GameHost::summary() {
    const engine::App& a = app();
    SummaryLine line;
    line.add("frames", static_cast<long long>(a.framesRun()));
    line.add("frame_us_median", static_cast<double>(a.medianFrameMicros()));
    line.add("scene", UiScenes::ActiveSceneName(world()));
    if (const std::string page = UiScenes::CurrentPageName(); page.empty())
        line.addNull("page");
    else
        line.add("page", page);
    const TheStack* stack = TheStack::instance.get();
    line.add("score", static_cast<long long>(stack ? stack->Score() : 0));
    line.add("dead", stack ? stack->Dead() : false);
    line.add("best", static_cast<long long>(PlayerPrefs::GetCount(PrefKeys::TOP_SCORE)));
    // Coins still flying to the counter are stored already, when they were paid.
    line.add("coins", static_cast<long long>(PlayerPrefs::GetCount(PrefKeys::COINS)));
    line.add("runs", static_cast<long long>(TheStack::RunsEnded()));
    line.add("interstitials", static_cast<long long>(PWAdsHandler::InterstitialsShown()));
    line.add("rewarded", static_cast<long long>(PWAdsHandler::RewardedVideosShown()));
    if (m_player) line.add("replay", std::string_view(replayVerdictName()));
    return line.str();
}

bool GameHost::tick() {
    return m_loop->tick();
}

std::uint64_t GameHost::run(std::uint64_t frames) {
    return m_loop->run(frames);
}

engine::World& GameHost::world() {
    return m_loop->world();
}

engine::App& GameHost::app() {
    return m_loop->app();
}
