// A clickable widget: its click listeners run when a press and release land on it.
#pragma once

#include "engine/ui/EventHandlers.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine {

class Button : public Behaviour<Button, Selectable>, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    /// Runs the click listeners when the button is active, enabled and interactable.
    void press();
    void onPointerClick(PointerEventData& e) override;
};

} // namespace engine
