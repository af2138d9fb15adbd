// DustPuffPool: firing a pooled puff.
#include "game/DustPuffPool.h"

#include "effects/CombineEffect.h"
#include "engine/particles/ParticleEmitter.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/World.h"

// Keeps a small set of cloned particle groups and reuses them for dust. start clones the template;
// Follow queues falling pieces, and update puffs those that have reached the bottom edge before it
// stops groups that no longer emit. Each puff ends in Puff, which picks a switched-off group or,
// failing that, restarts a busy one in turn. Without a template the pool stays empty and Puff does
// nothing.
void DustPuffPool::start() {
    CombineEffect* tmpl = m_template.get();
    if (!tmpl) return;
    engine::SceneNode* prefab = tmpl->node();
    for (int i = 0; i < POOL; ++i) {
        engine::SceneNode* clone = world()->instantiate(*prefab, prefab->parent());
        // Awake once: a group stops before its first frame and switches itself off on the next.
        clone->setActive(true);
        if (auto* effect = clone->getComponent<CombineEffect>()) m_pool.emplace_back(effect);
    }
}

void DustPuffPool::Follow(engine::SceneNode* piece) {
    if (piece) m_falling.emplace_back(piece);
}

engine::Rgba DustPuffPool::ChipColor(const engine::SceneNode& piece) {
    if (const auto* mesh = piece.getComponent<engine::MeshFilter>(); mesh && !mesh->mesh().colors.empty())
        return engine::toRgba(mesh->mesh().colors.front());
    return engine::Rgba(1);
}

void DustPuffPool::PuffIfSeen(const engine::Vec3& position, const engine::Rgba& color) {
    const engine::Camera* camera = engine::Camera::main();
    if (!camera) return;
    const engine::Vec3 s = camera->worldToScreenPoint(position);
    const float w = static_cast<float>(engine::Screen::width()),
                h = static_cast<float>(engine::Screen::height());
    if (s.x >= 0 && s.x <= w && s.y >= 0 && s.y <= h) Puff(position, color);
}

void DustPuffPool::PuffAtTheEdge() {
    const engine::Camera* camera = engine::Camera::main();
    // Without a main camera the followed pieces stay queued until a frame that has one.
    if (!camera) return;
    // Screen y grows upwards from the bottom: at a height of 1000 pixels, a piece puffs once its
    // centre is at 40 or lower.
    const float edge = static_cast<float>(engine::Screen::height()) * EDGE_SHARE;
    for (std::size_t i = 0; i < m_falling.size();) {
        engine::SceneNode* piece = m_falling[i].get();
        const bool left = piece && camera->worldToScreenPoint(piece->position()).y <= edge;
        if (left) Puff(piece->position(), ChipColor(*piece));
        if (piece && !left) {
            ++i;
            continue;
        }
        // The last entry takes this slot and i stays put, so the next pass looks at that entry.
        m_falling[i] = std::move(m_falling.back()); // order does not matter
        m_falling.pop_back();
    }
}

void DustPuffPool::update() {
    PuffAtTheEdge();
    for (const auto& ref : m_pool) {
        CombineEffect* e = ref.get();
        if (!e || !e->IsPlaying() || !e->node()->activeSelf()) continue;
        // One emitter still emitting keeps the whole group going; emitters that are gone count as
        // done.
        bool emitting = false;
        for (const auto& p : e->m_particles)
            if (const engine::ParticleEmitter* emitter = p.get())
                emitting = emitting || emitter->isEmitting();
        if (!emitting) e->Stop();
    }
}

void DustPuffPool::Puff(const engine::Vec3& position, const engine::Rgba& color) {
    // Also keeps the modulo below from dividing by zero.
    if (m_pool.empty()) return;
    CombineEffect* chosen = nullptr;
    for (const auto& ref : m_pool)
        if (CombineEffect* e = ref.get(); e && !e->node()->activeSelf()) {
            chosen = e;
            break;
        }
    if (!chosen) {
        chosen = m_pool[m_next % m_pool.size()].get();
        m_next = (m_next + 1) % m_pool.size();
        if (!chosen) return;
        chosen->Stop(true);
        chosen->Reset();
    }
    if (!chosen) return;
    chosen->node()->setPosition(position);
    // The emitter on the group's own node keeps its colour; the others take the piece's.
    for (const auto& p : chosen->m_particles)
        if (engine::ParticleEmitter* e = p.get(); e && e->node() != chosen->node()) e->tint = color;
    chosen->Play();
}
