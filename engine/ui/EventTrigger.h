// Lets a template bind listeners to the pointer events of an element (a strip's drag, a tap).
#pragma once

#include "engine/scene/Component.h"
#include "engine/ui/EventHandlers.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/UiEvent.h"

namespace engine {

/// Receiving drags, it also takes drags away from a scroll view above it.
class EventTrigger : public Behaviour<EventTrigger>,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    UiEvent<PointerEventData&> pointerDown, pointerUp, pointerClick, beginDrag, drag, endDrag;

    void onPointerDown(PointerEventData& e) override { pointerDown.invoke(e); }
    void onPointerUp(PointerEventData& e) override { pointerUp.invoke(e); }
    void onPointerClick(PointerEventData& e) override { pointerClick.invoke(e); }
    void onBeginDrag(PointerEventData& e) override { beginDrag.invoke(e); }
    void onDrag(PointerEventData& e) override { drag.invoke(e); }
    void onEndDrag(PointerEventData& e) override { endDrag.invoke(e); }
};

} // namespace engine
