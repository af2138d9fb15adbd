// BoxCollider: registration with the physics system and release of its body.
#include "engine/physics/BoxCollider.h"

#include "engine/physics/PhysicsWorld.h"

namespace engine {

BoxCollider::BoxCollider(const BoxCollider& other)
    : Behaviour<BoxCollider>(other), center(other.center), size(other.size), isTrigger(other.isTrigger) {}

BoxCollider::~BoxCollider() {
    releaseBody();
    if (m_registryIndex != static_cast<std::size_t>(-1)) onDisable();
}

std::vector<BoxCollider*>& BoxCollider::registry() {
    static std::vector<BoxCollider*> colliders;
    return colliders;
}

void BoxCollider::onEnable() {
    auto& list = registry();
    m_registryIndex = list.size();
    list.push_back(this);
}

void BoxCollider::onDisable() {
    auto& list = registry();
    if (m_registryIndex < list.size() && list[m_registryIndex] == this) {
        list[m_registryIndex] = list.back();
        list[m_registryIndex]->m_registryIndex = m_registryIndex;
        list.pop_back();
    }
    m_registryIndex = static_cast<std::size_t>(-1);
    releaseBody();
}

void BoxCollider::releaseBody() {
    if (bodyWorld && body.valid()) bodyWorld->destroyBody(body);
    body = {};
    bodyWorld = nullptr;
}

} // namespace engine
