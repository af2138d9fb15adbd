// The game scene's HUD canvas: the coin counter, the reward-coin template and the rescue button.
#pragma once

#include "engine/math/Types.h"
#include "scenes/kit/HudMetrics.h"
#include "scenes/kit/SortingLayers.h"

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
    static constexpr int SORTING_LAYER = SortingLayers::HUD;
    // The page templates read these from the kit (scenes/kit/HudMetrics.h).
    static constexpr engine::Vec2 COUNTER_SIZE = HudMetrics::COUNTER_SIZE;
    static constexpr float COUNTER_MARGIN = HudMetrics::COUNTER_MARGIN;
    static constexpr float HIDDEN_CLEARANCE = HudMetrics::HIDDEN_CLEARANCE;

    /// Builds the canvas in `scene` and gives `stack` its coin icon, counter and coin template.
    static Hud* Build(engine::World& world, engine::Scene& scene, TheStack& stack);
};
