// Runs the physics world in the frame: syncs colliders, steps, writes poses back, sends collisions.
#pragma once

#include <optional>

#include "engine/physics/PhysicsWorld.h"
#include "engine/runtime/FrameSystem.h"

namespace engine {

class BoxCollider;
class World;

class PhysicsSystem : public FrameSystem {
public:
    explicit PhysicsSystem(World& world, const PhysicsSettings& settings = PhysicsSettings{});
    ~PhysicsSystem() override;

    void physics(float dt) override;

    PhysicsWorld& physicsWorld() { return m_physics; }
    /// The nearest collider a world-space ray hits.
    BoxCollider* rayCast(const Vec3& origin, const Vec3& direction, float maxDistance) const;

private:
    void sync(BoxCollider& collider);
    void writeBack(BoxCollider& collider);
    void dispatchContacts();

    World& m_world;
    PhysicsWorld m_physics;
};

} // namespace engine
