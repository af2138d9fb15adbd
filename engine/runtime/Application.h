// Process-wide requests to and from the platform layer: the frame rate the game asks for, and
// whether the platform holds the game.
#pragma once

namespace engine {

class Application {
public:
    /// Frames per second the game asks for; 0 or less: as fast as the platform allows. A windowed
    /// backend reads it each frame; the headless loop runs fixed steps regardless.
    static int targetFrameRate() { return s_targetFrameRate; }
    static void setTargetFrameRate(int fps) { s_targetFrameRate = fps; }

    /// The platform holds the game this frame: the window is away (minimised, hidden, unfocused,
    /// the app in the background), or back but not yet resumed by the player. The loop then runs
    /// no game stage and the UI draws its "paused" overlay. Set by the loop from its backend;
    /// headless runs are never held.
    static bool paused() { return s_paused; }
    static void setPaused(bool paused) { s_paused = paused; }

private:
    static inline int s_targetFrameRate = -1;
    static inline bool s_paused = false;
};

} // namespace engine
