// The skeletal-animation runtime as the game sees it: named animations set on a track, and the
// entry that plays there.
#pragma once

#include <string_view>

#include "engine/anim/TrackEntry.h"

namespace engine {

/// Only track 0 exists: one animation poses the whole skeleton at a time.
class SkeletalAnimator {
public:
    static constexpr int kTrackCount = 1;

    virtual ~SkeletalAnimator() = default;
    /// Replaces what plays on `track` from its first pose. An animation the skeleton does not have,
    /// or a track that does not exist, is logged as an error and changes nothing (null).
    virtual const TrackEntry* setAnimation(int track, std::string_view name, bool loop) = 0;
    /// The entry playing on `track`, or null when nothing was set there (or the track does not exist).
    virtual const TrackEntry* current(int track) const = 0;
    /// Empties the track: the bones go back to their set-up pose.
    virtual void clearTrack(int track) = 0;
};

} // namespace engine
