// Base of the interactive widgets: the interactable switch and the normal, pressed and disabled looks.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "engine/ui/EventHandlers.h"

namespace engine {

class Graphic;

/// Tints multiplied into the target graphic's colour for each state.
struct ColorBlock {
    Rgba normalColor{1, 1, 1, 1};
    Rgba pressedColor{0.78f, 0.78f, 0.78f, 1};
    Rgba disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

/// The look follows the state every frame (lateUpdate), so switching `interactable` or a canvas
/// group's interactable flag shows at once.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
public:
    enum class State { Normal, Pressed, Disabled };

    Selectable();
    Selectable(const Selectable& other);
    ~Selectable() override;

    bool interactable = true;
    /// The graphic that shows the state; the graphic on the same node when not set.
    Ref<Graphic> targetGraphic;
    ColorBlock colors;

    /// Its own flag and every canvas group above it allow interaction.
    bool isInteractable() const;
    State currentState() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;
    void lateUpdate() override;
    void onPointerDown(PointerEventData& e) override;
    void onPointerUp(PointerEventData& e) override;

protected:
    void applyLook();

private:
    bool m_pressed = false;
};

} // namespace engine
