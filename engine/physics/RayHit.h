// The nearest body a ray cast met, and where.
#pragma once

#include "engine/math/Types.h"
#include "engine/physics/BodyId.h"

namespace engine {

struct RayHit {
    BodyId body;
    Vec3 point{0.0f};      ///< world point where the ray enters the box
    Vec3 normal{0.0f};     ///< unit world normal of the face hit, pointing back along the ray
    float distance = 0.0f; ///< from the ray's origin to point
};

} // namespace engine
