// WebGame: the stored folder, the page's listeners, the canvas and the host, made in that order.
#include "WebGame.h"

#include <emscripten/emscripten.h>

#include "GameHost.h"
#include "engine/platform/Window.h"
#include "engine/platform/web/IdbfsFolder.h"
#include "engine/platform/web/WebBackend.h"
#include "engine/platform/web/WebPage.h"
#include "engine/platform/web/WebVibration.h"
#include "engine/prefs/NotifyingPreferenceStore.h"
#include "engine/prefs/OpenPreferenceStore.h"
#include "engine/render/GlRenderer.h"

namespace {

// The page's shell (web/index.html) shows the loading bar, the messages and the summary; without
// it (another page embedding the game) these do nothing.
// clang-format off
EM_JS(void, brickloft_shell_first_frame, (), {
    if (Module.brickloftShell) Module.brickloftShell.firstFrame();
});

EM_JS(void, brickloft_shell_summary, (const char* line), {
    var text = UTF8ToString(line);
    console.log(text);
    if (Module.brickloftShell) Module.brickloftShell.summary(text);
});

EM_JS(void, brickloft_shell_saved, (), {
    if (Module.brickloftShell) Module.brickloftShell.saved();
});

EM_JS(void, brickloft_shell_failed, (const char* message), {
    var text = UTF8ToString(message);
    console.error(text);
    if (Module.brickloftShell) Module.brickloftShell.failed(text);
});
// clang-format on

} // namespace

WebGame::WebGame(const CommandLine& options) : m_options(options) {
    m_options.headless = false;
    m_options.dataDir = kDataDir;
    m_folder = std::make_unique<engine::IdbfsFolder>(kDataDir);
    m_folder->load([this](bool) { m_loaded = true; });
}

WebGame::~WebGame() {
    m_host.reset();
    m_backend.reset();
    m_renderer.reset();
    m_window.reset();
    m_prefs.reset();
    m_page.reset();
    m_folder.reset();
}

bool WebGame::open() {
    engine::IdbfsFolder* folder = m_folder.get();
    // Every write is one committed transaction in the file: each is saved to IndexedDB after it.
    m_prefs = std::make_unique<engine::NotifyingPreferenceStore>(
        GameHost::OpenPreferences(std::string(kDataDir) + "/prefs.sqlite3"), [folder] { folder->save(); });
    // A page that is hidden or closed may not come back: whatever has landed is saved right away.
    m_page = std::make_unique<engine::WebPage>([folder] { folder->saveNow(); });

    engine::WindowConfig config;
    config.resizable = true; // the canvas follows the browser window (its size is set in CSS)
    config.highDpi = true;   // at the display's device-pixel ratio
    config.vsync = true;
    m_window = engine::Window::create(config);
    if (m_window) m_renderer = engine::GlRenderer::create();
    if (!m_renderer) {
        brickloft_shell_failed("This browser could not start WebGL 2, which the game needs to draw.");
        return false;
    }
    m_backend = std::make_unique<engine::WebBackend>(*m_window, *m_page, m_prefs.get());
    m_vibration = std::make_unique<engine::WebVibration>();
    if (m_options.frames > 0) m_backend->setFixedFrameDelta(1.0f / 60.0f);

    GameHost::Backends backends;
    backends.prefs = m_prefs.get();
    backends.window = m_window.get();
    backends.renderer = m_renderer.get();
    backends.backend = m_backend.get();
    backends.haptics = m_vibration.get();
    m_host = std::make_unique<GameHost>(m_options, backends);
    m_backend->applySafeArea(); // the host starts from the command line's (none on a page)
    m_host->addBotsIfAsked();
    return true;
}

void WebGame::frame() {
    if (m_finished || m_failed || !m_loaded) return;
    if (!m_host && !open()) {
        m_failed = true;
        emscripten_cancel_main_loop();
        return;
    }
    m_host->tick();
    if (++m_frames == 1) brickloft_shell_first_frame();
    // The preferences say when they have written; the games service's board, analytics and the
    // picture cache in the same folder do not, so the folder is also saved now and then (a save
    // writes only the files that changed).
    const double now = emscripten_get_now();
    if (now - m_lastPeriodicSave >= kPeriodicSaveMs) {
        m_lastPeriodicSave = now;
        m_folder->save();
    }
    if (m_options.frames > 0 && m_frames >= m_options.frames) finish();
}

std::string WebGame::summaryNow() {
    return m_host ? m_host->summary() : m_finalSummary;
}

void WebGame::finish() {
    m_finished = true;
    emscripten_cancel_main_loop();
    m_finalSummary = m_host->summary();
    brickloft_shell_summary(m_finalSummary.c_str());
    // The game goes as at the end of a desktop run: the coins still flying to the counter are
    // credited, and the store is flushed, so a reload finds the coins the summary counted. The
    // canvas keeps showing the last frame.
    m_host.reset();
    m_prefs->flush();
    m_folder->whenSaved([] { brickloft_shell_saved(); });
}
