// The windowed loop backend: SDL events from a Window into Input and Screen, real frame times.
#pragma once

#include "engine/platform/BackgroundPause.h"
#include "engine/platform/FullscreenToggle.h"
#include "engine/platform/Gamepads.h"
#include "engine/platform/PlatformEvents.h"
#include "engine/platform/Window.h"
#include "engine/runtime/Backend.h"

#include <chrono>

namespace engine {

class PreferenceStore;

/// Feeds Input with the window's pointer, touch and key events and keeps Screen at the drawable
/// size. Touches also arrive as the mouse events SDL synthesises from them, so code that asks for
/// mouse button 0 sees taps on a phone too. Presenting is the renderer's business (Window::swapBuffers
/// at the end of the frame); waitForNextFrame holds the window's frame rate.
///
/// What a desktop player expects of a window is handled here, below the game:
///  - F11 and Alt+Enter switch desktop fullscreen, stored in `prefs` and restored at construction
///    (FullscreenToggle);
///  - game controllers work the moment they are plugged in: the south button (A / cross) is a tap
///    at the screen's centre, east (B / circle) is the back key, Start is the game's main action
///    (MainAction; a tap at the centre when the game has none);
///  - a window that goes away holds the game until the player comes back and presses something
///    (BackgroundPause); while it is away the loop idles instead of drawing 60 frames a second.
class SdlBackend final : public Backend {
public:
    /// `prefs` (not owned, may be nullptr) keeps the fullscreen choice.
    explicit SdlBackend(Window& window, PreferenceStore* prefs = nullptr);

    bool pollEvents() override;
    /// Real seconds since the previous call, at most maxFrameDelta (a debugger stop or a window drag
    /// must not turn into one huge physics step); 1 / target rate on the first call.
    float frameDelta() override;
    void waitForNextFrame() override;
    bool headless() const override { return false; }
    bool paused() const override { return m_pause.held(); }

    /// What the last poll saw (also the events Input was given).
    const PlatformEvents& lastEvents() const { return m_events; }
    const Gamepads& gamepads() const { return m_gamepads; }
    FullscreenToggle& fullscreen() { return m_fullscreen; }

    static constexpr float maxFrameDelta = 0.1f;
    /// While the window is away each frame idles this long on top of the frame rate.
    static constexpr int awayFrameMilliseconds = 50;

private:
    void updateScreen();
    void feedInput();
    void feedGamepad(const GamepadButtonEvent& e);
    /// Holds the screen saver off while the game asks the screen never to sleep.
    void applySleepTimeout();
    void applyTextInput();

    Window& m_window;
    Gamepads m_gamepads;
    FullscreenToggle m_fullscreen;
    BackgroundPause m_pause;
    PlatformEvents m_events;
    std::chrono::steady_clock::time_point m_lastFrame;
    bool m_started = false;
    bool m_quit = false;
    bool m_textInput = true; ///< SDL starts with its text input on; the first poll turns it off
    bool m_keptAwake = false;
};

} // namespace engine
