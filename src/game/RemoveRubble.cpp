// RemoveRubble: rubble and the lost tile end here.
#include "game/RemoveRubble.h"

#include "engine/scene/World.h"
#include "game/DustPuffPool.h"

void RemoveRubble::onCollisionEnter(const engine::Collision& collision) {
    engine::SceneNode* other = collision.other.get();
    if (!other) return;
    // Rubble puffed where it left the screen; this puff shows only if the catcher is in view.
    if (DustPuffPool* dust = m_dust.get()) dust->PuffIfSeen(collision.point, DustPuffPool::ChipColor(*other));
    world()->destroy(other);
}
