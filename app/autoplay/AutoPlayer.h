// The --autoplay bot: plays like a decent player by tapping through the engine's input.
#pragma once

#include <cstdint>
#include <string_view>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class TheStack;

/// Survives scene loads. Each frame, after the controller has moved the tile, it looks at the run
/// and acts like a player would: idle -> tap the home page's backdrop to start the run; running ->
/// wait for a good moment and tap; ended -> press the replay button of the page the run ended on
/// (REPLAY_BUTTONS), or, when no such page comes up, ask the controller to reload the game scene.
/// Every tap goes through the engine's input, so the event system delivers it. For every tile it draws a
/// sloppiness f from [0, maxError] and taps once the swinging tile's offset from the tile below is
/// within f times the current width, or, when the tile is about to sweep past that window between
/// two frames, at the closest frame of the pass. The tap lands in the next frame's update, which
/// judges the position the tile has now.
class AutoPlayer : public engine::Behaviour<AutoPlayer> {
public:
    /// The page a run can end on, and the button on it that leads to the next run.
    struct ReplayButton {
        const char* page;
        const char* button;
    };
    static constexpr ReplayButton REPLAY_BUTTONS[] = {
        {"UILoseMenu", "RepplayButton"},
        {"UIRateMenu", "MainMenuButton"},
    };
    /// With no known page after the end of a run for this long, the controller reloads the scene.
    static constexpr int REPLAY_FALLBACK_FRAMES = 120;
    /// A known page that does not lead anywhere for this long gets the same fallback.
    static constexpr int STUCK_FALLBACK_FRAMES = 600;
    /// A player looks at the page this long (score, best, the video offer) before replaying.
    static constexpr int READ_PAGE_FRAMES = 60;
    static constexpr const char* GAME_SCENE = "IngameScene";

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
    /// Replays asked for: buttons pressed and fallback reloads.
    int ReplayCount() const { return m_nReplays; }
    /// The button REPLAY_BUTTONS names for a page class, or nullptr.
    static const char* ReplayButtonFor(std::string_view pageClass);

protected:
    /// The run has not started: tap to start it.
    virtual void StartRun(TheStack& stack);
    /// The run is on: tap when the swinging tile is where this tile's sloppiness allows.
    virtual void Play(TheStack& stack);
    /// The run has ended: replay from the page it ended on.
    virtual void AfterRun(TheStack& stack);

    /// A tap at a point of the screen that no HUD button covers.
    void Tap();
    /// A tap at a screen point (pixels, origin at the lower left).
    void TapAt(engine::Vec2 point);
    /// The moving tile is within three levels of the fail line.
    static bool TowerInDanger(const TheStack& stack, const engine::SceneNode& tile);
    /// Uniform in [0, 1] from the bot's own sequence, so its choices do not shift the game's.
    float Random01();

private:
    std::uint64_t m_state;
    int m_nTaps = 0;
    int m_nReplays = 0;
    int m_nIdleFrames = 0;
    int m_nDeadFrames = 0;
    int m_nPageShownFrames = 0; ///< frames the replay page has been fully in view
    int m_nCooldown = 0;
    engine::Ref<engine::SceneNode> m_tile; ///< the tile the current choice is for
    int m_nLevel = -1;
    float m_fFraction = 0;
    float m_fPreviousOffset = -1; ///< |offset| last frame; negative for none yet
};
