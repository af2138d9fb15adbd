// The immediate-mode pass: textures drawn from onGui, in screen pixels from the top left.
#pragma once

#include "engine/math/Types.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTexture.h"

namespace engine {

/// Draws go after every canvas. Among themselves they sort by the depth set when each was made:
/// a lower depth draws on top; equal depths keep their order. The depth belongs to the behaviour
/// whose onGui is running: it starts at 0 for each. The colour starts each frame white and stays
/// as set, across behaviours, until changed. Call from onGui: draws made outside the pass are
/// dropped.
class Gui {
public:
    static Rgba color();
    static void setColor(Rgba colour);
    static int depth();
    static void setDepth(int depth);
    /// `texture` nullptr draws the colour alone.
    static void drawTexture(const UiRect& screenRect, const UiTexture* texture);
};

} // namespace engine
