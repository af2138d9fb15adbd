// What a new rigid body is made of: its kind, box, starting pose, mass and surface.
#pragma once

#include "engine/math/Types.h"

#include <cstdint>
#include <optional>

namespace engine {

/// How the world moves a body.
enum class BodyKind {
    Dynamic,   ///< moved by gravity, contacts and impulses
    Kinematic, ///< moved only by its owner (setKinematicTarget); pushes dynamic bodies, never pushed back
    Static,    ///< never moves unless teleported with setPose
};

/// Collision layers of a body. Two bodies collide when each one's group is in the other's mask.
/// Without a filter, dynamic bodies are group 1 with every bit in the mask, and static and kinematic
/// bodies are group 2 with every bit but 2 in the mask (so they collide only with dynamic bodies).
struct CollisionFilter {
    std::int32_t group = 1;
    std::int32_t mask = -1;
};

/// Everything createBody needs. Values out of range are logged and replaced (see PhysicsWorld::createBody).
struct BodyDesc {
    BodyKind kind = BodyKind::Dynamic;
    Vec3 halfExtents{0.5f, 0.5f, 0.5f};    ///< the box, from its centre to each face
    Vec3 position{0.0f, 0.0f, 0.0f};       ///< world position of the box's centre
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; ///< world rotation
    float mass = 1.0f;                     ///< kilograms; used by dynamic bodies only
    float friction = 0.5f;                 ///< multiplied with the other body's friction
    float restitution = 0.0f;              ///< bounciness, multiplied with the other body's
    float linearDamping = 0.0f;            ///< fraction of linear velocity lost per second
    float angularDamping = 0.05f;          ///< fraction of angular velocity lost per second
    bool isTrigger = false;                ///< reports contacts but neither pushes nor is pushed
    std::optional<CollisionFilter> filter; ///< layers; none means the defaults above
};

} // namespace engine
