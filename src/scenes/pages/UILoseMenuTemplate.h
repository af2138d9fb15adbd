// The lose page's template: score card, video offer, replay and the row of small buttons.
#pragma once

#include "scenes/kit/PageRegistration.h"

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UILoseMenuTemplate {
public:
    /// Its place among the pages and its builder (found by the build, see PageRegistration).
    static PageRegistration Registration();
    static void Build(engine::World& world, engine::SceneNode& folder);

    /// The bottom of the safe area this many page units high is left free for a banner ad (more
    /// where the banner is taller: the buttons are lifted over it).
    static constexpr float BANNER_STRIP = 168;
};
