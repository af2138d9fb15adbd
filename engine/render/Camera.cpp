// Camera: the main-camera rule and the view built from the node's pose.
#include "engine/render/Camera.h"

#include <algorithm>

#include "engine/runtime/Screen.h"

namespace engine {

// Cameras join one shared list when enabled and leave it when disabled; main() searches that list,
// while view() builds a new view from the node's current pose on each call.
std::vector<Camera*>& Camera::registry() {
    static std::vector<Camera*> cameras;
    return cameras;
}

void Camera::onEnable() {
    registry().push_back(this);
}

void Camera::onDisable() {
    std::erase(registry(), this);
}

Camera* Camera::main() {
    const auto& list = registry();
    for (Camera* c : list)
        if (c->node()->tag() == "MainCamera") return c;
    // Disabling and re-enabling a camera moves it to the back, so this fallback can change.
    return list.empty() ? nullptr : list.front();
}

CameraView Camera::view() const {
    CameraView v;
    v.setPose(node()->position(), node()->rotation());
    if (orthographic)
        v.setOrthographic(orthographicSize, nearClip, farClip);
    else
        v.setPerspective(fieldOfView, nearClip, farClip);
    // The projection takes its aspect ratio from this size: 1600x800 gives 2.
    v.setViewport(Rect{0, 0, static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    return v;
}

} // namespace engine
