// The game scene's HUD canvas: the coin counter, the reward-coin template and the rescue button.
#pragma once

#include "engine/math/Types.h"

namespace engine {
class Scene;
class World;
} // namespace engine
class Hud;
class TheStack;

/// An overlay canvas above every page (its own sorting layer), so coins paid on the lose page fly
/// over it to the counter. It takes no touches: the controller hit-tests the rescue button itself.
class HudCanvas {
public:
    static constexpr int SORTING_LAYER = 1;
    /// The coin counter's pill and its distance from the top-left corner of the safe area (HUD
    /// units): pages that show coins keep this corner free.
    static constexpr engine::Vec2 COUNTER_SIZE{240, 72};
    static constexpr float COUNTER_MARGIN = 24;
    /// How far past its own width a hidden element slides beyond the screen's edge: more than any
    /// phone's safe-area inset, so nothing of it shows.
    static constexpr float HIDDEN_CLEARANCE = 240;

    /// Builds the canvas in `scene` and gives `stack` its coin icon, counter and coin template.
    static Hud* Build(engine::World& world, engine::Scene& scene, TheStack& stack);
};
