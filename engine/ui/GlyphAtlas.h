// One font size's glyphs, each rasterised once into shared pages, for text that changes often.
#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/ui/UiRect.h"
#include "engine/ui/UiTexture.h"

// SDL_ttf's own name for the type, declared here to keep its header out of the game's files.
struct _TTF_Font; // NOLINT(bugprone-reserved-identifier)

namespace engine {

class FontLibrary;

/// A score or a counter drawn glyph by glyph from here costs no rasterising when it changes: a
/// glyph is rasterised the first time it is asked for and kept (white, coverage in alpha, cut to
/// its ink) on a page, and pages never move or change size, so texture coordinates handed out
/// stay valid; a new glyph only adds pixels to a page. Glyphs sit on the pen positions SDL_ttf's
/// own line rendering gives them: advances and kerning.
class GlyphAtlas {
public:
    struct Glyph {
        int page = -1;   ///< -1: nothing to draw (a space, or a glyph the font lacks)
        UiRect pixels;   ///< its ink and a clear pixel round it on the page, in pixels from the top left
        int offsetX = 0; ///< the rectangle's left edge from the pen position
        int offsetY = 0; ///< the rectangle's top edge from the line's top
        int advance = 0;
        bool known = false;
    };

    /// Glyphs of `fonts`'s face of that size and style; `fonts` must outlive the atlas.
    GlyphAtlas(FontLibrary& fonts, int pixelSize, bool bold);
    /// An atlas of no size yet, with its storage made (the page list and a first page with room
    /// for the largest page's pixels, reserved but untouched): open() then allocates nothing, so
    /// the first text of a new size costs the frame no allocation.
    explicit GlyphAtlas(FontLibrary& fonts);
    /// Gives a spare atlas its size and style and rasterises the digits; once only.
    void open(int pixelSize, bool bold);
    int pixelSize() const { return m_pixelSize; }
    bool bold() const { return m_bold; }
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    const Glyph& glyph(char32_t c);
    const UiTexture* page(int index) const;
    /// The kerning between two glyphs, in pixels.
    int kerning(char32_t previous, char32_t c);
    /// A line's height (the font's), and the step from one line to the next.
    int lineHeight() const { return m_lineHeight; }
    int lineSkip() const { return m_lineSkip; }

    /// Decodes one UTF-8 sequence at `at` and steps past it; malformed bytes read as U+FFFD.
    static char32_t nextCodepoint(std::string_view text, std::size_t& at);

private:
    void rasterise(char32_t c, Glyph& g);
    UiRect place(int width, int height);
    /// The face, set to this atlas's size (the library shares one face among all sizes).
    _TTF_Font* face();

    FontLibrary& m_fonts;
    int m_pixelSize = 0;
    bool m_bold = false;
    int m_lineHeight = 0;
    int m_lineSkip = 0;
    bool m_kerning = false;
    int m_pageSize = 0;
    std::vector<std::unique_ptr<UiTexture>> m_pages;
    std::unique_ptr<UiTexture> m_sparePage; ///< the first page, made before it is needed
    // Shelf packing on the last page.
    int m_shelfX = 0, m_shelfY = 0, m_shelfHeight = 0;
    std::array<Glyph, 128> m_ascii{};
    std::unordered_map<char32_t, Glyph> m_others;
};

} // namespace engine
