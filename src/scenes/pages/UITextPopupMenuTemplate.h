// The template of the text popup page: one line over the top of the tower.
#pragma once

#include "scenes/kit/PageRegistration.h"
#include "scenes/pages/UIHudMenuTemplate.h"

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UITextPopupMenuTemplate {
public:
    /// Its place among the pages and its builder (found by the build, see PageRegistration).
    static PageRegistration Registration();
    static void Build(engine::World& world, engine::SceneNode& folder);

    /// The line's box, and where it starts: its centre this far under the top of the safe area, so
    /// that it stays below the HUD's score while it rises (about 65 units at 60 frames a second).
    static constexpr float LINE_WIDTH = 660;
    static constexpr float LINE_HEIGHT = 100;
    static constexpr float LINE_RISE = 90;
    static constexpr float LINE_START = UIHudMenuTemplate::SCORE_BOTTOM + LINE_RISE + LINE_HEIGHT * 0.5f;
};
