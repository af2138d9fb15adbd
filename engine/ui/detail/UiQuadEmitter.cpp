// UiQuadEmitter: local rectangles to rotated screen rectangles (top-left origin).
#include "engine/ui/detail/UiQuadEmitter.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneNode.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiCamera.h"

namespace engine {

// Turns rectangles in a graphic's own y-up space into rotated quads on a y-down screen. A
// world-space canvas with a camera has corners projected for each rectangle; otherwise one affine
// map, derived once per graphic, serves them all. The order is setCanvas, then begin, then
// addRect, since each relies on state the one before it stored. Both paths end with the clip and
// the draw list.
void UiQuadEmitter::setCanvas(const Canvas& canvas, Vec2 screenSize) {
    m_camera = canvas.renderMode == RenderMode::WorldSpace ? canvas.worldCamera : nullptr;
    m_screen = screenSize;
    m_pixelScale = const_cast<Canvas&>(canvas).rootCanvas()->scaleFactor();
}

void UiQuadEmitter::begin(const SceneNode& node, float groupAlpha, const UiRect* rect) {
    m_localToWorld = node.localToWorld();
    m_alpha = groupAlpha;
    m_hasRect = rect != nullptr;
    if (rect) m_rect = *rect;
    // With a camera addProjected maps the corners itself, so the affine values below are left as
    // they were and must not be read.
    if (m_camera) return;
    // Screen-space canvases live in screen pixels with y up; the screen's y runs down.
    const Mat4& m = m_localToWorld;
    // Screen y is the height minus world y, so both steps flip their y part and only the origin
    // takes the height: on a screen 600 high, world y 100 lands at 500.
    m_stepX = {m[0][0], -m[0][1]};
    m_stepY = {m[1][0], -m[1][1]};
    m_origin = {m[3][0], m_screen.y - m[3][1]};
    // On a y-down screen an unmirrored element has local up turning counter-clockwise from right.
    m_mirrored = m_stepX.x * m_stepY.y - m_stepX.y * m_stepY.x > 0;
    // An angle cannot express a reflection, so a mirrored element turns by its reversed right side
    // and addRect flips the uv. Steps (-1, 0) and (0, -1) have cross product 1: right becomes (1,
    // 0) and the rotation 0.
    const Vec2 right = m_mirrored ? -m_stepX : m_stepX;
    m_unitX = glm::length(m_stepX);
    m_unitY = glm::length(m_stepY);
    const float angle = std::atan2(right.y, right.x);
    // Rounding noise becomes exactly zero because clip cuts only quads whose rotation equals 0.
    m_rotation = std::fabs(angle) < 1e-6f ? 0.0f : angle;
}

void UiQuadEmitter::setClip(const UiRect* screenRect) {
    m_clipped = screenRect != nullptr;
    if (screenRect) m_clip = *screenRect;
}

// Takes all four corners, as any of them can be the outermost after a rotation. It needs setCanvas
// but not begin, since it reads the given node's transform.
UiRect UiQuadEmitter::screenBounds(const SceneNode& node, const UiRect& local) const {
    const Mat4 m = node.localToWorld();
    const Vec2 corners[4] = {
        toScreen(m, {local.xMin(), local.yMin(), 0}), toScreen(m, {local.xMax(), local.yMin(), 0}),
        toScreen(m, {local.xMin(), local.yMax(), 0}), toScreen(m, {local.xMax(), local.yMax(), 0})};
    Vec2 lo = corners[0], hi = corners[0];
    for (const Vec2& c : corners) {
        lo = glm::min(lo, c);
        hi = glm::max(hi, c);
    }
    return UiRect::fromMinMax(lo, hi);
}

bool UiQuadEmitter::clip(UiQuad& q) const {
    const float x0 = std::max(q.rect.x, m_clip.x), x1 = std::min(q.rect.xMax(), m_clip.xMax());
    const float y0 = std::max(q.rect.y, m_clip.y), y1 = std::min(q.rect.yMax(), m_clip.yMax());
    // Sharing just an edge counts as outside, which also keeps the divisions below away from a
    // zero width or height.
    if (x1 <= x0 || y1 <= y0) return false;
    if (q.rotation != 0) return true; // whole: a rotated quad cannot be cut as a rectangle
    // The texture follows the cut: the same share of uv as of the rectangle (mirrored ones too).
    const UiRect r = q.rect;
    // For a rectangle 100 wide cut 25 from the left, uv x 0 and width 1 become 0.25 and 0.75;
    // mirrored, 1 and -1 become 0.75 and -0.75.
    q.uv = {q.uv.x + q.uv.width * (x0 - r.x) / r.width, q.uv.y + q.uv.height * (y0 - r.y) / r.height,
            q.uv.width * (x1 - x0) / r.width, q.uv.height * (y1 - y0) / r.height};
    q.rect = {x0, y0, x1 - x0, y1 - y0};
    return true;
}

Vec2 UiQuadEmitter::toScreen(const Vec3& local) const {
    return toScreen(m_localToWorld, local);
}

Vec2 UiQuadEmitter::toScreen(const Mat4& localToWorld, const Vec3& local) const {
    const Vec3 world = Vec3(localToWorld * Vec4(local, 1));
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
    if (m_camera) {
        addProjected(local, uvIn, texture, colour);
        return;
    }
    const float w = local.width * m_unitX;
    const float h = local.height * m_unitY;
    if (w <= 0 || h <= 0) return;
    const Vec2 bl = m_origin + local.x * m_stepX + local.y * m_stepY;
    const Vec2 centre = bl + (local.width * m_stepX + local.height * m_stepY) * 0.5f;
    UiQuad q;
    q.texture = texture;
    q.rect = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    q.uv = uvIn;
    if (m_mirrored) {
        // Starts at the other edge and runs backwards: x 0.2 with width 0.3 becomes 0.5 with width
        // -0.3.
        q.uv.x += q.uv.width;
        q.uv.width = -q.uv.width;
    }
    q.color = colour;
    q.rotation = m_rotation;
    if (m_clipped && !clip(q)) return;
    m_list.add(q);
    ++m_emitted;
}

// A quad holds only a rectangle and an angle, so three projected corners supply its size, centre
// and turn.
void UiQuadEmitter::addProjected(const UiRect& local, const UiRect& uvIn, const UiTexture* texture,
                                 Rgba colour) {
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
    // Uses br - bl again because ex may have been negated, which would put the centre on the wrong
    // side of bl.
    const Vec2 centre = bl + ((br - bl) + ey) * 0.5f;
    UiQuad q;
    q.texture = texture;
    q.rect = {centre.x - w * 0.5f, centre.y - h * 0.5f, w, h};
    q.uv = uv;
    q.color = colour;
    const float angle = std::atan2(ex.y, ex.x);
    q.rotation = std::fabs(angle) < 1e-6f ? 0.0f : angle;
    if (m_clipped && !clip(q)) return;
    m_list.add(q);
    ++m_emitted;
}

} // namespace engine
