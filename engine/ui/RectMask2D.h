// Clips the graphics below an element to the element's rectangle: what is drawn and what can be touched.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

namespace engine {

class RectTransform;
struct UiCamera;

/// On a UI element with a RectTransform (a scroll view, typically): every graphic of its subtree,
/// its own included, is drawn only inside the element's screen rectangle and is hit only there.
/// The rectangle is the element's axis-aligned bounds on the screen; masks nest by intersection.
class RectMask2D : public Behaviour<RectMask2D> {
public:
    RectMask2D();

    /// Whether `screenPoint` (pixels, lower-left origin) lies inside every active mask from `node`
    /// up through its ancestors (true when there is none).
    static bool admits(const SceneNode& node, Vec2 screenPoint, const UiCamera* eventCamera);
};

} // namespace engine
