// Input: applies queued events once per frame so every component sees the same state.
#include "engine/runtime/Input.h"

#include <algorithm>

#include "engine/runtime/PointerShield.h"

namespace engine {
namespace {
// Guards each index into the three-slot button arrays, so the literal 3 has to stay equal to
// kButtons.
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

// An index out of range yields one shared default Touch instead of reading past the list. That
// default looks like finger 0 in phase Began, so loop up to touchCount() rather than probing. A
// returned reference into the list holds only until the next beginFrame() or reset().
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
// Both events are applied by one beginFrame(), which leaves getMouseButtonDown and
// getMouseButtonUp true for that frame while getMouseButton is already false.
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

void Input::injectText(char32_t character) {
    s_queue.push_back({Event::Type::Text, static_cast<int>(character)});
}

// Key codes are checked here because beginFrame() uses them as array indexes unchecked. Text must
// lie in 1 to 0x10FFFF, which lets kBackspace (8) through. Button numbers pass as they are, since
// validButton filters them when the event is applied.
void Input::inject(const InputEvent& e) {
    const bool key = e.type == Event::Type::KeyDown || e.type == Event::Type::KeyUp;
    if (key && (e.code < 0 || e.code >= static_cast<int>(Key::Count))) return;
    if (e.type == Event::Type::Text && (e.code <= 0 || e.code > 0x10FFFF)) return;
    s_queue.push_back(e);
}

// The test matters because resize would otherwise grow a shorter queue with default events, each a
// pointer move to (0, 0).
void Input::discardQueuedFrom(std::size_t index) {
    if (index < s_queue.size()) s_queue.resize(index);
}

void Input::beginFrame() {
    // Only the one-frame flags are cleared; s_held and s_keyHeld last until a release arrives.
    s_down.fill(false);
    s_up.fill(false);
    s_keyDown.fill(false);
    s_typed.clear();
    // Touches that ended last frame are gone; the rest are stationary until moved.
    std::erase_if(s_touches, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : s_touches) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = Vec2(0);
    }
    // This runs after the loop above made every touch Stationary; a touch still marked Began would
    // have its end deferred again, onto the list being walked.
    for (const Event& e : s_deferredEnds)
        applyTouch(e);
    // Emptied before the queue is applied, since applyTouch may add ends there that belong to the
    // next frame.
    s_deferredEnds.clear();
    for (const Event& e : s_queue) {
        if (shielded(e)) continue;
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
        case Event::Type::Text:
            s_typed.push_back(static_cast<char32_t>(e.code));
            break;
        case Event::Type::Touch:
            applyTouch(e);
            break;
        }
    }
    s_queue.clear();
}

void Input::setShield(PointerShield* shield) {
    s_shield = shield;
}

// Ownership is settled when a press begins and remembered per button or finger. A release is
// therefore swallowed or passed on by where its press started, not by where it ends, and a press
// the game saw cannot stay held because it was let go over the shield.
bool Input::shielded(const Event& e) {
    switch (e.type) {
    case Event::Type::Down:
        if (!validButton(e.code) || !s_shield || !s_shield->covers(e.position)) return false;
        s_shieldedButtons[e.code] = true;
        s_shield->take(e.position);
        return true;
    case Event::Type::Up:
        if (!validButton(e.code) || !s_shieldedButtons[e.code]) return false;
        s_shieldedButtons[e.code] = false;
        return true;
    case Event::Type::Touch: {
        const auto it = std::find(s_shieldedFingers.begin(), s_shieldedFingers.end(), e.code);
        if (it != s_shieldedFingers.end()) {
            // Forgetting the finger at its end lets a later touch with the same id be judged
            // afresh.
            if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) s_shieldedFingers.erase(it);
            return true;
        }
        // Only a touch's first event can land on the shield: one already down stays the game's.
        const bool known = std::any_of(s_touches.begin(), s_touches.end(),
                                       [&](const Touch& t) { return t.fingerId == e.code; });
        if (known || e.phase != TouchPhase::Began || !s_shield || !s_shield->covers(e.position)) return false;
        s_shieldedFingers.push_back(e.code);
        s_shield->take(e.position);
        return true;
    }
    case Event::Type::Move:
    case Event::Type::KeyDown:
    case Event::Type::KeyUp:
    case Event::Type::Text: // typed text is the focused field's, wherever the pointer is
        break;
    }
    return false;
}

void Input::applyTouch(const Event& e) {
    auto it = std::find_if(s_touches.begin(), s_touches.end(),
                           [&](const Touch& t) { return t.fingerId == e.code; });
    if (it == s_touches.end()) {
        s_touches.push_back({e.code, e.position, Vec2(0), e.phase});
        return;
    }
    // Deltas add up over a frame's events: a touch going from x 100 to 104 and then 110 reports
    // 10.
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    // Touches from earlier frames are Stationary by now: Began means it began in this one.
    const bool ending = e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled;
    // Position and delta are already updated here, so a touch that begins at x 50 and ends at 58
    // shows Began with delta 8, then Ended with delta 0 in the next frame.
    if (ending && it->phase == TouchPhase::Began) {
        s_deferredEnds.push_back(e);
        return;
    }
    if (it->phase == TouchPhase::Began && e.phase == TouchPhase::Moved) return; // still its first frame
    it->phase = e.phase;
}

void Input::reset() {
    // Room for a busy frame's events, so the first taps of a session allocate nothing.
    constexpr std::size_t kQueuedEvents = 64;
    s_queue.reserve(kQueuedEvents);
    s_shieldedButtons.fill(false);
    s_shieldedFingers.clear();
    // clear() keeps a vector's capacity, so the room reserved above survives this and each
    // beginFrame().
    s_queue.clear();
    s_deferredEnds.clear();
    s_touches.clear();
    s_typed.clear();
    // A text field that still needs typing must ask again after a reset.
    s_textWanted = false;
    s_mouse = Vec2(0);
    s_held.fill(false);
    s_down.fill(false);
    s_up.fill(false);
    s_keyHeld.fill(false);
    s_keyDown.fill(false);
}

} // namespace engine
