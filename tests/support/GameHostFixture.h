// The shipped game for whole-game tests: the one game host, headless, with test backends.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <typeinfo>

#include "GameHost.h"
#include "engine/host/App.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "game/TheStack.h"
#include "scenes/IngameScene.h"
#include "support/RecordingGamesService.h"
#include "ui/UIHandler.h"
#include "ui/pages/UIHomeMenu.h"

namespace test_support {

/// Headless, instant ad loads, seed 1: the options most whole-game tests want.
inline CommandLine headlessOptions() {
    CommandLine options;
    options.headless = true;
    options.adLoadSeconds = 0.0f;
    return options;
}

/// The same on a screen of `width` x `height` pixels (--window), with `safeArea` kept clear.
inline CommandLine headlessOptions(int width, int height, SafeAreaInsets safeArea = {}) {
    CommandLine options = headlessOptions();
    options.window = WindowSize{width, height};
    options.safeArea = safeArea;
    return options;
}

/// A data folder of the test's own, removed with it: nothing a test does lands in the player's
/// real folder (the leaderboard and analytics files live there).
class ScratchDataDir {
public:
    ScratchDataDir() {
        static int made = 0;
        m_path = std::filesystem::path(::testing::TempDir()) /
                 ("brickloft_host_" + std::to_string(getpid()) + "_" + std::to_string(++made));
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~ScratchDataDir() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchDataDir(const ScratchDataDir&) = delete;
    ScratchDataDir& operator=(const ScratchDataDir&) = delete;
    const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// Owns what a test brings (an in-memory store, a recording games service, a recording URL opener,
/// a scratch data folder, a log capture) and the host running the game on them. The game starts as
/// a player's does, on the logo scene.
class GameHostFixture {
public:
    engine::LogCapture log;
    engine::MemoryPreferenceStore prefs;
    test::RecordingGamesService games;
    engine::RecordingUrlOpener urls;
    ScratchDataDir data;

    explicit GameHostFixture(const CommandLine& options = headlessOptions(), GameHost::Backends backends = {})
        : m_host(withScratchData(options), withTestBackends(backends)) {}

    GameHost& host() { return m_host; }
    engine::World& world() { return m_host.world(); }
    engine::App& app() { return m_host.app(); }
    bool tick() { return m_host.tick(); }
    /// `frames` frames (none for 0, unlike the loop's run-until-quit).
    void run(int frames) {
        if (frames > 0) m_host.run(static_cast<std::uint64_t>(frames));
    }

    /// Frames until `done` holds (at most `maxFrames`); whether it did.
    bool runUntil(const std::function<bool()>& done, int maxFrames = 3000) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done()) return true;
            tick();
        }
        return done();
    }

    /// Through the logo into the game scene until the home page is up, then `settleFrames` more
    /// (the tower rises into place under it). Whether the home page came.
    bool playUntilHome(int settleFrames = 180) {
        const bool home = runUntil([this] {
            const UIHandler* ui = UIHandler::InstanceT();
            return TheStack::instance && world().activeScene().name() == IngameScene::NAME && ui &&
                   ui->IsCurrMenu(typeid(UIHomeMenu));
        });
        run(settleFrames);
        return home;
    }

    TheStack& stack() const { return *TheStack::instance; }
    UIHandler& handler() const { return *UIHandler::InstanceT(); }
    void tapAt(engine::Vec2 p) {
        engine::Input::injectTap(p);
        tick();
    }

private:
    GameHost::Backends withTestBackends(GameHost::Backends backends) {
        if (!backends.prefs) backends.prefs = &prefs;
        if (!backends.gamesService) backends.gamesService = &games;
        if (!backends.urlOpener) backends.urlOpener = &urls;
        return backends;
    }
    CommandLine withScratchData(CommandLine options) const {
        if (options.dataDir.empty()) options.dataDir = data.path().string();
        return options;
    }

    GameHost m_host;
};

} // namespace test_support
