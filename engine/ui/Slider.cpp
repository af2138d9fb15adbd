// Slider: value bookkeeping, anchors of the fill and the handle, pointer mapping.
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneNode.h"
#include "engine/ui/BaseRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

// Holds a value within a range and shows it through the anchors of a fill and a handle. Pointer
// presses and drags go the other way, from screen point to fraction to value, and end in setValue,
// which redraws and notifies only if the clamped value differs. Because the visuals are placed by
// anchors, they follow a resized parent without being recomputed here.
float Slider::clampValue(float v) const {
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::setValue(float v) {
    v = clampValue(v);
    // Compared after clamping and rounding: with whole numbers, going from 3.1 to 3.4 stays at 3
    // and raises no event.
    if (v == m_value) return;
    m_value = v;
    updateVisuals();
    onValueChanged.invoke(m_value);
}

void Slider::setValueWithoutNotify(float v) {
    m_value = clampValue(v);
    updateVisuals();
}

float Slider::normalizedValue() const {
    // An empty range would divide by zero. A reversed range works, as both differences change
    // sign: from 10 to 0, a value of 4 gives -6 / -10 = 0.6.
    if (maxValue == minValue) return 0;
    return std::clamp((m_value - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::setNormalizedValue(float t) {
    setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::awake() {
    Selectable::awake();
    // Brings the stored value into range directly, so listeners are not notified at start-up.
    m_value = clampValue(m_value);
    updateVisuals();
}

void Slider::onEnable() {
    Selectable::onEnable();
    updateVisuals();
}

void Slider::updateVisuals() {
    const float t = normalizedValue();
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    if (RectTransform* fill = fillRect.get()) {
        Vec2 amin = fill->anchorMin(), amax = fill->anchorMax();
        // Example: at t = 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. Anchors on the
        // other axis are kept as they are.
        amin[axis] = reversed ? 1 - t : 0;
        amax[axis] = reversed ? 1 : t;
        fill->setAnchors(amin, amax);
    }
    if (RectTransform* handle = handleRect.get()) {
        Vec2 amin = handle->anchorMin(), amax = handle->anchorMax();
        // Both anchors coincide on this axis, so the handle moves without being stretched.
        amin[axis] = amax[axis] = reversed ? 1 - t : t;
        handle->setAnchors(amin, amax);
    }
}

void Slider::setFromPointer(const PointerEventData& e) {
    RectTransform* area = nullptr;
    // The handle's anchors are fractions of its parent, so measuring the pointer in that same
    // rectangle puts the handle under it. The fill's parent and then the slider's own rectangle
    // stand in when there is none.
    if (RectTransform* h = handleRect.get()) area = h->parentRectTransform();
    if (!area)
        if (RectTransform* f = fillRect.get()) area = f->parentRectTransform();
    if (!area) area = getComponent<RectTransform>();
    if (!area) return;
    const UiCamera* cam =
        e.pointerPressRaycast.module ? e.pointerPressRaycast.module->eventCamera() : nullptr;
    Vec2 local;
    if (!RectTransformUtility::screenPointToLocalPointInRectangle(*area, e.position, cam, local)) return;
    const UiRect r = area->rect();
    const int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
    const float extent = axis == 0 ? r.width : r.height;
    if (extent <= 0) return;
    // Example: a width of 200 with xMin at -100 and local.x at 50 gives 150 / 200 = 0.75, or 0.25
    // when reversed. Fractions outside 0 to 1 are clamped by setNormalizedValue, so a pointer
    // dragged past the end holds the limit.
    float t = ((axis == 0 ? local.x : local.y) - (axis == 0 ? r.xMin() : r.yMin())) / extent;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    setNormalizedValue(t);
}

void Slider::onPointerDown(PointerEventData& e) {
    Selectable::onPointerDown(e);
    if (isInteractable()) setFromPointer(e);
}

void Slider::onInitializePotentialDrag(PointerEventData& e) {
    // The press has already set the value, so the drag should follow from the first movement.
    e.useDragThreshold = false;
}

void Slider::onDrag(PointerEventData& e) {
    if (isInteractable()) setFromPointer(e);
}

} // namespace engine
