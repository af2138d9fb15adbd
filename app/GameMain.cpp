// Composition root: the only place that knows every subsystem.
#include "GameMain.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>

#include "SummaryLine.h"
#include "core/PlayerPrefs.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/platform/DataPaths.h"
#include "engine/platform/SdlBackend.h"
#include "engine/platform/Window.h"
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
#include "game/AutoPlayer.h"
#include "game/TheStack.h"
#include "scenes/IngameScene.h"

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

} // namespace

int runGame(const CommandLine& options, std::ostream& out) {
    engine::Time::reset();
    engine::Random::seed(options.seed);
    std::unique_ptr<engine::PreferenceStore> prefs = openPrefs(options);
    PlayerPrefs::Install(prefs.get());

    Display display = Display::open(options);
    {
        engine::World world;
        std::unique_ptr<engine::Backend> backend;
        if (options.headless || !display.window)
            backend = std::make_unique<engine::HeadlessBackend>();
        else
            backend = std::make_unique<engine::SdlBackend>(*display.window);

        engine::PhysicsSystem physics(world);
        engine::RenderSystem render(world, *display.renderer,
                                    options.headless ? nullptr : display.window.get());
        engine::App app(world, *backend);
        app.addSystem(&physics);
        app.addSystem(&render);

        IngameScene::Register(world);
        world.loadScene(IngameScene::NAME);
        if (options.autoplay) {
            engine::SceneNode* bot = world.createNode("AutoPlayer");
            bot->addComponent<AutoPlayer>(options.autoplayError, options.seed);
            world.dontDestroyOnLoad(bot);
        }

        const std::uint64_t frames = options.frames;
        if (!options.screenshot.empty() && frames > 0) {
            app.run(frames - 1);
            render.requestScreenshot(options.screenshot);
            app.run(1);
        } else {
            app.run(frames);
        }

        SummaryLine summary;
        summary.add("frames", static_cast<long long>(app.framesRun()));
        summary.add("frame_us_median", static_cast<double>(app.medianFrameMicros()));
        const TheStack* stack = TheStack::instance.get();
        summary.add("score", static_cast<long long>(stack ? stack->Score() : 0));
        summary.add("dead", stack ? stack->Dead() : false);
        out << summary.str() << std::endl;
    }
    PlayerPrefs::Install(nullptr);
    return 0;
}
