// The --autoplay bot: plays like a decent player by tapping through the engine's input.
#pragma once

#include <cstdint>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class TheStack;

/// Survives scene loads. Each frame, after the controller has moved the tile, it looks at the run
/// and acts like a player would: idle -> start the run; running -> wait for a good moment and tap;
/// ended -> nothing yet (the lose page will give it a replay button). For every tile it draws a
/// sloppiness f from [0, maxError] and taps once the swinging tile's offset from the tile below is
/// within f times the current width, or, when the tile is about to sweep past that window between
/// two frames, at the closest frame of the pass. The tap lands in the next frame's update, which
/// judges the position the tile has now.
class AutoPlayer : public engine::Behaviour<AutoPlayer> {
public:
    explicit AutoPlayer(float maxError = 0.1f, std::uint64_t seed = 1);

    float m_fMaxError;
    /// Frames to watch the idle tower before starting a run.
    int m_nStartDelayFrames = 45;
    /// A patient player lets a pass go by when its closest frame would not be a perfect drop, as
    /// long as the tower stands well above the fail line (long runs for benchmarks).
    bool m_bWaitForPerfect = false;

    void lateUpdate() override;

    /// Taps injected so far.
    int TapCount() const { return m_nTaps; }

protected:
    /// The run has not started: tap to start it.
    virtual void StartRun(TheStack& stack);
    /// The run is on: tap when the swinging tile is where this tile's sloppiness allows.
    virtual void Play(TheStack& stack);
    /// The run has ended.
    virtual void AfterRun(TheStack& stack);

    /// A tap at a point of the screen that no HUD button covers.
    void Tap();
    /// The moving tile is within three levels of the fail line.
    static bool TowerInDanger(const TheStack& stack, const engine::SceneNode& tile);
    /// Uniform in [0, 1] from the bot's own sequence, so its choices do not shift the game's.
    float Random01();

private:
    std::uint64_t m_state;
    int m_nTaps = 0;
    int m_nIdleFrames = 0;
    int m_nCooldown = 0;
    engine::Ref<engine::SceneNode> m_tile; ///< the tile the current choice is for
    int m_nLevel = -1;
    float m_fFraction = 0;
    float m_fPreviousOffset = -1; ///< |offset| last frame; negative for none yet
};
