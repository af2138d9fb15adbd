// A hidden window with a GL renderer for tests that check rendered pixels; the screen size comes back
// as it was when the test ends.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/Window.h"
#include "engine/render/GlRenderer.h"
#include "engine/runtime/Screen.h"

namespace test_support {

class GlScreenshotContext {
public:
    /// A window of width x height drawable pixels (no high-DPI scaling, no multisampling), with the
    /// engine's screen set to its size. Check ready() and skip the test with skipReason() if not.
    GlScreenshotContext(int width, int height)
        : m_savedWidth(engine::Screen::width()), m_savedHeight(engine::Screen::height()) {
        engine::WindowConfig config;
        config.width = width;
        config.height = height;
        config.hidden = true;
        config.highDpi = false;
        config.msaaSamples = 0;
        m_window = engine::Window::create(config);
        if (!m_window) {
            m_skipReason = "no GL context on this video driver (SDL_VIDEODRIVER=offscreen expected)";
            return;
        }
        m_renderer = engine::GlRenderer::create();
        if (!m_renderer) {
            m_skipReason = "a GL context exists but the renderer could not start on it";
            return;
        }
        engine::Screen::setSize(m_window->drawableWidth(), m_window->drawableHeight());
    }
    ~GlScreenshotContext() {
        m_renderer.reset(); // before its window
        engine::Screen::setSize(m_savedWidth, m_savedHeight);
    }
    GlScreenshotContext(const GlScreenshotContext&) = delete;
    GlScreenshotContext& operator=(const GlScreenshotContext&) = delete;

    bool ready() const { return m_renderer != nullptr; }
    const std::string& skipReason() const { return m_skipReason; }
    engine::Window& window() { return *m_window; }
    engine::GlRenderer& renderer() { return *m_renderer; }

private:
    int m_savedWidth, m_savedHeight;
    std::unique_ptr<engine::Window> m_window;
    std::unique_ptr<engine::GlRenderer> m_renderer;
    std::string m_skipReason;
};

} // namespace test_support
