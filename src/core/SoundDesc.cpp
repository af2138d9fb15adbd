// SoundDesc: one random draw for volume and one for pitch per play.
#include "core/SoundDesc.h"

#include "engine/runtime/Random.h"

namespace PW {

void SoundDesc::Play(float vFactor) {
    if (!source) return;
    engine::AudioSource& s = source->source();
    const float u = engine::Random::range(-volumeVariance / 2, volumeVariance / 2);
    const float w = engine::Random::range(-pitchVariance / 2, pitchVariance / 2);
    s.setVolume(volume * (1 + u) * vFactor);
    s.setPitch(pitch * (1 + w));
    s.play();
}

} // namespace PW
