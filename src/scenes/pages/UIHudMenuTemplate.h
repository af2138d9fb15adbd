// The template of the HUD page: the run's score at the top of the screen.
#pragma once

#include "engine/math/Types.h"
#include "scenes/kit/PageRegistration.h"

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UIHudMenuTemplate {
public:
    /// Its place among the pages and its builder (found by the build, see PageRegistration).
    static PageRegistration Registration();
    static void Build(engine::World& world, engine::SceneNode& folder);

    /// The score's box: its top edge this far under the top of the safe area (page units), clear
    /// of the coin counter, and its height.
    static constexpr float SCORE_TOP = 110;
    static constexpr float SCORE_HEIGHT = 180;
    static constexpr float SCORE_BOTTOM = SCORE_TOP + SCORE_HEIGHT;
    static constexpr float SCORE_OUTLINE = 6;
    /// The perfect streak's readout just under the score; its box leaves room for its growth.
    static constexpr float PERFECT_TOP = SCORE_BOTTOM + 4;
    static constexpr engine::Vec2 PERFECT_SIZE{480, 84};
};
