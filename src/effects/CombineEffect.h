// Plays and stops every particle emitter under one node as one effect, and switches the node off
// once the last particle has died after a stop, so a pooled effect can be fired again.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class ParticleEmitter;
}

class CombineEffect : public engine::Behaviour<CombineEffect> {
public:
    bool m_bIsPlaying = true;
    std::vector<engine::Ref<engine::ParticleEmitter>> m_particles; ///< the subtree's, gathered once
    engine::Ref<engine::ParticleEmitter> m_par;                    ///< the node's own
    /// The gathering ran (an empty subtree is gathered too).
    bool m_bGathered = false;

    CombineEffect() = default;
    /// A clone gathers its own subtree again.
    CombineEffect(const CombineEffect& other) : engine::Behaviour<CombineEffect>(other) {}

    void awake() override;
    void start() override;
    void update() override;

    void Play();
    void Stop(bool reset = false);
    void Reset();
    bool IsPlaying() const { return m_bIsPlaying; }
    bool IsAnyParticlePlaying() const;

private:
    void Gather();
};
