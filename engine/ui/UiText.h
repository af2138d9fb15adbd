// A text label: rasterised into its own texture when its text or size changes, tinted when drawn.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTexture.h"

namespace engine {

class FontLibrary;

enum class TextAnchor : std::uint8_t {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

/// The glyphs are rasterised white at the font size times the canvas's scale factor (crisp on any
/// screen) and drawn tinted by the colour, so a colour change costs nothing. By default text that
/// does not fit its rectangle overflows it, placed by the alignment. With wrapping on, lines break
/// at spaces to stay within the rectangle's width; with best fit on, the size is the largest in
/// [bestFitMin, fontSize] at which the (wrapped) text fits the rectangle, the smallest if none does.
/// Both follow the rectangle: a resize that changes it lays the text out again.
class UiText : public Behaviour<UiText, Graphic> {
public:
    UiText() = default;
    UiText(const UiText& other);

    const std::string& text() const { return m_text; }
    void setText(std::string_view text);
    int fontSize() const { return m_fontSize; }
    void setFontSize(int size);
    bool bold() const { return m_bold; }
    void setBold(bool bold);
    TextAnchor alignment() const { return m_alignment; }
    void setAlignment(TextAnchor a);
    float lineSpacing() const { return m_lineSpacing; }
    void setLineSpacing(float spacing);
    bool wrap() const { return m_wrap; }
    void setWrap(bool wrap);
    /// Best fit shrinks the text down to `minSize` (at most the font size) where it must; 0 turns it off.
    int bestFitMin() const { return m_bestFitMin; }
    void setBestFit(int minSize);
    bool bestFit() const { return m_bestFitMin > 0; }
    /// The size the text was last laid out at (the font size unless best fit shrank it).
    int appliedFontSize() const { return m_appliedSize; }
    /// The text as last rasterised, with the line breaks wrapping put in.
    const std::string& layoutText() const { return m_layoutText; }
    /// For text that changes often (a score, a counter): the glyphs are drawn one quad each from
    /// the font's shared atlas (GlyphAtlas), so a new text costs no rasterising. Off by default.
    bool glyphAtlas() const { return m_useAtlas; }
    void setGlyphAtlas(bool on);
    /// A ring of `width` canvas units round every glyph in `colour`, drawn under the glyphs: text
    /// that stays readable over a background that varies (a sky). Its alpha is its own, so a fill
    /// faded by `color` leaves the ring; width 0 (the default) draws none.
    void setOutline(float width, Rgba colour);
    float outlineWidth() const { return m_outlineWidth; }
    Rgba outlineColor() const { return m_outlineColor; }

    /// The rasterised glyphs of the last drawn frame (nullptr before the first, and with the atlas).
    const UiTexture* rasterTexture() const { return m_raster.get(); }
    /// How often the glyphs were rasterised (tests check that steady frames do not).
    int rasterCount() const { return m_rasterCount; }
    /// The text's size in canvas units at the last rasterisation.
    Vec2 nativeSize() const override;
    void populate(UiQuadEmitter& out) override;

private:
    /// The text or its layout changed: rasterise again, and draw again.
    void changed();
    void ensureRaster(UiQuadEmitter& out);
    /// Lays the text out at `size` into m_layoutText; whether it fits `box` (canvas units).
    bool layoutAt(FontLibrary& fonts, int size, float scale, Vec2 box);
    int pixelSizeFor(int size, float scale) const;
    int fitSize(FontLibrary& fonts, float scale, Vec2 box);
    /// Places the laid-out text's glyphs from the atlas of that size (the atlas's counterpart of
    /// FontLibrary::rasterize).
    void placeGlyphs(FontLibrary& fonts, int pixelSize);
    /// The text's quads at (x, y) shifted by `shift`, in `tinted`.
    void emitText(UiQuadEmitter& out, float x, float y, Vec2 shift, Rgba tinted) const;

    /// One glyph from the atlas: its ink on the page and the ink's top-left in the text's block
    /// (raster pixels from the block's top left).
    struct PlacedGlyph {
        const UiTexture* page;
        UiRect pixels;
        Vec2 at;
    };

    std::string m_text;
    std::string m_layoutText;
    int m_fontSize = 32;
    int m_appliedSize = 32;
    int m_bestFitMin = 0;
    bool m_bold = false;
    bool m_wrap = false;
    TextAnchor m_alignment = TextAnchor::MiddleCenter;
    float m_lineSpacing = 1;
    Vec2 m_layoutBox{-1}; ///< the rectangle (canvas units) the text was laid out for
    std::unique_ptr<UiTexture> m_raster;
    bool m_useAtlas = false;
    float m_outlineWidth = 0;
    Rgba m_outlineColor{0};
    static constexpr std::size_t kGlyphRoom = 16; ///< placed glyphs an atlas label has room for up front
    std::vector<PlacedGlyph> m_glyphs;
    Vec2 m_glyphBlock{0}; ///< the placed glyphs' block in raster pixels
    bool m_dirty = true;
    int m_rasterPixelSize = 0;
    float m_rasterScale = 1;
    int m_rasterCount = 0;
};

} // namespace engine
