// The 3D title logo of the home screen: "BRICKLOFT" in pixel letters, drawn by its own camera over
// the scene, gliding and pulsing (StackLogo) in the band above the tower (LogoPlacement).
#pragma once

#include "engine/math/Types.h"

namespace engine {
class Camera;
class Scene;
class SceneNode;
class World;
} // namespace engine
class StackLogo;

class TitleLogo {
public:
    static constexpr const char* WORD = "BRICKLOFT";
    /// The layer only the logo's camera shows (the scene camera leaves it out).
    static constexpr int LAYER = 8;
    /// Half the logo camera's view height, in world units: large enough that the logo's floating
    /// (a quarter unit or so) stays a gentle motion on screen.
    static constexpr float CAMERA_HALF_HEIGHT = 10.0f;
    /// Depth of a letter, in pixels of the font.
    static constexpr float LETTER_DEPTH = 1.6f;
    /// The border round every letter (pixels of the font) and its colour.
    static constexpr float RIM_WIDTH = 0.32f;
    static constexpr engine::Rgba RIM_COLOR{0.08f, 0.10f, 0.24f, 1};

    /// The brand mark under `root`: the word's letters with their rims, on LAYER. The home's logo
    /// and the logo scene show the same mark.
    static void AddMark(engine::World& world, engine::SceneNode& root);

    /// The logo camera and the logo, far from the tower; `sceneCamera` stops showing the logo's
    /// layer. `towerTop` is what the logo keeps clear of.
    static StackLogo* Build(engine::World& world, engine::Scene& scene, engine::Camera& sceneCamera,
                            engine::SceneNode* towerTop);
};
