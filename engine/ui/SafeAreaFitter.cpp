// SafeAreaFitter: the safe area as anchors.
#include "engine/ui/SafeAreaFitter.h"

#include "engine/ui/RectTransform.h"

namespace engine {

// Stretches an element over the safe area by turning that area into anchor fractions, and repeats
// this when the screen size or the insets differ from those last applied.
void SafeAreaFitter::safeAnchors(Vec2& min, Vec2& max) {
    const ScreenArea area = Screen::safeArea();
    const Vec2 screen(static_cast<float>(Screen::width()), static_cast<float>(Screen::height()));
    min = Vec2(area.x, area.y) / screen;
    max = Vec2(area.x + area.width, area.y + area.height) / screen;
}

void SafeAreaFitter::onEnable() {
    apply();
}

void SafeAreaFitter::lateUpdate() {
    if (Screen::width() != m_width || Screen::height() != m_height || !(Screen::safeAreaInsets() == m_insets))
        apply();
}

void SafeAreaFitter::apply() {
    // Recorded before the early return, so a missing RectTransform is not looked up again until
    // the screen changes or the component is enabled.
    m_width = Screen::width();
    m_height = Screen::height();
    m_insets = Screen::safeAreaInsets();
    RectTransform* rt = getComponent<RectTransform>();
    if (!rt) return;
    Vec2 min, max;
    safeAnchors(min, max);
    if (rt->anchorMin() != min || rt->anchorMax() != max) rt->setAnchors(min, max);
    if (rt->sizeDelta() != Vec2(0)) rt->setSizeDelta(Vec2(0));
    if (rt->pivot() != Vec2(0.5f)) rt->setPivot(Vec2(0.5f));
    // Comes last because anchor and pivot changes preserve the anchored position and do not reset
    // it.
    rt->setAnchoredPosition(Vec2(0));
}

} // namespace engine
