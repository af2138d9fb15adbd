// RemoveRubble: rubble and the lost tile end here.
#include "game/RemoveRubble.h"

#include "engine/render/MeshFilter.h"
#include "engine/scene/World.h"
#include "game/DustPuffPool.h"

// Removes whatever hits this object, after firing a puff at the contact point when a pool is
// linked. The puff comes first because its colour is read from the piece's mesh.
void RemoveRubble::onCollisionEnter(const engine::Collision& collision) {
    engine::SceneNode* other = collision.other.get();
    if (!other) return;
    if (DustPuffPool* dust = m_dust.get()) {
        // Kept for a piece without mesh colours.
        engine::Rgba color(1);
        if (const auto* mesh = other->getComponent<engine::MeshFilter>();
            mesh && !mesh->mesh().colors.empty())
            color = engine::toRgba(mesh->mesh().colors.front());
        dust->Puff(collision.point, color);
    }
    world()->destroy(other);
}
