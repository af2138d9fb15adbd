// A camera's pose and lens, with the GL matrices and the screen mappings derived from them.
#pragma once

#include "engine/math/Types.h"
#include "engine/render/RenderTypes.h"

namespace engine {

struct Ray {
    Vec3 origin;
    Vec3 direction; ///< unit length
};

/// Pure math, no GL. World space is left-handed, Y up; the camera looks along its local +Z. The
/// matrices it produces are GL's (right-handed eye space looking down −Z, clip depth −1..1): this is
/// the one place where the handedness changes. Screen positions are pixels with the origin at the
/// lower left of the frame; a screen z is the distance in front of the camera along its forward axis.
class CameraView {
public:
    CameraView();

    void setPose(const Vec3& position, const Quat& rotation);
    /// `fovYDegrees` is the full vertical field of view.
    void setPerspective(float fovYDegrees, float nearClip, float farClip);
    /// `halfHeight` is half the vertical extent of the view in world units.
    void setOrthographic(float halfHeight, float nearClip, float farClip);
    /// The camera's pixel rectangle in the frame (origin lower left); its aspect is the lens aspect.
    void setViewport(const Rect& pixels);

    bool orthographic() const { return m_orthographic; }
    const Vec3& position() const { return m_position; }
    const Quat& rotation() const { return m_rotation; }
    Vec3 forward() const { return m_rotation * axis::forward; }
    const Rect& viewport() const { return m_viewport; }
    float aspect() const;

    const Mat4& view() const { return m_view; }
    const Mat4& projection() const { return m_projection; }
    const Mat4& viewProjection() const { return m_viewProjection; }

    /// Pixels (origin lower left) and z = distance in front of the camera.
    Vec3 worldToScreen(const Vec3& world) const;
    /// The world point at screen (x, y) that lies `screen.z` in front of the camera.
    Vec3 screenToWorld(const Vec3& screen) const;
    /// The ray from the near plane through pixel `screen` (origin lower left).
    Ray screenPointToRay(const Vec2& screen) const;

    /// The view description for the renderer: matrices, eye, viewport, and the given lights.
    ViewDesc viewDesc(const Lighting& lighting, bool clearDepth = true) const;

private:
    void update();
    Vec2 screenToNdc(const Vec2& screen) const;

    Vec3 m_position{0, 0, 0};
    Quat m_rotation{1, 0, 0, 0};
    bool m_orthographic = false;
    float m_fovYDegrees = 60.0f;
    float m_halfHeight = 5.0f;
    float m_near = 0.3f;
    float m_far = 1000.0f;
    Rect m_viewport{0, 0, 1, 1};
    Mat4 m_view{1};
    Mat4 m_projection{1};
    Mat4 m_viewProjection{1};
    Mat4 m_inverseViewProjection{1};
};

} // namespace engine
