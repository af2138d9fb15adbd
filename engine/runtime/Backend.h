// What the loop needs from a platform: events in, frames out, a clock.
#pragma once

#include <chrono>

#include "engine/runtime/QuitSignals.h"

namespace engine {

class Backend {
public:
    virtual ~Backend() = default;
    /// Feeds pending platform events into Input and Screen. False once the player asked to quit
    /// (also by a quit signal, see QuitSignals).
    virtual bool pollEvents() = 0;
    /// Real seconds the frame that is starting should account for.
    virtual float frameDelta() = 0;
    /// Waits as needed to hold the requested frame rate (windowed backends).
    virtual void waitForNextFrame() {}
    virtual bool headless() const = 0;
    /// The platform holds the game (see Application::paused): asked after each poll.
    virtual bool paused() const { return false; }
};

/// No window, no device: input comes from injection only, time advances by a fixed step. Frames
/// run as fast as they can unless paced to real time (one fixed step of wall time each), which is
/// what a headless run needs when something real-time listens, such as a sound capture.
class HeadlessBackend : public Backend {
public:
    explicit HeadlessBackend(float fixedDelta = 1.0f / 60.0f) : m_delta(fixedDelta) {}
    bool pollEvents() override { return !m_quit && !QuitSignals::requested(); }
    float frameDelta() override { return m_delta; }
    void waitForNextFrame() override;
    bool headless() const override { return true; }
    void requestQuit() { m_quit = true; }
    void setRealTimePacing(bool paced) { m_paced = paced; }

private:
    float m_delta;
    bool m_quit = false;
    bool m_paced = false;
    std::chrono::steady_clock::time_point m_nextFrame{};
};

} // namespace engine
