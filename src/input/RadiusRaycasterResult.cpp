// RadiusRaycasterResult: ranking answers across raycasters and their canvases.
#include "input/RadiusRaycasterResult.h"

#include "engine/scene/SceneNode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "input/RadiusRaycaster.h"

namespace {

// Ranks the hits that several raycasters gave for one query. Compare takes the first hit of each
// holder and prefers the one whose inner area contains the pointer, then the smaller squared
// distance, then the canvas order from CanvasCompare, and last the greater depth. Touch priorities
// play no part at this level. Canvases are checked for null before they reach this helper.
bool isFrontCanvas(const engine::Canvas* c) {
    return c->renderMode == engine::RenderMode::ScreenSpaceOverlay ||
           (c->renderMode == engine::RenderMode::ScreenSpaceCamera && !c->worldCamera);
}

engine::Graphic* graphicOf(const RadiusRaycasterResult* r) {
    if (!r || r->m_list.empty() || !r->m_list.front().node) return nullptr;
    return r->m_list.front().node->getComponent<engine::Graphic>();
}

} // namespace

int RadiusRaycasterResult::Compare(const RadiusRaycasterResult* r1, const RadiusRaycasterResult* r2) {
    engine::Graphic* g1 = graphicOf(r1);
    engine::Graphic* g2 = graphicOf(r2);
    // Any missing piece means "neither", which leaves the handler's current best in place.
    if (!g1 || !g2 || g1 == g2 || !r1->m_rayCaster || !r2->m_rayCaster || !r1->m_eventData ||
        !r2->m_eventData)
        return 0;
    float d1 = 0, d2 = 0;
    const bool in1 = RadiusRaycaster::IsWithin(g1, r1->m_rayCaster->eventCamera(), r1->m_eventData->position,
                                               r1->m_rayCaster, d1);
    const bool in2 = RadiusRaycaster::IsWithin(g2, r2->m_rayCaster->eventCamera(), r2->m_eventData->position,
                                               r2->m_rayCaster, d2);
    if (in1 != in2) return in1 ? -1 : 1;
    // Distances matter just when the pointer is outside both areas; inside, both are 0.
    if (!in1 && d1 != d2) return d1 < d2 ? -1 : 1;
    if (const int c = CanvasCompare(r1->m_rayCaster->canvas(), r2->m_rayCaster->canvas()); c != 0) return c;
    if (g1->depth() > g2->depth()) return -1;
    if (g1->depth() < g2->depth()) return 1;
    return 0;
}

int RadiusRaycasterResult::CanvasCompare(const engine::Canvas* c1, const engine::Canvas* c2) {
    if (c1 == c2 || !c1 || !c2) return 0;
    const bool front1 = isFrontCanvas(c1), front2 = isFrontCanvas(c2);
    if (front1 != front2) return front1 ? -1 : 1;
    // The layer outranks the order: layer 2 with order 0 comes before layer 1 with order 100.
    if (c1->sortingLayerId != c2->sortingLayerId) return c1->sortingLayerId > c2->sortingLayerId ? -1 : 1;
    if (c1->sortingOrder != c2->sortingOrder) return c1->sortingOrder > c2->sortingOrder ? -1 : 1;
    return 0;
}
