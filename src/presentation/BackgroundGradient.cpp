// BackgroundGradient: the camera's background colours.
#include "presentation/BackgroundGradient.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneNode.h"

// Copies both colours to the main camera, provided it belongs to this node's world; the next
// gradient enabled there overwrites them.
void BackgroundGradient::onEnable() {
    engine::Camera* camera = engine::Camera::main();
    if (!camera || camera->node()->world() != node()->world()) return;
    camera->gradientBackground = true;
    camera->backgroundTop = m_top;
    camera->backgroundBottom = m_bottom;
}
