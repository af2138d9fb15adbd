// The dialogs' templates: the general three-slot dialog and the plain yes / no message page.
#pragma once

namespace engine {
class SceneNode;
class World;
} // namespace engine

class MessageBoxTemplate {
public:
    /// UIPWMessageBox: title, message and three button slots.
    static void Build(engine::World& world, engine::SceneNode& folder);
    /// UIMessageBox: title, message, yes and no.
    static void BuildPlain(engine::World& world, engine::SceneNode& folder);

    // Authored slot places (page units from the centre), for layout checks.
    static constexpr float kPrimaryY = -40;
    static constexpr float kSlotsY = -170;
    static constexpr float kSecondaryX = -130;
    static constexpr float kTertiaryX = 130;
};
