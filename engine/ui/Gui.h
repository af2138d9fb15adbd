// The immediate-mode pass: textures, labels and buttons drawn from onGui, in screen pixels from the top left.
#pragma once

#include <string_view>

#include "engine/math/Types.h"
#include "engine/ui/GuiStyle.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTexture.h"

namespace engine {

/// Draws go after every canvas. Among themselves they sort by the depth set when each was made:
/// a lower depth draws on top; equal depths keep their order. The depth belongs to the behaviour
/// whose onGui is running: it starts at 0 for each. The colour starts each frame white and stays
/// as set, across behaviours, until changed, and tints everything drawn. Call from onGui: draws
/// made outside the pass are dropped (and buttons are never clicked there). Texts are rasterised
/// once and reused while they are drawn. A button is clicked in the pass of the frame in which
/// the left mouse button (or a touch, which SDL reports as the mouse) is released over it after
/// being pressed over it.
class Gui {
public:
    static Rgba color();
    static void setColor(Rgba colour);
    static int depth();
    static void setDepth(int depth);
    /// `texture` nullptr draws the colour alone.
    static void drawTexture(const UiRect& screenRect, const UiTexture* texture);
    /// Text in the skin's label style, or in `style`; lines split at '\n', clipped to the rectangle.
    static void label(const UiRect& screenRect, std::string_view text);
    static void label(const UiRect& screenRect, std::string_view text, const GuiStyle& style);
    /// A button in the skin's button style; true in the pass in which it was clicked.
    static bool button(const UiRect& screenRect, std::string_view text);
    /// The current skin (kept across frames; changes apply from the next draw).
    static GuiSkin& skin();
};

} // namespace engine
