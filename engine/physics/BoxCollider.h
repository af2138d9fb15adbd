// A box-shaped collider on a node: kinematic (following the node) unless a Rigidbody moves it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/physics/BodyId.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

/// Without an enabled Rigidbody on its node the box is kinematic: it follows the node's world pose
/// (moved smoothly so it pushes what it meets) and reports collisions. With one it is simulated.
class BoxCollider : public Behaviour<BoxCollider> {
public:
    BoxCollider();
    BoxCollider(const BoxCollider& other);
    ~BoxCollider() override;

    Vec3 center{0.0f}; ///< box centre in the node's local space
    Vec3 size{1.0f};   ///< box size in the node's local space
    bool isTrigger = false;

    void onEnable() override;
    void onDisable() override;

    /// The colliders currently enabled in live scenes (read by the physics system).
    static const std::vector<BoxCollider*>& enabledColliders() { return registry(); }

    // --- owned by the physics system -------------------------------------------------------
    BodyId body;
    PhysicsWorld* bodyWorld = nullptr;
    std::uint32_t syncedTransformVersion = 0;
    void releaseBody();

private:
    static std::vector<BoxCollider*>& registry();
    std::size_t m_registryIndex = static_cast<std::size_t>(-1);
};

} // namespace engine
