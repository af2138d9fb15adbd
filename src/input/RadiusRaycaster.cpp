// RadiusRaycaster: touch areas, the preference rules between candidates, and the full query.
#include "input/RadiusRaycaster.h"

#include <algorithm>
#include <climits>
#include <limits>

#include "engine/math/VectorMath.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UiKinds.h"
#include "engine/ui/UiSystem.h"
#include "input/RadiusRaycastHandler.h"
#include "input/RadiusTouchUI.h"

using engine::Canvas;
using engine::Graphic;
using engine::RenderMode;
using engine::UiCamera;
using engine::Vec2;

namespace {

// Finds the graphic a pointer hits on one canvas, counting touches that land near a graphic as
// well as on it. RaycastManual drives the query: it checks the screen bounds, measures how far
// away blocking physics objects are, asks the static Raycast for one preferred graphic, then drops
// that graphic if it faces away or lies behind the blocker. The static Raycast collects candidates
// with the area helpers below and picks one through CompareGraphics. The candidate list is static
// and shared, so one query must finish before another starts.
struct Sides {
    float left = 0, top = 0, right = 0, bottom = 0;
};

RadiusTouchUI* touchOf(const Graphic* g) {
    return engine::findTagged<RadiusTouchUI>(*g->node(), RadiusTouchUI::kKindTag);
}

// No component, or a switched-off offset, gives four zeros, which leaves the rectangle at its own
// size.
Sides innerBorderOf(const RadiusTouchUI* c) {
    if (!c || !c->m_useInnerBorderOffset) return {};
    return {c->m_innerBorderOffsetLeft, c->m_innerBorderOffsetTop, c->m_innerBorderOffsetRight,
            c->m_innerBorderOffsetBottom};
}

// A component's own radii replace the caster's instead of adding to them. A component without its
// own radii takes the caster's values even when m_globalRadiusOverload is off, since that flag
// matters only to graphics with no component.
Sides radiiOf(const RadiusTouchUI* c, const RadiusRaycaster* caster) {
    if (c && c->m_overloadGlobalTouchRadius)
        return {c->m_touchRadiusLeft, c->m_touchRadiusTop, c->m_touchRadiusRight, c->m_touchRadiusBottom};
    const float x = caster ? caster->m_globalRadiusOverloadX : 10.0f;
    const float y = caster ? caster->m_globalRadiusOverloadY : 10.0f;
    return {x, y, x, y};
}

bool inArea(Graphic* g, const UiCamera* cam, Vec2 pointer, Sides s) {
    engine::RectTransform* rt = g->rectTransform();
    // The sides are passed as left, bottom, right, top, which is not the order in which Sides
    // declares them.
    return rt && engine::RectTransformUtility::expandedRectangleContainsScreenPoint(*rt, pointer, cam, s.left,
                                                                                    s.bottom, s.right, s.top);
}

bool inInnerArea(Graphic* g, const UiCamera* cam, Vec2 pointer) {
    return inArea(g, cam, pointer, innerBorderOf(touchOf(g)));
}

bool inTouchArea(Graphic* g, const UiCamera* cam, Vec2 pointer, const RadiusRaycaster* caster) {
    const RadiusTouchUI* c = touchOf(g);
    if (!c && !(caster && caster->m_globalRadiusOverload)) return inArea(g, cam, pointer, {});
    // Border and radius add up per side: a left border of 5 with a radius of 10 moves the left
    // edge out by 15.
    const Sides inner = innerBorderOf(c), radius = radiiOf(c, caster);
    return inArea(g, cam, pointer,
                  {inner.left + radius.left, inner.top + radius.top, inner.right + radius.right,
                   inner.bottom + radius.bottom});
}

// The greater depth is preferred. Equal depths give 0, and the selection loop then keeps the
// graphic it already has.
int depthRule(const Graphic* g1, const Graphic* g2) {
    if (g1->depth() > g2->depth()) return -1;
    if (g1->depth() < g2->depth()) return 1;
    return 0;
}

// Callers subtract in long long, because a sorting order of -1 gives 2147483648, one more than an
// int holds; it is clamped to 2147483647.
int clampedPriority(long long v) {
    return static_cast<int>(std::clamp<long long>(v, INT_MIN, INT_MAX));
}

} // namespace

RadiusRaycaster::RadiusRaycaster() = default;
RadiusRaycaster::RadiusRaycaster(const RadiusRaycaster&) = default;

void RadiusRaycaster::awake() {
    constexpr std::size_t kCandidates = 32;
    m_RaycastResults.reserve(kCandidates);
    if (s_SortedGraphics.capacity() < kCandidates) s_SortedGraphics.reserve(kCandidates);
}
RadiusRaycaster::~RadiusRaycaster() = default;

Canvas* RadiusRaycaster::canvas() {
    // Only a found canvas is cached, so a raycaster without one looks again on every call.
    if (!m_Canvas && node()) m_Canvas = node()->getComponent<Canvas>();
    return m_Canvas.get();
}

// A null result makes RaycastManual skip the blocking casts and use distance 0. The main camera is
// the fallback only for a canvas that is neither overlay nor camera-space and has no camera of its
// own.
const UiCamera* RadiusRaycaster::cameraFor(const Canvas* c) const {
    if (!c || c->renderMode == RenderMode::ScreenSpaceOverlay) return nullptr;
    if (c->renderMode == RenderMode::ScreenSpaceCamera && !c->worldCamera) return nullptr;
    if (c->worldCamera) return c->worldCamera;
    engine::UiSystem* ui = engine::UiSystem::current();
    return ui ? ui->mainCamera() : nullptr;
}

const UiCamera* RadiusRaycaster::eventCamera() const {
    // canvas() fills its cache and so cannot be const; the cast lets this const override share the
    // lookup.
    return cameraFor(const_cast<RadiusRaycaster*>(this)->canvas());
}

int RadiusRaycaster::sortOrderPriority() const {
    const Canvas* c = const_cast<RadiusRaycaster*>(this)->canvas();
    if (c && c->renderMode == RenderMode::ScreenSpaceOverlay)
        return clampedPriority(2147483647LL - c->sortingOrder);
    return BaseRaycaster::sortOrderPriority();
}

int RadiusRaycaster::renderOrderPriority() const {
    const Canvas* c = const_cast<RadiusRaycaster*>(this)->canvas();
    if (c && c->renderMode == RenderMode::ScreenSpaceOverlay)
        return clampedPriority(2147483647LL - c->renderOrder());
    return BaseRaycaster::renderOrderPriority();
}

void RadiusRaycaster::raycast(const engine::PointerEventData& eventData,
                              std::vector<engine::RaycastResult>& out) {
    Raycast(eventData, out);
}

void RadiusRaycaster::Raycast(const engine::PointerEventData& eventData,
                              std::vector<engine::RaycastResult>& out) {
    if (!RadiusRaycastHandler::I()) RaycastManual(eventData, out);
}

void RadiusRaycaster::RaycastManual(const engine::PointerEventData& eventData,
                                    std::vector<engine::RaycastResult>& out) {
    Canvas* c = canvas();
    if (!c) return;
    const UiCamera* cam = eventCamera();
    const Vec2 screen(static_cast<float>(engine::Screen::width()),
                      static_cast<float>(engine::Screen::height()));
    // The camera covers the whole screen, so its viewport coordinates are the screen's.
    const Vec2 viewport = eventData.position / screen;
    // Both edges count as inside: on a screen 1000 wide, x = 1000 gives exactly 1 and passes,
    // while 1001 is rejected.
    if (viewport.x < 0 || viewport.x > 1 || viewport.y < 0 || viewport.y > 1) return;

    // The maximum stands for "nothing blocks" and lets any ordinary distance pass the test further
    // down.
    float hitDistance = std::numeric_limits<float>::max();
    if (c->renderMode != RenderMode::ScreenSpaceOverlay && blockingObjects != BlockingObjects::None && cam) {
        const engine::UiRay ray = cam->screenPointToRay(eventData.position, screen);
        const float length = cam->farClip - cam->nearClip;
        float d = 0;
        if ((blockingObjects == BlockingObjects::ThreeD || blockingObjects == BlockingObjects::All) &&
            s_raycast3D && s_raycast3D(ray, length, m_BlockingMask, d))
            hitDistance = d;
        // The nearer blocker counts: after a 3D hit at 8, a 2D hit at 5 lowers the limit to 5, but
        // one at 9 leaves it at 8.
        if ((blockingObjects == BlockingObjects::TwoD || blockingObjects == BlockingObjects::All) &&
            s_raycast2D && s_raycast2D(ray, length, m_BlockingMask, d) && d < hitDistance)
            hitDistance = d;
    }

    m_RaycastResults.clear();
    // This yields one graphic at most. If the checks in the loop reject it, the query ends without
    // a hit and no runner-up is tried.
    Raycast(c, cam, eventData.position, m_RaycastResults, this);
    for (Graphic* g : m_RaycastResults) {
        if (ignoreReversedGraphics) {
            const engine::Vec3 forward = g->node()->rotation() * engine::axis::forward;
            const engine::Vec3 view = cam ? cam->forward : engine::axis::forward;
            // A graphic turned half round gives -1 and one seen exactly edge-on gives 0; both are
            // skipped.
            if (engine::dot(forward, view) <= 0) continue;
        }
        // Measured to the canvas node, not to the graphic, so all graphics of one canvas share the
        // same distance.
        const float distance = !cam || c->renderMode == RenderMode::ScreenSpaceOverlay
                                   ? 0.0f
                                   : engine::length(cam->position - c->node()->position());
        // A blocker at exactly the same distance wins.
        if (distance >= hitDistance) continue;
        engine::RaycastResult r;
        r.node = g->node();
        r.module = this;
        r.distance = distance;
        // The list may already hold hits from other modules: with two in it, this one gets index
        // 2.
        r.index = static_cast<int>(out.size());
        r.depth = g->depth();
        out.push_back(r);
    }
}

void RadiusRaycaster::Raycast(Canvas* canvas, const UiCamera* eventCamera, Vec2 pointerPosition,
                              std::vector<Graphic*>& results, RadiusRaycaster* caster) {
    // Cleared before the null check, so no pointers from the previous query stay behind when there
    // is no canvas.
    s_SortedGraphics.clear();
    if (!canvas) return;
    for (Graphic* g : canvas->graphics()) {
        if (g->depth() == -1 || !g->raycastTarget) continue;
        if (!inTouchArea(g, eventCamera, pointerPosition, caster)) continue;
        if (g->raycast(pointerPosition, eventCamera)) s_SortedGraphics.push_back(g);
    }
    if (s_SortedGraphics.empty()) return;
    // Only the first of the sorted candidates is used, so a selection pass does: it needs no
    // consistent ordering from the comparison (equal distances prefer the second argument).
    Graphic* best = s_SortedGraphics.front();
    for (std::size_t i = 1; i < s_SortedGraphics.size(); ++i)
        if (CompareGraphics(s_SortedGraphics[i], best, eventCamera, pointerPosition, caster) < 0)
            best = s_SortedGraphics[i];
    results.push_back(best);
}

// With two components, or with the caster's global radius on, the order is: higher priority (only
// if both have components), pointer in the inner area, smaller distance, depth. With one
// component, High wins and Low loses outright; otherwise that graphic loses unless the pointer is
// in its inner area, where depth decides. With none, depth alone decides.
int RadiusRaycaster::CompareGraphics(Graphic* g1, Graphic* g2, const UiCamera* eventCamera,
                                     Vec2 pointerPosition, RadiusRaycaster* caster) {
    if (g1 == g2) return 0;
    const RadiusTouchUI* c1 = touchOf(g1);
    const RadiusTouchUI* c2 = touchOf(g2);
    if ((c1 && c2) || (caster && caster->m_globalRadiusOverload)) {
        if (c1 && c2 && c1->m_priority != c2->m_priority) return c1->m_priority > c2->m_priority ? -1 : 1;
        const bool in1 = inInnerArea(g1, eventCamera, pointerPosition);
        const bool in2 = inInnerArea(g2, eventCamera, pointerPosition);
        if (in1 != in2) return in1 ? -1 : 1;
        // Both are outside here, since in1 equals in2. Distance settles it without looking at
        // depth: 3 units away beats 5, as 9 < 25.
        if (!in1) {
            float d1 = 0, d2 = 0;
            IsWithin(g1, eventCamera, pointerPosition, caster, d1);
            IsWithin(g2, eventCamera, pointerPosition, caster, d2);
            return d1 < d2 ? -1 : 1;
        }
    } else if (c1) {
        if (c1->m_priority == RadiusTouchUI::Priority::High) return -1;
        if (c1->m_priority == RadiusTouchUI::Priority::Low) return 1;
        if (!inInnerArea(g1, eventCamera, pointerPosition)) return 1;
    } else if (c2) {
        if (c2->m_priority == RadiusTouchUI::Priority::High) return 1;
        if (c2->m_priority == RadiusTouchUI::Priority::Low) return -1;
        if (!inInnerArea(g2, eventCamera, pointerPosition)) return -1;
    }
    return depthRule(g1, g2);
}

// Measures to the inner area only; touch radii are left out, so overlapping touch zones are ranked
// by how close the pointer is to each graphic itself.
bool RadiusRaycaster::IsWithin(Graphic* g, const UiCamera* eventCamera, Vec2 pointerPosition,
                               RadiusRaycaster*, float& bestDistances) {
    bestDistances = 1000000.0f;
    engine::RectTransform* rt = g ? g->rectTransform() : nullptr;
    if (!rt) return false;
    const Sides inner = innerBorderOf(touchOf(g));
    const engine::UiRect area = rt->rect().expanded(inner.left, inner.bottom, inner.right, inner.top);
    Vec2 p;
    // If the pointer cannot be mapped into the rectangle, these values remain and give 2e12, so
    // the graphic loses to any that could be measured.
    Vec2 distance(1000000.0f, 1000000.0f);
    bool inside = false;
    if (engine::RectTransformUtility::screenPointToLocalPointInRectangle(*rt, pointerPosition, eventCamera,
                                                                         p)) {
        inside = area.contains(p);
        // Each axis is 0 within the area's span, otherwise the gap to the nearer edge. For x from
        // 0 to 100, a pointer at x = 104 and 3 below the area gives 16 + 9 = 25.
        distance.y = p.y < area.yMin() ? area.yMin() - p.y : p.y > area.yMax() ? p.y - area.yMax() : 0.0f;
        distance.x = p.x < area.xMin() ? area.xMin() - p.x : p.x > area.xMax() ? p.x - area.xMax() : 0.0f;
    }
    bestDistances = distance.x * distance.x + distance.y * distance.y;
    return inside;
}

// The y axis is flipped to count from the top. With a screen height of 1000, position (200, 300),
// size 100 by 40 and a centred pivot, x is 200 - 50 = 150 and y is 1000 - 300 - 20 = 680. Rotation
// is not taken into account.
engine::UiRect RadiusRaycaster::RectTransformToScreenSpace(engine::RectTransform* transform) {
    if (!transform || !transform->node()) return {};
    const Vec2 size = transform->rect().size() * Vec2(transform->node()->lossyScale());
    const engine::Vec3 position = transform->node()->position();
    const Vec2 pivot = transform->pivot();
    return {position.x - size.x * pivot.x,
            static_cast<float>(engine::Screen::height()) - position.y - size.y * (1 - pivot.y), size.x,
            size.y};
}

void RadiusRaycaster::onEnable() {
    if (RadiusRaycastHandler* arbiter = RadiusRaycastHandler::I()) arbiter->AddToList(this);
}

void RadiusRaycaster::onDisable() {
    // The handler clears its instance when destroyed, so it can be gone before this raycaster is
    // disabled; there is then no list to leave.
    if (RadiusRaycastHandler* arbiter = RadiusRaycastHandler::I()) arbiter->RemoveFromList(this);
}
