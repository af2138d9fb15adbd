// Where a rigid body is: the world position of its centre and its world rotation.
#pragma once

#include "engine/math/Types.h"

namespace engine {

struct BodyPose {
    Vec3 position{0.0f, 0.0f, 0.0f};
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
};

} // namespace engine
