// Process-wide requests to the platform layer: the frame rate the game asks for, and where its
// files live.
#pragma once

#include <string>

namespace engine {

class Application {
public:
    /// Frames per second the game asks for; 0 or less: as fast as the platform allows. A windowed
    /// backend reads it each frame; the headless loop runs fixed steps regardless.
    static int targetFrameRate() { return s_targetFrameRate; }
    static void setTargetFrameRate(int fps) { s_targetFrameRate = fps; }

    /// The directory the game may keep files in (set by the host; empty until then).
    static const std::string& persistentDataPath() { return s_persistentDataPath; }
    static void setPersistentDataPath(std::string path) { s_persistentDataPath = std::move(path); }

private:
    static inline int s_targetFrameRate = -1;
    static inline std::string s_persistentDataPath;
};

} // namespace engine
