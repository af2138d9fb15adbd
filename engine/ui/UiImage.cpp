// UiImage: simple and nine-slice quads.
#include "engine/ui/UiImage.h"

#include <algorithm>

#include "engine/ui/detail/UiQuadEmitter.h"

namespace engine {
namespace {

// Turns a sprite, or a plain colour when there is no texture, into one stretched quad or up to
// nine sliced ones. populate picks the path and hands the quads to the emitter in local units,
// while texture coordinates come from the sprite's pixel region divided by the texture size.
// lookChanged compares the public fields with the copies rememberLook took, which is how a plain
// assignment to a field gets noticed.
UiRect uvOf(const UiSprite& s) {
    const UiRect px = s.pixelRect();
    const float tw = s.texture ? static_cast<float>(std::max(1, s.texture->width())) : 1.0f;
    const float th = s.texture ? static_cast<float>(std::max(1, s.texture->height())) : 1.0f;
    return {px.x / tw, px.y / th, px.width / tw, px.height / th};
}

} // namespace

// At 100 pixels per unit a multiplier of 2 gives 100 / 200 = 0.5, so a 64 pixel sprite measures 32
// units.
Vec2 UiImage::nativeSize() const {
    const UiSprite* s = activeSprite();
    if (!s) return Vec2(0);
    const float unitsPerPixel = 100.0f / std::max(0.0001f, s->pixelsPerUnit * pixelsPerUnitMultiplier);
    return s->pixelRect().size() * unitsPerPixel;
}

bool UiImage::lookChanged() const {
    return Graphic::lookChanged() || sprite != m_drawnSprite || overrideSprite != m_drawnOverride ||
           type != m_drawnType || fillCenter != m_drawnFillCenter ||
           pixelsPerUnitMultiplier != m_drawnPixelsPerUnit;
}

void UiImage::rememberLook() {
    Graphic::rememberLook();
    // Copying a shared_ptr updates reference counts, so an unchanged sprite is not assigned again.
    if (m_drawnSprite != sprite) m_drawnSprite = sprite;
    if (m_drawnOverride != overrideSprite) m_drawnOverride = overrideSprite;
    m_drawnType = type;
    m_drawnFillCenter = fillCenter;
    m_drawnPixelsPerUnit = pixelsPerUnitMultiplier;
}

void UiImage::populate(UiQuadEmitter& out) {
    if (!out.rect()) return;
    const UiRect r = *out.rect();
    const Rgba colour = color * tint();
    const UiSprite* s = activeSprite();
    if (!s || !s->texture) {
        out.addRect(r, {0, 0, 1, 1}, nullptr, colour);
        return;
    }
    if (type == Type::Sliced && s->hasBorder()) {
        populateSliced(out, *s, r, colour);
        return;
    }
    out.addRect(r, uvOf(*s), s->texture, colour);
}

void UiImage::populateSliced(UiQuadEmitter& out, const UiSprite& s, const UiRect& r, Rgba colour) {
    const UiRect px = s.pixelRect();
    const float tw = static_cast<float>(std::max(1, s.texture->width()));
    const float th = static_cast<float>(std::max(1, s.texture->height()));
    // Borders in canvas units; when the rectangle is too small they shrink together.
    const float unitsPerPixel = 100.0f / std::max(0.0001f, s.pixelsPerUnit * pixelsPerUnitMultiplier);
    float left = s.border.x * unitsPerPixel, bottom = s.border.y * unitsPerPixel;
    float right = s.border.z * unitsPerPixel, top = s.border.w * unitsPerPixel;
    // Borders of 30 and 10 in a width of 20 give k = 0.5, so they become 15 and 5 and the middle
    // column has no width.
    if (left + right > r.width && left + right > 0) {
        const float k = r.width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > r.height && bottom + top > 0) {
        const float k = r.height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const float xs[4] = {r.xMin(), r.xMin() + left, r.xMax() - right, r.xMax()};
    const float ys[4] = {r.yMin(), r.yMin() + bottom, r.yMax() - top, r.yMax()};
    // Texture coordinates run from the top left; local y runs up.
    const float us[4] = {px.x / tw, (px.x + s.border.x) / tw, (px.xMax() - s.border.z) / tw, px.xMax() / tw};
    // Row 0 is the bottom one, so vs starts at the sprite's lower edge, the largest v, and falls
    // towards its top.
    const float vs[4] = {px.yMax() / th, (px.yMax() - s.border.y) / th, (px.y + s.border.w) / th, px.y / th};
    for (int j = 0; j < 3; ++j) {
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            const UiRect local{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
            // The uv origin is the cell's top-left corner, hence vs[j + 1]; vs[j] - vs[j + 1] then
            // keeps the height positive.
            const UiRect uv{us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]};
            out.addRect(local, uv, s.texture, colour);
        }
    }
}

} // namespace engine
