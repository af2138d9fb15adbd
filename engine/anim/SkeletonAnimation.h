// What the game asks of a skeletal animation: the entry playing on a track, and starting one.
#pragma once

#include <string_view>

namespace engine {

/// One animation set on a track.
class TrackEntry {
public:
    virtual ~TrackEntry() = default;
    virtual bool loop() const = 0;
    /// Played through to its end at least once.
    virtual bool isComplete() const = 0;
};

class SkeletonAnimation {
public:
    virtual ~SkeletonAnimation() = default;
    /// The entry playing on `track`, or none when the track is empty.
    virtual const TrackEntry* current(int track) const = 0;
    virtual void setAnimation(int track, std::string_view name, bool loop) = 0;
};

} // namespace engine
