// The lose page's template: score card, video offer, replay and the row of small buttons.
#pragma once

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UILoseMenuTemplate {
public:
    /// What the page draws, in reference units from the screen's centre: the title's top down to
    /// the small buttons' shadows.
    static constexpr float kContentTop = 530;
    static constexpr float kContentBottom = -490;
    /// The HUD's coin counter, drawn over the page in the top-left corner, ends this far down.
    static constexpr float kHudCounterBottom = 110;

    static void Build(engine::World& world, engine::SceneNode& folder);
};
