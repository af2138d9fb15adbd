// Puts the title logo in the band between the top of the screen and the top of the tower, sized
// to fit that band and the screen's width, and again whenever the screen changes shape.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
}
class StackLogo;

/// On the logo's root, before its StackLogo: the logo is drawn by its own camera (m_logoCamera) and
/// must stay clear of the tower that the scene camera shows. The logo's authored size is taken from
/// its letters when the component wakes.
class LogoPlacement : public engine::Behaviour<LogoPlacement> {
public:
    engine::Ref<engine::Camera> m_logoCamera;
    engine::Ref<engine::Camera> m_sceneCamera;
    engine::Ref<engine::SceneNode> m_towerTop; ///< the tower's top as the scene camera sees it
    /// The swinging, turning top tile sweeps a disc of this radius around m_towerTop, this high
    /// above it (world units).
    float m_towerReach = 1.6f;
    float m_towerHeight = 0.1f;
    float m_topMargin = 0.09f;       ///< share of the screen height kept free at the top (the coin counter)
    float m_towerGap = 0.02f;        ///< share of the screen height kept free above the tower's reach
    float m_widthShare = 0.84f;      ///< largest share of the screen width the logo takes
    float m_maxHeightShare = 0.085f; ///< largest share of the screen height the letters take
    float m_depth = 20.0f;           ///< distance of the logo in front of its camera
    /// How far the floating and swaying reach beyond the resting pose, in world units (x, y).
    engine::Vec2 m_motionReach{0.35f, 0.4f};

    void awake() override;
    void update() override;

    /// The resting position and scale for the current screen.
    void Place();
    /// The logo's extent at scale 1 (width, height), from its letters.
    engine::Vec2 AuthoredSize() const { return m_size; }
    /// The glide's length for the current screen: from the resting place, far enough along X that
    /// every letter, at any pose of its float and sway, is beyond the view's side, even after the
    /// first step of the glide-in, which comes before the logo is first drawn.
    float GlideDistance() const { return m_glide; }

private:
    void MeasureLetters();
    /// Over the logo's whole float and sway cycle, seen through its camera: the float's extent
    /// (right, up, world units) and the largest half extent of the swaying letters at scale 1.
    void MeasureMotion(const engine::Camera& camera);
    /// The highest screen y (pixels, origin lower left) of the tower top's disc.
    float TowerTopOnScreen(float fallback) const;
    /// The glide that carries the logo of `scale` off a view `viewHalfWidth` units wide each side.
    float GlideFor(const engine::Camera& camera, float viewHalfWidth, float scale) const;

    engine::Vec2 m_size{1};
    engine::Vec3 m_centre{0};                   ///< centre of the letters in the root's frame
    engine::Vec3 m_extent{0};                   ///< half extent of the letters in the root's frame
    engine::Vec2 m_floatLow{0}, m_floatHigh{0}; ///< the float's range on screen (right, up)
    engine::Vec2 m_swayHalf{0};                 ///< half size of the swaying letters on screen
    float m_glide = 0;
    int m_placedWidth = 0, m_placedHeight = 0;
    bool m_placed = false;
    bool m_measured = false;
};
