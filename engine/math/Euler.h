// Euler angles in degrees, applied Z, then X, then Y (the engine's convention).
#pragma once

#include "engine/math/Types.h"

namespace engine {

/// The rotation of Euler angles in degrees: first about Z, then X, then Y.
Quat quatFromEuler(const Vec3& degrees);

/// Euler angles in degrees (each in [0, 360)) whose rotation equals q. At the poles (X = ±90°) the
/// Z angle is taken as 0 and the whole turn goes to Y.
Vec3 eulerFromQuat(const Quat& q);

/// A rotation of `degrees` about `axis` (need not be normalised).
Quat angleAxis(float degrees, const Vec3& axis);

} // namespace engine
