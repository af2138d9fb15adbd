// Runs the physics world in the frame: syncs colliders, steps, writes poses back, sends collisions.
#pragma once

#include <optional>
#include <vector>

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
    /// The collider whose body `body` names: nullptr for a stale id or a body this system did not make.
    BoxCollider* colliderOf(BodyId body) const;

private:
    /// Per slot of the world's body table, the body this system made there last and its collider.
    /// A collider releases its body before it goes, so a live body's owner is alive.
    struct BodyOwner {
        BodyId body;
        BoxCollider* collider = nullptr;
    };

    void sync(BoxCollider& collider);
    void writeBack(BoxCollider& collider);
    void dispatchContacts();

    World& m_world;
    PhysicsWorld m_physics;
    std::vector<BodyOwner> m_owners;
};

} // namespace engine
