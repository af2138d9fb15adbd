// The template of the home page: the start prompt and the best score over the idle tower, the settings
// bar and the sound switch; the title is the game scene's 3D logo.
#pragma once

#include "scenes/kit/PageRegistration.h"

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UIHomeMenuTemplate {
public:
    /// Its place among the pages and its builder (found by the build, see PageRegistration).
    static PageRegistration Registration();
    static void Build(engine::World& world, engine::SceneNode& folder);

    /// The title band: the top this many page units of the safe area, which the page leaves to the
    /// coin counter and the title logo. The game's camera keeps the tower under it.
    static constexpr float TITLE_BAND = 400;
    /// Over the bottom of the safe area (page units): the best score's centre, above the corner
    /// buttons, and the start prompt's, above it.
    static constexpr float BEST_Y = 190;
    static constexpr float PROMPT_Y = 292;
};
