// LogoPlacement: the band above the tower, in the logo camera's units.
#include "presentation/LogoPlacement.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/math/Euler.h"
#include "engine/math/VectorMath.h"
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
            lo = engine::min(lo, q);
            hi = engine::max(hi, q);
        }
    }
    if (lo.x > hi.x) return;
    m_size = Vec2(hi.x - lo.x, hi.y - lo.y);
    m_centre = (lo + hi) * 0.5f;
    m_extent = (hi - lo) * 0.5f;
}

void LogoPlacement::MeasureMotion(const engine::Camera& camera) {
    // The slowest sway term turns once in 2π / 0.05 s: sampling that long covers every pose.
    const Vec3 right = camera.node()->right(), up = camera.node()->up();
    const engine::Quat frame = node()->parent() ? node()->parent()->rotation() : engine::Quat(1, 0, 0, 0);
    m_floatLow = Vec2(std::numeric_limits<float>::max());
    m_floatHigh = Vec2(-std::numeric_limits<float>::max());
    m_swayHalf = Vec2(0);
    constexpr int kSamples = 1300;
    for (int i = 0; i < kSamples; ++i) {
        const float t = static_cast<float>(i) * 0.1f;
        const Vec3 offset = StackLogo::FloatOffset(t);
        const Vec2 o(engine::dot(offset, right), engine::dot(offset, up));
        m_floatLow = engine::min(m_floatLow, o);
        m_floatHigh = engine::max(m_floatHigh, o);
        const engine::Quat sway = frame * engine::quatFromEuler(StackLogo::SwayAngles(t));
        for (int c = 0; c < 8; ++c) {
            const Vec3 corner =
                m_centre + m_extent * Vec3((c & 1) ? 1 : -1, (c & 2) ? 1 : -1, (c & 4) ? 1 : -1);
            const Vec3 p = sway * corner;
            m_swayHalf =
                engine::max(m_swayHalf, Vec2(std::abs(engine::dot(p, right)), std::abs(engine::dot(p, up))));
        }
    }
}

float LogoPlacement::TowerTopOnScreen(float fallback) const {
    const engine::Camera* scene = m_sceneCamera.get();
    const engine::SceneNode* towerTop = m_towerTop.get();
    if (!scene || !towerTop) return fallback;
    const engine::CameraView view = scene->view();
    const Vec3 centre = towerTop->position() + Vec3(0, m_towerHeight, 0);
    float highest = -std::numeric_limits<float>::max();
    constexpr int kSteps = 32;
    for (int i = 0; i < kSteps; ++i) {
        const float a = static_cast<float>(i) * (6.2831853f / kSteps);
        const Vec3 p = centre + Vec3(std::cos(a), 0, std::sin(a)) * m_towerReach;
        highest = std::max(highest, view.worldToScreen(p).y);
    }
    return highest;
}

float LogoPlacement::GlideFor(const engine::Camera& camera, float viewHalfWidth, float scale) const {
    // The letters' centre rests mid-screen and reaches its sway's half width plus half the float's
    // range to either side; a small margin keeps the lit edges' last pixels off too.
    const float reach = m_swayHalf.x * scale + (m_floatHigh.x - m_floatLow.x) * 0.5f;
    const float onScreen = (viewHalfWidth + reach) * 1.02f;
    // The glide runs along X, which the camera sees a little turned: a unit of it is less on screen.
    const float perUnit = std::max(0.1f, std::abs(camera.node()->right().x));
    // The first step (a tenth of the way) is taken before the logo is first drawn.
    return onScreen / perUnit / 0.9f;
}

void LogoPlacement::Place() {
    const engine::Camera* camera = m_logoCamera.get();
    if (!camera) return;
    m_placedWidth = engine::Screen::width();
    m_placedHeight = engine::Screen::height();
    const float w = static_cast<float>(m_placedWidth), h = static_cast<float>(m_placedHeight);

    // The band in pixels (origin lower left): below the top margin, above the tower with a gap.
    const float top = h * (1.0f - m_topMargin);
    const float bottom = std::min(TowerTopOnScreen(h * 0.6f) + h * m_towerGap, top - h * 0.05f);

    if (!m_measured) {
        MeasureMotion(*camera);
        m_measured = true;
    }
    // The letters at any pose of their cycle, plus the float's range, must fit the band.
    const float unitsPerPixel = 2.0f * camera->orthographicSize / h;
    const Vec2 floatSpan = m_floatHigh - m_floatLow;
    const float bandHeight = (top - bottom) * unitsPerPixel - floatSpan.y;
    const float bandWidth = w * m_widthShare * unitsPerPixel - floatSpan.x;
    const float tallest = h * m_maxHeightShare * unitsPerPixel;
    const float scale = std::max(0.01f, std::min({bandWidth / (2.0f * m_swayHalf.x),
                                                  bandHeight / (2.0f * m_swayHalf.y), tallest / m_size.y}));

    // The float swings around the middle of its range, so that middle goes to the band's centre.
    const Vec2 floatMid = (m_floatHigh + m_floatLow) * 0.5f;
    const Vec3 centre = camera->view().screenToWorld({w * 0.5f, (top + bottom) * 0.5f, m_depth}) -
                        camera->node()->right() * floatMid.x - camera->node()->up() * floatMid.y;
    node()->setLocalScale(Vec3(scale));
    m_glide = GlideFor(*camera, w * 0.5f * unitsPerPixel, scale);
    // The letters' centre, not the root's origin, goes to the band's centre.
    const Vec3 rest = centre - node()->rotation() * (m_centre * scale);
    StackLogo* logo = getComponent<StackLogo>();
    if (logo) logo->m_fGlide = m_glide; // before the logo wakes, it starts that far off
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
