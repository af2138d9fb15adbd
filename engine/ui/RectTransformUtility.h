// Screen points carried into UI rectangles, for hit tests and drags.
#pragma once

#include "engine/math/Types.h"
#include "engine/ui/UiCamera.h"
#include "engine/ui/UiRect.h"

namespace engine {

class RectTransform;

/// Screen points are pixels with the origin at the lower left. Elements are taken where the last
/// layout pass put them. The camera is used only for
/// elements on a world-space canvas; screen-space canvases live in screen pixels already, so the
/// point goes straight along +z onto the element's plane.
class RectTransformUtility {
public:
    static bool screenPointToWorldPointInRectangle(RectTransform& rt, Vec2 screen, const UiCamera* camera,
                                                   Vec3& world);
    /// The point in the element's own space (relative to its pivot, y up).
    static bool screenPointToLocalPointInRectangle(RectTransform& rt, Vec2 screen, const UiCamera* camera,
                                                   Vec2& local);
    static bool rectangleContainsScreenPoint(RectTransform& rt, Vec2 screen, const UiCamera* camera);
    /// The same against the element's rectangle moved outward on each side (local units).
    static bool expandedRectangleContainsScreenPoint(RectTransform& rt, Vec2 screen, const UiCamera* camera,
                                                     float left, float bottom, float right, float top);
    /// The ray used for an element on a canvas of this kind.
    static UiRay screenPointToRay(const UiCamera* camera, Vec2 screen);
};

} // namespace engine
