// UiArt: signed-distance shapes rasterised once into textures.
#include "scenes/kit/UiArt.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

/// Distance from (x, y) to a rounded rectangle of half size (hx, hy) and corner radius r; negative inside.
float roundedDistance(float x, float y, float hx, float hy, float r) {
    // A negative qx or qy means the point lies before the corner's centre on that axis, where the
    // nearest edge is a straight side.
    const float qx = std::fabs(x) - (hx - r), qy = std::fabs(y) - (hy - r);
    const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
    // The first term measures from the corner centre and counts only the axes that pass it; the
    // second is non-zero only when both are negative, and gives the depth inside. With half size
    // 11 and radius 10, (-10.5, -0.5) gives 9.5 + 0 - 10 = -0.5, and (-10.5, -10.5) gives about
    // 3.4, well outside the curve.
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - r;
}

// What a fresh texture holds before its shape is painted over it.
constexpr engine::Rgba8 kWhite{255, 255, 255, 255};

// Clamps before scaling, since the distances fed in run far outside 0..1 and would wrap in eight
// bits. 0.5 becomes 128.
std::uint8_t byte(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

} // namespace

std::shared_ptr<engine::UiSprite> UiArt::Rounded(int radius) {
    // Clamped before the name is built, so a radius of 0 or less shares the texture of radius 1.
    radius = std::max(1, radius);
    const std::string name = "Sprites/rounded_" + std::to_string(radius);
    engine::UiTexture* tex = m_library.find(name);
    // The two extra pixels are the stretchable middle between the nine-slice borders: radius 10
    // gives 22 pixels, 10 + 2 + 10.
    const int size = radius * 2 + 2;
    if (!tex) {
        // Captures by value because the painter can run when the texture is first drawn, after
        // this call has returned.
        auto paint = [size, radius](engine::UiTexture& made) {
            const float h = static_cast<float>(size) * 0.5f;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    // Samples at the pixel's centre, hence the 0.5, with the origin moved to the
                    // middle of the texture.
                    const float d =
                        roundedDistance(static_cast<float>(x) + 0.5f - h, static_cast<float>(y) + 0.5f - h, h,
                                        h, static_cast<float>(radius));
                    // Alpha ramps over one pixel centred on the outline. The outermost pixels of a
                    // straight side have d = -0.5 and come out fully opaque, so only the corners
                    // are softened.
                    made.setPixel(x, y, {255, 255, 255, byte(0.5f - d)});
                }
        };
        tex = m_library.add(name, engine::UiTexture::painted(size, size, kWhite, paint));
    }
    // The sprite is made anew on each call; the texture behind it is shared.
    return engine::UiSprite::create(tex, {}, engine::Vec4(static_cast<float>(radius)));
}

std::shared_ptr<engine::UiSprite> UiArt::Shadow(int radius, int blur) {
    radius = std::max(1, radius);
    blur = std::max(1, blur);
    // The underscore between the numbers keeps pairs such as 1, 12 and 11, 2 apart.
    const std::string name = "Sprites/shadow_" + std::to_string(radius) + "_" + std::to_string(blur);
    engine::UiTexture* tex = m_library.find(name);
    // The fade lies outside the rounded corner, so the border has to span both; a border of the
    // radius alone would stretch part of the fade.
    const int edge = radius + blur;
    const int size = edge * 2 + 2;
    if (!tex) {
        auto paint = [size, radius, blur](engine::UiTexture& made) {
            const float h = static_cast<float>(size) * 0.5f;
            for (int y = 0; y < size; ++y)
                for (int x = 0; x < size; ++x) {
                    // The solid shape is smaller than the texture by `blur` on every side, which
                    // leaves room for the fade.
                    const float d =
                        roundedDistance(static_cast<float>(x) + 0.5f - h, static_cast<float>(y) + 0.5f - h,
                                        h - static_cast<float>(blur), h - static_cast<float>(blur),
                                        static_cast<float>(radius));
                    // 1 on and inside the outline, 0 from `blur` pixels outside it.
                    const float t = std::clamp(1.0f - d / static_cast<float>(blur), 0.0f, 1.0f);
                    // Smoothstep, flat at both ends, so neither the start nor the end of the fade
                    // shows as a line. Halfway out t is 0.5 and the alpha 128.
                    made.setPixel(x, y, {0, 0, 0, byte(t * t * (3 - 2 * t))});
                }
        };
        tex = m_library.add(name, engine::UiTexture::painted(size, size, kWhite, paint));
    }
    return engine::UiSprite::create(tex, {}, engine::Vec4(static_cast<float>(edge)));
}

std::shared_ptr<engine::UiSprite> UiArt::Disc(int diameter) {
    diameter = std::max(2, diameter);
    const std::string name = "Sprites/disc_" + std::to_string(diameter);
    engine::UiTexture* tex = m_library.find(name);
    if (!tex) {
        auto paint = [diameter](engine::UiTexture& made) {
            const float r = static_cast<float>(diameter) * 0.5f;
            for (int y = 0; y < diameter; ++y)
                for (int x = 0; x < diameter; ++x) {
                    const float dx = static_cast<float>(x) + 0.5f - r, dy = static_cast<float>(y) + 0.5f - r;
                    // The ramp lies wholly inside the radius, unlike the one in Rounded, so the
                    // texture's edge does not cut it off. At diameter 2 each pixel centre is 0.71
                    // from the middle, leaving 0.29 of cover, or alpha 75.
                    made.setPixel(x, y, {255, 255, 255, byte(r - std::sqrt(dx * dx + dy * dy))});
                }
        };
        tex = m_library.add(name, engine::UiTexture::painted(diameter, diameter, kWhite, paint));
    }
    return engine::UiSprite::create(tex);
}

std::shared_ptr<engine::UiSprite> UiArt::Coin(int diameter, engine::Rgba rim, engine::Rgba face,
                                              engine::Rgba shine) {
    diameter = std::max(4, diameter);
    const std::string name = "Sprites/coin_" + std::to_string(diameter);
    engine::UiTexture* tex = m_library.find(name);
    if (!tex) {
        // Filled right here and then handed to the library, not through a painter that runs later.
        auto made = std::make_unique<engine::UiTexture>(diameter, diameter);
        const float d = static_cast<float>(diameter);
        // The array order is the paint order. At diameter 100 the rim has radius 50 at (50, 50),
        // the face 39 at (50, 47) and the shine 13 at (36, 33), each wholly within the one before.
        struct Disc {
            float cx, cy, r; ///< pixels, y down
            engine::Rgba colour;
        };
        // As the three images of the icon lay them out (their offsets are up in the UI, down here).
        const Disc discs[] = {{0.5f * d, 0.5f * d, 0.5f * d, rim},
                              {0.5f * d, (0.5f - 0.03f) * d, 0.39f * d, face},
                              {(0.5f - 0.14f) * d, (0.5f - 0.17f) * d, 0.13f * d, shine}};
        for (int y = 0; y < diameter; ++y)
            for (int x = 0; x < diameter; ++x) {
                engine::Rgba out(0);
                for (const Disc& disc : discs) {
                    const float dx = static_cast<float>(x) + 0.5f - disc.cx;
                    const float dy = static_cast<float>(y) + 0.5f - disc.cy;
                    const float cover = std::clamp(disc.r - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
                    const float a = cover * disc.colour.a;
                    // Straight alpha, the disc over what is below it.
                    const float outA = a + out.a * (1.0f - a);
                    // Skips pixels no disc has touched yet, where the division in `over` would be
                    // by zero.
                    if (outA > 0) {
                        const auto over = [&](float src, float dst) {
                            return (src * a + dst * out.a * (1.0f - a)) / outA;
                        };
                        // All four values are computed from the old `out` before it is replaced,
                        // so each channel blends with the same alpha. A face covering half of an
                        // opaque rim pixel gives the average of the two colours.
                        out = {over(disc.colour.r, out.r), over(disc.colour.g, out.g),
                               over(disc.colour.b, out.b), outA};
                    }
                }
                made->setPixel(x, y, {byte(out.r), byte(out.g), byte(out.b), byte(out.a)});
            }
        tex = m_library.add(name, std::move(made));
    }
    return engine::UiSprite::create(tex);
}

// The name alone is the key: a texture found under it is returned whatever colours are passed, so
// each pair of colours needs its own name.
engine::UiTexture* UiArt::Gradient(const char* name, engine::Rgba8 top, engine::Rgba8 bottom) {
    if (engine::UiTexture* found = m_library.find(name)) return found;
    constexpr int kHeight = 256;
    auto made = std::make_unique<engine::UiTexture>(1, kHeight);
    for (int y = 0; y < kHeight; ++y) {
        // Dividing by the last row's index makes the first row exactly `top` and the last exactly
        // `bottom`. From 200 to 100, row 51 has t = 0.2 and gets 180.
        const float t = static_cast<float>(y) / (kHeight - 1);
        auto mix = [t](std::uint8_t a, std::uint8_t b) {
            return static_cast<std::uint8_t>(
                std::lround(static_cast<float>(a) + (static_cast<float>(b) - static_cast<float>(a)) * t));
        };
        made->setPixel(
            0, y, {mix(top.r, bottom.r), mix(top.g, bottom.g), mix(top.b, bottom.b), mix(top.a, bottom.a)});
    }
    return m_library.add(name, std::move(made));
}

// One flat colour stretches to any size without loss, so 4 x 4 pixels are enough. The name must be
// the same in the lookup and the add, or the stored texture would not be found again.
engine::UiTexture* UiArt::BlackBackground() {
    if (engine::UiTexture* found = m_library.find("Textures/black_bg")) return found;
    return m_library.add("Textures/black_bg", engine::UiTexture::solid(4, 4, {0, 0, 0, 255}));
}
