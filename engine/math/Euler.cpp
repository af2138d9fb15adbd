// Euler angle conversions for the Z-X-Y order.
#include "engine/math/Euler.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float wrapDegrees(float d) {
    float w = std::fmod(d, 360.0f);
    if (w < 0) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;
    return w;
}

} // namespace

Quat quatFromEuler(const Vec3& degrees) {
    const Quat qx = glm::angleAxis(glm::radians(degrees.x), axis::right);
    const Quat qy = glm::angleAxis(glm::radians(degrees.y), axis::up);
    const Quat qz = glm::angleAxis(glm::radians(degrees.z), axis::forward);
    return qy * qx * qz;
}

Vec3 eulerFromQuat(const Quat& q) {
    // With M = Ry * Rx * Rz: M12 = -sin(x), M02 / M22 give y, M10 / M11 give z (row, column).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&m](int row, int col) { return m[col][row]; };
    const float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x, y, z;
    if (std::fabs(sx) > 0.99999f) {
        x = std::asin(sx);
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    } else {
        x = std::asin(sx);
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    }
    return {wrapDegrees(glm::degrees(x)), wrapDegrees(glm::degrees(y)), wrapDegrees(glm::degrees(z))};
}

Quat angleAxis(float degrees, const Vec3& axisDir) {
    const float len = glm::length(axisDir);
    if (len <= 0) return Quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(degrees), axisDir / len);
}

} // namespace engine
