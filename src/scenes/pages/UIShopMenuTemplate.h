// The template of the coin shop: the way back, the title and the balance along the top, the skins'
// pager with its page icons and the carousel in the middle, the buy button at the bottom.
#pragma once

#include "scenes/kit/PageRegistration.h"

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UIShopMenuTemplate {
public:
    /// Its place among the pages and its builder (found by the build, see PageRegistration).
    static PageRegistration Registration();
    /// Pixels of a skin's preview picture (its card shows it at 320 units, its chip at 96).
    static constexpr int PREVIEW_SIZE = 256;
    /// Samples per pixel side: smooth enough for a picture shown at about its own size.
    static constexpr int PREVIEW_SAMPLES = 2;

    /// Paints a skin's preview. The game scene's painter (the app icon's) is handed in, so the pages
    /// stay below the scenes.
    using PreviewPainter = PageNeeds::PreviewPainter;

    static void Build(engine::World& world, engine::SceneNode& folder, PreviewPainter paint);
};
