// UIKeepAboveBanner: the banner's height for this screen, then the lift and the shrink that fit the box.
#include "ui/UIKeepAboveBanner.h"

#include <algorithm>

#include "engine/platform/ads/MobileAdSizing.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SafeAreaFitter.h"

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
    // The parent may be the canvas or a safe area inside it: the canvas's own scaler decides.
    float scale = 1;
    engine::Canvas* canvas = engine::Canvas::findFor(parent);
    const engine::SceneNode* canvasNode = canvas ? canvas->rootCanvas()->node() : parent;
    if (const auto* scaler = canvasNode->getComponent<engine::CanvasScaler>();
        scaler && scaler->isActiveAndEnabled())
        scale = scaler->evaluate(screen);
    else if (canvas)
        scale = canvas->rootCanvas()->scaleFactor();
    // The parent's extent in screen pixels: the screen, or the safe area when the parent follows it.
    const engine::ScreenInsets& insets = engine::Screen::safeAreaInsets();
    const bool inSafeArea = parent->getComponent<engine::SafeAreaFitter>() != nullptr;
    const engine::ScreenArea safe = engine::Screen::safeArea();
    const float parentBottom = inSafeArea ? safe.y : 0.0f;
    const float height = (inSafeArea ? safe.height : screen.y) / scale;
    // The banner sits on the safe area's bottom edge, as a phone's network places it.
    const engine::Vec2 bannerRoom = engine::MobileAdSizing::safeSize(screen, insets);
    const float bannerTop =
        static_cast<float>(insets.bottom) +
        engine::MobileAdSizing::pixelSize(engine::MobileAdSizing::fittingSize(bannerRoom), bannerRoom).y;
    const float topInset = inSafeArea ? 0.0f : static_cast<float>(insets.top) / scale;
    // Parent units, from the parent's bottom edge up.
    const float floor = (bannerTop - parentBottom) / scale + m_fMargin;
    const float ceiling = height - m_fTopMargin - topInset;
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
