// The UI root template: the touch arbiter and the menu stack with one clone of every page template.
#pragma once

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UiRootTemplate {
public:
    static constexpr const char* kFolder = "Prefabs";
    static constexpr const char* kName = "UIRoot";
    static constexpr const char* kPath = "Prefabs/UIRoot";

    /// Builds "UIRoot" under `folder` and fills it from the "UIPages" templates (the authoring pass).
    static engine::SceneNode* Build(engine::World& world, engine::SceneNode& folder);
};
