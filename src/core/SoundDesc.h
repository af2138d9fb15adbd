// A named sound with random volume and pitch variation, played on its own source.
#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/scene/Ref.h"

namespace PW {

struct SoundDesc {
    std::string name;
    std::shared_ptr<engine::AudioClip> clip;
    float volume = 1.0f;
    float volumeVariance = 0.0f;
    float pitch = 1.0f;
    float pitchVariance = 0.0f;
    engine::Ref<engine::AudioEmitter> source; ///< set at start-up

    /// Plays the clip at volume × (1 ± volumeVariance / 2) × vFactor and pitch × (1 ± pitchVariance / 2).
    void Play(float vFactor);
};

} // namespace PW
