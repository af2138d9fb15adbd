// The promotion banner's template: corner markers, the plus button and the banner card.
#pragma once

#include "scenes/kit/PageRegistration.h"

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UIPWCrossPromotionBannerTemplate {
public:
    /// Its place among the pages and its builder (found by the build, see PageRegistration).
    static PageRegistration Registration();
    /// The plus button's size and how far its centre sits from the two edges of its corner.
    static constexpr float PLUS_SIZE = 96;
    static constexpr float CORNER_INSET = 24 + PLUS_SIZE * 0.5f;
    /// How far down the home and lose pages place the button from a top corner marker.
    static constexpr float TOP_OFFSET = 120;

    static void Build(engine::World& world, engine::SceneNode& folder);
};
