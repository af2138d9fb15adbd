// Process-wide requests to the platform layer: the frame rate the game asks for.
#pragma once

namespace engine {

class Application {
public:
    /// Frames per second the game asks for; 0 or less: as fast as the platform allows. A windowed
    /// backend reads it each frame; the headless loop runs fixed steps regardless.
    static int targetFrameRate() { return s_targetFrameRate; }
    static void setTargetFrameRate(int fps) { s_targetFrameRate = fps; }

private:
    static inline int s_targetFrameRate = -1;
};

} // namespace engine
