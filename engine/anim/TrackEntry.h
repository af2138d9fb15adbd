// What plays on one animation track: the animation, its loop flag and how far it has played.
#pragma once

#include <string_view>

namespace engine {

/// Owned by the animator that made it; valid until the track is set again or the animator goes.
struct TrackEntry {
    std::string_view animation; ///< the animation's name (views the skeleton data)
    int clip = -1;              ///< index of the animation in the skeleton data
    bool loop = false;
    float trackTime = 0; ///< seconds played since it was set
    float duration = 0;  ///< length of one pass, seconds
    bool fresh = true;   ///< set this frame: shown at its first pose before it starts to advance

    /// One whole pass has played (a looping entry stays complete once it has looped once).
    bool isComplete() const { return trackTime >= duration; }
};

} // namespace engine
