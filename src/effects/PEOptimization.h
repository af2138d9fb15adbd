// Lowers the particle budget of an effect once, when it is created: every emitter of its subtree
// keeps 85 % of its authored maximum count.
#pragma once

#include "engine/scene/Component.h"

class PEOptimization : public engine::Behaviour<PEOptimization> {
public:
    static constexpr float PARTICLE_DETAILS = 0.85f;

    bool m_awaked = false;

    void awake() override;
    /// The node's own emitter takes floor(count × details), then each direct child's subtree, once each.
    static void SetMaxParticles(engine::SceneNode* tm, float details);
};
