// BackgroundGradient: the camera's background colours.
#include "presentation/BackgroundGradient.h"

#include "engine/render/Camera.h"
#include "engine/scene/SceneNode.h"

// Enabling the component writes its two colours to the main camera once; they are not reapplied
// each frame, so a later Paint call replaces them.
void BackgroundGradient::onEnable() {
    Paint(*node()->world(), m_top, m_bottom);
}

void BackgroundGradient::Paint(engine::World& world, engine::Rgba top, engine::Rgba bottom) {
    engine::Camera* camera = engine::Camera::main();
    // The main camera may belong to another world, whose background must stay untouched.
    if (!camera || camera->node()->world() != &world) return;
    camera->gradientBackground = true;
    camera->backgroundTop = top;
    camera->backgroundBottom = bottom;
}
