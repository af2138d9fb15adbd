// The template of the home page: title over the idle tower, the start prompt, the settings bar and
// the sound switch.
#pragma once

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UIHomeMenuTemplate {
public:
    static void Build(engine::World& world, engine::SceneNode& folder);

    /// The title band: the top this many page units of the safe area, where the coin counter, the
    /// title and the best score sit. The game's camera keeps the tower under it.
    static constexpr float TITLE_BAND = 400;
    /// The start prompt's centre over the bottom of the safe area, above the corner buttons.
    static constexpr float PROMPT_Y = 230;
};
