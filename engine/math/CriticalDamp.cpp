// Critically damped smoothing, third-order approximation of exp(-x).
#include "engine/math/CriticalDamp.h"

#include <algorithm>

namespace engine {

// Moves a value one time step along a damped spring towards its target; the caller keeps velocity
// between calls, since each step builds on the last.
float criticalDamp(float current, float target, float& velocity, float smoothTime, float maxSpeed, float dt) {
    const float s = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / s;
    const float x = omega * dt;
    const float k = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    // Capping the distance the spring sees caps its speed: maxSpeed 10 with smoothTime 0.5 lets at
    // most 5 units pull.
    const float maxChange = maxSpeed * s;
    const float change = std::clamp(current - target, -maxChange, maxChange);
    const float shiftedTarget = current - change;
    const float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * k;
    float out = shiftedTarget + (change + temp) * k;
    if ((target - current > 0.0f) == (out > target)) {
        out = target;
        velocity = 0.0f;
    }
    return out;
}

} // namespace engine
