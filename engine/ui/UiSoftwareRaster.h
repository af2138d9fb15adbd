// Draws a UI draw list into a UiTexture on the CPU: headless pictures of pages, for tests and debugging.
#pragma once

#include <string>

#include "engine/math/Types.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiTexture.h"

namespace engine {

/// Nearest sampling, straight-alpha "over" blending, pixel centres at +0.5. Slow and exact enough
/// to check pixels of a page; the real frames go through the renderer.
class UiSoftwareRaster {
public:
    /// Clears `target` (already sized: the screen) and draws every quad of the list in order.
    static void render(const UiDrawList& list, UiTexture& target, Rgba8 clear = {0, 0, 0, 255});
    static void drawQuad(const UiQuad& quad, UiTexture& target);
    /// Writes the texture as a PNG (rows top first); false when the file could not be written.
    static bool savePng(const UiTexture& image, const std::string& path);
};

} // namespace engine
