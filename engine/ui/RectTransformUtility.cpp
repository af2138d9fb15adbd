// RectTransformUtility: ray-plane intersection in the element's space.
#include "engine/ui/RectTransformUtility.h"

#include <cmath>

#include "engine/runtime/Screen.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Projects a screen point onto a UI element's plane, converts it to the element's local space and
// tests it against the rectangle. The functions form a chain of ray, world point, local point and
// containment, and a failure in an early step comes out as false at the end. The caller's camera
// counts only when the element's root canvas is in world space; otherwise the ray is built from
// the pixel position alone.
const UiCamera* cameraFor(const RectTransform& rt, const UiCamera* camera) {
    if (!camera) return nullptr;
    Canvas* canvas = Canvas::findFor(rt.node());
    return canvas && canvas->rootCanvas()->renderMode == RenderMode::WorldSpace ? camera : nullptr;
}

} // namespace

UiRay RectTransformUtility::screenPointToRay(const UiCamera* camera, Vec2 screen) {
    if (camera)
        return camera->screenPointToRay(
            screen, {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
    // The origin lies far back on z so that elements at ordinary depths are ahead of it; the t < 0
    // test in the plane intersection drops whatever is behind.
    return {{screen.x, screen.y, -100000.0f}, {0, 0, 1}};
}

bool RectTransformUtility::screenPointToWorldPointInRectangle(RectTransform& rt, Vec2 screen,
                                                              const UiCamera* camera, Vec3& world) {
    SceneNode* n = rt.node();
    if (!n) return false;
    // The frame's layout pass has placed the element; a walk up the parents here would cost
    // every hit test of every graphic.
    const UiRay ray = screenPointToRay(cameraFor(rt, camera), screen);
    const Vec3 normal = n->rotation() * axis::forward;
    const float denom = glm::dot(ray.direction, normal);
    // A ray nearly parallel to the plane has no usable crossing, and the division below would blow
    // up.
    if (std::fabs(denom) < 1e-6f) return false;
    // Example: without a camera, an unrotated element at z = 0 gives t = 100000, so the hit is
    // (screen.x, screen.y, 0).
    const float t = glm::dot(n->position() - ray.origin, normal) / denom;
    if (t < 0) return false;
    world = ray.origin + ray.direction * t;
    return true;
}

bool RectTransformUtility::screenPointToLocalPointInRectangle(RectTransform& rt, Vec2 screen,
                                                              const UiCamera* camera, Vec2& local) {
    Vec3 world;
    // `local` is written only on success, so a caller may preset it with a fallback.
    if (!screenPointToWorldPointInRectangle(rt, screen, camera, world)) return false;
    local = Vec2(rt.node()->inverseTransformPoint(world));
    return true;
}

bool RectTransformUtility::rectangleContainsScreenPoint(RectTransform& rt, Vec2 screen,
                                                        const UiCamera* camera) {
    return expandedRectangleContainsScreenPoint(rt, screen, camera, 0, 0, 0, 0);
}

bool RectTransformUtility::expandedRectangleContainsScreenPoint(RectTransform& rt, Vec2 screen,
                                                                const UiCamera* camera, float left,
                                                                float bottom, float right, float top) {
    Vec2 local;
    if (!screenPointToLocalPointInRectangle(rt, screen, camera, local)) return false;
    return rt.rect().expanded(left, bottom, right, top).contains(local);
}

} // namespace engine
