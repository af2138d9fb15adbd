// PWHelper's scene helpers: the running-animation test. Apart from the outside-world calls, so the
// animation state machine (and its fuzz target) needs nothing of the services platform.
#include "services/PWHelper.h"

#include "engine/anim/SkeletalAnimator.h"

namespace PW {

bool PWHelper::IsSkelAnimationRunning(const engine::SkeletalAnimator* skel) {
    if (!skel) return false;
    const engine::TrackEntry* entry = skel->current(0);
    return entry && (entry->loop || !entry->isComplete());
}

} // namespace PW
