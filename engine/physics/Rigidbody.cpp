// Rigidbody: switching the collider between kinematic and simulated.
#include "engine/physics/Rigidbody.h"

#include "engine/physics/BoxCollider.h"
#include "engine/scene/KindTags.h"

namespace engine {

Rigidbody::Rigidbody() {
    setKindTag(kind::kRigidbody);
}

// Forcing a fresh sync makes the physics system re-read the body's kind at its next step.
void Rigidbody::onEnable() {
    if (auto* c = findTagged<BoxCollider>(*node(), kind::kBoxCollider)) c->syncedTransformVersion = ~0u;
}

void Rigidbody::onDisable() {
    if (auto* c = findTagged<BoxCollider>(*node(), kind::kBoxCollider)) c->syncedTransformVersion = ~0u;
}

} // namespace engine
