// UiText: lazy rasterising and placement by alignment.
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/UiQuadEmitter.h"

namespace engine {

UiText::UiText(const UiText& other)
    : Behaviour(other), m_text(other.m_text), m_fontSize(other.m_fontSize), m_appliedSize(other.m_fontSize),
      m_bestFitMin(other.m_bestFitMin), m_bold(other.m_bold), m_wrap(other.m_wrap),
      m_alignment(other.m_alignment), m_lineSpacing(other.m_lineSpacing) {}

void UiText::setText(std::string_view text) {
    if (m_text == text) return;
    m_text.assign(text.data(), text.size());
    m_dirty = true;
}

void UiText::setFontSize(int size) {
    if (size < 1) size = 1;
    if (size == m_fontSize) return;
    m_fontSize = size;
    m_dirty = true;
}

void UiText::setBold(bool bold) {
    if (bold == m_bold) return;
    m_bold = bold;
    m_dirty = true;
}

void UiText::setAlignment(TextAnchor a) {
    if (a == m_alignment) return;
    m_alignment = a;
    m_dirty = true; // multi-line text aligns its lines inside the raster
}

void UiText::setLineSpacing(float spacing) {
    if (spacing == m_lineSpacing) return;
    m_lineSpacing = spacing;
    m_dirty = true;
}

void UiText::setWrap(bool wrap) {
    if (wrap == m_wrap) return;
    m_wrap = wrap;
    m_dirty = true;
}

void UiText::setBestFit(int minSize) {
    minSize = std::max(0, minSize);
    if (minSize == m_bestFitMin) return;
    m_bestFitMin = minSize;
    m_dirty = true;
}

Vec2 UiText::nativeSize() const {
    if (!m_raster || m_rasterScale <= 0) return Vec2(0);
    return Vec2(static_cast<float>(m_raster->width()), static_cast<float>(m_raster->height())) /
           m_rasterScale;
}

int UiText::pixelSizeFor(int size, float scale) const {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
}

bool UiText::layoutAt(FontLibrary& fonts, int size, float scale, Vec2 box) {
    const int pixelSize = pixelSizeFor(size, scale);
    // The glyphs are drawn at `size` canvas units whatever the pixel size was rounded to, so the
    // box is measured in the raster's own pixels.
    const float pixelsPerUnit = static_cast<float>(pixelSize) / static_cast<float>(size);
    const Vec2 boxPixels = box * pixelsPerUnit;
    if (m_wrap)
        fonts.wrap(m_text, pixelSize, m_bold, boxPixels.x, m_layoutText);
    else
        m_layoutText = m_text;
    int w = 0, h = 0;
    fonts.measure(m_layoutText, pixelSize, m_bold, m_lineSpacing, w, h);
    // Half a pixel of slack for the rectangle's fractions.
    return static_cast<float>(w) <= boxPixels.x + 0.5f && static_cast<float>(h) <= boxPixels.y + 0.5f;
}

int UiText::fitSize(FontLibrary& fonts, float scale, Vec2 box) {
    const int low = std::min(m_bestFitMin, m_fontSize);
    if (layoutAt(fonts, m_fontSize, scale, box)) return m_fontSize;
    // Fitting gets easier as the size falls: search for the largest size that fits.
    int fits = low, tooBig = m_fontSize;
    while (tooBig - fits > 1) {
        const int mid = (fits + tooBig) / 2;
        if (layoutAt(fonts, mid, scale, box))
            fits = mid;
        else
            tooBig = mid;
    }
    layoutAt(fonts, fits, scale, box);
    return fits;
}

void UiText::ensureRaster(UiQuadEmitter& out) {
    const float scale = out.pixelScale() > 0 ? out.pixelScale() : 1.0f;
    const RectTransform* rt = rectTransform();
    const Vec2 box = rt ? rt->rect().size() : Vec2(0);
    const bool followsBox = m_wrap || bestFit();
    const bool boxChanged = followsBox && box != m_layoutBox;
    if (!m_dirty && !boxChanged && m_raster && pixelSizeFor(m_appliedSize, scale) == m_rasterPixelSize)
        return;
    if (!m_raster) m_raster = std::make_unique<UiTexture>();
    m_raster->name = "text";
    m_appliedSize = m_fontSize;
    if (FontLibrary* fonts = out.fonts(); fonts && followsBox && fonts->available()) {
        if (bestFit())
            m_appliedSize = fitSize(*fonts, scale, box);
        else
            layoutAt(*fonts, m_fontSize, scale, box);
    } else {
        m_layoutText = m_text;
    }
    m_layoutBox = box;
    const int pixelSize = pixelSizeFor(m_appliedSize, scale);
    const float hAlign = static_cast<float>(static_cast<int>(m_alignment) % 3) * 0.5f;
    if (out.fonts())
        out.fonts()->rasterize(m_layoutText, pixelSize, m_bold, hAlign, m_lineSpacing, *m_raster);
    m_rasterPixelSize = pixelSize;
    // The scale the glyphs really came out at (the pixel size was rounded).
    m_rasterScale = static_cast<float>(pixelSize) / static_cast<float>(m_appliedSize);
    m_dirty = false;
    ++m_rasterCount;
}

void UiText::populate(UiQuadEmitter& out) {
    const RectTransform* rt = rectTransform();
    if (!rt || m_text.empty()) return;
    ensureRaster(out);
    if (m_raster->empty()) return;
    const Vec2 size = nativeSize();
    const UiRect r = rt->rect();
    const int column = static_cast<int>(m_alignment) % 3;
    const int row = static_cast<int>(m_alignment) / 3;
    float x = r.xMin() + (r.width - size.x) * 0.5f * static_cast<float>(column);
    float y = r.yMax() - size.y - (r.height - size.y) * 0.5f * static_cast<float>(row);
    // Whole screen pixels keep the glyphs sharp in an unrotated, unscaled label.
    const float s = m_rasterScale;
    x = std::round(x * s) / s;
    y = std::round(y * s) / s;
    out.addRect({x, y, size.x, size.y}, {0, 0, 1, 1}, m_raster.get(), color * tint());
}

} // namespace engine
