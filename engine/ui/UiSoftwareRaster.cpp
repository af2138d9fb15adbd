// UiSoftwareRaster: inverse-mapped rotated quads and PNG output through stb_image_write.
#include "engine/ui/UiSoftwareRaster.h"

#include <algorithm>
#include <cmath>

#include <stb/stb_image_write.h>

namespace engine {
namespace {

std::uint8_t toByte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

// Each quad blends over what the earlier ones left in the target, so list order decides the
// picture. The target is marked changed once, after the last pixel is written; drawQuad doesn't do
// it.
void UiSoftwareRaster::render(const UiDrawList& list, UiTexture& target, Rgba8 clear) {
    target.fill(clear);
    for (const UiQuad& q : list.quads())
        drawQuad(q, target);
    target.markChanged();
}

void UiSoftwareRaster::drawQuad(const UiQuad& q, UiTexture& target) {
    // Rejecting zero sizes here also keeps the divisions by width and height below defined.
    if (q.rect.width <= 0 || q.rect.height <= 0 || q.color.a <= 0) return;
    const Vec2 centre = q.rect.center();
    const float c = std::cos(q.rotation), s = std::sin(q.rotation);
    const Vec2 half = q.rect.size() * 0.5f;
    // Bounding box of the rotated rectangle.
    const float ex = std::fabs(c) * half.x + std::fabs(s) * half.y;
    const float ey = std::fabs(s) * half.x + std::fabs(c) * half.y;
    // Clipping to the target keeps every pixel access in range; a quad wholly off screen leaves
    // the loops empty.
    const int x0 = std::max(0, static_cast<int>(std::floor(centre.x - ex)));
    const int y0 = std::max(0, static_cast<int>(std::floor(centre.y - ey)));
    const int x1 = std::min(target.width(), static_cast<int>(std::ceil(centre.x + ex)));
    const int y1 = std::min(target.height(), static_cast<int>(std::ceil(centre.y + ey)));
    // An empty texture counts as none, so the texel clamps below never get an upper bound of -1.
    const UiTexture* tex = q.texture && !q.texture->empty() ? q.texture : nullptr;
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            // Undo the clockwise rotation to get the point in the unrotated rectangle.
            const Vec2 d = Vec2(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f) - centre;
            // At a quarter turn (c = 0, s = 1) a pixel 10 below the centre, (0, 10), maps back to
            // (10, 0), right of it.
            const Vec2 p(c * d.x + s * d.y, -s * d.x + c * d.y);
            const float u = (p.x + half.x) / q.rect.width;
            const float v = (p.y + half.y) / q.rect.height;
            // Half-open, so unrotated quads sharing an edge don't both blend the same pixel.
            if (u < 0 || u >= 1 || v < 0 || v >= 1) continue;
            Rgba texel(1);
            if (tex) {
                const float tu = q.uv.x + u * q.uv.width;
                const float tv = q.uv.y + v * q.uv.height;
                // A mirrored quad (uv.x 1, width -1) starts at tu = 1, one texel past the end; the
                // clamp brings it back.
                const int tx = std::clamp(static_cast<int>(std::floor(tu * static_cast<float>(tex->width()))),
                                          0, tex->width() - 1);
                const int ty =
                    std::clamp(static_cast<int>(std::floor(tv * static_cast<float>(tex->height()))), 0,
                               tex->height() - 1);
                texel = toRgba(tex->pixel(tx, ty));
            }
            const Rgba src = texel * q.color;
            if (src.a <= 0) continue;
            Rgba8 dstPixel = target.pixel(x, y);
            const Rgba dst = toRgba(dstPixel);
            const float outA = src.a + dst.a * (1 - src.a);
            // Dividing by outA returns the colour to straight alpha: white at 0.5 over a fully
            // transparent pixel stays white with alpha 0.5.
            const Vec3 rgb =
                outA > 0 ? (Vec3(src) * src.a + Vec3(dst) * dst.a * (1 - src.a)) / outA : Vec3(0);
            dstPixel = {toByte(rgb.r), toByte(rgb.g), toByte(rgb.b), toByte(outA)};
            target.setPixel(x, y, dstPixel);
        }
    }
}

bool UiSoftwareRaster::savePng(const UiTexture& image, const std::string& path) {
    if (image.empty()) return false;
    return stbi_write_png(path.c_str(), image.width(), image.height(), 4, image.pixels(),
                          image.width() * 4) != 0;
}

} // namespace engine
