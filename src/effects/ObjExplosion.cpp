// ObjExplosion: the per-frame fade.
#include "effects/ObjExplosion.h"

#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"

void ObjExplosion::awake() {
    m_renderer = getComponent<engine::MeshRenderer>();
    if (const engine::MeshRenderer* r = m_renderer.get()) m_color = r->material.color;
}

void ObjExplosion::ApplyColor() {
    if (engine::MeshRenderer* r = m_renderer.get()) r->material.color = m_color;
}

void ObjExplosion::update() {
    // The fade runs on m_color, not on the material, so it also completes without a renderer.
    m_color.a *= 0.99f;
    ApplyColor();
    // Starting from 1 this takes about 459 updates, so the lifetime depends on frame rate: roughly
    // 7.6 seconds at 60 frames per second.
    if (m_color.a < 0.01f) world()->destroy(node());
}

void ObjExplosion::Explosion(const engine::Vec3& position) {
    m_color.a = 1.0f;
    ApplyColor();
    node()->setPosition(position);
}
