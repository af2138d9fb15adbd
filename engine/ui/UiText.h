// A text label: rasterised into its own texture when its text or size changes, tinted when drawn.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/ui/Graphic.h"
#include "engine/ui/UiTexture.h"

namespace engine {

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
/// screen) and drawn tinted by the colour, so a colour change costs nothing. Text that does not fit
/// its rectangle overflows it, placed by the alignment.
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

    /// The rasterised glyphs of the last drawn frame (nullptr before the first).
    const UiTexture* rasterTexture() const { return m_raster.get(); }
    /// How often the glyphs were rasterised (tests check that steady frames do not).
    int rasterCount() const { return m_rasterCount; }
    /// The text's size in canvas units at the last rasterisation.
    Vec2 nativeSize() const override;
    void populate(UiQuadEmitter& out) override;

private:
    void ensureRaster(UiQuadEmitter& out);

    std::string m_text;
    int m_fontSize = 32;
    bool m_bold = false;
    TextAnchor m_alignment = TextAnchor::MiddleCenter;
    float m_lineSpacing = 1;
    std::unique_ptr<UiTexture> m_raster;
    bool m_dirty = true;
    int m_rasterPixelSize = 0;
    float m_rasterScale = 1;
    int m_rasterCount = 0;
};

} // namespace engine
