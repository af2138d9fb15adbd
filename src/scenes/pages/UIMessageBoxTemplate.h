// The plain message page's template: title, message, yes and no.
#pragma once

#include "scenes/kit/PageRegistration.h"

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UIMessageBoxTemplate {
public:
    /// Its place among the pages and its builder (found by the build, see PageRegistration).
    static PageRegistration Registration();
    static void Build(engine::World& world, engine::SceneNode& folder);
};
