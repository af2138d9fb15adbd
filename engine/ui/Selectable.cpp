// Selectable: state and tint.
#include "engine/ui/Selectable.h"

#include "engine/scene/SceneNode.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

// Tints a target graphic according to whether the widget is disabled, pressed or normal. The state
// is not stored but derived from the pressed flag and the interactable checks, with disabled
// winning over pressed. Pointer events apply the tint at once, and lateUpdate repeats it to catch
// changes that come without an event.
Selectable::Selectable() = default;

Selectable::~Selectable() = default;

// The pressed flag is not copied, so a clone of a held widget starts unpressed.
Selectable::Selectable(const Selectable& other)
    : Component(other), interactable(other.interactable), targetGraphic(other.targetGraphic),
      colors(other.colors) {}

bool Selectable::isInteractable() const {
    return interactable && CanvasGroup::effective(node()).interactable;
}

Selectable::State Selectable::currentState() const {
    if (!isInteractable()) return State::Disabled;
    return m_pressed ? State::Pressed : State::Normal;
}

void Selectable::awake() {
    // A graphic assigned beforehand wins over the one on the node.
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
}

void Selectable::onEnable() {
    m_pressed = false;
    applyLook();
}

void Selectable::onDisable() {
    m_pressed = false;
    applyLook();
}

void Selectable::lateUpdate() {
    applyLook();
}

void Selectable::onPointerDown(PointerEventData&) {
    if (isInteractable()) m_pressed = true;
    applyLook();
}

void Selectable::onPointerUp(PointerEventData&) {
    // Cleared without checking interactability, so a widget disabled while held does not look
    // pressed when it is enabled again.
    m_pressed = false;
    applyLook();
}

void Selectable::applyLook() {
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Rgba tint = colors.normalColor;
    switch (currentState()) {
    case State::Normal:
        break;
    case State::Pressed:
        tint = colors.pressedColor;
        break;
    case State::Disabled:
        tint = colors.disabledColor;
        break;
    }
    g->setTint(tint * colors.colorMultiplier);
}

} // namespace engine
