// UiCamera: projection and unprojection through the view-projection matrix.
#include "engine/ui/UiCamera.h"

#include <glm/glm.hpp>

namespace engine {

// Converts between world space and screen pixels (lower-left origin) through viewProjection and
// its inverse, putting 1e-6 in place of a zero w so that neither direction divides by zero.
Vec3 UiCamera::worldToScreenPoint(const Vec3& world, Vec2 screenSize) const {
    const Vec4 clip = viewProjection * Vec4(world, 1);
    const float w = clip.w != 0.0f ? clip.w : 1e-6f;
    const Vec2 ndc = Vec2(clip) / w;
    return {(ndc.x + 1) * 0.5f * screenSize.x, (ndc.y + 1) * 0.5f * screenSize.y,
            glm::dot(world - position, forward)};
}

UiRay UiCamera::screenPointToRay(Vec2 screen, Vec2 screenSize) const {
    // On a screen 200 pixels wide, x = 150 becomes 150 / 200 * 2 - 1 = 0.5.
    const Vec2 ndc = screen / glm::max(screenSize, Vec2(1)) * 2.0f - 1.0f;
    const Mat4 inv = glm::inverse(viewProjection);
    Vec4 nearPoint = inv * Vec4(ndc, -1, 1);
    Vec4 farPoint = inv * Vec4(ndc, 1, 1);
    nearPoint /= nearPoint.w != 0.0f ? nearPoint.w : 1e-6f;
    farPoint /= farPoint.w != 0.0f ? farPoint.w : 1e-6f;
    const Vec3 dir = Vec3(farPoint) - Vec3(nearPoint);
    const float len = glm::length(dir);
    // When both unprojected points coincide there is no direction to normalise, so forward stands
    // in.
    return {Vec3(nearPoint), len > 0 ? dir / len : forward};
}

} // namespace engine
