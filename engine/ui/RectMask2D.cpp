// RectMask2D: the hit filter; drawing is clipped by the UI system's walk.
#include "engine/ui/RectMask2D.h"

#include "engine/scene/SceneNode.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiKinds.h"

namespace engine {

// Rejects a screen point that falls outside an active mask on a node or on one of its ancestors,
// by walking the parent chain to the root and testing each mask's rectangle.
RectMask2D::RectMask2D() {
    setKindTag(static_cast<std::uint16_t>(UiKind::RectMask2D));
}

bool RectMask2D::admits(const SceneNode& node, Vec2 screenPoint, const UiCamera* eventCamera) {
    for (const SceneNode* n = &node; n; n = n->parent()) {
        const auto* mask = findUiComponent<RectMask2D>(*n, UiKind::RectMask2D);
        if (!mask || !mask->isActiveAndEnabled()) continue;
        RectTransform* rt = RectTransform::of(n);
        // A single miss rejects the point, which is how nested masks intersect. A mask on a node
        // without a RectTransform has no rectangle to test and lets the point through.
        if (rt && !RectTransformUtility::rectangleContainsScreenPoint(*rt, screenPoint, eventCamera))
            return false;
    }
    return true;
}

} // namespace engine
