// Nine-slice cell layout and axis-aligned quad construction.
#include "engine/render/NineSlice.h"

#include <algorithm>

namespace engine {
namespace {

/// The three spans along one axis: [start, a), [a, b), [b, end) in pixels and the matching uvs.
struct Spans {
    float pos[4];
    float uv[4];
};

// Works on one axis at a time; nineSliceQuads calls it for x and for y. With start 0, length 100,
// borders 10 and 20, texture length 40 and scale 2, pos is 0, 20, 60, 100 and uv is 0, 0.25, 0.5,
// 1.
Spans spans(float start, float length, float borderLow, float borderHigh, float textureLength, float scale) {
    float low = std::max(borderLow, 0.0f) * scale;
    float high = std::max(borderHigh, 0.0f) * scale;
    const float sum = low + high;
    if (sum > length && sum > 0) {
        // Borders of 20 and 40 in a length of 30 are halved to 10 and 20, which leaves the middle
        // span empty. A negative length counts as 0 here.
        const float shrink = std::max(length, 0.0f) / sum;
        low *= shrink;
        high *= shrink;
    }
    // The uvs come from the unscaled borders: scaling or shrinking changes the size on screen, not
    // which texels are shown.
    const float uvLow = textureLength > 0 ? std::clamp(borderLow / textureLength, 0.0f, 1.0f) : 0.0f;
    // The lower bound uvLow keeps the middle span from running backwards when the two borders
    // overlap in the texture.
    const float uvHigh =
        textureLength > 0 ? std::clamp(1.0f - borderHigh / textureLength, uvLow, 1.0f) : 1.0f;
    return {{start, start + low, start + length - high, start + length}, {0.0f, uvLow, uvHigh, 1.0f}};
}

} // namespace

Quad2D axisAlignedQuad(TextureId texture, const Rect& screen, const Rect& uv, const Rgba8& color) {
    Quad2D q;
    q.texture = texture;
    const float x0 = screen.x, y0 = screen.y, x1 = screen.x + screen.width, y1 = screen.y + screen.height;
    // Corners go top left, top right, bottom right, bottom left; uvs must use the same order.
    q.corners[0] = {x0, y0};
    q.corners[1] = {x1, y0};
    q.corners[2] = {x1, y1};
    q.corners[3] = {x0, y1};
    const float u0 = uv.x, v0 = uv.y, u1 = uv.x + uv.width, v1 = uv.y + uv.height;
    q.uvs[0] = {u0, v0};
    q.uvs[1] = {u1, v0};
    q.uvs[2] = {u1, v1};
    q.uvs[3] = {u0, v1};
    q.color = color;
    return q;
}

int nineSliceQuads(const Vec2& textureSize, const Rect& screen, const NineSliceBorders& borders,
                   const Rgba8& color, float borderScale, bool fillCenter, Quad2D out[9]) {
    const Spans xs = spans(screen.x, screen.width, borders.left, borders.right, textureSize.x, borderScale);
    const Spans ys = spans(screen.y, screen.height, borders.top, borders.bottom, textureSize.y, borderScale);
    int count = 0;
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !fillCenter) continue;
            const float w = xs.pos[col + 1] - xs.pos[col];
            const float h = ys.pos[row + 1] - ys.pos[row];
            if (w <= 0 || h <= 0) continue;
            const Rect cell{xs.pos[col], ys.pos[row], w, h};
            const Rect uv{xs.uv[col], ys.uv[row], xs.uv[col + 1] - xs.uv[col], ys.uv[row + 1] - ys.uv[row]};
            // Quads are packed row by row without gaps, so after a skipped cell the index no
            // longer equals row * 3 + col.
            out[count++] = axisAlignedQuad(TextureId{}, cell, uv, color);
        }
    }
    return count;
}

} // namespace engine
