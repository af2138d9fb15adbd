// The template of the HUD page: the run's score at the top of the screen.
#pragma once

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UIHudMenuTemplate {
public:
    static void Build(engine::World& world, engine::SceneNode& folder);

    /// The score's box: its top edge this far under the top of the safe area (page units), clear
    /// of the coin counter, and its height.
    static constexpr float SCORE_TOP = 110;
    static constexpr float SCORE_HEIGHT = 180;
    static constexpr float SCORE_BOTTOM = SCORE_TOP + SCORE_HEIGHT;
};
