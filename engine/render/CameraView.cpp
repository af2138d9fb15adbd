// Camera matrices (left-handed world to GL clip space) and screen projections.
#include "engine/render/CameraView.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {

CameraView::CameraView() {
    update();
}

void CameraView::setPose(const Vec3& position, const Quat& rotation) {
    m_position = position;
    m_rotation = glm::normalize(rotation);
    update();
}

void CameraView::setPerspective(float fovYDegrees, float nearClip, float farClip) {
    m_orthographic = false;
    m_fovYDegrees = fovYDegrees;
    m_near = nearClip;
    m_far = farClip;
    update();
}

void CameraView::setOrthographic(float halfHeight, float nearClip, float farClip) {
    m_orthographic = true;
    m_halfHeight = halfHeight;
    m_near = nearClip;
    m_far = farClip;
    update();
}

void CameraView::setViewport(const Rect& pixels) {
    m_viewport = pixels;
    update();
}

float CameraView::aspect() const {
    return m_viewport.height > 0 && m_viewport.width > 0 ? m_viewport.width / m_viewport.height : 1.0f;
}

void CameraView::update() {
    // Left-handed eye space is the inverse of the camera's world pose; mirroring Z turns it into GL's
    // right-handed eye space, after which the usual GL projections apply.
    const Mat4 cameraToWorld = glm::translate(Mat4(1), m_position) * glm::mat4_cast(m_rotation);
    const Mat4 flipZ = glm::scale(Mat4(1), Vec3(1, 1, -1));
    m_view = flipZ * glm::inverse(cameraToWorld);
    const float a = aspect();
    if (m_orthographic) {
        // An orthographic near plane may sit behind the camera; only an empty depth range is refused.
        const float farClip = m_far != m_near ? m_far : m_near + 1e-4f;
        m_projection = glm::orthoRH_NO(-m_halfHeight * a, m_halfHeight * a, -m_halfHeight, m_halfHeight,
                                       m_near, farClip);
    } else {
        const float nearClip = std::max(m_near, 1e-5f);
        const float farClip = std::max(m_far, nearClip + 1e-4f);
        m_projection = glm::perspectiveRH_NO(glm::radians(m_fovYDegrees), a, nearClip, farClip);
    }
    m_viewProjection = m_projection * m_view;
    m_inverseViewProjection = glm::inverse(m_viewProjection);
}

Vec3 CameraView::worldToScreen(const Vec3& world) const {
    const Vec4 clip = m_viewProjection * Vec4(world, 1);
    float w = clip.w;
    if (std::fabs(w) < 1e-12f) w = w < 0 ? -1e-12f : 1e-12f;
    const Vec2 ndc(clip.x / w, clip.y / w);
    return {m_viewport.x + (ndc.x + 1) * 0.5f * m_viewport.width,
            m_viewport.y + (ndc.y + 1) * 0.5f * m_viewport.height, glm::dot(world - m_position, forward())};
}

Vec2 CameraView::screenToNdc(const Vec2& screen) const {
    const float w = m_viewport.width > 0 ? m_viewport.width : 1.0f;
    const float h = m_viewport.height > 0 ? m_viewport.height : 1.0f;
    return {(screen.x - m_viewport.x) / w * 2 - 1, (screen.y - m_viewport.y) / h * 2 - 1};
}

Ray CameraView::screenPointToRay(const Vec2& screen) const {
    const Vec2 ndc = screenToNdc(screen);
    const Vec4 nearH = m_inverseViewProjection * Vec4(ndc, -1, 1);
    const Vec3 nearPoint = Vec3(nearH) / nearH.w;
    if (m_orthographic) return {nearPoint, forward()};
    return {nearPoint, glm::normalize(nearPoint - m_position)};
}

Vec3 CameraView::screenToWorld(const Vec3& screen) const {
    const Ray ray = screenPointToRay(Vec2(screen));
    const Vec3 f = forward();
    // Distance along the ray from its origin until the point is screen.z in front of the camera.
    const float originDepth = glm::dot(ray.origin - m_position, f);
    const float along = glm::dot(ray.direction, f);
    if (std::fabs(along) < 1e-12f) return ray.origin;
    return ray.origin + ray.direction * ((screen.z - originDepth) / along);
}

ViewDesc CameraView::viewDesc(const Lighting& lighting, bool clearDepth) const {
    ViewDesc desc;
    desc.view = m_view;
    desc.projection = m_projection;
    desc.eye = m_orthographic ? Vec4(forward(), 0) : Vec4(m_position, 1);
    desc.viewport = m_viewport;
    desc.clearDepth = clearDepth;
    desc.lighting = lighting;
    return desc;
}

} // namespace engine
