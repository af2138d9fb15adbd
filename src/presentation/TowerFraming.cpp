// TowerFraming: the lens from the width, the height of the top from the title band.
#include "presentation/TowerFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/math/VectorMath.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Screen.h"
#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"
#include "game/TheStack.h"
#include "util/Math.h"

void TowerFraming::awake() {
    Frame();
}

void TowerFraming::update() {
    const TheStack* stack = m_stack.get();
    if (stack && stack->Dead())
        m_fPullBack =
            std::min(1.0f, m_fPullBack + engine::Time::deltaTime() / std::max(0.001f, m_fPullBackSeconds));
    else
        m_fPullBack = 0;
    Frame();
}

float TowerFraming::HalfHeightFor(float height, float safeWidth) const {
    // The visible width is 2 * halfHeight * width / height; the reach must fit the safe part of it.
    return std::max(m_fMinHalfHeight, m_fReach * height / std::max(1.0f, safeWidth));
}

TowerFraming::Shot TowerFraming::RunShot(float w, float h) const {
    const engine::ScreenArea safe = engine::Screen::safeArea();
    const float halfHeight = HalfHeightFor(h, safe.width);
    const engine::SceneNode* n = node();
    const engine::Vec3 up = n->up();
    const engine::Vec3 right = n->right();
    const float pixelsPerUnit = h / (2.0f * halfHeight);
    // How far up the screen the tile reaches above the top's centre: across the tower and its height.
    const float across = std::sqrt(up.x * up.x + up.z * up.z);
    const float reachUp = (m_fReach * across + m_fTileHeight * std::max(0.0f, up.y)) * pixelsPerUnit;

    const float pageScale = std::min(w / m_vReference.x, h / m_vReference.y);
    const float bandBottom = safe.y + safe.height - (m_fTitleBand + m_fMargin) * pageScale;
    const float topY = std::min(m_fPreferredTop * h, bandBottom - reachUp);
    const float topX = safe.x + safe.width * 0.5f;

    // The camera's centre is the screen's centre: move it so the top lands at (topX, topY).
    const engine::Vec3 focus =
        m_vTop - up * ((topY - h * 0.5f) / pixelsPerUnit) - right * ((topX - w * 0.5f) / pixelsPerUnit);
    return {halfHeight, focus - n->forward() * m_fDistance};
}

TowerFraming::Shot TowerFraming::WholeTowerShot(float w, float h, const Shot& run) const {
    const TheStack* stack = m_stack.get();
    if (!stack) return run;
    const engine::SceneNode* n = node();
    const engine::Vec3 up = n->up(), right = n->right(), forward = n->forward();
    // The standing tiles' corners across and up the view (a fallen tile carries a body).
    float lowU = 1e9f, highU = -1e9f, lowR = 1e9f, highR = -1e9f;
    for (const auto& ref : stack->theStack) {
        const engine::SceneNode* tile = ref.get();
        if (!tile || !tile->activeInHierarchy() || tile->getComponent<engine::Rigidbody>()) continue;
        for (int corner = 0; corner < 8; ++corner) {
            const engine::Vec3 local((corner & 1) ? 0.5f : -0.5f, (corner & 2) ? 0.5f : -0.5f,
                                     (corner & 4) ? 0.5f : -0.5f);
            const engine::Vec3 p = tile->transformPoint(local);
            lowU = std::min(lowU, engine::dot(p, up));
            highU = std::max(highU, engine::dot(p, up));
            lowR = std::min(lowR, engine::dot(p, right));
            highR = std::max(highR, engine::dot(p, right));
        }
    }
    if (lowU > highU) return run;
    const engine::ScreenArea safe = engine::Screen::safeArea();
    const float band = std::max(0.05f, m_fWholeTop - m_fWholeBottom);
    const float fitHeight = (highU - lowU) * 0.5f / band;
    const float fitWidth = (highR - lowR) * 0.5f * h / std::max(1.0f, safe.width * m_fWholeWidth);
    const float halfHeight = std::max({run.halfHeight, fitHeight, fitWidth});
    const float pixelsPerUnit = h / (2.0f * halfHeight);
    // The tower's middle goes to the middle of the band, and of the safe area across.
    const float midY = h * (m_fWholeBottom + m_fWholeTop) * 0.5f;
    const float midX = safe.x + safe.width * 0.5f;
    const float centreU = (lowU + highU) * 0.5f - (midY - h * 0.5f) / pixelsPerUnit;
    const float centreR = (lowR + highR) * 0.5f - (midX - w * 0.5f) / pixelsPerUnit;
    // Along the view the camera stays where the run's framing had it.
    const engine::Vec3 focus = up * centreU + right * centreR + forward * engine::dot(run.at, forward);
    return {halfHeight, focus};
}

void TowerFraming::Frame() {
    engine::Camera* camera = getComponent<engine::Camera>();
    if (!camera) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    Shot shot = RunShot(w, h);
    if (m_fPullBack > 0) {
        const Shot whole = WholeTowerShot(w, h, shot);
        const float t = PW::Math::SmoothIn(m_fPullBack);
        shot = {shot.halfHeight + (whole.halfHeight - shot.halfHeight) * t,
                shot.at + (whole.at - shot.at) * t};
    }
    camera->orthographic = true;
    camera->orthographicSize = shot.halfHeight;
    // Unchanged on a steady screen: leave the transform (and what caches on it) alone.
    if (shot.at != node()->position()) node()->setPosition(shot.at);
}
