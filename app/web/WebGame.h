// The game in a browser page: the page's own platform backends around the one game host.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "CommandLine.h"

namespace engine {
class IdbfsFolder;
class PreferenceStore;
class Renderer;
class WebBackend;
class WebPage;
class WebVibration;
class Window;
} // namespace engine

class GameHost;

/// Made once by the page's main(). The browser calls frame() on every animation frame: the first
/// ones wait for the stored preferences to come in from IndexedDB, the next one opens the canvas
/// and the game, and from then on each is one frame of the game. A frame limit from the address
/// (`?frames=N`) ends the run with its summary line on the page, as a headless run prints it; such
/// a run counts 1/60 s of game time per frame, as the headless run does.
class WebGame {
public:
    explicit WebGame(const CommandLine& options);
    ~WebGame();
    WebGame(const WebGame&) = delete;
    WebGame& operator=(const WebGame&) = delete;

    /// The folder the page keeps in IndexedDB: preferences and cache.
    static constexpr const char* kDataDir = "/brickloft";

    void frame();
    /// The run reached its frame limit.
    bool finished() const { return m_finished; }
    /// The summary line now ("" before the game opened; the final one once finished).
    std::string summaryNow();

private:
    bool open();
    void finish();

    CommandLine m_options;
    std::unique_ptr<engine::IdbfsFolder> m_folder;
    std::unique_ptr<engine::WebPage> m_page;
    std::unique_ptr<engine::PreferenceStore> m_prefs;
    std::unique_ptr<engine::Window> m_window;
    std::unique_ptr<engine::Renderer> m_renderer;
    std::unique_ptr<engine::WebBackend> m_backend;
    std::unique_ptr<engine::WebVibration> m_vibration;
    std::unique_ptr<GameHost> m_host;
    static constexpr double kPeriodicSaveMs = 10000.0;

    std::string m_finalSummary;
    std::uint64_t m_frames = 0;
    double m_lastPeriodicSave = 0.0;
    bool m_loaded = false;
    bool m_failed = false;
    bool m_finished = false;
};
