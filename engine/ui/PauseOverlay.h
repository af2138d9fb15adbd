// What a held game shows over its frozen frame: a veil, the pause sign, "PAUSED" and how to go on.
#pragma once

#include "engine/math/Types.h"
#include "engine/ui/UiTexture.h"

namespace engine {

class FontLibrary;
class UiDrawList;

/// Drawn by the UI system after everything else while Application::paused() holds. Sized from the
/// screen's shorter side, so it reads the same on a phone, a window or a fullscreen desktop. The
/// texts are rasterised once per size; a steady paused frame allocates nothing.
class PauseOverlay {
public:
    static constexpr const char* kTitle = "PAUSED";
    static constexpr const char* kHint = "tap or press any key to play on";
    static constexpr Rgba kVeil{0.06f, 0.07f, 0.16f, 0.62f};

    /// Appends the overlay's quads for a screen of `screen` pixels. Without a font the texts are
    /// left out; the veil and the sign still say it.
    void draw(UiDrawList& out, Vec2 screen, FontLibrary& fonts);

private:
    static void rasterize(FontLibrary& fonts, const char* text, int pixelSize, bool bold, UiTexture& texture,
                          int& rasterSize);

    UiTexture m_title;
    UiTexture m_hint;
    int m_titleSize = 0;
    int m_hintSize = 0;
};

} // namespace engine
