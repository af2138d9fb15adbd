// The critically damped approach every fade and mover uses.
#pragma once

namespace engine {

/// Moves `current` towards `target` like a critically damped spring and updates `velocity`.
/// Never overshoots: once past the target it returns the target with zero velocity.
float criticalDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt);

} // namespace engine
