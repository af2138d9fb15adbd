// CanvasScaler: the scale-with-screen-size formulas.
#include "engine/ui/CanvasScaler.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiKinds.h"

namespace engine {

CanvasScaler::CanvasScaler() {
    setKindTag(static_cast<std::uint16_t>(UiKind::CanvasScaler));
}

float CanvasScaler::evaluate(Vec2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    const Vec2 ref = glm::max(referenceResolution, Vec2(1));
    screen = glm::max(screen, Vec2(1));
    const Vec2 ratio = screen / ref;
    switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
        return std::min(ratio.x, ratio.y);
    case ScreenMatchMode::Shrink:
        return std::max(ratio.x, ratio.y);
    case ScreenMatchMode::MatchWidthOrHeight:
        break;
    }
    // Blending the logarithms keeps a doubled width and a halved height neutral at match 0.5.
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    const float logScale = std::log2(ratio.x) * (1 - match) + std::log2(ratio.y) * match;
    return std::exp2(logScale);
}

} // namespace engine
