// PauseOverlay: the veil, two bars, the title and the hint, centred on the screen.
#include "engine/ui/PauseOverlay.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/UiDrawList.h"

namespace engine {
namespace {

constexpr float kReferenceSide = 720; ///< sizes below are for a screen this wide (or high)

void addText(UiDrawList& out, const UiTexture& texture, Vec2 centre, Rgba colour) {
    if (texture.empty()) return;
    UiQuad q;
    q.texture = &texture;
    const float w = static_cast<float>(texture.width()), h = static_cast<float>(texture.height());
    // Whole pixels keep the glyphs sharp.
    q.rect = {std::round(centre.x - w * 0.5f), std::round(centre.y - h * 0.5f), w, h};
    q.color = colour;
    out.add(q);
}

} // namespace

void PauseOverlay::rasterize(FontLibrary& fonts, const char* text, int pixelSize, bool bold,
                             UiTexture& texture, int& rasterSize) {
    if (pixelSize == rasterSize) return;
    rasterSize = pixelSize;
    if (!fonts.rasterize(text, pixelSize, bold, 0.5f, 1.0f, texture)) texture.resize(0, 0);
}

void PauseOverlay::draw(UiDrawList& out, Vec2 screen, FontLibrary& fonts) {
    const float u = std::max(1.0f, std::min(screen.x, screen.y)) / kReferenceSide;
    const Vec2 c = screen * 0.5f; // screen pixels from the top left, y down

    UiQuad veil;
    veil.rect = {0, 0, screen.x, screen.y};
    veil.color = kVeil;
    out.add(veil);

    // The pause sign: two bars above the title.
    const float barW = std::round(24 * u), barH = std::round(84 * u), gap = std::round(24 * u);
    const float barTop = std::round(c.y - 150 * u);
    for (const float left : {c.x - gap * 0.5f - barW, c.x + gap * 0.5f}) {
        UiQuad bar;
        bar.rect = {std::round(left), barTop, barW, barH};
        bar.color = {1, 1, 1, 0.95f};
        out.add(bar);
    }

    rasterize(fonts, kTitle, std::max(8, static_cast<int>(std::lround(72 * u))), true, m_title, m_titleSize);
    rasterize(fonts, kHint, std::max(8, static_cast<int>(std::lround(30 * u))), false, m_hint, m_hintSize);
    addText(out, m_title, c, {1, 1, 1, 1});
    addText(out, m_hint, {c.x, c.y + 80 * u}, {0.86f, 0.89f, 1.0f, 0.9f});
}

} // namespace engine
