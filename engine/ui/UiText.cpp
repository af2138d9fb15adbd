// UiText: lazy rasterising and placement by alignment.
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/FontLibrary.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/detail/UiQuadEmitter.h"

namespace engine {

UiText::UiText(const UiText& other)
    : Behaviour(other), m_text(other.m_text), m_fontSize(other.m_fontSize), m_bold(other.m_bold),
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

Vec2 UiText::nativeSize() const {
    if (!m_raster || m_rasterScale <= 0) return Vec2(0);
    return Vec2(static_cast<float>(m_raster->width()), static_cast<float>(m_raster->height())) /
           m_rasterScale;
}

void UiText::ensureRaster(UiQuadEmitter& out) {
    const float scale = out.pixelScale() > 0 ? out.pixelScale() : 1.0f;
    const int pixelSize = std::max(1, static_cast<int>(std::lround(static_cast<float>(m_fontSize) * scale)));
    if (!m_dirty && m_raster && pixelSize == m_rasterPixelSize) return;
    if (!m_raster) m_raster = std::make_unique<UiTexture>();
    m_raster->name = "text";
    const float hAlign = static_cast<float>(static_cast<int>(m_alignment) % 3) * 0.5f;
    if (out.fonts()) out.fonts()->rasterize(m_text, pixelSize, m_bold, hAlign, m_lineSpacing, *m_raster);
    m_rasterPixelSize = pixelSize;
    // The scale the glyphs really came out at (the pixel size was rounded).
    m_rasterScale = static_cast<float>(pixelSize) / static_cast<float>(m_fontSize);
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
