// The game's rate prompt's template; the general rate page reuses its layout.
#pragma once

#include "scenes/kit/PageRegistration.h"

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UIRateMenuTemplate {
public:
    /// Its place among the pages and its builder (found by the build, see PageRegistration).
    static PageRegistration Registration();
    static void Build(engine::World& world, engine::SceneNode& folder);
    /// The card, the title and message, five tile stars, rate, later and back, under `root`.
    static void Layout(engine::World& world, engine::SceneNode& root);
};
