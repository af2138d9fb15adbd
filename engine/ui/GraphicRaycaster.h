// The default raycaster module of a canvas: the graphics whose rectangles contain the pointer.
#pragma once

#include <climits>

#include "engine/ui/BaseRaycaster.h"

namespace engine {

class Canvas;

/// Put it next to a Canvas. Reports every raycast target of that canvas under the pointer that
/// was drawn last frame and is not blocked by a canvas group, greatest depth first.
class GraphicRaycaster : public Behaviour<GraphicRaycaster, BaseRaycaster> {
public:
    bool ignoreReversedGraphics = true;

    Canvas* canvas() const;
    void raycast(const PointerEventData& eventData, std::vector<RaycastResult>& resultAppendList) override;
    const UiCamera* eventCamera() const override;
    int sortOrderPriority() const override;
    int renderOrderPriority() const override;
};

} // namespace engine
