// WebBackend: back gestures become the platform's back key, then the windowed backend's poll.
#include "engine/platform/web/WebBackend.h"

#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"

#include <SDL2/SDL_events.h>
#include <cmath>

namespace engine {
namespace {

void pushBackKey(Uint32 type) {
    SDL_Event event{};
    event.type = type;
    event.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    event.key.keysym.sym = SDLK_AC_BACK;
    event.key.keysym.scancode = SDL_SCANCODE_AC_BACK;
    SDL_PushEvent(&event);
}

} // namespace

WebBackend::WebBackend(Window& window, WebPage& page, PreferenceStore* prefs)
    : m_window(window), m_page(page), m_sdl(window, prefs) {
    applySafeArea();
}

float WebBackend::frameDelta() {
    const float real = m_sdl.frameDelta(); // read every frame, so switching to real time is smooth
    return m_fixedDelta > 0.0f ? m_fixedDelta : real;
}

bool WebBackend::pollEvents() {
    // Queued as key events, the gesture meets the pause rule and the key mapping like any key.
    for (int n = m_page.takeBackPresses(); n > 0; --n) {
        pushBackKey(SDL_KEYDOWN);
        pushBackKey(SDL_KEYUP);
    }
    const bool alive = m_sdl.pollEvents();
    if (m_sdl.lastEvents().resized) applySafeArea();
    m_textField.setWanted(Input::textWanted());
    return alive;
}

void WebBackend::applySafeArea() {
    const WebPage::Insets css = WebPage::safeAreaInsets();
    const float scale = m_window.pixelScale(); // drawable pixels per CSS pixel
    auto pixels = [scale](double cssPixels) { return static_cast<int>(std::ceil(cssPixels * scale)); };
    Screen::setSafeAreaInsets({pixels(css.left), pixels(css.top), pixels(css.right), pixels(css.bottom)});
}

} // namespace engine
