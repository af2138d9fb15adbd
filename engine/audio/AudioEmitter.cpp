// AudioEmitter: copying settings, not playback.
#include "engine/audio/AudioEmitter.h"

namespace engine {

// Gives a clone its own source with the other's clip and settings but not its voice, so playback
// starts afresh; awake() plays only when asked to and a clip is set.
AudioEmitter::AudioEmitter(const AudioEmitter& other)
    : Behaviour<AudioEmitter>(other), playOnAwake(other.playOnAwake) {
    m_source->setClip(other.m_source->clip());
    m_source->setVolume(other.m_source->volume());
    m_source->setPitch(other.m_source->pitch());
    m_source->setLoop(other.m_source->loop());
    m_source->setMute(other.m_source->mute());
}

void AudioEmitter::awake() {
    if (playOnAwake && m_source->clip()) m_source->play();
}

} // namespace engine
