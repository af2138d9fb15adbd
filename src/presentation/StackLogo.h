// The 3D title logo: glides in from the right, floats and sways while the home menu shows, pulses
// between cyan and blue, and glides out to the left and switches off once the run has started.
#pragma once

#include <vector>

#include "engine/math/Types.h"
#include "engine/render/RenderTypes.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class MeshFilter;
}

/// On the logo's root node; its letters are the mesh holders below it. The root's parent frame
/// sets which way the logo faces (its local Euler angles are rewritten every frame).
class StackLogo : public engine::Behaviour<StackLogo> {
public:
    static constexpr engine::Rgba GREEN{0, 1, 0, 1};
    static constexpr engine::Rgba CYAN{0, 1, 1, 1};
    /// The pulse's blue end, lifted from pure blue so that it reads against the letters' navy rim.
    static constexpr engine::Rgba BLUE{0.20f, 0.50f, 1, 1};
    /// The glide's length when nothing measures the screen (world units along X).
    static constexpr float GLIDE = 10.0f;

    engine::Material m_mat; ///< the letters' material, for the scene's reference only
    std::vector<engine::Ref<engine::MeshFilter>> m_meshes;
    float m_stateTime = 0;
    engine::Vec3 m_orgPos{0}; ///< resting world position
    engine::Vec3 m_pos{0};    ///< current base position
    engine::Vec3 m_offset{0}; ///< floating offset (of the previous frame when applied)
    /// How far right of its resting place the logo starts and how far left it ends (world units
    /// along X). The logo's placement sets it from the screen's width, so both ends are off screen.
    float m_fGlide = GLIDE;

    void awake() override;
    void start() override;
    void update() override;

    /// Every vertex of the mesh takes the colour (as bytes).
    static void ColorMesh(engine::MeshFilter* mesh, const engine::Rgba& color);
    /// The floating offset at `t` seconds since the application started.
    static engine::Vec3 FloatOffset(float t);
    /// The swaying local Euler angles (degrees) at `t`.
    static engine::Vec3 SwayAngles(float t);
    /// The pulse's colour `stateTime` seconds in: cyan to blue and back, a period of π seconds.
    static engine::Rgba PulseColor(float stateTime);

private:
    void ColorAll(const engine::Rgba& color);
};
