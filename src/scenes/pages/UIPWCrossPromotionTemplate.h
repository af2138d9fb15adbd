// The full-screen promotion's template: a card with the app's picture and a download button.
#pragma once

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UIPWCrossPromotionTemplate {
public:
    static void Build(engine::World& world, engine::SceneNode& folder);
};
