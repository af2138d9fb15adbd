// PEOptimization: the one reduction of a subtree's particle counts.
#include "effects/PEOptimization.h"

#include <cmath>

#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/SceneNode.h"

// Scales the particle caps of a whole subtree by recursion, once: without the flag a second awake
// would multiply the lowered counts again, taking 100 to 85 and then to 72.
void PEOptimization::awake() {
    if (m_awaked) return;
    m_awaked = true;
    SetMaxParticles(node(), PARTICLE_DETAILS);
}

void PEOptimization::SetMaxParticles(engine::SceneNode* tm, float details) {
    if (!tm) return;
    // Rounding down takes a maximum of 10 to 8, and of 1 to 0.
    if (auto* e = tm->getComponent<engine::ParticleEmitter>())
        e->setMaxParticles(static_cast<int>(std::floor(static_cast<float>(e->maxParticles()) * details)));
    for (const auto& child : tm->children())
        SetMaxParticles(child.get(), details);
}
