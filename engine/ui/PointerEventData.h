// The state of one pointer (the mouse or a finger) as the event system tracks it between frames.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Ref.h"
#include "engine/ui/RaycastResult.h"

namespace engine {

class SceneNode;

struct PointerEventData {
    static constexpr int kMouse = -1;

    int pointerId = kMouse; ///< kMouse, or the finger id of a touch
    Vec2 position{0};       ///< screen pixels, lower-left origin
    Vec2 delta{0};          ///< since the previous frame
    Vec2 pressPosition{0};
    RaycastResult pointerCurrentRaycast; ///< this frame's hit under the pointer
    RaycastResult pointerPressRaycast;   ///< the hit when the press began
    Ref<SceneNode> pointerPress;         ///< the node that handles the press (and may get the click)
    Ref<SceneNode> rawPointerPress;      ///< the node that was hit when the press began
    Ref<SceneNode> pointerDrag;          ///< the node that handles dragging
    bool eligibleForClick = false;
    bool dragging = false;
    bool useDragThreshold = true;
    bool pressed = false; ///< the button or finger is down
    double clickTime = 0; ///< game time of the last press
    int clickCount = 0;
    bool used = false;

    void use() { used = true; }
};

} // namespace engine
