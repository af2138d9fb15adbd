// LogoPlacement: the band above the tower, in the logo camera's units.
#include "presentation/LogoPlacement.h"

#include <algorithm>
#include <limits>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/Screen.h"
#include "presentation/StackLogo.h"

using engine::Vec2;
using engine::Vec3;

void LogoPlacement::awake() {
    MeasureLetters();
    Place();
}

void LogoPlacement::update() {
    if (engine::Screen::width() != m_placedWidth || engine::Screen::height() != m_placedHeight) Place();
}

void LogoPlacement::MeasureLetters() {
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    const engine::Mat4 toRoot = node()->worldToLocal();
    for (engine::MeshFilter* mesh : getComponentsInChildren<engine::MeshFilter>(true)) {
        const engine::Mat4 m = toRoot * mesh->node()->localToWorld();
        for (const Vec3& p : mesh->mesh().positions) {
            const Vec3 q(m * engine::Vec4(p, 1));
            lo = glm::min(lo, q);
            hi = glm::max(hi, q);
        }
    }
    if (lo.x > hi.x) return;
    m_size = Vec2(hi.x - lo.x, hi.y - lo.y);
    m_centre = (lo + hi) * 0.5f;
}

void LogoPlacement::Place() {
    const engine::Camera* camera = m_logoCamera.get();
    if (!camera) return;
    m_placedWidth = engine::Screen::width();
    m_placedHeight = engine::Screen::height();
    const float w = static_cast<float>(m_placedWidth), h = static_cast<float>(m_placedHeight);

    // The band in pixels (origin lower left): below the top margin, above the tower with a gap.
    const float top = h * (1.0f - m_topMargin);
    float bottom = h * 0.6f;
    if (const engine::Camera* scene = m_sceneCamera.get(); scene && m_towerTop)
        bottom = scene->worldToScreenPoint(m_towerTop->position()).y;
    bottom = std::min(bottom + h * m_towerGap, top - h * 0.05f);

    const float unitsPerPixel = 2.0f * camera->orthographicSize / h;
    const float bandHeight = (top - bottom) * unitsPerPixel - 2.0f * m_motionReach.y;
    const float bandWidth = w * m_widthShare * unitsPerPixel - 2.0f * m_motionReach.x;
    const float tallest = h * m_maxHeightShare * unitsPerPixel;
    const float scale = std::max(0.01f, std::min({bandWidth / m_size.x, bandHeight / m_size.y, tallest / m_size.y}));

    const Vec3 centre = camera->view().screenToWorld({w * 0.5f, (top + bottom) * 0.5f, m_depth});
    node()->setLocalScale(Vec3(scale));
    // The letters' centre, not the root's origin, goes to the band's centre.
    const Vec3 rest = centre - node()->rotation() * (m_centre * scale);
    StackLogo* logo = getComponent<StackLogo>();
    if (m_placed && logo) {
        // Already gliding: its whole path moves, so the motion carries on from where it is.
        const Vec3 shift = rest - logo->m_orgPos;
        logo->m_orgPos += shift;
        logo->m_pos += shift;
    } else {
        node()->setPosition(rest); // the logo takes this as its resting place when it wakes
    }
    m_placed = true;
}
