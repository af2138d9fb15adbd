// The windowed loop backend: SDL events from a Window into Input and Screen, real frame times.
#pragma once

#include "engine/platform/PlatformEvents.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Backend.h"

#include <chrono>

namespace engine {

/// Feeds Input with the window's pointer, touch and key events and keeps Screen at the drawable
/// size. Touches also arrive as the mouse events SDL synthesises from them, so code that asks for
/// mouse button 0 sees taps on a phone too. Presenting is the renderer's business (Window::swapBuffers
/// at the end of the frame); waitForNextFrame holds the window's frame rate.
class SdlBackend final : public Backend {
public:
    explicit SdlBackend(Window& window);

    bool pollEvents() override;
    /// Real seconds since the previous call, at most maxFrameDelta (a debugger stop or a window drag
    /// must not turn into one huge physics step); 1 / target rate on the first call.
    float frameDelta() override;
    void waitForNextFrame() override { m_window.waitForNextFrame(); }
    bool headless() const override { return false; }

    /// What the last poll saw (also the events Input was given).
    const PlatformEvents& lastEvents() const { return m_events; }

    static constexpr float maxFrameDelta = 0.1f;

private:
    void updateScreen();
    /// Holds the screen saver off while the game asks the screen never to sleep.
    void applySleepTimeout();

    Window& m_window;
    PlatformEvents m_events;
    std::chrono::steady_clock::time_point m_lastFrame;
    bool m_started = false;
    bool m_quit = false;
    bool m_keptAwake = false;
};

} // namespace engine
