// The camera data the UI needs for world-space canvases and for rays through the pointer.
#pragma once

#include "engine/math/Types.h"

namespace engine {

struct UiRay {
    Vec3 origin{0};
    Vec3 direction{0, 0, 1};
};

/// Filled by whoever owns the scene camera. viewProjection maps world space to clip space
/// (x, y in -1..1 after the divide, y up); the camera covers the whole screen.
struct UiCamera {
    Mat4 viewProjection{1};
    Vec3 position{0};
    Vec3 forward{0, 0, 1};
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    int depth = 0; ///< cameras with a greater depth draw later, on top

    /// Screen pixels with the origin at the lower left; z is the distance along forward.
    Vec3 worldToScreenPoint(const Vec3& world, Vec2 screenSize) const;
    /// From the near plane through the screen point (pixels, lower-left origin).
    UiRay screenPointToRay(Vec2 screen, Vec2 screenSize) const;
};

} // namespace engine
