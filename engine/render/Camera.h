// A camera on a node: lens, background, and the screen mappings of its current pose.
#pragma once

#include <cstdint>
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
    int depth = 0; ///< cameras draw in increasing depth, each over the last (the main camera first)
    /// The layers this camera shows: bit n for nodes on layer n (all by default).
    std::uint32_t cullingMask = ~0u;
    bool gradientBackground = true;
    Rgba backgroundTop{0.55f, 0.75f, 0.95f, 1};
    Rgba backgroundBottom{0.95f, 0.85f, 0.75f, 1};

    /// Bit of a layer in a culling mask; layers outside 0..31 share bit 31.
    static constexpr std::uint32_t layerBit(int layer) {
        return 1u << (layer >= 0 && layer < 32 ? layer : 31);
    }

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
