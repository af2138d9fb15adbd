// SDL2 window and GL context creation, event polling and frame presentation.
#include "engine/platform/Window.h"

#include "engine/platform/detail/SdlEventTranslation.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/QuitSignals.h"

#include <SDL2/SDL.h>

namespace engine {
namespace {

// Creates an SDL window with a GL context, then keeps its sizes, pacing and events current.
// create() starts video, tries for a context, and finishes by reading m_metrics and computing
// m_pacing. pollEvents() refreshes these when a window event calls for it and translates events
// with the current m_metrics. What create() has acquired is recorded in members, so the destructor
// can also undo a partly finished creation.
void setContextAttributes(int samples) {
    // SDL holds these attributes globally, so the reset keeps an earlier attempt's values out.
    // They must be set before SDL_CreateWindow, which uses them to choose the pixel format.
    SDL_GL_ResetAttributes();
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#if defined(__APPLE__)
    // macOS offers core contexts from 3.2 on only as forward compatible.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_FLAGS, SDL_GL_CONTEXT_FORWARD_COMPATIBLE_FLAG);
#endif
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, samples > 0 ? 1 : 0);
    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples > 0 ? samples : 0);
}

} // namespace

std::unique_ptr<Window> Window::create(const WindowConfig& config) {
    // The hints come before the init call because SDL reads the DPI and signal ones while its
    // subsystems start.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_WINDOWS_DPI_AWARENESS, "permonitorv2");
    // SDL would take SIGTERM and SIGINT over and turn them into a quit event that only the windowed
    // backend reads; with our handlers in place, every backend sees them.
    if (QuitSignals::installed()) SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    s_glUsed = true;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Log::error(std::string("Window: no video: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<Window> window(new Window());
    // Set only after a successful init, so the destructor quits exactly what was started, also
    // when a later step returns nullptr.
    window->m_videoInitialised = true;

    Uint32 flags = SDL_WINDOW_OPENGL;
    if (config.resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (config.highDpi) flags |= SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= config.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN;

    // Multisampling is a nicety: a driver without a multisampled configuration still gets a window.
    auto tryCreate = [&](int samples) {
        setContextAttributes(samples);
        SDL_Window* sdlWindow = SDL_CreateWindow(config.title.c_str(), SDL_WINDOWPOS_CENTERED,
                                                 SDL_WINDOWPOS_CENTERED, config.width, config.height, flags);
        if (!sdlWindow) {
            Log::warning(std::string("Window: SDL_CreateWindow failed: ") + SDL_GetError());
            return false;
        }
        SDL_GLContext context = SDL_GL_CreateContext(sdlWindow);
        if (!context) {
            Log::warning(std::string("Window: no GL 3.3 core context: ") + SDL_GetError());
            // The sample count belongs to the window's pixel format, so another attempt needs a
            // new window, not just a new context.
            SDL_DestroyWindow(sdlWindow);
            return false;
        }
        window->m_window = sdlWindow;
        window->m_context = context;
        window->m_samples = samples;
        return true;
    };
    const int wanted = config.msaaSamples > 0 ? config.msaaSamples : 0;
    // If 4 samples fail, one more attempt asks for 0; if 0 was wanted from the start, the same
    // attempt is not repeated.
    if (!tryCreate(wanted) && wanted > 0) tryCreate(0);
    if (!window->m_window) {
        Log::error("Window: cannot create a window with a GL context");
        return nullptr;
    }
    window->m_vsync = config.vsync;
    window->m_targetFps = config.targetFrameRate;
    // Both calls need m_window, and applyPacing() also reads the two fields above and needs the
    // context that is now current.
    window->refreshMetrics();
    window->applyPacing();
    return window;
}

Window::~Window() {
    // Teardown runs in reverse order of creation: context, window, video.
    if (m_context) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(m_context));
    if (m_window) SDL_DestroyWindow(m_window);
    if (m_videoInitialised) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void Window::refreshMetrics() {
    SDL_GetWindowSize(m_window, &m_metrics.windowWidth, &m_metrics.windowHeight);
    SDL_GL_GetDrawableSize(m_window, &m_metrics.drawableWidth, &m_metrics.drawableHeight);
    // Without a usable drawable size the window size stands in, which makes pixelScale() 1.
    if (m_metrics.drawableWidth <= 0 || m_metrics.drawableHeight <= 0) {
        m_metrics.drawableWidth = m_metrics.windowWidth;
        m_metrics.drawableHeight = m_metrics.windowHeight;
    }
}

float Window::pixelScale() const {
    // A window 800 points wide with 1600 drawable pixels gives 2.
    return m_metrics.windowWidth > 0 ? static_cast<float>(m_metrics.drawableWidth) / m_metrics.windowWidth
                                     : 1.0f;
}

bool Window::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        Log::warning(std::string("Window: cannot switch fullscreen: ") + SDL_GetError());
        return false;
    }
    // The new sizes are readable on return, before any size event is polled; SdlBackend relies on
    // this when it updates Screen right after a toggle.
    refreshMetrics();
    return true;
}

bool Window::fullscreen() const {
    // The desktop flag includes the SDL_WINDOW_FULLSCREEN bit, so a plain nonzero test would also
    // accept exclusive fullscreen; the comparison demands all its bits.
    return (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

void Window::setTargetFrameRate(int fps) {
    m_targetFps = fps > 0 ? fps : 0;
    applyPacing();
}

// Must run again whenever the target rate or the display changes, as both feed the choice. If the
// display mode cannot be read, refresh stays 0, which pacingFor takes as unknown.
void Window::applyPacing() {
    int refresh = 0;
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(m_window);
    if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0) refresh = mode.refresh_rate;
    m_pacing = FrameLimiter::pacingFor(refresh, m_targetFps, m_vsync);
    if (SDL_GL_SetSwapInterval(m_pacing.swapInterval) != 0 && m_pacing.swapInterval > 1) {
        // No support for skipping vblanks: swap on every one and let the limiter drop the rate.
        SDL_GL_SetSwapInterval(1);
        // An interval above 1 comes only from a positive target, so the division cannot be by
        // zero. For 30 fps at 60 Hz the pacing goes from interval 2 and 30 ms to interval 1 and
        // the full 33.3 ms.
        m_pacing = {1, 1.0 / m_targetFps};
    }
    m_limiter.setPeriod(m_pacing.limiterPeriod);
}

void Window::pollEvents(PlatformEvents& out) {
    out.clear();
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        if (event.type == SDL_WINDOWEVENT) {
            const Uint8 kind = event.window.event;
            // Refreshing before the translation below lets this event and the later ones of the
            // same poll be converted with the new sizes.
            if (kind == SDL_WINDOWEVENT_SIZE_CHANGED || kind == SDL_WINDOWEVENT_RESIZED) refreshMetrics();
            // The other display may refresh at a different rate, which can change the swap
            // interval.
            if (kind == SDL_WINDOWEVENT_DISPLAY_CHANGED) applyPacing();
        }
        translateSdlEvent(event, m_metrics, out);
    }
}

void Window::swapBuffers() {
    SDL_GL_SwapWindow(m_window);
}

} // namespace engine
