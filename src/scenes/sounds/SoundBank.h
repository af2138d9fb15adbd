// The game's sounds, synthesised at start-up: effects, chime steps, coin and game-over variants, music.
#pragma once

#include "engine/audio/AudioClip.h"

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace PW {

/// Names and what they sound like:
/// - "perfect1".."perfect5": a rising three-note bell chime, one step higher each ("perfect" = step 1)
/// - "cut": a rising wooden tock; "crush": a short crumble of rubble; "extrasize": a rising sparkle
/// - "coin1".."coin3": bright ticks at three pitches ("coin" = the first)
/// - "gameover1".."gameover3": falling phrases ("gameover" = the first)
/// - "click": a short button click
/// - "music": a calm stereo loop with light percussion that repeats without a seam
/// All mono except the music, and voiced for a phone's small speaker: mostly between 300 Hz and
/// 4 kHz, little below 250 Hz (which such a speaker hardly plays), some air above 4 kHz. Levels (peak, dBFS):
/// the moments of play stand out, the coins that land in quick runs sit below them, and the music stays
/// underneath everything.
class SoundBank {
public:
    static constexpr float kEffectPeakDb = -3.0f; ///< chimes, cut, crush, extra size, game over
    static constexpr float kCoinPeakDb = -8.0f;
    static constexpr float kClickPeakDb = -8.0f;
    static constexpr float kMusicPeakDb = -1.5f;

    static constexpr int kChimeSteps = 5;
    static constexpr int kCoinVariants = 3;
    static constexpr int kGameOverVariants = 3;

    /// Synthesises every sound.
    SoundBank();

    /// The brand's sting for the logo scene, made on its own (the bank is not needed that early):
    /// a quick rising bell phrase that rings out over a glint of air, about a second long.
    static std::shared_ptr<engine::AudioClip> Sting();

    /// The clip called `name`, or nullptr for a name the bank does not have.
    std::shared_ptr<engine::AudioClip> clip(std::string_view name) const;
    /// Every name the bank answers, aliases included.
    std::vector<std::string> names() const;

private:
    void add(const std::string& name, std::shared_ptr<engine::AudioClip> clip);
    void alias(const std::string& name, const std::string& target);

    std::vector<std::pair<std::string, std::shared_ptr<engine::AudioClip>>> m_clips;
};

} // namespace PW
