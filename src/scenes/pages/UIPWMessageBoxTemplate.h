// The general dialog's template: title, message and three button slots.
#pragma once

#include "scenes/kit/PageRegistration.h"

namespace engine {
class SceneNode;
class World;
} // namespace engine

class UIPWMessageBoxTemplate {
public:
    /// Its place among the pages and its builder (found by the build, see PageRegistration).
    static PageRegistration Registration();
    static void Build(engine::World& world, engine::SceneNode& folder);

    // Authored slot places (page units from the centre), for layout checks.
    static constexpr float kPrimaryY = -40;
    static constexpr float kSlotsY = -170;
    static constexpr float kSecondaryX = -130;
    static constexpr float kTertiaryX = 130;
};
