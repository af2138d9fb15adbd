// TowerFraming: the lens from the width, the height of the top from the title band.
#include "presentation/TowerFraming.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Camera.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneNode.h"

void TowerFraming::awake() {
    Frame();
}

void TowerFraming::update() {
    Frame();
}

float TowerFraming::HalfHeightFor(float height, float safeWidth) const {
    // The visible width is 2 * halfHeight * width / height; the reach must fit the safe part of it.
    return std::max(m_fMinHalfHeight, m_fReach * height / std::max(1.0f, safeWidth));
}

void TowerFraming::Frame() {
    engine::Camera* camera = getComponent<engine::Camera>();
    if (!camera) return;
    const float w = static_cast<float>(engine::Screen::width());
    const float h = static_cast<float>(engine::Screen::height());
    const engine::ScreenArea safe = engine::Screen::safeArea();
    const float halfHeight = HalfHeightFor(h, safe.width);
    camera->orthographic = true;
    camera->orthographicSize = halfHeight;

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
    const engine::Vec3 at = focus - n->forward() * m_fDistance;
    // Unchanged on a steady screen: leave the transform (and what caches on it) alone.
    if (at != n->position()) node()->setPosition(at);
}
