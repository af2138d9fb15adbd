// The game's sounds, synthesised at start-up from one table: effects, chime steps, coin and
// game-over variants, music.
#pragma once

#include "core/SoundManager.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace PW {

/// Where a sound goes when the game scene comes to life (SoundBankLink).
enum class SoundUse {
    Effect, ///< the effect table's slot `effect` (SoundManager::PlaySound and its shortcuts)
    Coin,   ///< the pool a landed coin picks from
    Music,  ///< the in-game music
    Bank,   ///< only in the bank, by name
};

/// One row of the sound table (SoundBank.cpp): a sound's name, what it is for, its level and how
/// it is made. A new sound is one row there (and, for an effect, its SOUND in SoundManager.h).
struct SoundSpec {
    const char* name; ///< the bank's name for it, and the clip's
    SoundUse use;
    SoundManager::SOUND effect;      ///< its slot, for SoundUse::Effect (else SoundManager::COUNT)
    float peakDb;                    ///< normalised to this peak (dBFS)
    engine::synth::Buffer (*make)(); ///< its synthesis
    int channels = 1;                ///< 2: interleaved stereo
    const char* alias = nullptr;     ///< a second name the bank answers
    const char* namedAs = nullptr;   ///< the named-sound manager's entry it fills (PWAudioManager)
};

/// The game's sounds, all mono except the music, and voiced for a phone's small speaker: mostly
/// between 300 Hz and 4 kHz, little below 250 Hz (which such a speaker hardly plays), some air
/// above 4 kHz. Levels (peak, dBFS): the moments of play stand out, the coins that land in quick
/// runs sit below them, and the music stays underneath everything.
class SoundBank {
public:
    static constexpr float kEffectPeakDb = -3.0f; ///< chimes, cut, crush, extra size, game over
    static constexpr float kCoinPeakDb = -8.0f;
    static constexpr float kClickPeakDb = -8.0f;
    static constexpr float kMusicPeakDb = -1.5f;

    static constexpr int kChimeSteps = 5;
    static constexpr int kCoinVariants = 3;
    static constexpr int kGameOverVariants = 3;

    /// Every sound of the game, one row each, in the order the bank makes them.
    static std::span<const SoundSpec> Sounds();

    /// Synthesises every sound of the table.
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

    std::vector<std::pair<std::string, std::shared_ptr<engine::AudioClip>>> m_clips;
};

} // namespace PW
