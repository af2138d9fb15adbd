// CombineEffect: one play and stop for a subtree of emitters.
#include "effects/CombineEffect.h"

#include "engine/particles/ParticleEmitter.h"
#include "engine/scene/SceneNode.h"

void CombineEffect::awake() {
    if (!m_bGathered) Gather();
}

void CombineEffect::start() {
    Stop(false);
}

void CombineEffect::update() {
    if (!m_bIsPlaying && !IsAnyParticlePlaying()) Reset();
}

void CombineEffect::Gather() {
    m_bGathered = true;
    m_particles.clear();
    // Active means switched on all the way up to this node: while this node is being switched on,
    // its children may not read as active in the hierarchy yet.
    for (engine::ParticleEmitter* e : getComponentsInChildren<engine::ParticleEmitter>(true)) {
        bool on = true;
        for (const engine::SceneNode* n = e->node(); n && n != node(); n = n->parent())
            on = on && n->activeSelf();
        if (on) m_particles.emplace_back(e);
    }
    m_par = getComponent<engine::ParticleEmitter>();
}

void CombineEffect::Play() {
    if (!m_bGathered) Gather();
    if (m_bIsPlaying) return;
    m_bIsPlaying = true;
    for (const auto& p : m_particles)
        if (engine::ParticleEmitter* e = p.get()) e->play();
    if (engine::ParticleEmitter* e = m_par.get()) e->play();
    node()->setActive(true);
}

void CombineEffect::Stop(bool reset) {
    if (!m_bGathered) Gather();
    if (!m_bIsPlaying && !reset) return;
    m_bIsPlaying = false;
    for (const auto& p : m_particles)
        if (engine::ParticleEmitter* e = p.get()) e->stop();
    if (engine::ParticleEmitter* e = m_par.get()) e->stop();
}

void CombineEffect::Reset() {
    if (!m_bGathered) Gather();
    m_bIsPlaying = false;
    node()->setActive(false);
}

bool CombineEffect::IsAnyParticlePlaying() const {
    for (const auto& p : m_particles)
        if (const engine::ParticleEmitter* e = p.get(); e && e->isPlaying()) return true;
    return false;
}
