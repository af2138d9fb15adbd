// One entry of PhysicsWorld's body table (internal to engine/physics).
#pragma once

#include "engine/physics/BodyDesc.h"

#include <btBulletDynamicsCommon.h>
#include <cstdint>
#include <memory>
#include <optional>

namespace engine {

/// A body and the bookkeeping Bullet does not keep for us. An empty slot (no body) waits in the free
/// list with the generation its next body will carry.
struct BodySlot {
    std::unique_ptr<btBoxShape> shape;
    Vec3 halfExtents{0.5f}; ///< what shape was made from, after the checks
    std::unique_ptr<btRigidBody> body;
    std::uint32_t generation = 1;
    BodyKind kind = BodyKind::Dynamic;
    float mass = 1.0f;                     ///< kept for a later switch to dynamic
    std::optional<CollisionFilter> filter; ///< kept for re-adding the body after a change of kind or box
    btTransform previous = btTransform::getIdentity();      ///< pose before the last internal step
    btTransform kinematicFrom = btTransform::getIdentity(); ///< pose when the frame's stepping began
    btTransform kinematicTo = btTransform::getIdentity();   ///< where the owner wants the body
    bool hasTarget = false;                                 ///< kinematicTo not reached yet

    bool live() const { return body != nullptr; }
};

} // namespace engine
