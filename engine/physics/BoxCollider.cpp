// BoxCollider: registration with the physics system and release of its body.
#include "engine/physics/BoxCollider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/KindTags.h"
#include "engine/scene/SlotRegistry.h"

namespace engine {

// Keeps the enabled colliders in one shared list and gives a collider's body back to its physics
// world when the collider is disabled or destroyed. Bodies are created by the physics system,
// which walks that list.
BoxCollider::BoxCollider() {
    setKindTag(kind::kBoxCollider);
}

// The body, its world and the list index are not copied: two colliders must not own one body.
BoxCollider::BoxCollider(const BoxCollider& other)
    : Behaviour<BoxCollider>(other), center(other.center), size(other.size), isTrigger(other.isTrigger) {}

BoxCollider::~BoxCollider() {
    releaseBody();
    if (m_registryIndex != kNotListed) onDisable();
}

std::vector<BoxCollider*>& BoxCollider::registry() {
    static std::vector<BoxCollider*> colliders;
    return colliders;
}

void BoxCollider::onEnable() {
    addToSlotList(registry(), this, &BoxCollider::m_registryIndex);
}

void BoxCollider::onDisable() {
    removeFromSlotList(registry(), this, &BoxCollider::m_registryIndex);
    releaseBody();
}

// A second call does nothing, since the first resets the id and the world; the destructor relies
// on this when it also runs onDisable.
void BoxCollider::releaseBody() {
    if (bodyWorld && body.valid()) bodyWorld->destroyBody(body);
    body = {};
    bodyWorld = nullptr;
}

} // namespace engine
