// Process-wide requests to and from the platform layer: the frame rate the game asks for,
// whether the platform holds the game, and where the game's files live.
#pragma once

#include <string>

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

    /// The directory the game may keep files in (set by the host; empty until then).
    static const std::string& persistentDataPath() { return s_persistentDataPath; }
    static void setPersistentDataPath(std::string path) { s_persistentDataPath = std::move(path); }

private:
    static inline int s_targetFrameRate = -1;
    static inline bool s_paused = false;
    static inline std::string s_persistentDataPath;
};

} // namespace engine
