// UIKeepAboveBanner: the banner's height for this screen, then the lift and the shrink that fit the box.
#include "ui/UIKeepAboveBanner.h"

#include <algorithm>

#include "engine/platform/ads/MobileAdSizing.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"

void UIKeepAboveBanner::awake() {
    if (engine::RectTransform* rt = getComponent<engine::RectTransform>()) {
        m_vAuthored = rt->anchoredPosition();
        m_bCaptured = true;
    }
}

void UIKeepAboveBanner::lateUpdate() {
    Fit();
}

void UIKeepAboveBanner::Fit() {
    engine::RectTransform* rt = getComponent<engine::RectTransform>();
    engine::SceneNode* parent = node()->parent();
    if (!rt || !parent || !m_bCaptured) return;
    const engine::Vec2 screen(static_cast<float>(engine::Screen::width()),
                              static_cast<float>(engine::Screen::height()));
    if (screen.x <= 0 || screen.y <= 0) return;
    // The canvas's scale for this screen, evaluated here so a resize is followed the same frame.
    float scale = 1;
    if (const auto* scaler = parent->getComponent<engine::CanvasScaler>();
        scaler && scaler->isActiveAndEnabled())
        scale = scaler->evaluate(screen);
    else if (const auto* canvas = parent->getComponent<engine::Canvas>())
        scale = canvas->scaleFactor();
    const float height = screen.y / scale;
    const float banner =
        engine::MobileAdSizing::pixelSize(engine::MobileAdSize::SmartBanner, screen).y / scale;
    // Parent units, from the parent's bottom edge up.
    const float floor = banner + m_fMargin;
    const float ceiling = height - m_fTopMargin;
    const float boxHeight = m_vBoxMax.y - m_vBoxMin.y;
    float k = 1;
    if (m_bMayShrink && boxHeight > 0) k = std::clamp((ceiling - floor) / boxHeight, 0.05f, 1.0f);
    const float anchorY = rt->anchorMin().y * height; // where the anchored position counts from
    const float lowest = floor - anchorY - k * m_vBoxMin.y;
    const float highest = ceiling - anchorY - k * m_vBoxMax.y;
    // Clear of the banner first: if the box cannot fit, it overflows at the top.
    const float y = std::max(lowest, std::min(m_vAuthored.y, highest));
    const engine::Vec2 want(m_vAuthored.x, y);
    if (rt->anchoredPosition() != want) rt->setAnchoredPosition(want);
    const engine::Vec3 wantScale(k, k, 1);
    if (node()->localScale() != wantScale) node()->setLocalScale(wantScale);
}
