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
    /// that reach a new size allocate. A contact pair costs about 2.5 kB (the solver's rows, Bullet's
    /// manifold and collision-algorithm pools), whether it is used or not: a scene of a few dozen
    /// bodies (the game's tower top and its rubble) wants far less than the defaults.
    std::size_t expectedBodies = 128;
    std::size_t expectedContactPairs = 256;
};

} // namespace engine
