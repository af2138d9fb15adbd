// A change in which two bodies touch, reported after PhysicsWorld::step.
#pragma once

#include "engine/math/Types.h"
#include "engine/physics/BodyId.h"

namespace engine {

/// Two bodies that started (or stopped) touching during one internal step. `a` is always the
/// smaller id of the two, so a pair reads the same way every time it is reported. The contact
/// details are filled for begins only; an end carries the ids. Owners map the ids to themselves
/// (PhysicsSystem::colliderOf).
struct ContactEvent {
    BodyId a;
    BodyId b;
    /// World point of the deepest contact, midway between the two surfaces.
    Vec3 point{0.0f};
    /// Unit world normal at that point, pointing from b towards a.
    Vec3 normal{0.0f};
    /// Velocity of a's surface minus b's at the point, as they met (before the impact was resolved).
    Vec3 relativeVelocity{0.0f};
};

} // namespace engine
