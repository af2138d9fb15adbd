// GraphicRaycaster: rectangle tests over a canvas's graphics.
#include "engine/ui/GraphicRaycaster.h"

#include <algorithm>

#include "engine/scene/SceneNode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiSystem.h"

namespace engine {

Canvas* GraphicRaycaster::canvas() const {
    return node() ? node()->getComponent<Canvas>() : nullptr;
}

// A null result means the pointer is tested without a camera. Overlay canvases get it even if
// worldCamera is set, and so does a ScreenSpaceCamera canvas with no camera assigned. Any other
// mode without its own camera falls back to the UI system's main camera.
const UiCamera* GraphicRaycaster::eventCamera() const {
    const Canvas* c = canvas();
    if (!c || c->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (c->renderMode == RenderMode::ScreenSpaceCamera && !c->worldCamera) return nullptr;
    if (c->worldCamera) return c->worldCamera;
    UiSystem* ui = UiSystem::current();
    return ui ? ui->mainCamera() : nullptr;
}

int GraphicRaycaster::sortOrderPriority() const {
    const Canvas* c = canvas();
    return c && c->renderMode == RenderMode::ScreenSpaceOverlay ? c->effectiveSortingOrder()
                                                                : BaseRaycaster::sortOrderPriority();
}

int GraphicRaycaster::renderOrderPriority() const {
    const Canvas* c = canvas();
    return c && c->renderMode == RenderMode::ScreenSpaceOverlay ? c->renderOrder()
                                                                : BaseRaycaster::renderOrderPriority();
}

void GraphicRaycaster::raycast(const PointerEventData& eventData, std::vector<RaycastResult>& out) {
    Canvas* c = canvas();
    if (!c) return;
    const UiCamera* cam = eventCamera();
    // The list may already hold other raycasters' hits, so the sort and the numbering below start
    // here and leave those alone.
    const std::size_t first = out.size();
    for (Graphic* g : c->graphics()) {
        if (g->depth() == -1 || !g->raycastTarget) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt || !RectTransformUtility::rectangleContainsScreenPoint(*rt, eventData.position, cam))
            continue;
        // The graphic's own filter walks canvas groups and masks, so it runs only once the
        // rectangle test has passed.
        if (!g->raycast(eventData.position, cam)) continue;
        if (ignoreReversedGraphics) {
            const Vec3 forward = g->node()->rotation() * axis::forward;
            const Vec3 view = cam ? cam->forward : axis::forward;
            // Facing the same way as the view gives 1, edge-on gives 0 and turned right round
            // gives -1; only positive values pass, so an edge-on graphic is dropped too.
            if (glm::dot(forward, view) <= 0) continue;
        }
        RaycastResult r;
        r.node = g->node();
        r.module = this;
        // Measured to the node's position, not to the point hit; without a camera it is 0.
        r.distance = cam && c->renderMode != RenderMode::ScreenSpaceOverlay
                         ? glm::length(cam->position - g->node()->position())
                         : 0;
        r.depth = g->depth();
        r.sortingLayer = c->effectiveSortingLayer();
        r.sortingOrder = c->effectiveSortingOrder();
        r.screenPosition = eventData.position;
        out.push_back(r);
    }
    // Later-drawn graphics have greater depths and lie on top, so they come first.
    std::sort(out.begin() + static_cast<std::ptrdiff_t>(first), out.end(),
              [](const RaycastResult& a, const RaycastResult& b) { return a.depth > b.depth; });
    // Indices are given after sorting so they match the final order: with two results already in
    // the list, three new hits get 2, 3 and 4.
    for (std::size_t i = first; i < out.size(); ++i)
        out[i].index = static_cast<int>(i);
}

} // namespace engine
