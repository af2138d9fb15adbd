// Small builders shared by the physics tests: boxes, a ground slab and stepping for a while.
#pragma once

#include "engine/physics/PhysicsWorld.h"

#include <cmath>

namespace physics_test {

using namespace engine;

constexpr float kFrame = 1.0f / 60.0f;

inline BodyDesc box(BodyKind kind, Vec3 position, Vec3 halfExtents = Vec3(0.5f)) {
    BodyDesc desc;
    desc.kind = kind;
    desc.position = position;
    desc.halfExtents = halfExtents;
    return desc;
}

/// A wide static slab whose top face is the plane y = 0.
inline BodyId addGround(PhysicsWorld& world) {
    return world.createBody(box(BodyKind::Static, {0, -0.5f, 0}, {20, 0.5f, 20}));
}

inline int framesIn(float seconds, float frameDt = kFrame) {
    return static_cast<int>(std::lround(seconds / frameDt));
}

inline void runFor(PhysicsWorld& world, float seconds, float frameDt = kFrame) {
    for (int i = 0, n = framesIn(seconds, frameDt); i < n; ++i)
        world.step(frameDt);
}

inline Vec3 positionOf(const PhysicsWorld& world, BodyId id) {
    return world.pose(id).value().position;
}

} // namespace physics_test
