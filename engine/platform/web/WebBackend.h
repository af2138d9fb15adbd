// The browser's loop backend: the canvas window's SDL events, and what a page adds to them.
#pragma once

#include "engine/platform/SdlBackend.h"
#include "engine/platform/web/WebPage.h"
#include "engine/platform/web/WebTextField.h"
#include "engine/runtime/Backend.h"

namespace engine {

class PreferenceStore;

/// Everything the desktop's SdlBackend does (pointer, touch and keys, Escape as the back key, the
/// canvas's size in device pixels, pause while the tab is hidden or the page loses the focus), with
/// the browser's own pacing: the page's animation frames drive the loop, so nothing here waits.
/// The browser's back gesture arrives as the back key, through the same pause rule as any key. The
/// page covers a phone's whole screen (viewport-fit=cover): the browser's safe-area insets become
/// the screen's, in drawable pixels, at every resize (a phone turning) and when asked.
class WebBackend final : public Backend {
public:
    /// `page` and `window` must outlive the backend; `prefs` as for SdlBackend.
    WebBackend(Window& window, WebPage& page, PreferenceStore* prefs = nullptr);

    bool pollEvents() override;
    float frameDelta() override;
    void waitForNextFrame() override {}
    bool headless() const override { return false; }
    bool paused() const override { return m_sdl.paused(); }

    SdlBackend& sdl() { return m_sdl; }
    /// Every frame accounts for `seconds` of game time, whatever the real time between frames (0:
    /// real time). A run with a frame limit counts frames as a headless run does: the same address
    /// and seed then give the same run on a 60 Hz and on a 144 Hz display.
    void setFixedFrameDelta(float seconds) { m_fixedDelta = seconds; }
    /// The browser's safe-area insets as the screen's, now.
    void applySafeArea();

private:
    Window& m_window;
    WebPage& m_page;
    SdlBackend m_sdl;
    WebTextField m_textField;
    float m_fixedDelta = 0.0f;
};

} // namespace engine
