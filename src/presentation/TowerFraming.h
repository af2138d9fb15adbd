// Frames the tower for the screen's shape: the swing fits the width, the top stays under the title band.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Camera;
}
class TheStack;

/// On the game camera (orthographic, its rotation authored). Every frame, so a resized window is
/// framed on the next one, it sets the lens and slides the camera along its own right and up axes:
///  - the lens shows at least m_fMinHalfHeight above and below the centre, more on narrow screens,
///    so the swinging tile's whole reach (m_fReach around the tower's axis) fits the safe area's width;
///  - the top of the tower (m_vTop) sits at m_fPreferredTop of the screen's height, or lower where
///    the swinging tile would otherwise reach into the title band (the top m_fTitleBand page units of
///    the safe area), and in the middle of the safe area across.
/// Page units follow the pages' scaler: the m_vReference area fits the screen.
/// Once the run of m_stack has ended the camera pulls back over m_fPullBackSeconds until the whole
/// standing tower (every tile of the ring but the one that fell) fits the band between
/// m_fWholeBottom and m_fWholeTop of the screen's height (clear of a bottom banner) and the safe
/// width, centred in it; it never zooms in for that.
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
    engine::Ref<TheStack> m_stack;
    float m_fPullBackSeconds = 0.8f;
    float m_fWholeBottom = 0.17f;
    float m_fWholeTop = 0.90f;
    float m_fWholeWidth = 0.86f; ///< share of the safe width the whole tower may take

    void awake() override;
    void update() override;

    /// Frames for the current screen now.
    void Frame();
    /// The lens half-height Frame gives for a screen of `width` x `height` with `safeWidth` usable.
    float HalfHeightFor(float height, float safeWidth) const;
    /// How far the pull-back of an ended run has gone, 0 (the run's framing) to 1 (the whole tower).
    float PullBack() const { return m_fPullBack; }

private:
    struct Shot {
        float halfHeight;
        engine::Vec3 at;
    };
    /// The run's framing: the top under the title band, the swing across the width.
    Shot RunShot(float w, float h) const;
    /// The whole standing tower in the band kept for it; `run` when there is no tower.
    Shot WholeTowerShot(float w, float h, const Shot& run) const;

    float m_fPullBack = 0;
};
