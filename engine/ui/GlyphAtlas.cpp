// GlyphAtlas: glyphs rasterised on first use, cut to their ink and packed on shelves.
#include "engine/ui/GlyphAtlas.h"

#include <algorithm>
#include <cmath>

#include <SDL2/SDL_ttf.h>

#include "engine/ui/FontLibrary.h"

namespace engine {
namespace {

constexpr char32_t kReplacement = 0xFFFD;
// Room for about ten glyphs a page: the digits of a counter fit on the first.
constexpr float kGlyphsPerPage = 10;
// Clear pixels around each glyph on the page. A glyph's rectangle takes in kMargin of them: a
// scaled label samples half a pixel past the ink's edge, as it would in a label of its own, and
// the rest keeps the neighbours' ink out.
constexpr int kPadding = 2;
constexpr int kMargin = 1;
constexpr int kMinPage = 32, kMaxPage = 1024;
// Pages a spare atlas has room for in its list: the first, and a few for a text of many glyphs.
constexpr std::size_t kPageRoom = 4;

} // namespace

GlyphAtlas::GlyphAtlas(FontLibrary& fonts, int pixelSize, bool bold) : m_fonts(fonts) {
    open(pixelSize, bold);
}

GlyphAtlas::GlyphAtlas(FontLibrary& fonts) : m_fonts(fonts) {
    m_pages.reserve(kPageRoom);
    m_sparePage = std::make_unique<UiTexture>();
    m_sparePage->name = "glyphs";
    m_sparePage->reserve(kMaxPage, kMaxPage);
}

void GlyphAtlas::open(int pixelSize, bool bold) {
    m_pixelSize = pixelSize;
    m_bold = bold;
    TTF_Font* font = face();
    if (!font) return;
    m_lineHeight = TTF_FontHeight(font);
    m_lineSkip = TTF_FontLineSkip(font);
    m_kerning = TTF_GetFontKerning(font) != 0;
    // A digit's ink is about two thirds of a line high and half as wide.
    const float side = std::sqrt(kGlyphsPerPage) * static_cast<float>(m_lineHeight) * 0.62f;
    m_pageSize = std::clamp((static_cast<int>(side) + 15) / 16 * 16, kMinPage, kMaxPage);
    // The digits at once: a counter's first new digit then costs no page of its own mid-game.
    for (char32_t c = '0'; c <= '9'; ++c)
        glyph(c);
}

char32_t GlyphAtlas::nextCodepoint(std::string_view text, std::size_t& at) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at++);
    if (lead < 0x80) return lead;
    int extra = lead >= 0xF0 && lead < 0xF8 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC2 ? 1 : -1;
    if (extra < 0 || lead >= 0xF8) return kReplacement;
    char32_t c = lead & (0x3F >> extra);
    for (; extra > 0; --extra) {
        if (at >= text.size() || (byte(at) & 0xC0) != 0x80) return kReplacement;
        c = (c << 6) | (byte(at++) & 0x3F);
    }
    return c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? kReplacement : c;
}

const GlyphAtlas::Glyph& GlyphAtlas::glyph(char32_t c) {
    Glyph& g = c < m_ascii.size() ? m_ascii[c] : m_others[c];
    if (!g.known) rasterise(c, g);
    return g;
}

const UiTexture* GlyphAtlas::page(int index) const {
    return index >= 0 && static_cast<std::size_t>(index) < m_pages.size() ? m_pages[index].get() : nullptr;
}

TTF_Font* GlyphAtlas::face() {
    return m_fonts.font(m_pixelSize, m_bold);
}

int GlyphAtlas::kerning(char32_t previous, char32_t c) {
    if (!m_kerning) return 0;
    TTF_Font* font = face();
    return font ? TTF_GetFontKerningSizeGlyphs32(font, previous, c) : 0;
}

UiRect GlyphAtlas::place(int width, int height) {
    const int w = width + 2 * kPadding, h = height + 2 * kPadding;
    const int side = std::max({m_pageSize, w, h});
    const auto fresh = [&] {
        std::unique_ptr<UiTexture> page = std::move(m_sparePage);
        if (!page) {
            page = std::make_unique<UiTexture>();
            page->name = "glyphs";
        }
        page->resize(side, side);
        page->fill({255, 255, 255, 0});
        m_pages.push_back(std::move(page));
        m_shelfX = m_shelfY = m_shelfHeight = 0;
    };
    if (m_pages.empty()) fresh();
    const int pageSide = m_pages.back()->width();
    if (m_shelfX + w > pageSide) { // next shelf
        m_shelfY += m_shelfHeight;
        m_shelfX = 0;
        m_shelfHeight = 0;
    }
    if (m_shelfY + h > m_pages.back()->height() || w > pageSide) fresh();
    const UiRect at{static_cast<float>(m_shelfX + kPadding), static_cast<float>(m_shelfY + kPadding),
                    static_cast<float>(width), static_cast<float>(height)};
    m_shelfX += w;
    m_shelfHeight = std::max(m_shelfHeight, h);
    return at;
}

void GlyphAtlas::rasterise(char32_t c, Glyph& g) {
    g.known = true;
    TTF_Font* font = face();
    if (!font) return;
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(font, c, &minX, &maxX, &minY, &maxY, &advance) != 0) return;
    g.advance = advance;
    // The glyph as the line renderer draws it: a cell `advance` wide from the pen, a line high.
    SDL_Surface* rendered = TTF_RenderGlyph32_Blended(font, c, SDL_Color{255, 255, 255, 255});
    SDL_Surface* cell = rendered ? SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rendered) SDL_FreeSurface(rendered);
    if (!cell) return;
    SDL_LockSurface(cell);
    const auto alpha = [cell](int x, int y) {
        return static_cast<const std::uint8_t*>(
            cell->pixels)[static_cast<std::ptrdiff_t>(y) * cell->pitch + x * 4 + 3];
    };
    int x0 = cell->w, y0 = cell->h, x1 = -1, y1 = -1;
    for (int y = 0; y < cell->h; ++y)
        for (int x = 0; x < cell->w; ++x)
            if (alpha(x, y)) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    if (x1 >= x0) {
        const UiRect at = place(x1 - x0 + 1, y1 - y0 + 1);
        UiTexture& page = *m_pages.back();
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (const std::uint8_t a = alpha(x, y))
                    page.setPixel(static_cast<int>(at.x) + x - x0, static_cast<int>(at.y) + y - y0,
                                  {255, 255, 255, a});
        page.markChanged();
        g.page = static_cast<int>(m_pages.size()) - 1;
        g.pixels = {at.x - kMargin, at.y - kMargin, at.width + 2 * kMargin, at.height + 2 * kMargin};
        g.offsetX = x0 - kMargin;
        g.offsetY = y0 - kMargin;
    }
    SDL_UnlockSurface(cell);
    SDL_FreeSurface(cell);
}

} // namespace engine
