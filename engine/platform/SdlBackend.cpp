// Windowed backend: translates one poll of window events into Input injections.
#include "engine/platform/SdlBackend.h"

#include "engine/runtime/Input.h"
#include "engine/runtime/QuitSignals.h"
#include "engine/runtime/Screen.h"

#include <SDL2/SDL_video.h>
#include <algorithm>

namespace engine {

SdlBackend::SdlBackend(Window& window) : m_window(window) {
    updateScreen();
}

void SdlBackend::updateScreen() {
    Screen::setSize(m_window.drawableWidth(), m_window.drawableHeight());
    float dpi = 0;
    const int display = SDL_GetWindowDisplayIndex(m_window.sdlWindow());
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0 && dpi > 0)
        Screen::setDpi(dpi * m_window.pixelScale());
}

bool SdlBackend::pollEvents() {
    m_window.pollEvents(m_events);
    if (m_events.resized) updateScreen();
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
        if (!k.known || k.repeat) continue;
        if (k.down)
            Input::injectKeyDown(k.key);
        else
            Input::injectKeyUp(k.key);
    }
    if (m_events.quit || QuitSignals::requested()) m_quit = true;
    return !m_quit;
}

float SdlBackend::frameDelta() {
    const auto now = std::chrono::steady_clock::now();
    if (!m_started) {
        m_started = true;
        m_lastFrame = now;
        const int fps = m_window.targetFrameRate();
        return fps > 0 ? 1.0f / static_cast<float>(fps) : 1.0f / 60.0f;
    }
    const float seconds = std::chrono::duration<float>(now - m_lastFrame).count();
    m_lastFrame = now;
    return std::clamp(seconds, 0.0f, maxFrameDelta);
}

} // namespace engine
