// The desktop/mobile window: SDL2 with an OpenGL 3.3 core (GLES 3.0 on Android) context.
#pragma once

#include "engine/platform/FrameLimiter.h"
#include "engine/platform/PlatformEvents.h"

#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

struct WindowConfig {
    std::string title = "Brickloft";
    int width = 540; ///< window size in window coordinates (points on high-DPI displays)
    int height = 960;
    bool resizable = true;
    bool highDpi = true; ///< ask for a drawable at the display's full pixel density
    bool hidden = false; ///< tests and benchmarks render without showing anything
    bool vsync = true;
    int msaaSamples = 4;      ///< falls back to none when the driver refuses
    int targetFrameRate = 60; ///< 0 = as fast as vsync (or the driver) allows
};

/// Owns the SDL video subsystem reference, the window and its GL context (current on the creating
/// thread). Renderers created while it lives must be destroyed before it.
class Window {
public:
    /// nullptr (with a logged error) when there is no video driver or no suitable GL context.
    static std::unique_ptr<Window> create(const WindowConfig& config);
    /// Whether this process has ever brought up a GL context (the GL driver keeps memory until the
    /// process ends, which leak checkers would report).
    static bool glWasUsed() { return s_glUsed; }
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    /// Clears `out`, then fills it with everything SDL queued since the last call.
    void pollEvents(PlatformEvents& out);
    /// Shows the frame drawn into the back buffer (waits for vblank when vsync is on).
    void swapBuffers();
    /// Waits as long as the requested frame rate asks (see FrameLimiter::pacingFor).
    void waitForNextFrame() { m_limiter.wait(); }
    /// swapBuffers, then waitForNextFrame.
    void present() {
        swapBuffers();
        waitForNextFrame();
    }

    /// Covers the whole desktop (the display keeps its mode) or goes back to a window. False, with
    /// a logged warning, when the platform refuses. The new size arrives as a resize event.
    bool setFullscreen(bool on);
    bool fullscreen() const;

    /// Requested frames per second (0 = unlimited); e.g. 60 also on a 144 Hz display.
    void setTargetFrameRate(int fps);
    int targetFrameRate() const { return m_targetFps; }
    const FramePacing& pacing() const { return m_pacing; }

    const SurfaceMetrics& metrics() const { return m_metrics; }
    int drawableWidth() const { return m_metrics.drawableWidth; }
    int drawableHeight() const { return m_metrics.drawableHeight; }
    /// Drawable pixels per window point (2 on a typical high-DPI display).
    float pixelScale() const;
    int msaaSamples() const { return m_samples; }

    SDL_Window* sdlWindow() const { return m_window; }

private:
    Window() = default;
    void refreshMetrics();
    void applyPacing();

    SDL_Window* m_window = nullptr;
    void* m_context = nullptr; // SDL_GLContext
    bool m_videoInitialised = false;
    bool m_vsync = true;
    int m_targetFps = 60;
    int m_samples = 0;
    SurfaceMetrics m_metrics;
    FramePacing m_pacing;
    FrameLimiter m_limiter;
    static inline bool s_glUsed = false;
};

} // namespace engine
