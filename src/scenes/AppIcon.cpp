// AppIcon: supersampled flat shapes (rounded square, box faces), then a box filter down to size.
#include "scenes/AppIcon.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/math/VectorMath.h"
#include "game/TheStack.h"
#include "scenes/IngameScene.h"

using engine::Rgba;
using engine::Vec2;
using engine::Vec3;

namespace {

/// A premultiplied RGBA canvas at the supersampled size.
struct Canvas {
    int side = 0;
    std::vector<Rgba> px;

    explicit Canvas(int s) : side(s), px(static_cast<std::size_t>(s) * s, Rgba(0)) {}
    Rgba& at(int x, int y) { return px[static_cast<std::size_t>(y) * side + x]; }
};

/// Inside a convex polygon given in either winding.
bool inside(const Vec2* poly, int n, Vec2 p) {
    bool anyPos = false, anyNeg = false;
    for (int i = 0; i < n; ++i) {
        const Vec2 a = poly[i], b = poly[(i + 1) % n];
        const float cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
        anyPos |= cross > 0;
        anyNeg |= cross < 0;
    }
    return !(anyPos && anyNeg);
}

void fillPolygon(Canvas& c, const Vec2* poly, int n, Rgba colour) {
    float minX = poly[0].x, maxX = poly[0].x, minY = poly[0].y, maxY = poly[0].y;
    for (int i = 1; i < n; ++i) {
        minX = std::min(minX, poly[i].x), maxX = std::max(maxX, poly[i].x);
        minY = std::min(minY, poly[i].y), maxY = std::max(maxY, poly[i].y);
    }
    const int x0 = std::max(0, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(c.side - 1, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(0, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(c.side - 1, static_cast<int>(std::ceil(maxY)));
    const Rgba pre(Vec3(colour) * colour.a, colour.a);
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x)
            if (inside(poly, n, {x + 0.5f, y + 0.5f})) c.at(x, y) = pre + c.at(x, y) * (1.0f - colour.a);
}

/// The rounded square of sky: the game's gradient, top to bottom.
void paintSky(Canvas& c, float margin, float radius) {
    const float lo = margin, hi = static_cast<float>(c.side) - margin;
    for (int y = 0; y < c.side; ++y) {
        const float t = std::clamp((y + 0.5f - lo) / (hi - lo), 0.0f, 1.0f);
        const Rgba sky = IngameScene::SKY_TOP * (1.0f - t) + IngameScene::SKY_BOTTOM * t;
        for (int x = 0; x < c.side; ++x) {
            const float px = x + 0.5f, py = y + 0.5f;
            if (px < lo || px > hi || py < lo || py > hi) continue;
            // Distance into the corner circle, when in a corner square.
            const float cx = std::clamp(px, lo + radius, hi - radius);
            const float cy = std::clamp(py, lo + radius, hi - radius);
            if ((px - cx) * (px - cx) + (py - cy) * (py - cy) > radius * radius) continue;
            c.at(x, y) = Rgba(Vec3(sky), 1.0f);
        }
    }
}

/// One tile: a box seen from above at a three-quarter angle, its two front faces shaded darker
/// than its top, as the scene's lights shade them.
struct Tile {
    float x, z;      ///< centre on the ground plane, in tile widths
    float halfWidth; ///< along x and z
    float base;      ///< height of its bottom face
    float height;
    Rgba colour;
};

struct View {
    Vec2 origin; ///< screen point of the ground's (0, 0, 0)
    float unit;  ///< pixels per tile width

    Vec2 project(float x, float y, float z) const {
        // An isometric view from the front-left corner, y up.
        constexpr float kCos = 0.8660254f, kSin = 0.5f;
        return origin + Vec2((x - z) * kCos, (x + z) * kSin - y) * unit;
    }
};

Rgba shade(Rgba c, float f) {
    return Rgba(Vec3(c) * f, 1.0f);
}

void paintTile(Canvas& c, const View& v, const Tile& t) {
    const float w = t.halfWidth, x = t.x, z = t.z, y0 = t.base, y1 = t.base + t.height;
    const Vec2 top[4] = {v.project(x - w, y1, z - w), v.project(x + w, y1, z - w),
                         v.project(x + w, y1, z + w), v.project(x - w, y1, z + w)};
    // The faces towards the viewer: +z (left on screen) and +x (right on screen).
    const Vec2 left[4] = {v.project(x - w, y1, z + w), v.project(x + w, y1, z + w),
                          v.project(x + w, y0, z + w), v.project(x - w, y0, z + w)};
    const Vec2 right[4] = {v.project(x + w, y1, z - w), v.project(x + w, y1, z + w),
                           v.project(x + w, y0, z + w), v.project(x + w, y0, z - w)};
    fillPolygon(c, left, 4, shade(t.colour, 0.80f));
    fillPolygon(c, right, 4, shade(t.colour, 0.64f));
    fillPolygon(c, top, 4, shade(t.colour, 1.06f));
}

engine::Image downsample(const Canvas& c, int size, int factor) {
    engine::Image out;
    out.resize(size, size);
    const float n = static_cast<float>(factor * factor);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Rgba sum(0);
            for (int sy = 0; sy < factor; ++sy)
                for (int sx = 0; sx < factor; ++sx)
                    sum += c.px[static_cast<std::size_t>(y * factor + sy) * c.side + (x * factor + sx)];
            sum /= n;
            // Back from premultiplied alpha.
            const Rgba straight = sum.a > 0 ? Rgba(Vec3(sum) / sum.a, sum.a) : Rgba(0);
            const engine::Rgba8 px = engine::toRgba8(straight + Rgba(0.5f / 255.0f));
            std::uint8_t* p = &out.pixels[(static_cast<std::size_t>(y) * size + x) * 4];
            p[0] = px.r, p[1] = px.g, p[2] = px.b, p[3] = sum.a > 0 ? px.a : 0;
        }
    return out;
}

} // namespace

engine::Rgba8 AppIcon::LevelColor(int level) {
    return LevelColor(level, IngameScene::PALETTE);
}

engine::Rgba8 AppIcon::LevelColor(int level, const Palette& p) {
    // As the tower colours its levels: a slow drift along the palette loop.
    const float t = std::sin(static_cast<float>(level) * 0.25f) * 0.5f + 0.5f;
    return TheStack::Lerp4(p[0], p[1], p[2], p[3], t);
}

engine::Image AppIcon::Paint(int size) {
    return Paint(size, IngameScene::PALETTE);
}

engine::Image AppIcon::Paint(int size, const Palette& palette, int samples) {
    return paint(size, palette, samples, false);
}

engine::Image AppIcon::PaintMaskable(int size) {
    return paint(size, IngameScene::PALETTE, 0, true);
}

engine::Image AppIcon::paint(int size, const Palette& palette, int samples, bool maskable) {
    if (size < 8 || size > 1024) return {};
    const int factor = samples > 0 ? std::min(samples, 8) : size <= 64 ? 8 : 4;
    const int side = size * factor;
    Canvas canvas(side);
    const float s = static_cast<float>(side);
    // Small icons fill their square; larger ones keep the theme's customary margin. A maskable
    // icon is sky to its edges: the launcher cuts its own shape out of it.
    const float margin = size <= 24 || maskable ? 0.0f : s * 0.06f;
    paintSky(canvas, margin, maskable ? 0.0f : s * 0.2f);

    const bool small = size <= 32;
    const int levels = small ? 3 : 5;
    const float thickness = small ? 0.42f : 0.30f;
    std::vector<Tile> tiles;
    for (int i = 0; i < levels; ++i) {
        // Every few levels apart, so the climb through the palette shows in a few tiles.
        const Rgba colour = engine::toRgba(LevelColor(i * 4, palette));
        const bool swinging = i == levels - 1;
        // The tower narrows a little with each imperfect drop; the tile on top is still swinging.
        const float halfWidth = 0.5f - 0.03f * static_cast<float>(i);
        const float base = thickness * static_cast<float>(i) + (swinging ? thickness * 0.6f : 0.0f);
        tiles.push_back({swinging ? 0.30f : 0.0f, 0.0f, halfWidth, base, thickness, colour});
    }
    // Fit the tower's outline into the middle of the square.
    Vec2 lo(1e9f), hi(-1e9f);
    const View unitView{{0, 0}, 1};
    for (const Tile& t : tiles)
        for (const float dx : {-t.halfWidth, t.halfWidth})
            for (const float dz : {-t.halfWidth, t.halfWidth})
                for (const float y : {t.base, t.base + t.height}) {
                    const Vec2 p = unitView.project(t.x + dx, y, t.z + dz);
                    lo = engine::min(lo, p), hi = engine::max(hi, p);
                }
    const float room = s - 2.0f * margin;
    // A launcher's mask keeps at least the circle of 80 % of the side: the tower fits inside it.
    const float fill = maskable ? 0.52f : small ? 0.84f : 0.70f;
    const float unit = room * fill / std::max(hi.x - lo.x, hi.y - lo.y);
    const View view{Vec2(s * 0.5f) - (lo + hi) * 0.5f * unit, unit};
    for (const Tile& t : tiles)
        paintTile(canvas, view, t);
    return downsample(canvas, size, factor);
}
