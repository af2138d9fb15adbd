// Frames the tower for the screen's shape: the swing fits the width, the top stays under the title band.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

namespace engine {
class Camera;
}

/// On the game camera (orthographic, its rotation authored). Every frame, so a resized window is
/// framed on the next one, it sets the lens and slides the camera along its own right and up axes:
///  - the lens shows at least m_fMinHalfHeight above and below the centre, more on narrow screens,
///    so the swinging tile's whole reach (m_fReach around the tower's axis) fits the safe area's width;
///  - the top of the tower (m_vTop) sits at m_fPreferredTop of the screen's height, or lower where
///    the swinging tile would otherwise reach into the title band (the top m_fTitleBand page units of
///    the safe area), and in the middle of the safe area across.
/// Page units follow the pages' scaler: the m_vReference area fits the screen.
class TowerFraming : public engine::Behaviour<TowerFraming> {
public:
    engine::Vec3 m_vTop{0};        ///< the top of the tower, world
    float m_fReach = 1.65f;        ///< horizontal distance from the tower's axis the tile can reach
    float m_fTileHeight = 0.12f;   ///< the swinging tile stands this high above the top
    float m_fMinHalfHeight = 2.7f; ///< the lens on wide screens (world units above the centre)
    float m_fDistance = 30.0f;     ///< from the camera to the tower's top, along its view
    float m_fPreferredTop = 0.62f; ///< where the top goes when there is room (share of the height)
    engine::Vec2 m_vReference{720, 1280};
    float m_fTitleBand = 400; ///< page units under the top of the safe area kept clear
    float m_fMargin = 16;     ///< page units between the band and the highest reach of the tile

    void awake() override;
    void update() override;

    /// Frames for the current screen now.
    void Frame();
    /// The lens half-height Frame gives for a screen of `width` x `height` with `safeWidth` usable.
    float HalfHeightFor(float height, float safeWidth) const;
};
