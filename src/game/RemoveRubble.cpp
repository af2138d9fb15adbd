// RemoveRubble: rubble and the lost tile end here.
#include "game/RemoveRubble.h"

#include "engine/scene/World.h"

void RemoveRubble::onCollisionEnter(const engine::Collision& collision) {
    if (engine::SceneNode* other = collision.other.get()) world()->destroy(other);
}
