// The full-screen ad page's template: the "Advertisement" badge, the creative, countdown and close.
#pragma once

#include "scenes/kit/PageRegistration.h"

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UIAdPageTemplate {
public:
    /// Its place among the pages and its builder (found by the build, see PageRegistration).
    static PageRegistration Registration();
    static void Build(engine::World& world, engine::SceneNode& folder);

    /// Where the close button sits (page units from the centre).
    static constexpr float kCloseX = 292;
    static constexpr float kCloseY = 572;
};
