// Tuning of a PhysicsWorld, fixed when the world is created.
#pragma once

#include "engine/math/Types.h"

#include <cstddef>

namespace engine {

struct PhysicsSettings {
    Vec3 gravity{0.0f, -9.81f, 0.0f};
    /// Length of one internal step in seconds. Frames are cut into whole steps of this length so the
    /// simulation does not depend on the frame rate.
    float fixedStep = 1.0f / 60.0f;
    /// Most internal steps one frame may run. Time beyond that is dropped: after a long stall the
    /// world slows down instead of spending ever longer frames catching up.
    int maxSubSteps = 4;
    /// Two bodies count as touching while their closest points are at most this far apart (metres).
    float contactDistance = 0.005f;
    /// Room reserved up front for bodies, touching pairs and contact events, so that the frames of a
    /// scene within these sizes do not allocate. Beyond them things still work; the first frames
    /// that reach a new size allocate. The solver's share costs about 1.5 kB per contact pair.
    std::size_t expectedBodies = 512;
    std::size_t expectedContactPairs = 1024;
};

} // namespace engine
