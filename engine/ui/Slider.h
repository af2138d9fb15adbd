// A value between a minimum and a maximum, shown by a fill and a handle, set by dragging.
#pragma once

#include <cstdint>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class RectTransform;

class Slider : public Behaviour<Slider, Selectable>,
               public IInitializePotentialDragHandler,
               public IDragHandler {
public:
    enum class Direction : std::uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Ref<RectTransform> fillRect;   ///< stretched from the start to the value
    Ref<RectTransform> handleRect; ///< placed at the value
    Direction direction = Direction::LeftToRight;
    float minValue = 0;
    float maxValue = 1;
    bool wholeNumbers = false;
    UiEvent<float> onValueChanged;

    float value() const { return m_value; }
    /// Clamped (and rounded with wholeNumbers); the listeners run when the value changes.
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float normalizedValue() const;
    void setNormalizedValue(float t);

    void awake() override;
    void onEnable() override;
    void onPointerDown(PointerEventData& e) override;
    void onInitializePotentialDrag(PointerEventData& e) override;
    void onDrag(PointerEventData& e) override;
    /// Puts the fill and the handle where the value says.
    void updateVisuals();

private:
    float clampValue(float v) const;
    void setFromPointer(const PointerEventData& e);
    float m_value = 0;
};

} // namespace engine
