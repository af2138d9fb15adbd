// PWHelper's queries of the scene: whether a skeleton's animation still runs. Apart from the links
// and the invitation, so what reads animations needs none of the online services.
#include "services/PWHelper.h"

#include "engine/anim/SkeletalAnimator.h"

namespace PW {

bool PWHelper::IsSkelAnimationRunning(const engine::SkeletalAnimator* skel) {
    if (!skel) return false;
    const engine::TrackEntry* entry = skel->current(0);
    return entry && (entry->loop || !entry->isComplete());
}

} // namespace PW
