// The share page's template: authored hidden and fully opaque; its buttons act through bindings.
#pragma once

#include "scenes/kit/PageRegistration.h"

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UIShareMenuTemplate {
public:
    /// Its place among the pages and its builder (found by the build, see PageRegistration).
    static PageRegistration Registration();
    static void Build(engine::World& world, engine::SceneNode& folder);
};
