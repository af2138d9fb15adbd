// Frame time bookkeeping.
#include "engine/runtime/Time.h"

#include <algorithm>

namespace engine {

void Time::beginFrame(float realDelta) {
    // A stalled frame (debugger, window drag) must not teleport the game: cap it like engines do.
    const float clamped = std::clamp(realDelta, 0.0f, 1.0f / 3.0f);
    if (s_frame > 0) {
        s_time += static_cast<double>(s_delta);
        s_unscaledTime += static_cast<double>(s_unscaledDelta);
    }
    s_unscaledDelta = clamped;
    s_delta = clamped * s_timeScale;
    ++s_frame;
}

void Time::reset() {
    s_delta = 1.0f / 60.0f;
    s_time = 0.0;
    s_unscaledDelta = 1.0f / 60.0f;
    s_unscaledTime = 0.0;
    s_timeScale = 1.0f;
    s_frame = 0;
}

} // namespace engine
