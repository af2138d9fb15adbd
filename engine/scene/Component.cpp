// Component: enabling and the forwards to the world.
#include "engine/scene/Component.h"

#include "engine/scene/TypeName.h"
#include "engine/scene/World.h"

namespace engine {

Component::Component() = default;

// Only the tag and the enabled flag carry over; node, lifecycle flags and list slots keep their
// defaults, so a copy starts unattached and not yet awoken.
Component::Component(const Component& other)
    : Object(other), m_kindTag(other.m_kindTag), m_enabled(other.m_enabled) {}

Component::~Component() = default;

// The default hooks mark themselves the first time they run, so the world stops calling them.
void Component::update() {
    // An override that calls this base version sets the flag too.
    m_skipUpdate = true;
}

void Component::lateUpdate() {
    m_skipLateUpdate = true;
}

void Component::onGui() {
    m_skipGui = true;
}

World* Component::world() const {
    return m_node ? m_node->world() : nullptr;
}

bool Component::isActiveAndEnabled() const {
    return m_enabled && m_node && m_node->activeInHierarchy() && !isDestroyPending();
}

void Component::setEnabled(bool enabled) {
    if (m_enabled == enabled) return;
    m_enabled = enabled;
    World* w = world();
    // With the node inactive or its scene not live, only the flag changes; a non-null w implies
    // m_node is set.
    if (!w || !m_node->scene() || !m_node->scene()->isLive() || !m_node->activeInHierarchy()) return;
    if (enabled)
        w->enableComponent(this);
    else
        w->disableComponent(this);
}

std::string Component::typeName() const {
    return typeNameOf(typeid(*this));
}

void Component::startCoroutine(Routine routine) {
    // The routine runs up to its first wait before this returns; without a world it is destroyed
    // unrun.
    if (World* w = world()) w->routines().start(this, std::move(routine));
}

void Component::stopAllCoroutines() {
    if (World* w = world()) w->routines().stopAll(this);
}

} // namespace engine
