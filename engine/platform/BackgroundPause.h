// Holds the game while its window is away and until the player comes back to it.
#pragma once

#include "engine/platform/PlatformEvents.h"

namespace engine {

/// A phone stops an app that goes to the background; a desktop player expects the same of a
/// window that is minimised, hidden or loses the focus. Once away, the game is held (the loop
/// stops game time, see Application::paused) and every sound waits (AudioDevice::suspend). The
/// window coming back does not let go by itself: the game stays held under its "paused" overlay
/// until the player taps, clicks, presses a key or a gamepad button, so nothing moves before they
/// are looking. That press only resumes; it never reaches the game. (Its release does, as a
/// release without a press, which nothing acts on.)
class BackgroundPause {
public:
    /// Reads one poll. True when the poll's input may go on to the game.
    bool admit(const PlatformEvents& events);
    bool held() const { return m_held; }
    /// The window is away right now (a held game whose window came back is not).
    bool away() const { return m_away; }

private:
    static bool hasResumeInput(const PlatformEvents& events);
    void hold();
    void release();

    bool m_held = false;
    bool m_away = false;
};

} // namespace engine
