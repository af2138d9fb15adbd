// Rigidbody: switching the collider between kinematic and simulated.
#include "engine/physics/Rigidbody.h"

#include "engine/physics/BoxCollider.h"

namespace engine {

// Forcing a fresh sync makes the physics system re-read the body's kind at its next step.
void Rigidbody::onEnable() {
    if (auto* c = getComponent<BoxCollider>()) c->syncedTransformVersion = ~0u;
}

void Rigidbody::onDisable() {
    if (auto* c = getComponent<BoxCollider>()) c->syncedTransformVersion = ~0u;
}

} // namespace engine
