// LogoMark: the pulse and the fit to the view.
#include "presentation/LogoMark.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"
#include "presentation/StackLogo.h"

// Collects the letters' meshes once, then recolours and refits the mark every frame. The pulse
// runs on the component's own clock, and Place starts afresh from the current screen and camera,
// so a resize shows on the next update.
void LogoMark::awake() {
    m_meshes.clear();
    for (engine::MeshFilter* mesh : getComponentsInChildren<engine::MeshFilter>(true))
        m_meshes.emplace_back(mesh);
}

void LogoMark::update() {
    m_stateTime += engine::Time::deltaTime();
    const engine::Rgba colour = StackLogo::PulseColor(m_stateTime);
    for (const auto& mesh : m_meshes)
        StackLogo::ColorMesh(mesh.get(), colour);
    Place();
}

void LogoMark::Place() {
    const engine::Camera* camera = m_camera.get();
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    // A zero height would otherwise divide by zero below.
    if (!camera || w <= 0 || h <= 0) return;
    const float pageScale = std::min(w / m_vReference.x, h / m_vReference.y);
    const float worldPerPixel = 2.0f * camera->orthographicSize / h;
    // On a 1080 by 2400 screen pageScale is min(1.5, 1.875) = 1.5, so 620 units ask for 930 pixels
    // and the 0.86 share trims that to 928.8.
    const float widthPixels = std::min(m_fPageWidth * pageScale, m_fWidthShare * w);
    const engine::Vec3 scale(widthPixels * worldPerPixel / std::max(0.001f, m_vSize.x));
    if (node()->localScale() != scale) node()->setLocalScale(scale);
    const engine::Vec3 at = m_vCentre + camera->node()->up() * (m_fPageY * pageScale * worldPerPixel);
    if (node()->position() != at) node()->setPosition(at);
}
