// Input: applies queued events once per frame so every component sees the same state.
#include "engine/runtime/Input.h"

#include <algorithm>

namespace engine {
namespace {
bool validButton(int b) {
    return b >= 0 && b < 3;
}
} // namespace

bool Input::getMouseButtonDown(int b) {
    return validButton(b) && s_down[b];
}
bool Input::getMouseButton(int b) {
    return validButton(b) && s_held[b];
}
bool Input::getMouseButtonUp(int b) {
    return validButton(b) && s_up[b];
}
Vec2 Input::mousePosition() {
    return s_mouse;
}
int Input::touchCount() {
    return static_cast<int>(s_touches.size());
}

const Touch& Input::getTouch(int index) {
    static const Touch none{};
    return index >= 0 && index < touchCount() ? s_touches[index] : none;
}

bool Input::getKeyDown(Key key) {
    return s_keyDown[static_cast<int>(key)];
}
bool Input::getKey(Key key) {
    return s_keyHeld[static_cast<int>(key)];
}

void Input::injectPointerMove(Vec2 p) {
    s_queue.push_back({Event::Type::Move, 0, p});
}
void Input::injectPointerDown(Vec2 p, int button) {
    s_queue.push_back({Event::Type::Down, button, p});
}
void Input::injectPointerUp(Vec2 p, int button) {
    s_queue.push_back({Event::Type::Up, button, p});
}
void Input::injectTap(Vec2 p) {
    injectPointerDown(p);
    injectPointerUp(p);
}
void Input::injectKeyDown(Key key) {
    s_queue.push_back({Event::Type::KeyDown, static_cast<int>(key)});
}
void Input::injectKeyUp(Key key) {
    s_queue.push_back({Event::Type::KeyUp, static_cast<int>(key)});
}
void Input::injectTouch(int fingerId, Vec2 p, TouchPhase phase) {
    s_queue.push_back({Event::Type::Touch, fingerId, p, phase});
}

void Input::inject(const InputEvent& e) {
    const bool key = e.type == Event::Type::KeyDown || e.type == Event::Type::KeyUp;
    if (key && (e.code < 0 || e.code >= static_cast<int>(Key::Count))) return;
    s_queue.push_back(e);
}

void Input::discardQueuedFrom(std::size_t index) {
    if (index < s_queue.size()) s_queue.resize(index);
}

void Input::beginFrame() {
    s_down.fill(false);
    s_up.fill(false);
    s_keyDown.fill(false);
    // Touches that ended last frame are gone; the rest are stationary until moved.
    std::erase_if(s_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }
    for (const Event& e : s_deferredEnds)
        applyTouch(e);
    s_deferredEnds.clear();
    for (const Event& e : s_queue) {
        switch (e.type) {
        case Event::Type::Move:
            s_mouse = e.position;
            break;
        case Event::Type::Down:
            s_mouse = e.position;
            if (validButton(e.code)) s_down[e.code] = s_held[e.code] = true;
            break;
        case Event::Type::Up:
            s_mouse = e.position;
            if (validButton(e.code)) {
                s_up[e.code] = true;
                s_held[e.code] = false;
            }
            break;
        case Event::Type::KeyDown:
            s_keyDown[e.code] = s_keyHeld[e.code] = true;
            break;
        case Event::Type::KeyUp:
            s_keyHeld[e.code] = false;
            break;
        case Event::Type::Touch:
            applyTouch(e);
            break;
        }
    }
    s_queue.clear();
}

void Input::applyTouch(const Event& e) {
    auto it = std::find_if(s_touches.begin(), s_touches.end(),
                           [&](const Touch& t) { return t.fingerId == e.code; });
    if (it == s_touches.end()) {
        s_touches.push_back({e.code, e.position, Vec2(0), e.phase});
        return;
    }
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    // Touches from earlier frames are Stationary by now: Began means it began in this one.
    const bool ending = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
    if (ending && it->phase == TouchPhase::Began) {
        s_deferredEnds.push_back(e);
        return;
    }
    if (it->phase == TouchPhase::Began && e.phase == TouchPhase::Moved) return; // still its first frame
    it->phase = e.phase;
}

void Input::reset() {
    s_queue.clear();
    s_deferredEnds.clear();
    s_touches.clear();
    s_mouse = Vec2(0);
    s_held.fill(false);
    s_down.fill(false);
    s_up.fill(false);
    s_keyHeld.fill(false);
    s_keyDown.fill(false);
}

} // namespace engine
