// Makes the node's box collider a simulated body (engine defaults: dynamic, mass 1, from rest).
#pragma once

#include <optional>

#include "engine/scene/Component.h"

namespace engine {

class Rigidbody : public Behaviour<Rigidbody> {
public:
    Rigidbody();

    float mass = 1.0f;
    bool isKinematic = false;

    /// Teleports the body to a world position (taken at the next physics step).
    void setPosition(const Vec3& p) { m_pendingPosition = p; }
    void setVelocity(const Vec3& v) { m_pendingVelocity = v; }
    void setAngularVelocity(const Vec3& w) { m_pendingAngular = w; }
    /// Last known velocity of the body.
    Vec3 velocity() const { return m_velocity; }

    void onEnable() override;
    void onDisable() override;

    // --- owned by the physics system -------------------------------------------------------
    std::optional<Vec3> m_pendingPosition, m_pendingVelocity, m_pendingAngular;
    Vec3 m_velocity{0.0f};
};

} // namespace engine
