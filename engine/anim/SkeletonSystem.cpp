// SkeletonSystem: one advance per enabled skeleton per frame.
#include "engine/anim/SkeletonSystem.h"

#include "engine/anim/SkeletonAnimation.h"
#include "engine/scene/World.h"

namespace engine {

void SkeletonSystem::animate(float dt) {
    // Posing moves nodes only; no skeleton is added or removed while the list is walked.
    for (SkeletonAnimation* s : SkeletonAnimation::enabledSkeletons())
        if (s->node()->world() == &m_world) s->advance(dt);
}

} // namespace engine
