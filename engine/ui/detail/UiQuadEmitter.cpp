// UiQuadEmitter: local rectangles to rotated screen rectangles (top-left origin).
#include "engine/ui/detail/UiQuadEmitter.h"

#include <cmath>

#include "engine/scene/SceneNode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiCamera.h"

namespace engine {

void UiQuadEmitter::setCanvas(const Canvas& canvas, Vec2 screenSize) {
    m_camera = canvas.renderMode == RenderMode::WorldSpace ? canvas.worldCamera : nullptr;
    m_screen = screenSize;
    m_pixelScale = const_cast<Canvas&>(canvas).rootCanvas()->scaleFactor();
}

void UiQuadEmitter::begin(const SceneNode& node, float groupAlpha) {
    m_localToWorld = node.localToWorld();
    m_alpha = groupAlpha;
}

Vec2 UiQuadEmitter::toScreen(const Vec3& local) const {
    const Vec3 world = Vec3(m_localToWorld * Vec4(local, 1));
    if (m_camera) {
        const Vec3 s = m_camera->worldToScreenPoint(world, m_screen);
        return {s.x, m_screen.y - s.y};
    }
    // Screen-space canvases live in screen pixels with y up.
    return {world.x, m_screen.y - world.y};
}

void UiQuadEmitter::addRect(const UiRect& local, const UiRect& uvIn, const UiTexture* texture, Rgba colour) {
    if (local.width <= 0 || local.height <= 0) return;
    colour.a *= m_alpha;
    if (colour.a <= 0) return;
    const Vec2 bl = toScreen({local.xMin(), local.yMin(), 0});
    const Vec2 br = toScreen({local.xMax(), local.yMin(), 0});
    const Vec2 tl = toScreen({local.xMin(), local.yMax(), 0});
    Vec2 ex = br - bl;
    const Vec2 ey = tl - bl;
    UiRect uv = uvIn;
    // On a y-down screen an unmirrored element has local up turning counter-clockwise from right.
    if (ex.x * ey.y - ex.y * ey.x > 0) {
        uv.x += uv.width;
        uv.width = -uv.width;
        ex = -ex;
    }
    const float w = glm::length(ex);
    const float h = glm::length(ey);
    if (w <= 0 || h <= 0) return;
    const Vec2 centre = bl + ((br - bl) + ey) * 0.5f;
    UiQuad q;
    q.texture = texture;
    q.rect = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    q.uv = uv;
    q.color = colour;
    const float angle = std::atan2(ex.y, ex.x);
    q.rotation = std::fabs(angle) < 1e-6f ? 0.0f : angle;
    m_list.add(q);
    ++m_emitted;
}

} // namespace engine
