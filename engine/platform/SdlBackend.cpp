// Windowed backend: translates one poll of window events into Input injections.
#include "engine/platform/SdlBackend.h"

#include "engine/runtime/Input.h"
#include "engine/runtime/MainAction.h"
#include "engine/runtime/QuitSignals.h"
#include "engine/runtime/Screen.h"

#include <SDL2/SDL_keyboard.h>
#include <SDL2/SDL_timer.h>
#include <SDL2/SDL_video.h>
#include <algorithm>

namespace engine {
namespace {

// Runs the windowed loop's side of each frame. pollEvents collects the window's events in
// m_events, applies controller, fullscreen and size changes, and passes the rest to Input when the
// pause admits them. It then brings the screen saver and text input in line with what Screen and
// Input ask for, calling SDL only on a change. frameDelta and waitForNextFrame handle timing
// separately.
Vec2 screenCentre() {
    return {static_cast<float>(Screen::width()) * 0.5f, static_cast<float>(Screen::height()) * 0.5f};
}

} // namespace

SdlBackend::SdlBackend(Window& window, PreferenceStore* prefs)
    : m_window(window), m_fullscreen(window, prefs) {
    m_fullscreen.restore();
    updateScreen();
}

void SdlBackend::updateScreen() {
    Screen::setSize(m_window.drawableWidth(), m_window.drawableHeight());
    float dpi = 0;
    const int display = SDL_GetWindowDisplayIndex(m_window.sdlWindow());
    // SDL's figure is scaled by pixels per window point to match the drawable size: 96 at a scale
    // of 2 becomes 192. When the display or its density is unknown, Screen keeps the value it had.
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0)
        Screen::setDpi(dpi * m_window.pixelScale());
}

void SdlBackend::applySleepTimeout() {
    const bool awake = Screen::sleepTimeout() == Screen::kNeverSleep;
    if (awake == m_keptAwake) return;
    m_keptAwake = awake;
    if (awake)
        SDL_DisableScreenSaver();
    else
        SDL_EnableScreenSaver();
}

bool SdlBackend::pollEvents() {
    m_window.pollEvents(m_events);
    // Runs ahead of the pause check, so controllers are opened and closed even while the game is
    // held.
    m_gamepads.update(m_events.gamepadsAdded, m_events.gamepadsRemoved);
    bool resized = m_events.resized;
    for (const KeyEvent& k : m_events.keys)
        if (FullscreenToggle::isToggleKey(k) && m_fullscreen.toggle()) resized = true;
    if (resized) updateScreen();
    // Nothing resets m_quit, so after one request each later poll also returns false.
    if (m_events.quit || QuitSignals::requested()) m_quit = true;
    // Events that are not admitted are dropped, not queued, since the next poll clears m_events.
    if (m_pause.admit(m_events)) feedInput();
    applySleepTimeout();
    applyTextInput();
    return !m_quit;
}

void SdlBackend::applyTextInput() {
    // SDL's text input (the input method, a phone's keyboard) is on only while a field asks.
    if (Input::textWanted() == m_textInput) return;
    m_textInput = Input::textWanted();
    if (m_textInput)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void SdlBackend::feedInput() {
    for (const PointerEvent& e : m_events.pointer) {
        switch (e.kind) {
        case PointerEvent::Kind::Move:
            Input::injectPointerMove(e.position);
            break;
        case PointerEvent::Kind::Down:
            Input::injectPointerDown(e.position, e.button);
            break;
        case PointerEvent::Kind::Up:
            Input::injectPointerUp(e.position, e.button);
            break;
        }
    }
    for (const TouchEvent& t : m_events.touches)
        Input::injectTouch(static_cast<int>(t.fingerId), t.position, t.phase);
    for (const KeyEvent& k : m_events.keys) {
        // The press that toggles fullscreen is kept from the game, so Alt+Enter does not also act
        // as Enter.
        if (!k.known || k.repeat || FullscreenToggle::isToggleKey(k)) continue;
        if (k.down)
            Input::injectKeyDown(k.key);
        else
            Input::injectKeyUp(k.key);
    }
    for (const GamepadButtonEvent& b : m_events.gamepadButtons)
        feedGamepad(b);
    if (Input::textWanted())
        for (const char32_t c : m_events.text)
            Input::injectText(c);
}

void SdlBackend::feedGamepad(const GamepadButtonEvent& e) {
    switch (e.button) {
    case GamepadButton::South:
        if (e.down) Input::injectTap(screenCentre());
        break;
    case GamepadButton::East:
        if (e.down)
            Input::injectKeyDown(Key::Back);
        else
            Input::injectKeyUp(Key::Back);
        break;
    case GamepadButton::Start:
        // The press check comes first, so a release never triggers the main action.
        if (e.down && !MainAction::trigger()) Input::injectTap(screenCentre());
        break;
    default:
        break;
    }
}

float SdlBackend::frameDelta() {
    const auto now = std::chrono::steady_clock::now();
    // The first call has no earlier time to measure from, so it returns one nominal frame, with
    // 1/60 s standing in when the rate is unlimited (0).
    if (!m_started) {
        m_started = true;
        m_lastFrame = now;
        const int fps = m_window.targetFrameRate();
        return fps > 0 ? 1.0f / static_cast<float>(fps) : 1.0f / 60.0f;
    }
    const float seconds = std::chrono::duration<float>(now - m_lastFrame).count();
    // Stores the real time, not the clamped one, so the excess of a stall is discarded: after 2 s
    // this call returns 0.1 and the next counts from here.
    m_lastFrame = now;
    return std::clamp(seconds, 0.0f, maxFrameDelta);
}

// The extra delay follows the window's own pacing, so an away window gets at most 20 frames a
// second (1000 / 50).
void SdlBackend::waitForNextFrame() {
    m_window.waitForNextFrame();
    // Nobody sees the frames of a window that is away: a few a second are enough to notice its
    // return. (Waiting on the event queue instead would leave SDL's poll marker behind and delay
    // the events of the next poll by a frame.)
    if (m_pause.away()) SDL_Delay(awayFrameMilliseconds);
}

} // namespace engine
