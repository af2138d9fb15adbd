// EventSystem: per-pointer press, click and drag tracking over the raycaster modules.
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/runtime/Input.h"
#include "engine/runtime/Time.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/UiSystem.h"

namespace engine {

// Turns mouse and touch state into press, drag, release and click calls on scene nodes. Each
// pointer id has a slot holding its event data and its latest raycast; process() moves the slot to
// the new position, raycasts at press and release, and passes it to processPress, processDrag or
// processRelease. Questions such as pointerOverUi() use the same slot, so a raycast already made
// for that frame and position is reused. What processPress stores steers the later steps until
// processRelease clears it.
EventSystem::EventSystem() {
    m_modules.reserve(32);
    m_results.reserve(64);
    m_slots.reserve(16);
}

EventSystem* EventSystem::current() {
    UiSystem* ui = UiSystem::current();
    return ui ? &ui->eventSystem() : nullptr;
}

// Null and a module already in the list are ignored, since a second entry would report its hits
// twice. The list holds plain pointers that raycastAll dereferences, so a module must be removed
// before it is destroyed.
void EventSystem::addModule(BaseRaycaster* module) {
    if (module && std::find(m_modules.begin(), m_modules.end(), module) == m_modules.end())
        m_modules.push_back(module);
}

void EventSystem::removeModule(BaseRaycaster* module) {
    std::erase(m_modules, module);
}

// Hits from different modules are ranked by module first: higher camera depth if both have a
// camera, then higher sort order, then higher render order, a missing module counting as lowest in
// both orders. Ties fall through to the hits' own values.
bool EventSystem::resultBefore(const RaycastResult& a, const RaycastResult& b) {
    if (a.module != b.module) {
        const UiCamera* ca = a.module ? a.module->eventCamera() : nullptr;
        const UiCamera* cb = b.module ? b.module->eventCamera() : nullptr;
        if (ca && cb && ca->depth != cb->depth) return ca->depth > cb->depth;
        const int sa = a.module ? a.module->sortOrderPriority() : INT_MIN;
        const int sb = b.module ? b.module->sortOrderPriority() : INT_MIN;
        if (sa != sb) return sa > sb;
        const int ra = a.module ? a.module->renderOrderPriority() : INT_MIN;
        const int rb = b.module ? b.module->renderOrderPriority() : INT_MIN;
        if (ra != rb) return ra > rb;
    }
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    // Depth counts only within one module. There, with layer and order equal, depth 7 beats depth
    // 3 even when it is farther away.
    if (a.module == b.module && a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    // std::sort does not keep equal elements in order, so the index settles what is still tied.
    return a.index < b.index;
}

void EventSystem::raycastAll(const PointerEventData& eventData, std::vector<RaycastResult>& results) {
    results.clear();
    // Index loop: a module's raycast may enable or disable other modules.
    for (std::size_t i = 0; i < m_modules.size(); ++i) {
        BaseRaycaster* m = m_modules[i];
        if (m->isActiveAndEnabled()) m->raycast(eventData, results);
    }
    std::sort(results.begin(), results.end(), resultBefore);
}

// Slots are never removed, so a finger id that comes back finds its old data. An append beyond the
// capacity (16 reserved) moves the slots and invalidates references to them.
EventSystem::Slot& EventSystem::slot(int pointerId) {
    for (Slot& s : m_slots)
        if (s.data.pointerId == pointerId) return s;
    m_slots.emplace_back();
    m_slots.back().data.pointerId = pointerId;
    return m_slots.back();
}

// A slot made only by a pointerOverUi() question is not yet seen, so the answer stays nullptr
// until process() has handled the pointer.
const PointerEventData* EventSystem::pointer(int pointerId) const {
    for (const Slot& s : m_slots)
        if (s.data.pointerId == pointerId && s.seen) return &s.data;
    return nullptr;
}

const RaycastResult& EventSystem::raycastFor(Slot& s, Vec2 position) {
    const std::uint64_t frame = Time::frameCount();
    if (s.raycastFrame == frame && s.raycastPosition == position) return s.data.pointerCurrentRaycast;
    s.raycastFrame = frame;
    s.raycastPosition = position;
    // The position is set on a copy: written to the slot, it would make beginPointerFrame measure
    // a zero delta whenever a question comes before process().
    PointerEventData query = s.data;
    query.position = position;
    raycastAll(query, m_results);
    s.data.pointerCurrentRaycast = m_results.empty() ? RaycastResult{} : m_results.front();
    return s.data.pointerCurrentRaycast;
}

// A touch id must be among the current touches; an unknown one answers false without making a
// slot.
bool EventSystem::pointerOverUi(int pointerId) {
    if (pointerId == PointerEventData::kMouse)
        return raycastFor(slot(pointerId), Input::mousePosition()).isValid();
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch& t = Input::getTouch(i);
        if (t.fingerId == pointerId) return raycastFor(slot(pointerId), t.position).isValid();
    }
    return false;
}

bool EventSystem::consumedThisFrame() {
    bool consumed = false;
    if (Input::getMouseButtonDown(0) || Input::getMouseButtonUp(0))
        consumed = pointerOverUi(PointerEventData::kMouse);
    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch& t = Input::getTouch(i);
        if (t.phase == TouchPhase::Began || t.phase == TouchPhase::Ended)
            consumed = pointerOverUi(t.fingerId) || consumed;
    }
    // Covers frames without a press or release: a held press counts while it has a target, and a
    // drag still counts after processDrag has cleared pointerPress.
    for (const Slot& s : m_slots)
        if (s.data.pressed && (s.data.pointerPress || (s.data.dragging && s.data.pointerDrag)))
            consumed = true;
    return consumed;
}

bool EventSystem::backPressed() const {
    return Input::getKeyDown(Key::Back);
}

void EventSystem::beginPointerFrame(Slot& s, Vec2 position) {
    // The first sighting starts from its own position and so has no delta. Later the delta must be
    // taken before the position is overwritten: (10, 10) to (14, 7) gives (4, -3).
    if (!s.seen) s.data.position = position;
    s.seen = true;
    s.data.delta = position - s.data.position;
    s.data.position = position;
}

void EventSystem::process() {
    if (backPressed()) onBack.invoke();

    Slot& mouse = slot(PointerEventData::kMouse);
    beginPointerFrame(mouse, Input::mousePosition());
    const bool down = Input::getMouseButtonDown(0);
    const bool up = Input::getMouseButtonUp(0);
    // Down and up are tested separately, so a press and release within one frame are both handled,
    // in that order.
    if (down) {
        raycastFor(mouse, mouse.data.position);
        processPress(mouse);
    }
    if (up && mouse.data.pressed) {
        raycastFor(mouse, mouse.data.position);
        processRelease(mouse);
    }
    if (!up && mouse.data.pressed) processDrag(mouse);

    for (int i = 0; i < Input::touchCount(); ++i) {
        const Touch t = Input::getTouch(i);
        Slot& s = slot(t.fingerId);
        beginPointerFrame(s, t.position);
        switch (t.phase) {
        case TouchPhase::Began:
            raycastFor(s, t.position);
            processPress(s);
            break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (s.data.pressed) processDrag(s);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (s.data.pressed) {
                raycastFor(s, t.position);
                processRelease(s);
            }
            break;
        }
    }
}

void EventSystem::processPress(Slot& s) {
    PointerEventData& d = s.data;
    d.eligibleForClick = true;
    // A returning finger's slot still holds the place where it last lifted; the jump from there is
    // not movement.
    d.delta = Vec2(0);
    d.dragging = false;
    d.useDragThreshold = true;
    d.used = false;
    d.pressed = true;
    d.pressPosition = d.position;
    d.pointerPressRaycast = d.pointerCurrentRaycast;
    SceneNode* over = d.pointerCurrentRaycast.node;

    // The nearest node with a down handler becomes the press target. Only without one does the
    // click handler's node take its place, so that processRelease has something to compare.
    SceneNode* pressed = eventHandler<IPointerDownHandler>(over);
    if (pressed)
        execute<IPointerDownHandler>(pressed, [&d](IPointerDownHandler& h) { h.onPointerDown(d); });
    else
        pressed = eventHandler<IPointerClickHandler>(over);

    const double now = Time::time();
    d.clickCount = pressed && d.pointerPress == pressed && now - d.clickTime < 0.3f ? d.clickCount + 1 : 1;
    d.clickTime = now;
    d.pointerPress = pressed;
    d.rawPointerPress = over;
    // Looked up apart from the press target, so one node can be pressed while an ancestor of it
    // waits to be dragged.
    d.pointerDrag = eventHandler<IDragHandler>(over);
    if (SceneNode* drag = d.pointerDrag.get())
        execute<IInitializePotentialDragHandler>(
            drag, [&d](IInitializePotentialDragHandler& h) { h.onInitializePotentialDrag(d); });
}

void EventSystem::processRelease(Slot& s) {
    PointerEventData& d = s.data;
    if (SceneNode* pressed = d.pointerPress.get())
        execute<IPointerUpHandler>(pressed, [&d](IPointerUpHandler& h) { h.onPointerUp(d); });
    // A click needs the release to resolve to the very node that was pressed. If a child took the
    // press through a down handler and only its parent handles clicks, the two differ and no click
    // is sent.
    SceneNode* clickHandler = eventHandler<IPointerClickHandler>(d.pointerCurrentRaycast.node);
    if (SceneNode* pressed = d.pointerPress.get(); pressed && pressed == clickHandler && d.eligibleForClick)
        execute<IPointerClickHandler>(pressed, [&d](IPointerClickHandler& h) { h.onPointerClick(d); });
    if (SceneNode* drag = d.pointerDrag.get(); drag && d.dragging)
        execute<IEndDragHandler>(drag, [&d](IEndDragHandler& h) { h.onEndDrag(d); });
    // Cleared last, so the up, click and end-drag handlers still see the gesture's full state.
    d.eligibleForClick = false;
    d.pointerPress = nullptr;
    d.rawPointerPress = nullptr;
    d.pointerDrag = nullptr;
    d.dragging = false;
    d.pressed = false;
}

void EventSystem::processDrag(Slot& s) {
    PointerEventData& d = s.data;
    SceneNode* drag = d.pointerDrag.get();
    if (!drag) return;
    // With a threshold of 10, a pointer 6 right and 8 down from its press has travelled exactly 10
    // and starts the drag. The distance is measured from the press, not summed over frames.
    if (!d.dragging && (!d.useDragThreshold || glm::length(d.position - d.pressPosition) >= dragThreshold)) {
        execute<IBeginDragHandler>(drag, [&d](IBeginDragHandler& h) { h.onBeginDrag(d); });
        d.dragging = true;
    }
    if (!d.dragging) return;
    // A drag takes the gesture over: the pressed element is released without a click.
    if (SceneNode* pressed = d.pointerPress.get(); pressed && pressed != drag) {
        execute<IPointerUpHandler>(pressed, [&d](IPointerUpHandler& h) { h.onPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    if (d.delta != Vec2(0)) execute<IDragHandler>(drag, [&d](IDragHandler& h) { h.onDrag(d); });
}

} // namespace engine
