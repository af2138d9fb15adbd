// The immediate-mode pass: textures drawn from onGui, in screen pixels from the top left.
#pragma once

#include "engine/math/Types.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiTexture.h"

namespace engine {

/// Draws go after every canvas. Among themselves they sort by the depth set when each was made:
/// a lower depth draws on top; equal depths keep their order. The colour and the depth start each
/// frame at white and 0 and stay as set until changed. Call from onGui: draws made before the
/// frame's canvas stage are discarded with the previous frame's.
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
