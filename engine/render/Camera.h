// A camera on a node: lens, background, and the screen mappings of its current pose.
#pragma once

#include <vector>

#include "engine/render/CameraView.h"
#include "engine/scene/Component.h"

namespace engine {

class Camera : public Behaviour<Camera> {
public:
    bool orthographic = true;
    float orthographicSize = 5.0f; ///< half the vertical extent in world units
    float fieldOfView = 60.0f;     ///< vertical, degrees
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    int depth = 0; ///< cameras draw in increasing depth
    bool gradientBackground = true;
    Rgba backgroundTop{0.55f, 0.75f, 0.95f, 1};
    Rgba backgroundBottom{0.95f, 0.85f, 0.75f, 1};

    /// The enabled camera tagged "MainCamera", else the first enabled camera; nullptr without one.
    static Camera* main();
    static const std::vector<Camera*>& enabledCameras() { return registry(); }

    /// The view of this frame (pose from the node, viewport the whole screen).
    CameraView view() const;
    /// Pixels with the origin at the lower left, z = distance in front of the camera.
    Vec3 worldToScreenPoint(const Vec3& world) const { return view().worldToScreen(world); }
    Ray screenPointToRay(const Vec2& screen) const { return view().screenPointToRay(screen); }

    void onEnable() override;
    void onDisable() override;

private:
    static std::vector<Camera*>& registry();
};

} // namespace engine
