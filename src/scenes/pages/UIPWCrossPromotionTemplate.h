// The full-screen promotion's template: a card with the app's picture and a download button.
#pragma once

#include "scenes/kit/PageRegistration.h"

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UIPWCrossPromotionTemplate {
public:
    /// Its place among the pages and its builder (found by the build, see PageRegistration).
    static PageRegistration Registration();
    static void Build(engine::World& world, engine::SceneNode& folder);
};
