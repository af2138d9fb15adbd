// Frame time of the loop: fixed 1/60 s headless unless told otherwise.
#pragma once

#include <cstdint>

namespace engine {

class Time {
public:
    /// Duration of the current frame in seconds (scaled).
    static float deltaTime() { return s_delta; }
    /// Game time at the start of this frame. A double: a float's 1/60 s steps shrink to 1/32 s
    /// after a day of play and stop altogether after about 145 hours; a double keeps them exact to
    /// well under a microsecond for centuries. Frame deltas stay floats.
    static double time() { return s_time; }
    /// Real time at the start of this frame, untouched by the time scale (a paused or slowed game
    /// still measures how long a finger took).
    static double unscaledTime() { return s_unscaledTime; }
    static float unscaledDeltaTime() { return s_unscaledDelta; }
    static std::uint64_t frameCount() { return s_frame; }
    static float fixedDeltaTime() { return s_fixedDelta; }
    static float timeScale() { return s_timeScale; }
    static void setTimeScale(float scale) { s_timeScale = scale < 0 ? 0 : scale; }

    /// Called by the loop at the start of each frame with the measured (or fixed) real duration.
    static void beginFrame(float realDelta);
    /// Back to frame 0 (tests and new worlds).
    static void reset();

private:
    static inline float s_delta = 1.0f / 60.0f;
    static inline double s_time = 0.0;
    static inline float s_unscaledDelta = 1.0f / 60.0f;
    static inline double s_unscaledTime = 0.0;
    static inline float s_fixedDelta = 1.0f / 60.0f;
    static inline float s_timeScale = 1.0f;
    static inline std::uint64_t s_frame = 0;
};

} // namespace engine
