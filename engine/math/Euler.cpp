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
    // Computed in double from the quaternion: near the poles float loses a tenth of a degree.
    const glm::dquat d = glm::normalize(glm::dquat(q.w, q.x, q.y, q.z));
    const glm::dmat3 m = glm::mat3_cast(d);
    auto at = [&m](int row, int col) { return m[col][row]; };
    const double sx = std::clamp(-at(1, 2), -1.0, 1.0);
    const double x = std::asin(sx);
    double y, z;
    if (std::fabs(sx) > 0.9999999) {
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    } else {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    }
    return {wrapDegrees(static_cast<float>(glm::degrees(x))),
            wrapDegrees(static_cast<float>(glm::degrees(y))),
            wrapDegrees(static_cast<float>(glm::degrees(z)))};
}

Quat angleAxis(float degrees, const Vec3& axisDir) {
    const float len = glm::length(axisDir);
    if (len <= 0) return Quat(1, 0, 0, 0);
    return glm::angleAxis(glm::radians(degrees), axisDir / len);
}

} // namespace engine
