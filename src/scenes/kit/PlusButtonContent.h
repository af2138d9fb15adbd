// The promotion banner's plus button as authored content: its bones and its four looping animations.
#pragma once

#include <memory>

namespace engine {
struct SkeletonData;
}

class PlusButtonContent {
public:
    /// Bones "PlusButton" (the whole button), "Face" and "Label" (the plus sign); animations "Anim1"
    /// (a pulse), "Anim2" (the sign turns), "Anim3" (a wobble) and "Anim4" (a hop). Each moves at its
    /// start and then rests, so a looping one reads as a nudge every second or two.
    static std::shared_ptr<const engine::SkeletonData> Skeleton();
};
