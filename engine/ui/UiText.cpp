// UiText: lazy rasterising and placement by alignment.
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/SceneNode.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/detail/UiQuadEmitter.h"

namespace engine {

// Turns a string and its type settings into quads, putting off the work until the label is drawn.
// Setters that find a real change mark the node, and those that affect glyphs also set m_dirty.
// populate() then has ensureRaster() wrap or fit the text and either rasterise it into the label's
// own texture or place glyphs from a shared atlas, before emitText() emits the quads. Layout is
// done in raster pixels, and m_rasterScale converts them to canvas units. A copy takes the
// settings, not the raster or placed glyphs.
UiText::UiText(const UiText& other)
    : Behaviour(other), m_text(other.m_text), m_fontSize(other.m_fontSize), m_appliedSize(other.m_fontSize),
      m_bestFitMin(other.m_bestFitMin), m_bold(other.m_bold), m_wrap(other.m_wrap),
      m_alignment(other.m_alignment), m_lineSpacing(other.m_lineSpacing), m_useAtlas(other.m_useAtlas),
      m_outlineWidth(other.m_outlineWidth), m_outlineColor(other.m_outlineColor) {
    if (m_useAtlas) m_glyphs.reserve(kGlyphRoom);
}

void UiText::setGlyphAtlas(bool on) {
    if (on == m_useAtlas) return;
    m_useAtlas = on;
    // Its room made now, with the label, not in the frame that first draws it.
    if (on) m_glyphs.reserve(kGlyphRoom);
    changed();
}

void UiText::setOutline(float width, Rgba colour) {
    // Clamped before the comparison, so a negative width on a label without an outline is no
    // change.
    width = std::max(0.0f, width);
    if (width == m_outlineWidth && colour == m_outlineColor) return;
    m_outlineWidth = width;
    m_outlineColor = colour;
    if (SceneNode* n = node()) n->markChanged(); // drawn again; the glyphs stay as they are
}

// Two signals are needed: m_dirty makes ensureRaster() redo the glyphs, and the node's stamp makes
// the canvas build again instead of copying the old quads.
void UiText::changed() {
    m_dirty = true;
    if (SceneNode* n = node()) n->markChanged();
}

void UiText::setText(std::string_view text) {
    if (m_text == text) return;
    m_text.assign(text.data(), text.size());
    changed();
}

void UiText::setFontSize(int size) {
    // At least 1, because layoutAt() and ensureRaster() divide by the size.
    if (size < 1) size = 1;
    if (size == m_fontSize) return;
    m_fontSize = size;
    changed();
}

void UiText::setBold(bool bold) {
    if (bold == m_bold) return;
    m_bold = bold;
    changed();
}

void UiText::setAlignment(TextAnchor a) {
    if (a == m_alignment) return;
    m_alignment = a;
    changed(); // multi-line text aligns its lines inside the raster
}

void UiText::setLineSpacing(float spacing) {
    if (spacing == m_lineSpacing) return;
    m_lineSpacing = spacing;
    changed();
}

void UiText::setWrap(bool wrap) {
    if (wrap == m_wrap) return;
    m_wrap = wrap;
    changed();
}

void UiText::setBestFit(int minSize) {
    minSize = std::max(0, minSize);
    if (minSize == m_bestFitMin) return;
    m_bestFitMin = minSize;
    changed();
}

// Size in canvas units: a 300x60 raster at scale 1.5 is 200x40. Zero until something has been
// rasterised or placed.
Vec2 UiText::nativeSize() const {
    if (m_rasterScale <= 0) return Vec2(0);
    if (m_useAtlas) return m_glyphBlock / m_rasterScale;
    if (!m_raster) return Vec2(0);
    return Vec2(static_cast<float>(m_raster->width()), static_cast<float>(m_raster->height())) /
           m_rasterScale;
}

// Size 14 at scale 1.25 is 17.5 and rounds to 18 pixels; tiny scales still give 1.
int UiText::pixelSizeFor(int size, float scale) const {
    return std::max(1, static_cast<int>(std::lround(static_cast<float>(size) * scale)));
}

// Tells whether the text fits the box at this size and leaves m_layoutText broken into lines for
// it, so the last call decides what is drawn.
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
    // A minimum above the font size is lowered to it, so fitting never enlarges the text.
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
    // The last size tried may have been one that was too big, so the lines are broken again for
    // the size returned.
    layoutAt(fonts, fits, scale, box);
    return fits;
}

void UiText::ensureRaster(UiQuadEmitter& out) {
    const float scale = out.pixelScale() > 0 ? out.pixelScale() : 1.0f;
    const Vec2 box = out.rect() ? out.rect()->size() : Vec2(0);
    const bool followsBox = m_wrap || bestFit();
    // Plain text does not depend on its box, so resizing the rectangle moves it without
    // rasterising again.
    const bool boxChanged = followsBox && box != m_layoutBox;
    // Compares rounded pixel sizes, not scales: size 14 going from scale 1 to 1.02 stays at 14
    // pixels and keeps its glyphs.
    if (!m_dirty && !boxChanged && (m_raster || m_useAtlas) &&
        pixelSizeFor(m_appliedSize, scale) == m_rasterPixelSize)
        return;
    if (m_useAtlas) {
        m_raster.reset();
    } else if (!m_raster) {
        m_raster = std::make_unique<UiTexture>();
        m_raster->name = "text";
    }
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
    if (m_useAtlas) {
        m_glyphs.clear();
        m_glyphs.reserve(std::max(m_layoutText.size(), kGlyphRoom)); // a counter's next digit fits
        m_glyphBlock = Vec2(0);
        if (out.fonts()) placeGlyphs(*out.fonts(), pixelSize);
    } else if (out.fonts()) {
        out.fonts()->rasterize(m_layoutText, pixelSize, m_bold, hAlign, m_lineSpacing, *m_raster);
    }
    m_rasterPixelSize = pixelSize;
    // The scale the glyphs really came out at (the pixel size was rounded).
    m_rasterScale = static_cast<float>(pixelSize) / static_cast<float>(m_appliedSize);
    m_dirty = false;
    if (!m_useAtlas) ++m_rasterCount;
}

// Works in two passes, as each line's start depends on the widest line. Without an atlas no glyph
// is placed and populate() draws nothing.
void UiText::placeGlyphs(FontLibrary& fonts, int pixelSize) {
    GlyphAtlas* atlas = fonts.atlas(pixelSize, m_bold);
    if (!atlas) return;
    const std::string_view text = m_layoutText;
    const float hAlign = static_cast<float>(static_cast<int>(m_alignment) % 3) * 0.5f;
    // Must add up kerning and advances just as the placing loop below does, or aligned lines would
    // drift. A previous of 0 marks the start of a line, where no kerning applies.
    const auto lineWidth = [&](std::size_t at, std::size_t end) {
        int pen = 0;
        char32_t previous = 0;
        while (at < end) {
            const char32_t c = GlyphAtlas::nextCodepoint(text, at);
            if (previous) pen += atlas->kerning(previous, c);
            pen += atlas->glyph(c).advance;
            previous = c;
        }
        return pen;
    };
    // As FontLibrary::rasterize lays lines out: each at hAlign of the widest, `skip` apart.
    int width = 0, lines = 0;
    for (std::size_t begin = 0;;) {
        // The last line has no newline, and min() turns the failed search into the text's end. A
        // trailing newline counts as one more, empty line.
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        width = std::max(width, lineWidth(begin, end));
        ++lines;
        if (end >= text.size()) break;
        begin = end + 1;
    }
    if (width == 0) return;
    const int skip =
        std::max(1, static_cast<int>(std::lround(static_cast<float>(atlas->lineSkip()) * m_lineSpacing)));
    m_glyphBlock = {static_cast<float>(width), static_cast<float>(skip * (lines - 1) + atlas->lineHeight())};
    int line = 0;
    for (std::size_t begin = 0;; ++line) {
        const std::size_t end = std::min(text.find('\n', begin), text.size());
        // A 60 pixel line in a block 100 wide starts at 20 when centred and at 40 when
        // right-aligned.
        int pen = static_cast<int>(std::lround(static_cast<float>(width - lineWidth(begin, end)) * hAlign));
        char32_t previous = 0;
        for (std::size_t at = begin; at < end;) {
            const char32_t c = GlyphAtlas::nextCodepoint(text, at);
            if (previous) pen += atlas->kerning(previous, c);
            const GlyphAtlas::Glyph& g = atlas->glyph(c);
            // A glyph without a page adds no quad, but the pen still moves on by its advance.
            if (const UiTexture* page = atlas->page(g.page))
                m_glyphs.push_back(
                    {page,
                     g.pixels,
                     {static_cast<float>(pen + g.offsetX), static_cast<float>(line * skip + g.offsetY)}});
            pen += g.advance;
            previous = c;
        }
        if (end >= text.size()) break;
        begin = end + 1;
    }
}

void UiText::populate(UiQuadEmitter& out) {
    if (!out.rect() || m_text.empty()) return;
    ensureRaster(out);
    if (m_useAtlas ? m_glyphs.empty() : m_raster->empty()) return;
    const Vec2 size = nativeSize();
    const UiRect r = *out.rect();
    const int column = static_cast<int>(m_alignment) % 3;
    const int row = static_cast<int>(m_alignment) / 3;
    float x = r.xMin() + (r.width - size.x) * 0.5f * static_cast<float>(column);
    // y grows upwards here, so row 0 puts the block against the top edge and row 2 against the
    // bottom: with yMax and height 100 and text 30 high, y is 70 or 0.
    float y = r.yMax() - size.y - (r.height - size.y) * 0.5f * static_cast<float>(row);
    // Whole screen pixels keep the glyphs sharp in an unrotated, unscaled label.
    const float s = m_rasterScale;
    x = std::round(x * s) / s;
    y = std::round(y * s) / s;
    if (m_outlineWidth > 0 && m_outlineColor.a > 0) {
        // The glyphs again, pushed out to the ring's width in eight directions, under the fill.
        const Rgba ring = m_outlineColor * tint();
        // The diagonal steps are scaled by about 1 / sqrt(2), so all eight copies lie at the same
        // distance from the fill. Together with the fill, an outlined label emits nine times its
        // quads.
        const float w = m_outlineWidth, d = w * 0.7071f;
        const Vec2 shifts[] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {-d, d}, {d, -d}, {-d, -d}};
        for (const Vec2 shift : shifts)
            emitText(out, x, y, shift, ring);
    }
    emitText(out, x, y, Vec2(0), color * tint());
}

void UiText::emitText(UiQuadEmitter& out, float x, float y, Vec2 shift, Rgba tinted) const {
    const Vec2 size = nativeSize();
    x += shift.x;
    y += shift.y;
    if (!m_useAtlas) {
        out.addRect({x, y, size.x, size.y}, {0, 0, 1, 1}, m_raster.get(), tinted);
        return;
    }
    const float s = m_rasterScale;
    // Placed glyphs count downwards from the block's top and the rectangle upwards, hence the
    // flip. With top 50 and scale 2, a glyph at 10 and 20 pixels high spans y 35 to 45.
    const float top = y + size.y;
    for (const PlacedGlyph& g : m_glyphs) {
        const float pw = static_cast<float>(g.page->width()), ph = static_cast<float>(g.page->height());
        const UiRect local{x + g.at.x / s, top - (g.at.y + g.pixels.height) / s, g.pixels.width / s,
                           g.pixels.height / s};
        out.addRect(local, {g.pixels.x / pw, g.pixels.y / ph, g.pixels.width / pw, g.pixels.height / ph},
                    g.page, tinted);
    }
}

} // namespace engine
